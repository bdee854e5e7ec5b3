#include "line_reader.h"

#include <cerrno>

namespace pixanto_cli {

bool LineReader::Fill() {
  if (eof_) return false;
  pos_ = 0;
  errno = 0;
  len_ = std::fread(buf_.data(), 1, buf_.size(), in_);
  if (len_ == 0) {
    eof_ = true;
    failed_ = std::ferror(in_) != 0;
    errno_ = errno;
    return false;
  }
  return true;
}

bool LineReader::Next(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (pos_ == len_ && !Fill()) return any;
    any = true;
    const char* start = buf_.data() + pos_;
    const std::size_t avail = len_ - pos_;
    std::size_t k = 0;
    while (k < avail && start[k] != '\n' && start[k] != '\r') ++k;
    line.append(start, k);
    pos_ += k;
    if (pos_ == len_) continue;
    const char brk = buf_[pos_++];
    if (brk == '\r') {  // CR LF counts as one break, also across a refill
      if (pos_ == len_) Fill();
      if (pos_ < len_ && buf_[pos_] == '\n') ++pos_;
    }
    return true;
  }
}

}  // namespace pixanto_cli
