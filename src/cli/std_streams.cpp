#include "std_streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace pixanto_cli {

namespace {

bool gStdinClosed = false;

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

void Hold(int fd, int flags, const char* standIn, const char* fallback) {
  int got = ::open(standIn, flags);
  if (got < 0) got = ::open(fallback, flags);
  if (got >= 0 && got != fd) {
    ::dup2(got, fd);
    ::close(got);
  }
}

}  // namespace

void GuardStandardStreams() {
  gStdinClosed = !IsOpen(STDIN_FILENO);
  // In order: an open() takes the lowest free descriptor.
  if (gStdinClosed) Hold(STDIN_FILENO, O_RDONLY, "/dev/null", "/dev/null");
  // Read-only: every write fails with EBADF, which says what is true.
  if (!IsOpen(STDOUT_FILENO)) Hold(STDOUT_FILENO, O_RDONLY, "/dev/null", "/dev/null");
  if (!IsOpen(STDERR_FILENO)) Hold(STDERR_FILENO, O_WRONLY, "/dev/full", "/dev/null");
}

bool StdinWasClosed() { return gStdinClosed; }

}  // namespace pixanto_cli
