#include "glyph/decode/table_slot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace glyph {

namespace {

std::string SystemError(int err) { return std::strerror(err); }

// Closes the descriptor when it goes.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::uint32_t> SlotOfCharacter(const SlotLayout& layout, std::string_view gbk) {
  if (gbk.size() != static_cast<std::size_t>(layout.CodeLength())) return std::nullopt;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(gbk[i]); };
  const std::uint16_t code = gbk.size() == 1 ? b(0) : static_cast<std::uint16_t>(b(0) << 8 | b(1));
  return layout.SlotOf(code);
}

std::string DescribeTable(const SlotLayout& layout) {
  switch (layout.Charset()) {
    case TableCharset::Gb2312:
      return "a gb2312 table of zones " + std::to_string(layout.First()) + "-" +
             std::to_string(layout.Last());
    case TableCharset::Gbk: return "a gbk table";
    case TableCharset::Ascii:
      return "an ascii table of codes 0x" + CodeHex(static_cast<std::uint16_t>(layout.First()), 1) + "-0x" +
             CodeHex(static_cast<std::uint16_t>(layout.Last()), 1);
  }
  return "a table";
}

std::vector<std::uint8_t> ReadTableSlot(const std::string& path, const SlotLayout& layout,
                                        int glyphBytes, std::uint32_t slot) {
  if (glyphBytes < 1 || slot >= layout.Slots()) throw TableFileError("no such slot");
  Fd f;
  // Not blocking on a FIFO: it is refused below as no regular file.
  f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (f.fd < 0) throw TableFileError("cannot open the table: " + SystemError(errno));
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) throw TableFileError("cannot read the table: " + SystemError(errno));
  if (!S_ISREG(st.st_mode)) throw TableFileError("the table is not a regular file");
  const auto bytes = static_cast<unsigned long long>(glyphBytes);
  const unsigned long long expected = static_cast<unsigned long long>(layout.Slots()) * bytes;
  const auto size = static_cast<unsigned long long>(st.st_size);
  if (size != expected)
    throw TableFileError("the table is " + std::to_string(size) + " bytes; " + DescribeTable(layout) +
                         " at " + std::to_string(bytes) + " bytes a glyph is " +
                         std::to_string(layout.Slots()) + " x " + std::to_string(bytes) + " = " +
                         std::to_string(expected) + " bytes");
  std::vector<std::uint8_t> out(static_cast<std::size_t>(bytes));
  std::size_t got = 0;
  const auto at = static_cast<off_t>(static_cast<unsigned long long>(slot) * bytes);
  while (got < out.size()) {
    const ssize_t n = ::pread(f.fd, out.data() + got, out.size() - got, at + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw TableFileError("cannot read the table: " + SystemError(errno));
    if (n == 0) throw TableFileError("the table ended before its slot (did it change while read?)");
    got += static_cast<std::size_t>(n);
  }
  return out;
}

}  // namespace glyph
