#pragma once
// The file layer's errors and their texts.
#include <cerrno>
#include <stdexcept>
#include <string>

namespace glyph {

inline constexpr int kErrFileNotFound = 2;
inline constexpr int kErrInvalidFilename = 3;
inline constexpr int kErrTooManyOpenFiles = 4;
inline constexpr int kErrAccessDenied = 5;
inline constexpr int kErrReadBeyondEnd = 100;
inline constexpr int kErrDiskFull = 101;
inline constexpr int kErrFileNotOpen = 103;
inline constexpr int kErrInvalidNumericInput = 106;
// A folder that has no room for a new file of ours though it exists (a
// virtual file system such as /proc refuses to create files in it).
inline constexpr int kErrFolderTakesNoFiles = 110;
// errno values with a text of their own keep the code 1000 + errno.
inline constexpr int kErrBusy = 1000 + EBUSY;               // a mount point, a device in use
inline constexpr int kErrRunningProgram = 1000 + ETXTBSY;   // an executable being run
inline constexpr int kErrSymlinkLoop = 1000 + ELOOP;
// EFBIG, past the file size limit (ulimit -f): 1000 + errno as for any errno, with a text.
inline constexpr int kErrFileTooLarge = 1027;

// "File not found", ..., "I/O error %d" for any code without a text.
std::string InOutErrorText(int code);

// The error code for an errno value of a failed system call.
int InOutCodeFromErrno(int err);

// An input/output failure; what() is exactly InOutErrorText(Code).
class EInOutError : public std::runtime_error {
 public:
  explicit EInOutError(int code);
  int Code;
};

// "Cannot open file %s" / "Cannot create file %s" with the path.
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
std::string CannotOpenText(const std::string& path);
std::string CannotCreateText(const std::string& path);

}  // namespace glyph
