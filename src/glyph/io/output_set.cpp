#include "glyph/io/output_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "glyph/io/file_ops.h"
#include "glyph/io/replace_policy.h"
#include "glyph/io/temp_registry.h"

namespace glyph {

using namespace io_detail;

namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;
// A stream output is kept in memory up to this size, then in an unnamed copy
// in the temporary folder, so that memory stays flat however long the run.
constexpr std::size_t kStreamInMemory = std::size_t{4} << 20;

[[noreturn]] void Fail(const std::string& name, int err) { throw OutputError(name, InOutCodeFromErrno(err)); }

// The open file behind a descriptor, whatever it is (a pipe, a terminal).
FileKey KeyOfStream(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {0, 0, "closed stream " + std::to_string(fd)};
  return {st.st_dev, st.st_ino, ""};
}

// 1 or 2 when `path` names the open standard output or standard error, else -1.
int StreamOf(const std::string& path) {
  if (path == "-" || path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1") return 1;
  if (path == "/dev/stderr" || path == "/dev/fd/2" || path == "/proc/self/fd/2") return 2;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  for (int fd : {1, 2}) {
    struct stat s {};
    if (::fstat(fd, &s) == 0 && s.st_dev == st.st_dev && s.st_ino == st.st_ino) return fd;
  }
  return -1;
}

// An unnamed file in $TMPDIR (or /tmp), gone with the process however it ends;
// -1 with errno set.
int CreateSpool() {
  const char* base = std::getenv("TMPDIR");
  const std::string folder = base && *base ? base : "/tmp";
  int fd = CurrentFileOps().open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string templ = folder + "/.pixanto-out-XXXXXX";  // file systems without O_TMPFILE
  fd = ::mkostemp(templ.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(templ.c_str());
  return fd;
}

void CloseKeepingErrno(int fd) noexcept {
  const int saved = errno;
  CurrentFileOps().close(fd);
  errno = saved;
}

// Links `fd` (a file without a name) into `dir` under a fresh temporary
// name beside `base`; 0 or an errno.
int LinkAnonymous(int fd, int dir, const std::string& base, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TempNameFor(base);
    if (CurrentFileOps().linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == ENOENT) {  // AT_EMPTY_PATH needs a capability; /proc does not
      const std::string self = "/proc/self/fd/" + std::to_string(fd);
      if (CurrentFileOps().linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    }
    if (errno != EEXIST) {
      name.clear();
      return errno;
    }
  }
  name.clear();
  return EEXIST;
}

}  // namespace

struct OutputSet::Output final : OutputSink {
  std::string Option, Path;
  std::string Name;    // in messages: the path, or "standard output"
  int StreamFd = -1;   // 1 or 2 for a stream output
  std::string Target;  // the file a file output replaces, symlinks followed
  std::string Base;    // its name in its folder
  int Dir = -1;        // its folder, open with O_PATH
  int Fd = -1;         // the temporary file
  std::string TempName;  // the temporary file's name in Dir; empty while it has none
  int TempSlot = -1;
  std::string BackupName;  // the old file's name once the new one has taken its place
  bool HadOld = false, Renamed = false;
  std::string Buffer;
  int Spool = -1;  // a stream output's copy once it has outgrown memory

  bool IsFile() const { return StreamFd < 0; }

  void Write(std::string_view text) override {
    if (IsFile() && Fd < 0) throw OutputError(Name, kErrFileNotOpen);
    Buffer.append(text);
    if (IsFile() && Buffer.size() >= kWriteChunk) Flush();
    if (!IsFile() && Buffer.size() >= kStreamInMemory) Spill();
  }

  [[noreturn]] void FailSpool(int err) const {
    throw OutputError(Name + ": cannot keep a copy in the temporary folder", InOutCodeFromErrno(err));
  }

  void Spill() {
    if (Spool < 0 && (Spool = CreateSpool()) < 0) FailSpool(errno);
    const int err = WriteAll(Spool, Buffer);
    Buffer.clear();
    if (err != 0) FailSpool(err);
  }

  // Writes what a stream output holds to its stream.
  void WriteStream() {
    if (Spool >= 0) {
      if (::lseek(Spool, 0, SEEK_SET) != 0) FailSpool(errno);
      std::string chunk(kWriteChunk, '\0');
      for (;;) {
        const ssize_t got = CurrentFileOps().read(Spool, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) FailSpool(errno);
        if (got == 0) break;
        if (const int err = WriteAll(StreamFd, std::string_view(chunk.data(), static_cast<std::size_t>(got))))
          Fail(Name, err);
      }
    }
    const int err = WriteAll(StreamFd, Buffer);
    Buffer.clear();
    if (err != 0) Fail(Name, err);
  }

  void Flush() {
    const int err = WriteAll(Fd, Buffer);
    Buffer.clear();
    if (err != 0) Fail(Name, err);
  }

  // A temporary file beside the target: one without a name where the file
  // system allows it (nothing is left behind whatever ends the process),
  // else a named one the signal handlers know of.
  void CreateTemp() {
    Target = ResolveTarget(Path);
    Base = BaseOf(Target);
    Dir = ::open(FolderToOpen(Target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (Dir < 0) Fail(Name, errno);
    const mode_t mode = TempCreateMode(Target);
    do {
      Fd = CurrentFileOps().openat(Dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    } while (Fd < 0 && errno == EINTR);
    if (Fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
      for (int attempt = 0; attempt < 100 && Fd < 0; ++attempt) {
        TempName = TempNameFor(Base);
        Fd = CurrentFileOps().openat(Dir, TempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (Fd < 0 && errno != EEXIST && errno != EINTR) break;
      }
      if (Fd >= 0) {
        TempSlot = RegisterTempAt(Dir, TempName.c_str());
      } else {
        TempName.clear();
      }
    }
    if (Fd < 0) Fail(Name, errno);
    if (const int err = KeepTargetMode(Fd, Target); err != 0) Fail(Name, err);
  }

  // Puts the temporary file in the target's place. An old file takes the
  // temporary name in the same step (RENAME_EXCHANGE), so that it can come
  // back; where the file system cannot exchange, a plain rename replaces it.
  // 0 or an errno.
  int Replace() {
    if (HadOld) {
      if (CurrentFileOps().renameat2(Dir, TempName.c_str(), Dir, Base.c_str(), RENAME_EXCHANGE) == 0) {
        BackupName = std::move(TempName);  // still registered: it goes on a signal too
        TempName.clear();
        Renamed = true;
        return 0;
      }
      if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    }
    if (CurrentFileOps().renameat2(Dir, TempName.c_str(), Dir, Base.c_str(), 0) != 0) return errno;
    TempName.clear();
    UnregisterTemp(TempSlot);
    TempSlot = -1;
    Renamed = true;
    return 0;
  }

  // Removes what the output has left: its temporary file, its backup name.
  void Drop() noexcept {
    if (Fd >= 0) CloseKeepingErrno(Fd);
    Fd = -1;
    if (!TempName.empty()) CurrentFileOps().unlinkat(Dir, TempName.c_str(), 0);
    TempName.clear();
    UnregisterTemp(TempSlot);
    TempSlot = -1;
    if (!BackupName.empty()) CurrentFileOps().unlinkat(Dir, BackupName.c_str(), 0);
    BackupName.clear();
    if (Dir >= 0) ::close(Dir);
    Dir = -1;
    if (Spool >= 0) CurrentFileOps().close(Spool);
    Spool = -1;
    Buffer.clear();
  }
};

OutputSet::OutputSet() = default;
OutputSet::~OutputSet() { Discard(); }

std::size_t OutputSet::Add(std::string option, std::string path) {
  auto out = std::make_unique<Output>();
  out->Option = std::move(option);
  out->Path = std::move(path);
  if (!out->Path.empty()) out->StreamFd = StreamOf(out->Path);
  out->Name = out->StreamFd == 1 ? "standard output" : out->StreamFd == 2 ? "standard error" : out->Path;
  outputs_.push_back(std::move(out));
  return outputs_.size() - 1;
}

void OutputSet::AddRead(std::string what, const FileKey& key) {
  if (key.Inode != 0 && key.Name.empty()) reads_.emplace_back(std::move(what), key);
}

void OutputSet::StdoutTaken(std::string what) { stdoutText_ = std::move(what); }

void OutputSet::Check() const {
  std::vector<std::pair<const Output*, FileKey>> keys;
  for (const auto& out : outputs_)
    if (!out->Path.empty()) keys.emplace_back(out.get(), out->IsFile() ? KeyOf(out->Path) : KeyOfStream(out->StreamFd));
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (keys[i].second == keys[j].second)
        throw OutputConflict(keys[j].first->Option + " and " + keys[i].first->Option + " name the same file");
  for (const auto& [out, key] : keys)
    for (const auto& [what, read] : reads_)
      if (key == read) throw OutputConflict(out->Option + " names " + what);
  if (!stdoutText_.empty()) {
    const FileKey standardOutput = KeyOfStream(1);
    for (const auto& [out, key] : keys)
      if (!out->IsFile() && key == standardOutput)
        throw OutputConflict(out->Option + " names standard output, which already takes " + stdoutText_);
  }
  for (const auto& out : outputs_)
    if (!out->Path.empty() && out->IsFile())
      if (const int err = WhyNotReplaceable(ResolveTarget(out->Path)); err != 0) Fail(out->Path, err);
}

void OutputSet::Open() {
  Check();
  try {
    for (const auto& out : outputs_)
      if (!out->Path.empty() && out->IsFile()) out->CreateTemp();
  } catch (...) {
    Discard();
    throw;
  }
  opened_ = true;
}

bool OutputSet::Has(std::size_t output) const { return !outputs_.at(output)->Path.empty(); }

OutputSink& OutputSet::Sink(std::size_t output) { return *outputs_.at(output); }

void OutputSet::Commit() {
  if (!opened_) throw OutputError("output", kErrFileNotOpen);
  std::vector<Output*> files, streams;
  std::vector<std::string> targets;
  for (const auto& out : outputs_) {
    if (out->Path.empty()) continue;
    (out->IsFile() ? files : streams).push_back(out.get());
    if (out->IsFile()) targets.push_back(out->Target);
  }
  // Both outlive a failure's rollback below.
  std::optional<OutputFoldersLock> lock;
  std::optional<HeldSignals> held;
  try {
    // Every byte is on the disk before the first file changes.
    for (Output* o : files) {
      o->Flush();
      if (const int err = KeepTargetMode(o->Fd, o->Target); err != 0) Fail(o->Name, err);
      if (CurrentFileOps().fsync(o->Fd) != 0) Fail(o->Name, errno);
    }
    for (Output* o : streams) o->WriteStream();
    // Runs onto the same outputs replace their files one run after the other.
    lock.emplace(targets);
    held.emplace();
    for (Output* o : files) {
      if (const int err = WhyNotReplaceable(o->Target); err != 0) Fail(o->Name, err);
    }
    for (Output* o : files) {
      if (o->TempName.empty()) {
        if (const int err = LinkAnonymous(o->Fd, o->Dir, o->Base, o->TempName); err != 0) Fail(o->Name, err);
        o->TempSlot = RegisterTempAt(o->Dir, o->TempName.c_str());
      }
      const int fd = o->Fd;
      o->Fd = -1;
      if (CurrentFileOps().close(fd) != 0) Fail(o->Name, errno);
      struct stat st {};
      o->HadOld = ::fstatat(o->Dir, o->Base.c_str(), &st, 0) == 0;
    }
    for (Output* o : files)
      if (const int err = o->Replace(); err != 0) Fail(o->Name, err);
    for (Output* o : files) o->Drop();  // the old files go
  } catch (...) {
    // The renamed files go back; what the failed output had is removed.
    for (Output* o : files) {
      if (!o->Renamed) continue;
      if (!o->BackupName.empty()) {
        // The new file takes the backup name again, and goes with it.
        CurrentFileOps().renameat2(o->Dir, o->BackupName.c_str(), o->Dir, o->Base.c_str(), RENAME_EXCHANGE);
      } else if (!o->HadOld) {
        CurrentFileOps().unlinkat(o->Dir, o->Base.c_str(), 0);
      }
    }
    Discard();
    held.reset();  // a signal that came meanwhile ends the run now
    throw;
  }
  held.reset();
  opened_ = false;
}

void OutputSet::Discard() noexcept {
  for (const auto& out : outputs_) out->Drop();
  opened_ = false;
}

}  // namespace glyph
