/*
 * Routes file calls through gCurrent, a table of function pointers that starts as a copy of the
 * real system calls in kSystem. ScopedFileOps swaps another table in and restores the saved one,
 * and ScopedFileFault uses it to install kFaulty, whose entries ask Hit whether to fail before
 * passing the call to kSystem. The table and the fault state are plain globals without locking, so
 * a swap must not overlap file calls on another thread.
 */
#include "glyph/io/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2

namespace glyph {

namespace {

// open and openat are variadic, so their addresses do not fit the table's fixed signatures.
int SysOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int SysFstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int SysStat(const char* path, struct stat* st) { return ::stat(path, st); }
int SysOpenAt(int dir, const char* path, int flags, mode_t mode) { return ::openat(dir, path, flags, mode); }

// Entries are positional and must follow the member order of FileOps: swapping two of the same
// type, such as fsync and close, would still compile.
const FileOps kSystem = {SysOpen,  ::read,   ::write,   ::fsync,     ::close,     ::rename,  ::unlink,
                         SysFstat, SysStat,  ::fchmod,  SysOpenAt,   ::renameat2,  ::unlinkat, ::linkat};

FileOps gCurrent = kSystem;

// State of the one active ScopedFileFault.
struct Fault {
  FileOp op = FileOp::Open;
  int nth = 0;
  int err = 0;
  int calls = 0;
} gFault;

// True when this call of `op` is the one to fail; sets errno then.
bool Hit(FileOp op) {
  if (op != gFault.op) return false;
  // With nth 2, the first call makes calls 1 and passes, the second fails, and the third passes
  // again. An nth of 0 never matches, so calls are only counted.
  if (++gFault.calls != gFault.nth) return false;
  errno = gFault.err;
  return true;
}

// Entries forward to kSystem, not to gCurrent, which holds this very table during a fault and
// would recurse.
const FileOps kFaulty = {
    [](const char* p, int f, mode_t m) { return Hit(FileOp::Open) ? -1 : kSystem.open(p, f, m); },
    [](int fd, void* b, std::size_t n) -> ssize_t { return Hit(FileOp::Read) ? -1 : kSystem.read(fd, b, n); },
    [](int fd, const void* b, std::size_t n) -> ssize_t {
      return Hit(FileOp::Write) ? -1 : kSystem.write(fd, b, n);
    },
    [](int fd) { return Hit(FileOp::Fsync) ? -1 : kSystem.fsync(fd); },
    // A failed close still releases the descriptor, as the system's does.
    [](int fd) {
      if (Hit(FileOp::Close)) {
        // The real close may overwrite errno, so the injected code is put back after it.
        const int e = errno;
        kSystem.close(fd);
        errno = e;
        return -1;
      }
      return kSystem.close(fd);
    },
    [](const char* a, const char* b) { return Hit(FileOp::Rename) ? -1 : kSystem.rename(a, b); },
    [](const char* p) { return Hit(FileOp::Unlink) ? -1 : kSystem.unlink(p); },
    [](int fd, struct stat* st) { return Hit(FileOp::Fstat) ? -1 : kSystem.fstat(fd, st); },
    [](const char* p, struct stat* st) { return Hit(FileOp::Stat) ? -1 : kSystem.stat(p, st); },
    [](int fd, mode_t m) { return Hit(FileOp::Fchmod) ? -1 : kSystem.fchmod(fd, m); },
    [](int d, const char* p, int f, mode_t m) { return Hit(FileOp::Open) ? -1 : kSystem.openat(d, p, f, m); },
    [](int da, const char* a, int db, const char* b, unsigned f) {
      return Hit(FileOp::Rename) ? -1 : kSystem.renameat2(da, a, db, b, f);
    },
    [](int d, const char* p, int f) { return Hit(FileOp::Unlink) ? -1 : kSystem.unlinkat(d, p, f); },
    [](int da, const char* a, int db, const char* b, int f) {
      return Hit(FileOp::Link) ? -1 : kSystem.linkat(da, a, db, b, f);
    },
};

}  // namespace

FileOps& CurrentFileOps() { return gCurrent; }
const FileOps& SystemFileOps() { return kSystem; }

// Scopes must end in reverse order of creation, since each puts back the table it found.
ScopedFileOps::ScopedFileOps(const FileOps& ops) : saved_(gCurrent) { gCurrent = ops; }
ScopedFileOps::~ScopedFileOps() { gCurrent = saved_; }

ScopedFileFault::ScopedFileFault(FileOp op, int nth, int err) : ops_(kFaulty) {
  gFault = Fault{op, nth, err, 0};
}
// The fault is cleared before ops_ is destroyed and restores the earlier table.
ScopedFileFault::~ScopedFileFault() { gFault = Fault{}; }
int ScopedFileFault::Calls() const { return gFault.calls; }

}  // namespace glyph
