#pragma once
// Files as the program uses them. Every failure throws EInOutError with the
// code mapped from errno (EFOpenError where the caller asks for those texts).
#include <cstddef>
#include <string>
#include <string_view>

#include "glyph/core/listing.h"

namespace glyph {

// Reads exactly `size` bytes from the start of the file (a longer file is
// read no further). Missing file: code 2, creating nothing; a shorter file:
// code 100; a directory or unreadable file: the mapped code.
std::string ReadRecord(const std::string& path, std::size_t size);

// Replaces the file with `bytes` without ever destroying the old one on a
// failure: writes a new temporary file in the same folder, flushes it and
// renames it over the target. On any failure the temporary file is removed,
// the target is left byte for byte as it was, and EInOutError is thrown.
void WriteFileReplacing(const std::string& path, std::string_view bytes);

// Reads a whole file; failure: EFOpenError "Cannot open file %s".
// Only regular files are read (a FIFO or device is refused, never waited on).
std::string ReadWholeFile(const std::string& path);

// Saves a whole text file the way WriteFileReplacing does; any failure:
// EFOpenError "Cannot create file %s", the old file untouched.
void SaveTextFile(const std::string& path, std::string_view bytes);

// Writes text to a file, every Write checked. The output goes to a temporary
// file beside the target that Commit() renames over it; destroying the writer
// without Commit() removes the temporary file and leaves the target alone.
class TextFileWriter final : public OutputSink {
 public:
  // Throws EInOutError when the temporary file cannot be created.
  explicit TextFileWriter(std::string path);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  void Write(std::string_view text) override;  // buffered; throws on failure
  void Commit();                               // flush, fsync, close, rename

 private:
  void Flush();
  void Discard() noexcept;

  std::string path_;
  std::string tempPath_;
  std::string buffer_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace glyph
