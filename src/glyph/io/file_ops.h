#pragma once
// Every system call the file layer makes goes through this table, so tests
// can make the n-th open, write, fsync, close or rename fail with a chosen errno.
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
};

// The operations in force; the real system calls unless a test replaced them.
FileOps& CurrentFileOps();
const FileOps& SystemFileOps();

}  // namespace glyph
