#include "line_reader.h"

#include <cerrno>

namespace pixanto_cli {

LineReader::LineReader(Source source, std::size_t bufferSize)
    : source_(std::move(source)), buf_(bufferSize) {}

LineReader::LineReader(std::FILE* in)
    : LineReader([in](char* buf, std::size_t n) -> ssize_t {
        errno = 0;
        const std::size_t got = std::fread(buf, 1, n, in);
        if (got == 0 && std::ferror(in)) return -1;
        return static_cast<ssize_t>(got);
      }) {}

bool LineReader::Fill() {
  if (eof_) return false;
  pos_ = len_ = 0;
  ssize_t n;
  do {
    n = source_(buf_.data(), buf_.size());
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    eof_ = true;
    if (n < 0) {
      failed_ = true;
      errno_ = errno;
    }
    return false;
  }
  len_ = static_cast<std::size_t>(n);
  return true;
}

bool LineReader::NextPart(std::string& part, bool& lineEnd) {
  part.clear();
  lineEnd = false;
  if (pos_ == len_ && !Fill()) {
    if (!midLine_) return false;
    midLine_ = false;  // the last line had no break
    lineEnd = true;
    return true;
  }
  const char* start = buf_.data() + pos_;
  const std::size_t avail = len_ - pos_;
  std::size_t k = 0;
  while (k < avail && start[k] != '\n' && start[k] != '\r') ++k;
  part.assign(start, k);
  pos_ += k;
  if (pos_ == len_) {
    midLine_ = true;
    return true;
  }
  const char brk = buf_[pos_++];
  if (brk == '\r') {  // CR LF counts as one break, also across a refill
    if (pos_ == len_) Fill();
    if (pos_ < len_ && buf_[pos_] == '\n') ++pos_;
  }
  midLine_ = false;
  lineEnd = true;
  return true;
}

bool LineReader::Next(std::string& line) {
  line.clear();
  std::string part;
  bool lineEnd = false;
  bool any = false;
  while (NextPart(part, lineEnd)) {
    any = true;
    line += part;
    if (lineEnd) return true;
  }
  return any;
}

}  // namespace pixanto_cli
