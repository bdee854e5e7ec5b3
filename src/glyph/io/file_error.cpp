#include "glyph/io/file_error.h"

#include <cerrno>

namespace glyph {

static_assert(kErrFileTooLarge == 1000 + EFBIG);

std::string InOutErrorText(int code) {
  switch (code) {
    case kErrFileNotFound: return "File not found";
    case kErrInvalidFilename: return "Invalid filename";
    case kErrTooManyOpenFiles: return "Too many open files";
    case kErrAccessDenied: return "File access denied";
    case kErrReadBeyondEnd: return "Read beyond end of file";
    case kErrDiskFull: return "Disk full";
    case kErrFileNotOpen: return "File not open";
    case kErrInvalidNumericInput: return "Invalid numeric input";
    case kErrFileTooLarge: return "File too large";
    case kErrFolderTakesNoFiles: return "Cannot create a file in this folder";
    case kErrBusy: return "File busy (a mount point or in use by the system)";
    case kErrRunningProgram: return "File busy (a program that is running)";
    case kErrSymlinkLoop: return "Symlink loop (too many levels of symbolic links)";
    default: return "I/O error " + std::to_string(code);
  }
}

// errno values without a code of their own become 1000 + errno, which can
// never meet the named codes (all below 1000) and still shows the errno.
int InOutCodeFromErrno(int err) {
  switch (err) {
    case ENOENT: return kErrFileNotFound;
    case ENAMETOOLONG:
    case EINVAL:
    case ENOTDIR: return kErrInvalidFilename;
    case ELOOP: return kErrSymlinkLoop;
    case EBUSY: return kErrBusy;
    case ETXTBSY: return kErrRunningProgram;
    case EMFILE:
    case ENFILE: return kErrTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kErrAccessDenied;
    case ENOSPC:
    case EDQUOT: return kErrDiskFull;
    case EFBIG: return kErrFileTooLarge;
    case EBADF: return kErrFileNotOpen;
    default: return 1000 + err;
  }
}

EInOutError::EInOutError(int code) : std::runtime_error(InOutErrorText(code)), Code(code) {}

std::string CannotOpenText(const std::string& path) { return "Cannot open file " + path; }
std::string CannotCreateText(const std::string& path) { return "Cannot create file " + path; }

}  // namespace glyph
