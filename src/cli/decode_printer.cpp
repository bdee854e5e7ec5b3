#include "decode_printer.h"

#include <algorithm>

#include "cli_messages.h"

namespace pixanto_cli {

namespace {

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

DecodePrinter::DecodePrinter(bool utf8FromStart) {
  if (utf8FromStart) reading_ = glyph::InputEncoding::Utf8;
}

void DecodePrinter::Add(const glyph::ListingGlyph& glyph, std::string_view dots) {
  Held g{"glyph " + std::to_string(++number_) + ", line " + std::to_string(glyph.Line), glyph.Comment,
         std::string(dots)};
  if (!reading_ && !IsAscii(glyph.Comment)) Judge(glyph.Comment);
  if (reading_ && held_.empty()) {
    Print(g);
    return;
  }
  if (!reading_ && held_.empty() && IsAscii(glyph.Comment)) {
    Print(g);  // ASCII reads the same both ways: nothing to wait for
    return;
  }
  held_.push_back(std::move(g));
  if (!reading_ && held_.size() >= kHeldGlyphs) Decide();
  if (reading_) {
    for (const Held& h : held_) Print(h);
    held_.clear();
  }
}

void DecodePrinter::Judge(std::string_view comment) {
  judge_.Feed(comment);
  judge_.Feed("\n");  // each comment a whole text: no character runs on into the next
  judged_ += static_cast<std::size_t>(
      std::count_if(comment.begin(), comment.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
  if (!judge_.ValidUtf8() || !judge_.ValidGbk() || judged_ >= kJudgedBytes) Decide();
}

void DecodePrinter::Decide() {
  if (!reading_) reading_ = judge_.Result();
}

void DecodePrinter::Finish() {
  Decide();
  for (const Held& h : held_) Print(h);
  held_.clear();
}

void DecodePrinter::Print(const Held& g) {
  if (printed_++ > 0) out_ += '\n';  // a blank line between glyphs
  out_ += g.Head;
  if (!g.Comment.empty()) out_ += ": " + CommentForTerminal(g.Comment);
  out_ += '\n';
  out_ += g.Dots;
}

std::string DecodePrinter::CommentForTerminal(std::string_view comment) const {
  std::string text;
  if (reading_ == glyph::InputEncoding::Gbk) {
    text = glyph::GbkToUtf8(comment);
  } else {
    // Bytes that are no UTF-8 (a comment cut short) show as "?".
    for (std::size_t i = 0; i < comment.size();) {
      const std::size_t len = glyph::Utf8CharLength(comment.substr(i));
      text += len == 0 ? std::string_view("?") : comment.substr(i, len);
      i += len == 0 ? 1 : len;
    }
  }
  std::string out;
  for (unsigned char c : text) out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  return out;
}

bool DecodePrinter::Flush() {
  if (out_.empty()) return true;
  const bool ok = WriteStdout(out_);
  out_.clear();
  return ok;
}

}  // namespace pixanto_cli
