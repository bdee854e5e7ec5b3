#include "batch_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "cli_messages.h"
#include "glyph/io/file_error.h"
#include "glyph/io/file_layer.h"
#include "glyph/io/file_ops.h"
#include "std_streams.h"

namespace pixanto_cli {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

std::string ErrnoText(int err) { return glyph::InOutErrorText(glyph::InOutCodeFromErrno(err)); }

ssize_t ReadRetrying(int fd, char* buf, std::size_t n, bool viaFileOps) {
  ssize_t got;
  do {
    got = viaFileOps ? glyph::CurrentFileOps().read(fd, buf, n) : ::read(fd, buf, n);
  } while (got < 0 && errno == EINTR);
  return got;
}

// An unnamed file in $TMPDIR (or /tmp): gone with the process, however it ends.
int CreateSpool() {
  const char* base = std::getenv("TMPDIR");
  const std::string folder = base && *base ? base : "/tmp";
  int fd = glyph::CurrentFileOps().open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string templ = folder + "/.pixanto-stdin-XXXXXX";  // file systems without O_TMPFILE
  fd = ::mkostemp(templ.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(templ.c_str());
  return fd;
}

// Why an input cannot be opened, in the words of the file layer where they
// say it (a folder and a loop of links have none of their own there).
std::string OpenFailureText(int err) {
  switch (err) {
    case EISDIR: return "Is a folder";
    case ELOOP: return "Symbolic link loop";
    default: return ErrnoText(err);
  }
}

}  // namespace

std::optional<BatchInput> BatchInput::Open(const CliOptions& opt) {
  BatchInput in;
  if (opt.Input.empty() || opt.Input == "-") {
    if (StdinWasClosed()) {
      PrintError("standard input is closed: give an INPUT file or redirect standard input");
      return std::nullopt;
    }
    in.name_ = "standard input";
    in.fd_ = STDIN_FILENO;
    return in;
  }
  in.name_ = opt.Input;
  do {
    in.fd_ = ::open(opt.Input.c_str(), O_RDONLY | O_CLOEXEC);
  } while (in.fd_ < 0 && errno == EINTR);
  int err = in.fd_ < 0 ? errno : 0;
  in.owned_ = in.fd_ >= 0;
  struct stat st {};
  if (err == 0 && ::fstat(in.fd_, &st) == 0 && S_ISDIR(st.st_mode)) err = EISDIR;
  if (err != 0) {
    PrintError(opt.Input + ": " + OpenFailureText(err));
    return std::nullopt;  // a descriptor opened is closed by in's destructor
  }
  return in;
}

BatchInput::~BatchInput() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

BatchInput::BatchInput(BatchInput&& other) noexcept
    : name_(std::move(other.name_)), fd_(other.fd_), owned_(other.owned_), spooled_(other.spooled_) {
  other.fd_ = -1;
  other.owned_ = false;
}

std::optional<glyph::InputEncoding> BatchInput::Judge() {
  struct stat st {};
  const bool rereadable =
      owned_ && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && ::lseek(fd_, 0, SEEK_CUR) == 0;
  int spool = -1;
  if (!rereadable) {
    spool = CreateSpool();
    if (spool < 0) {
      PrintError(name_ + ": cannot keep a copy in the temporary folder: " + ErrnoText(errno));
      return std::nullopt;
    }
  }
  glyph::AutoReadingJudge judge;
  std::vector<char> buf(kChunk);
  for (;;) {
    const ssize_t got = ReadRetrying(fd_, buf.data(), buf.size(), false);
    if (got < 0) {
      const int err = errno;
      if (spool >= 0) ::close(spool);
      PrintError(name_ + ": " + ErrnoText(err));
      return std::nullopt;
    }
    if (got == 0) break;
    judge.Feed(std::string_view(buf.data(), static_cast<std::size_t>(got)));
    if (spool >= 0) {
      if (const int err = glyph::WriteAll(spool, std::string_view(buf.data(), static_cast<std::size_t>(got))); err != 0) {
        ::close(spool);
        PrintError(name_ + ": cannot keep a copy in the temporary folder: " + ErrnoText(err));
        return std::nullopt;
      }
    }
  }
  const int from = spool >= 0 ? spool : fd_;
  if (::lseek(from, 0, SEEK_SET) != 0) {
    const int err = errno;
    if (spool >= 0) ::close(spool);
    PrintError(name_ + ": " + ErrnoText(err));
    return std::nullopt;
  }
  if (spool >= 0) {
    if (owned_) ::close(fd_);
    fd_ = spool;
    owned_ = true;
    spooled_ = true;
  }
  return judge.Result();
}

ssize_t BatchInput::Read(char* buf, std::size_t n) { return ReadRetrying(fd_, buf, n, spooled_); }

LineReader BatchInput::Reader() {
  const int fd = fd_;
  const bool viaFileOps = spooled_;
  return LineReader([fd, viaFileOps](char* buf, std::size_t n) { return ReadRetrying(fd, buf, n, viaFileOps); });
}

}  // namespace pixanto_cli
