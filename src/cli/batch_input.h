#pragma once
// The input of a batch or decode run: a named file (a FIFO, /dev/stdin and a
// process substitution among them) or standard input, read through a fixed
// buffer. The automatic encoding reads the text twice: a named regular
// file is read again from its start; standard input (never seeked, so a
// caller's position in it is kept) and anything else that cannot seek are
// copied, as they are read the first time, into an unnamed temporary file.
#include <optional>
#include <string>

#include "cli_args.h"
#include "glyph/text/codepage.h"
#include "line_reader.h"

namespace pixanto_cli {

class BatchInput {
 public:
  // Opens the input; on failure prints why ("X: File not found", "X: Is a
  // folder", "X: Symbolic link loop") and returns nothing.
  static std::optional<BatchInput> Open(const CliOptions& opt);
  ~BatchInput();
  BatchInput(BatchInput&& other) noexcept;
  BatchInput& operator=(BatchInput&&) = delete;
  BatchInput(const BatchInput&) = delete;

  const std::string& Name() const { return name_; }
  int Descriptor() const { return fd_; }

  // Reads the whole input through the automatic reading's judge and makes
  // it readable again from its start; prints the reason on failure.
  std::optional<glyph::InputEncoding> Judge();

  // A reader from the current position (the start, after Judge).
  LineReader Reader();
  // The next bytes from the current position: the count, 0 at the end, -1
  // with errno set.
  ssize_t Read(char* buf, std::size_t n);

 private:
  BatchInput() = default;

  std::string name_;
  int fd_ = -1;
  bool owned_ = false;
  bool spooled_ = false;  // fd_ is the temporary copy, read through the file layer
};

}  // namespace pixanto_cli
