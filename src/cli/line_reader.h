#pragma once
// Reads a text stream line by line, splitting at LF, CR LF or CR, with a
// fixed buffer: memory stays flat whatever the length of the input.
#include <cstdio>
#include <string>
#include <vector>

namespace pixanto_cli {

class LineReader {
 public:
  explicit LineReader(std::FILE* in) : in_(in), buf_(64 * 1024) {}

  // The next line without its line break; false at the end of the input.
  // A final line break does not start an empty line.
  bool Next(std::string& line);
  bool Failed() const { return failed_; }
  int Errno() const { return errno_; }  // of a failed read

 private:
  bool Fill();

  std::FILE* in_;
  std::vector<char> buf_;
  std::size_t pos_ = 0, len_ = 0;
  bool eof_ = false, failed_ = false;
  int errno_ = 0;
};

}  // namespace pixanto_cli
