#pragma once
// decode's glyphs on standard output as they are read: "glyph N, line L",
// the comment that came with it, and the dots.
//
// Comments are shown in one reading for the whole input, UTF-8 or GBK,
// judged once by the automatic reading's judge on the comments' own bytes.
// A comment of ASCII needs no judgement; from the first comment that is not
// ASCII the glyphs wait (at most kHeldGlyphs of them) until the judge is
// sure (the bytes are not UTF-8, or not GBK) or has seen kJudgedBytes bytes
// that are not ASCII, or the input ends; the reading taken then holds for
// every later comment. A byte-order mark at the start of the input means
// UTF-8 from the start.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glyph/decode/listing_reader.h"
#include "glyph/text/codepage.h"

namespace pixanto_cli {

class DecodePrinter {
 public:
  static constexpr std::size_t kJudgedBytes = 4096;
  static constexpr std::size_t kHeldGlyphs = 256;

  explicit DecodePrinter(bool utf8FromStart);

  // One glyph and its dots, as DotsText gives them.
  void Add(const glyph::ListingGlyph& glyph, std::string_view dots);
  // After the last glyph: the reading is taken if it is still open.
  void Finish();
  // Writes what is ready to standard output; false after a message.
  bool Flush();

  // The reading taken, once there is one.
  std::optional<glyph::InputEncoding> Reading() const { return reading_; }

 private:
  struct Held {
    std::string Head;  // "glyph N, line L"
    std::string Comment;
    std::string Dots;
  };
  void Judge(std::string_view comment);
  void Decide();
  void Print(const Held& glyph);
  std::string CommentForTerminal(std::string_view comment) const;

  std::optional<glyph::InputEncoding> reading_;
  glyph::AutoReadingJudge judge_;
  std::size_t judged_ = 0;  // bytes above 0x7F fed to the judge
  std::vector<Held> held_;
  std::size_t number_ = 0;   // glyphs added
  std::size_t printed_ = 0;
  std::string out_;
};

}  // namespace pixanto_cli
