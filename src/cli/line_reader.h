#pragma once
// Reads a text stream line by line, splitting at LF, CR LF or CR, with a
// fixed buffer. NextPart hands a line over in parts no longer than the
// buffer, so memory stays flat whatever the length of a line.
#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace pixanto_cli {

class LineReader {
 public:
  // Reads up to n bytes into buf: the count, 0 at the end, -1 with errno set.
  using Source = std::function<ssize_t(char* buf, std::size_t n)>;

  explicit LineReader(Source source, std::size_t bufferSize = 64 * 1024);
  explicit LineReader(std::FILE* in);  // through fread

  // The next part of the current line; `lineEnd` is set when the line ends
  // with this part (its break, if any, is consumed and not included). An
  // empty line is one empty part with lineEnd. False at the end of the
  // input; a final line break does not start an empty line.
  bool NextPart(std::string& part, bool& lineEnd);

  // The next whole line without its line break; false at the end.
  bool Next(std::string& line);

  bool Failed() const { return failed_; }
  int Errno() const { return errno_; }  // of a failed read

 private:
  bool Fill();

  Source source_;
  std::vector<char> buf_;
  std::size_t pos_ = 0, len_ = 0;
  bool eof_ = false, failed_ = false, midLine_ = false;
  int errno_ = 0;
};

}  // namespace pixanto_cli
