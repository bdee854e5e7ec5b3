#pragma once
// Files as the program uses them. Every failure throws EInOutError with the
// code mapped from errno (EFOpenError where the caller asks for those texts).
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glyph/core/listing.h"

namespace glyph {

// Reads exactly `size` bytes from the start of the file (a longer file is
// read no further). Missing file: code 2, creating nothing; a shorter file:
// code 100; a directory or unreadable file: the mapped code.
std::string ReadRecord(const std::string& path, std::size_t size);

// Reads the first `limit` bytes of the file, or all of a shorter one; a
// caller that must know whether a file has more asks for one byte more.
// Errors as ReadRecord's, without the short-file code.
std::string ReadAtMost(const std::string& path, std::size_t limit);

// The replacing policy of every file the program writes (WriteFileReplacing,
// SaveTextFile, TextFileWriter):
// - the content goes to a temporary file beside the target, is flushed and
//   renamed over it, so the file is complete or as it was, never half written;
// - a symlink is followed: its final target is replaced and the link stays;
// - the target keeps its permission bits (and, for root, its owner);
// - only a regular file is replaced, or a missing one in an existing folder
//   created; a folder, device, FIFO or socket is refused ("File access
//   denied"), and so is a file its user could not write in place (for root,
//   who may write anything, a file without any write bit), and a file with
//   other hard links, whose other names a rename would leave on the old content;
// - a folder that takes no new file refuses the save even where the file
//   itself is writable: writing in place could leave it half written;
// - temporary names stay within NAME_MAX and are removed on every failure and
//   on SIGINT, SIGTERM and SIGHUP once RemoveTempsOnSignals is installed.

// The file a name ends up at once every symlink is followed (it need not exist).
std::string ResolveTarget(const std::string& path);

// Throws EInOutError when the policy above refuses to replace the file.
void CheckReplaceable(const std::string& path);

// What names one file: device and inode of an existing file; of a missing one
// its folder's device and inode and its own name. Two names with equal keys
// are the same file.
struct FileKey {
  dev_t Device = 0;
  ino_t Inode = 0;
  std::string Name;
  bool operator==(const FileKey&) const = default;
};
FileKey KeyOf(const std::string& path);
// The key of an open regular file; an empty key (never equal to a file's) otherwise.
FileKey KeyOfDescriptor(int fd);
// The indices of the first two paths that name one file; empty paths are no files.
std::optional<std::pair<std::size_t, std::size_t>> FirstSameFile(const std::vector<std::string>& paths);

// Holds an advisory lock (flock) on the folders of the given outputs, taken
// in one order for all runs, so runs replacing the same files one after the
// other each leave all of their files, never a mixture. A folder that cannot
// be opened for reading is not locked.
class OutputFoldersLock {
 public:
  explicit OutputFoldersLock(const std::vector<std::string>& paths);
  ~OutputFoldersLock();
  OutputFoldersLock(const OutputFoldersLock&) = delete;
  OutputFoldersLock& operator=(const OutputFoldersLock&) = delete;

 private:
  std::vector<int> fds_;
};

// Replaces the file with `bytes` by the policy above. On any failure the
// temporary file is removed, the target is left byte for byte as it was, and
// EInOutError is thrown.
void WriteFileReplacing(const std::string& path, std::string_view bytes);

// Writes all of `data` to `fd` through the FileOps table, going on after
// partial writes and interruptions; 0 or the errno of the failure.
int WriteAll(int fd, std::string_view data);

// Reads a whole file; failure: EFOpenError "Cannot open file %s".
// Only regular files are read (a FIFO or device is refused, never waited on).
std::string ReadWholeFile(const std::string& path);

// Saves a whole text file the way WriteFileReplacing does; any failure:
// EFOpenError "Cannot create file %s", the old file untouched.
void SaveTextFile(const std::string& path, std::string_view bytes);

// Writes text to a file, every Write checked. The output goes to a temporary
// file beside the target that Commit() renames over it (the policy above);
// destroying the writer without Commit() removes the temporary file and
// leaves the target alone.
class TextFileWriter final : public OutputSink {
 public:
  // Throws EInOutError when the target may not be replaced or the temporary
  // file cannot be created.
  explicit TextFileWriter(std::string path);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  void Write(std::string_view text) override;  // buffered; throws on failure
  void Commit();                               // flush, fsync, close, rename

 private:
  void Flush();
  void Discard() noexcept;

  struct State;
  std::string path_;
  std::string target_;
  std::unique_ptr<State> state_;
  std::string buffer_;
};

}  // namespace glyph
