#pragma once
// Helpers of the fault-injection tests: a private folder, plain file access
// past the file layer, and a driver that fails every call of a file
// operation in turn.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "glyph/io/file_error.h"
#include "glyph/io/file_ops.h"

namespace faults {

// A fresh folder under $TMPDIR (or /tmp), removed with what is in it.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/pixanto-faults-XXXXXX";
    if (!::mkdtemp(templ.data())) std::abort();
    path_ = templ;
  }
  ~TempDir() {
    for (const auto& name : Names()) ::unlink((path_ + "/" + name).c_str());
    ::rmdir(path_.c_str());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  std::set<std::string> Names() const {
    std::set<std::string> names;
    if (DIR* d = ::opendir(path_.c_str())) {
      while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.insert(n);
      }
      ::closedir(d);
    }
    return names;
  }

 private:
  std::string path_;
};

inline void PutFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  ::close(fd);
}

// The file's bytes, or nullopt-like "<missing>" marker when there is none.
inline std::string FileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return "<missing>";
  std::string bytes;
  char buf[65536];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

struct OpName {
  glyph::FileOp Op;
  const char* Name;
  bool MustFail;  // a failure of this call can never let the operation succeed
};

// Every call the file layer makes on a write or read path. A failed stat of
// the old file only loses its mode, so it may let the save go on.
inline const std::vector<OpName>& AllOps() {
  static const std::vector<OpName> ops = {
      {glyph::FileOp::Open, "open", true},     {glyph::FileOp::Read, "read", true},
      {glyph::FileOp::Write, "write", true},   {glyph::FileOp::Fsync, "fsync", true},
      {glyph::FileOp::Close, "close", true},   {glyph::FileOp::Rename, "rename", true},
      {glyph::FileOp::Fstat, "fstat", true},   {glyph::FileOp::Stat, "stat", false},
      {glyph::FileOp::Fchmod, "fchmod", true},  {glyph::FileOp::Link, "link", true},
  };
  return ops;
}

struct ErrnoCase {
  int Err;
  const char* Name;
};

inline const std::vector<ErrnoCase>& FailingErrnos() {
  static const std::vector<ErrnoCase> errs = {{EACCES, "EACCES"}, {ENOSPC, "ENOSPC"}, {EIO, "EIO"}};
  return errs;
}

// The file layer's text for a failed system call with this errno.
inline std::string LayerText(int err) {
  switch (err) {
    case EACCES: return "File access denied";
    case ENOSPC: return "Disk full";
    default: return glyph::InOutErrorText(glyph::InOutCodeFromErrno(err));
  }
}

// The five calls every write path makes: open, write, fsync, close, rename.
inline bool OnEveryWritePath(glyph::FileOp op) {
  return op == glyph::FileOp::Open || op == glyph::FileOp::Write || op == glyph::FileOp::Fsync ||
         op == glyph::FileOp::Close || op == glyph::FileOp::Rename;
}

// How many times a clean run of `action` calls `op`.
inline int CountCalls(glyph::FileOp op, const std::function<void()>& action) {
  glyph::ScopedFileFault counting(op, 0, 0);
  action();
  return counting.Calls();
}

}  // namespace faults
