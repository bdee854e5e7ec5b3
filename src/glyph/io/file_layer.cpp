#include "glyph/io/file_layer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <random>
#include <tuple>

#include "glyph/io/file_error.h"
#include "glyph/io/file_ops.h"
#include "glyph/io/replace_policy.h"
#include "glyph/io/temp_registry.h"

namespace glyph {

namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;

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

// The folder as a path that can be opened: "" is the current folder.
std::string FolderToOpen(const std::string& path) {
  const std::string folder = FolderOf(path);
  return folder.empty() ? "." : folder;
}

// "." + as much of the name as fits + ".~" + eight random letters, no
// longer than NAME_MAX whatever the length of the target's name.
std::string TempNameFor(const std::string& base) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static constexpr std::size_t kSuffix = 2 + 8;
  static thread_local std::mt19937 rng{std::random_device{}()};
  std::string name = "." + base.substr(0, std::min(base.size(), NAME_MAX - 1 - kSuffix)) + ".~";
  for (std::size_t i = 0; i < kSuffix - 2; ++i) name += kLetters[rng() % (sizeof kLetters - 1)];
  return name;
}

// 0666 under the umask: the permissions of any ordinary new file; never a
// read or write bit the old file lacks.
mode_t TempCreateMode(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0666;
  return 0666;
}

