#pragma once
// Small helpers shared by the fuzz targets.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A failed property is a crash libFuzzer records with its input.
#define FUZZ_CHECK(cond)                                                          \
  do {                                                                            \
    if (!(cond)) {                                                                \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                               \
    }                                                                             \
  } while (0)

namespace fuzzsupport {

// A private folder under $TMPDIR (or /tmp), made once per process.
inline std::string MakeScratchDir(const char* tag) {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/pixanto-fuzz-" + tag + "-XXXXXX";
  if (!mkdtemp(templ.data())) std::abort();
  return templ;
}

// Plain system calls, past the file layer under test.
inline void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

inline std::string ReadBytes(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return bytes;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

}  // namespace fuzzsupport

namespace fuzzsupport {

// fontconfig keeps a few bytes of its configuration parse for good; load it
// once with leak detection off so the leak checks see only our own memory.
void LoadFontConfigurationOnce();

}  // namespace fuzzsupport
