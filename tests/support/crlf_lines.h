#pragma once
// The lines of a listing with CR LF line ends, without them.
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t p = 0; p < text.size();) {
    const std::size_t end = text.find("\r\n", p);
    lines.push_back(text.substr(p, end - p));
    p = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

}  // namespace testsupport
