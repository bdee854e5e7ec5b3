#pragma once
// Every system call the file layer makes goes through this table, so tests
// can make the n-th open, write, fsync, close or rename fail with a chosen errno.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace glyph {

struct FileOps {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buf, std::size_t n);
  ssize_t (*write)(int fd, const void* buf, std::size_t n);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*fstat)(int fd, struct stat* st);
  int (*stat)(const char* path, struct stat* st);
  int (*fchmod)(int fd, mode_t mode);
  // The same calls relative to an open folder (a fault counts them with
  // open, rename and unlink), and linkat(2), counted as Link.
  int (*openat)(int dirFd, const char* path, int flags, mode_t mode);
  int (*renameat2)(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
  int (*unlinkat)(int dirFd, const char* path, int flags);
  int (*linkat)(int fromDir, const char* from, int toDir, const char* to, int flags);
};

// The operations in force; the real system calls unless a test replaced them.
FileOps& CurrentFileOps();
const FileOps& SystemFileOps();

// Installs a table for its lifetime and puts the previous one back after.
class ScopedFileOps {
 public:
  explicit ScopedFileOps(const FileOps& ops);
  ~ScopedFileOps();
  ScopedFileOps(const ScopedFileOps&) = delete;
  ScopedFileOps& operator=(const ScopedFileOps&) = delete;

 private:
  FileOps saved_;
};

enum class FileOp { Open, Read, Write, Fsync, Close, Rename, Unlink, Fstat, Stat, Fchmod, Link };

// Fault injection: while alive, the n-th call (1-based, counted from the
// fault's creation) of `op` fails with `err` without reaching the system;
// every other call goes to the system. One fault at a time.
class ScopedFileFault {
 public:
  ScopedFileFault(FileOp op, int nth, int err);
  ~ScopedFileFault();
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;

  // Calls of `op` seen so far, the failed one included.
  int Calls() const;

 private:
  ScopedFileOps ops_;
};

}  // namespace glyph