// A new, empty file beside `path` under a name nobody else holds (see
// TempNameFor). Returns its descriptor and sets `tempPath`, or -1 with errno set.
int CreateTempBeside(const std::string& path, std::string& tempPath) {
  const mode_t mode = TempCreateMode(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = FolderOf(path) + TempNameFor(BaseOf(path));
    const int fd = OpenRetrying(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      tempPath = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// Why the file at `path` (symlinks resolved) may not be replaced, as an
// errno, or 0. A missing file needs an existing folder; an existing one must
// be a regular file with one name that its user could write in place.
int WhyNotReplaceable(const std::string& path) {
  if (path.empty()) return ENOENT;
  struct stat st {};
  if (CurrentFileOps().stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    struct stat folder {};
    if (CurrentFileOps().stat(FolderToOpen(path).c_str(), &folder) != 0) return errno;
    return S_ISDIR(folder.st_mode) ? 0 : ENOTDIR;
  }
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EACCES;  // a device, FIFO or socket
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  // access(2) says yes to root for any file: root honours the write bits.
  if (::geteuid() == 0 && (st.st_mode & 0222) == 0) return EACCES;
  // A rename would cut the other names off the new content.
  if (st.st_nlink > 1) return EACCES;
  return 0;
}

// Gives the new file the mode (and, where allowed, the owner) of the file it
// replaces, if there is one.
int KeepTargetMode(int fd, const std::string& path) {
  struct stat st {};
  if (CurrentFileOps().stat(path.c_str(), &st) != 0) return 0;  // no old file: ordinary mode
  if (!S_ISREG(st.st_mode)) return 0;  // refused before the rename
  struct stat mine {};
  if (CurrentFileOps().fstat(fd, &mine) != 0) return errno;
  // Only root may give a file away; others keep theirs, so a refusal is no
  // error.
  if (mine.st_uid != st.st_uid || mine.st_gid != st.st_gid) {
    [[maybe_unused]] const int given = ::fchown(fd, st.st_uid, st.st_gid);
  }
  if (CurrentFileOps().fchmod(fd, st.st_mode & 07777) != 0) return errno;
  return 0;
}

// A temporary file being written, known to the signal handler.
struct Temp {
  int fd = -1;
  std::string path;
  int slot = -1;
};

// Creates the temporary file for `target`; throws on failure.
Temp CreateTemp(const std::string& target) {
  Temp t;
  t.fd = CreateTempBeside(target, t.path);
  // The folder was there a moment ago: ENOENT for a new name in it is a file
  // system that makes no files (/proc), not a missing target.
  if (t.fd < 0 && errno == ENOENT) throw EInOutError(kErrFolderTakesNoFiles);
  if (t.fd < 0) ThrowErrno(errno);
  t.slot = RegisterTemp(t.path.c_str());
  return t;
}

// Closes and removes the temporary file, keeping errno.
void DropTemp(Temp& t) noexcept {
  const int saved = errno;
  if (t.fd >= 0) CurrentFileOps().close(t.fd);
  t.fd = -1;
  if (!t.path.empty()) CurrentFileOps().unlink(t.path.c_str());
  t.path.clear();
  UnregisterTemp(t.slot);
  t.slot = -1;
  errno = saved;
}

// Checks the target again (it may have changed meanwhile), keeps its mode,
// then fsync, close and rename; on failure the temporary file is removed and
// the errno is returned. The temporary file is gone or renamed in every case.
int FinishReplace(Temp& t, const std::string& target) {
  int err = WhyNotReplaceable(target);
  if (err == 0) err = KeepTargetMode(t.fd, target);
  if (err == 0 && CurrentFileOps().fsync(t.fd) != 0) err = errno;
  const int fd = t.fd;
  t.fd = -1;
  if (err != 0) {
    CloseQuietly(fd);
  } else if (CurrentFileOps().close(fd) != 0) {
    err = errno;
  }
  if (err == 0 && CurrentFileOps().rename(t.path.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    DropTemp(t);
    errno = err;
    return err;
  }
  t.path.clear();
  UnregisterTemp(t.slot);
  t.slot = -1;
  return 0;
}

}  // namespace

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

std::string ReadAtMost(const std::string& path, std::size_t limit) {
  const int fd = OpenRegularForReading(path);
  if (fd < 0) ThrowErrno(errno);
  std::string bytes(limit, '\0');
  const ssize_t got = ReadFull(fd, bytes.data(), limit);
  if (got < 0) {
    const int err = errno;
    CloseQuietly(fd);
    ThrowErrno(err);
  }
  if (CurrentFileOps().close(fd) != 0) ThrowErrno(errno);
  bytes.resize(static_cast<std::size_t>(got));
  return bytes;
}

std::string ReadRecord(const std::string& path, std::size_t size) {
  std::string record = ReadAtMost(path, size);
  if (record.size() < size) throw EInOutError(kErrReadBeyondEnd);
  return record;
}

std::string ResolveTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {  // past that, stat reports ELOOP
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return current;
    link.resize(static_cast<std::size_t>(n));
    current = link.starts_with('/') ? link : FolderOf(current) + link;
  }
  return current;
}

void CheckReplaceable(const std::string& path) {
  if (const int err = WhyNotReplaceable(ResolveTarget(path)); err != 0) ThrowErrno(err);
}

std::optional<std::pair<std::size_t, std::size_t>> FirstSameFile(const std::vector<std::string>& paths) {
  std::vector<std::pair<std::size_t, FileKey>> seen;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (paths[i].empty()) continue;
    FileKey key = KeyOf(paths[i]);
    for (const auto& [j, other] : seen)
      if (other == key) return std::pair{j, i};
    seen.emplace_back(i, std::move(key));
  }
  return std::nullopt;
}

FileKey KeyOf(const std::string& path) {
  const std::string target = ResolveTarget(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return {st.st_dev, st.st_ino, ""};
  struct stat folder {};
  if (::stat(FolderToOpen(target).c_str(), &folder) == 0) return {folder.st_dev, folder.st_ino, BaseOf(target)};
  return {0, 0, target};
}

FileKey KeyOfDescriptor(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {0, 0, ""};
  return {st.st_dev, st.st_ino, ""};
}

OutputFoldersLock::OutputFoldersLock(const std::vector<std::string>& paths) {
  std::vector<std::tuple<dev_t, ino_t, int>> folders;
  for (const std::string& path : paths) {
    if (path.empty()) continue;  // an output the run does not write
    // Past the FileOps table: the lock is no file access a test should fail.
    const int fd = ::open(FolderToOpen(ResolveTarget(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;  // a folder we may not read is not locked
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      ::close(fd);
      continue;
    }
    folders.emplace_back(st.st_dev, st.st_ino, fd);
  }
  // One order for every run, one lock per folder: no two runs wait on each other in a circle.
  std::sort(folders.begin(), folders.end());
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const auto [dev, ino, fd] = folders[i];
    if (i > 0 && std::get<0>(folders[i - 1]) == dev && std::get<1>(folders[i - 1]) == ino) {
      ::close(fd);
      continue;
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    fds_.push_back(fd);
  }
}

OutputFoldersLock::~OutputFoldersLock() {
  for (int fd : fds_) ::close(fd);  // closing releases the lock
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
  const std::string target = ResolveTarget(path);
  if (const int err = WhyNotReplaceable(target); err != 0) ThrowErrno(err);
  Temp t = CreateTemp(target);
  if (const int err = WriteAll(t.fd, bytes); err != 0) {
    DropTemp(t);
    ThrowErrno(err);
  }
  if (const int err = FinishReplace(t, target); err != 0) ThrowErrno(err);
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

struct TextFileWriter::State {
  Temp temp;
};

TextFileWriter::TextFileWriter(std::string path)
    : path_(std::move(path)), target_(ResolveTarget(path_)), state_(std::make_unique<State>()) {
  if (const int err = WhyNotReplaceable(target_); err != 0) ThrowErrno(err);
  state_->temp = CreateTemp(target_);
}

TextFileWriter::~TextFileWriter() { Discard(); }

void TextFileWriter::Write(std::string_view text) {
  if (state_->temp.fd < 0) throw EInOutError(kErrFileNotOpen);
  buffer_.append(text);
  if (buffer_.size() >= kWriteChunk) Flush();
}

void TextFileWriter::Flush() {
  const int err = WriteAll(state_->temp.fd, buffer_);
  buffer_.clear();
  if (err != 0) ThrowErrno(err);
}

void TextFileWriter::Commit() {
  if (state_->temp.fd < 0) throw EInOutError(kErrFileNotOpen);
  try {
    Flush();
  } catch (...) {
    Discard();
    throw;
  }
  if (const int err = FinishReplace(state_->temp, target_); err != 0) ThrowErrno(err);
}

void TextFileWriter::Discard() noexcept {
  DropTemp(state_->temp);
  buffer_.clear();
}

namespace io_detail {

// The policy's pieces for the output set (the definitions above).
int OpenRetrying(const char* path, int flags, mode_t mode) { return glyph::OpenRetrying(path, flags, mode); }
std::string FolderOf(const std::string& path) { return glyph::FolderOf(path); }
std::string BaseOf(const std::string& path) { return glyph::BaseOf(path); }
std::string FolderToOpen(const std::string& path) { return glyph::FolderToOpen(path); }
std::string TempNameFor(const std::string& base) { return glyph::TempNameFor(base); }
mode_t TempCreateMode(const std::string& target) { return glyph::TempCreateMode(target); }
int WhyNotReplaceable(const std::string& path) { return glyph::WhyNotReplaceable(path); }
int KeepTargetMode(int fd, const std::string& path) { return glyph::KeepTargetMode(fd, path); }

}  // namespace io_detail

}  // namespace glyph
