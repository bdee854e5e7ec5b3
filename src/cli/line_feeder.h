#pragma once
// The lines of a batch input handed on in parts as they stream in, cut so
// that no part splits a piece: in two-byte mode every part has an even length
// counted from the line's start (an odd last byte of a line is dropped), and
// UTF-8 is converted to GBK a whole character at a time (a BOM at the start
// of the first line is dropped). Each part, as GBK, is a "line" for the batch
// pipeline: its pieces are exactly those of the whole line.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pixanto_cli {

class LineFeeder {
 public:
  using AddLine = std::function<void(std::string gbk)>;
  LineFeeder(AddLine addLine, bool utf8, bool doubleByte)
      : addLine_(std::move(addLine)), utf8_(utf8), doubleByte_(doubleByte) {}

  // One part of line `lineNo` (1-based), as LineReader::NextPart gives it;
  // the error text when the UTF-8 cannot be converted.
  std::optional<std::string> Add(std::string_view part, bool lineEnd, long long lineNo);

 private:
  AddLine addLine_;
  bool utf8_, doubleByte_;
  std::string pendingUtf8_;     // an unfinished character (or BOM) of the line
  std::string pendingGbk_;      // an odd byte waiting for its pair
  std::size_t lineOffset_ = 0;  // UTF-8 bytes of the line converted so far
};

}  // namespace pixanto_cli
