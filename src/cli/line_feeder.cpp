#include "line_feeder.h"

#include "cli_messages.h"

namespace pixanto_cli {

namespace {

// Longest prefix of `text` that does not end inside a UTF-8 character: a
// lead byte with fewer continuation bytes behind it than it announces is left
// for the next part. Anything else, valid or not, goes on to the converter.
std::size_t CompleteUtf8Prefix(std::string_view text) {
  const std::size_t n = text.size();
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto b = static_cast<unsigned char>(text[n - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return len > back ? n - back : n;
  }
  return n;
}

}  // namespace

std::optional<std::string> LineFeeder::Add(std::string_view part, bool lineEnd, long long lineNo) {
  std::string gbk = std::move(pendingGbk_);
  pendingGbk_.clear();
  if (utf8_) {
    pendingUtf8_.append(part);
    std::string_view text = pendingUtf8_;
    if (lineNo == 1 && lineOffset_ == 0) {
      // The BOM question waits until three bytes are there (or the line ends).
      if (text.size() < 3 && !lineEnd && std::string_view("\xEF\xBB\xBF").starts_with(text)) {
        pendingGbk_ = std::move(gbk);
        return std::nullopt;
      }
      if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
        lineOffset_ = 3;
      }
    }
    const std::size_t take = lineEnd ? text.size() : CompleteUtf8Prefix(text);
    glyph::GbkResult converted = glyph::Utf8ToGbk(text.substr(0, take));
    if (!converted.ok()) {
      converted.Error->ByteOffset += lineOffset_;
      return UnencodableText(*converted.Error, lineNo);
    }
    lineOffset_ += take;
    gbk += converted.Bytes;
    pendingUtf8_ = std::string(text.substr(take));
  } else {
    gbk.append(part);
  }
  if (doubleByte_ && gbk.size() % 2 == 1) {
    if (!lineEnd) pendingGbk_ = gbk.back();  // the first byte of the next pair
    gbk.pop_back();
  }
  if (lineEnd) {
    pendingUtf8_.clear();
    lineOffset_ = 0;
  }
  if (!gbk.empty()) addLine_(std::move(gbk));
  return std::nullopt;
}

}  // namespace pixanto_cli
