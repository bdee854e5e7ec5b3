#pragma once
// The pieces of the replacing policy (see file_layer.h) that the file layer
// and the output set share. Private to the io module.
#include <sys/types.h>

#include <string>

namespace glyph::io_detail {

// open(2) through the FileOps table, again after EINTR.
int OpenRetrying(const char* path, int flags, mode_t mode);

// "dir/" of "dir/name" ("" for a bare name); the name; the folder to open ("." for "").
std::string FolderOf(const std::string& path);
std::string BaseOf(const std::string& path);
std::string FolderToOpen(const std::string& path);

// A temporary name for a file beside `base`, within NAME_MAX whatever the
// length of `base`: "." + as much of it as fits + ".~" + eight random letters.
std::string TempNameFor(const std::string& base);

// The mode to create a temporary file for `target` with: no read or write
// bit its old file lacks.
mode_t TempCreateMode(const std::string& target);

// Why the file at `path` (symlinks resolved) may not be replaced, as an
// errno, or 0.
int WhyNotReplaceable(const std::string& path);

// Gives the open file the mode (and, where allowed, the owner) of the file
// at `path`, if there is one; 0 or an errno.
int KeepTargetMode(int fd, const std::string& path);

}  // namespace glyph::io_detail
