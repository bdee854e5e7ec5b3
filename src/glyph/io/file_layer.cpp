#include "glyph/io/file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>

#include "glyph/io/file_error.h"
#include "glyph/io/file_ops.h"

namespace glyph {

namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;
constexpr int kErrFileNotOpen = 103;

[[noreturn]] void ThrowErrno(int err) { throw EInOutError(InOutCodeFromErrno(err)); }

int OpenRetrying(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = CurrentFileOps().open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Closes `fd` keeping the errno of an earlier failure.
void CloseQuietly(int fd) noexcept {
  const int saved = errno;
  CurrentFileOps().close(fd);
  errno = saved;
}

// Writes everything, going on after partial writes and interruptions.
// Returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = CurrentFileOps().write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;  // no progress: the device takes nothing more
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Reads up to `n` bytes (less only at the end of the file); -1 with errno set on failure.
ssize_t ReadFull(int fd, char* buf, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = CurrentFileOps().read(fd, buf + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

// Opens an existing regular file for reading. O_NONBLOCK keeps a FIFO from
// blocking the open; anything but a regular file is refused with EACCES-like
// "access denied". Returns the descriptor or -1 with errno set.
int OpenRegularForReading(const std::string& path) {
  const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct stat st {};
  if (CurrentFileOps().fstat(fd, &st) != 0) {
    CloseQuietly(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    CloseQuietly(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return -1;
  }
  return fd;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new, empty file beside `path` under a name nobody else holds.
// Returns its descriptor and sets `tempPath`, or -1 with errno set.
int CreateTempBeside(const std::string& path, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 rng{std::random_device{}()};
  const std::string stem = FolderOf(path) + "." + BaseOf(path) + ".tmp-" +
                           std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = stem + std::to_string(counter++) + "-" + std::to_string(rng() % 1000000);
    // 0666 under the umask: the permissions of any ordinary new file.
    const int fd = OpenRetrying(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      tempPath = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// Gives the new file the mode of the file it replaces, if there is one.
int KeepTargetMode(int fd, const std::string& path) {
  struct stat st {};
  if (CurrentFileOps().stat(path.c_str(), &st) != 0) return 0;  // no old file: ordinary mode
  if (!S_ISREG(st.st_mode)) return 0;  // the rename will refuse a directory
  if (CurrentFileOps().fchmod(fd, st.st_mode & 07777) != 0) return errno;
  return 0;
}

// fsync, close and rename; on failure the temporary file is removed and
// the errno is returned. `fd` is closed in every case.
int FinishReplace(int fd, const std::string& tempPath, const std::string& path) {
  int err = KeepTargetMode(fd, path);
  if (err == 0 && CurrentFileOps().fsync(fd) != 0) err = errno;
  if (err != 0) {
    CloseQuietly(fd);
  } else if (CurrentFileOps().close(fd) != 0) {
    err = errno;
  }
  if (err == 0 && CurrentFileOps().rename(tempPath.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    CurrentFileOps().unlink(tempPath.c_str());
    errno = err;
  }
  return err;
}

}  // namespace

std::string ReadRecord(const std::string& path, std::size_t size) {
  const int fd = OpenRegularForReading(path);
  if (fd < 0) ThrowErrno(errno);
  std::string record(size, '\0');
  const ssize_t got = ReadFull(fd, record.data(), size);
  if (got < 0) {
    const int err = errno;
    CloseQuietly(fd);
    ThrowErrno(err);
  }
  if (static_cast<std::size_t>(got) < size) {
    CloseQuietly(fd);
    throw EInOutError(kErrReadBeyondEnd);
  }
  if (CurrentFileOps().close(fd) != 0) ThrowErrno(errno);
  return record;
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
  std::string tempPath;
  const int fd = CreateTempBeside(path, tempPath);
  if (fd < 0) ThrowErrno(errno);
  if (const int err = WriteAll(fd, bytes); err != 0) {
    CloseQuietly(fd);
    CurrentFileOps().unlink(tempPath.c_str());
    ThrowErrno(err);
  }
  if (const int err = FinishReplace(fd, tempPath, path); err != 0) ThrowErrno(err);
}

std::string ReadWholeFile(const std::string& path) {
  const int fd = OpenRegularForReading(path);
  if (fd < 0) throw EFOpenError(CannotOpenText(path));
  std::string text;
  for (;;) {
    const std::size_t at = text.size();
    text.resize(at + kWriteChunk);
    const ssize_t got = ReadFull(fd, text.data() + at, kWriteChunk);
    if (got < 0) {
      CloseQuietly(fd);
      throw EFOpenError(CannotOpenText(path));
    }
    text.resize(at + static_cast<std::size_t>(got));
    if (static_cast<std::size_t>(got) < kWriteChunk) break;
  }
  if (CurrentFileOps().close(fd) != 0) throw EFOpenError(CannotOpenText(path));
  return text;
}

void SaveTextFile(const std::string& path, std::string_view bytes) {
  try {
    WriteFileReplacing(path, bytes);
  } catch (const EInOutError&) {
    throw EFOpenError(CannotCreateText(path));
  }
}

TextFileWriter::TextFileWriter(std::string path) : path_(std::move(path)) {
  fd_ = CreateTempBeside(path_, tempPath_);
  if (fd_ < 0) ThrowErrno(errno);
}

TextFileWriter::~TextFileWriter() {
  if (!committed_) Discard();
}

void TextFileWriter::Write(std::string_view text) {
  if (fd_ < 0) throw EInOutError(kErrFileNotOpen);
  buffer_.append(text);
  if (buffer_.size() >= kWriteChunk) Flush();
}

void TextFileWriter::Flush() {
  const int err = WriteAll(fd_, buffer_);
  buffer_.clear();
  if (err != 0) ThrowErrno(err);
}

void TextFileWriter::Commit() {
  if (fd_ < 0) throw EInOutError(kErrFileNotOpen);
  try {
    Flush();
  } catch (...) {
    Discard();
    throw;
  }
  const int fd = fd_;
  fd_ = -1;  // FinishReplace closes it and removes the temporary file on failure
  const int err = FinishReplace(fd, tempPath_, path_);
  if (err != 0) {
    tempPath_.clear();
    ThrowErrno(err);
  }
  committed_ = true;
}

void TextFileWriter::Discard() noexcept {
  if (fd_ >= 0) {
    CloseQuietly(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) {
    CurrentFileOps().unlink(tempPath_.c_str());
    tempPath_.clear();
  }
  buffer_.clear();
}

}  // namespace glyph
