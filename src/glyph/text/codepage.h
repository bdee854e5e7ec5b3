#pragma once
// The system's ANSI code page is GBK (CP936) on every platform, whatever
// the locale: an "ANSI string" in this program is a std::string of GBK bytes.
// The tables come from glibc's iconv under the name "CP936", which glibc
// keeps as an alias of its "GBK" table (the two give identical results for
// every byte pair): 21791 two-byte characters, lead 0x81..0xFE, trail
// 0x40..0xFE without 0x7F. Unlike Windows code page 936 it leaves the
// user-defined areas (AAA1-AFFE, F8A1-FEFE, A140-A7A0) unmapped, and this
// program treats the single byte 0x80 as invalid, so U+20AC cannot be written.
//
// Invalid input, one behaviour everywhere:
// - UTF-8 -> GBK: a character that GBK cannot hold, or bytes that are not
//   UTF-8, fail the conversion; the result names the first such character
//   (its code point, or U+FFFD for invalid bytes), its 1-based line and its
//   byte offset. Nothing is ever turned into "?".
// - GBK -> Unicode / UTF-8: a byte sequence that is not a GBK character (a
//   lone lead byte at the end, a lead byte with an invalid trail byte, 0x80,
//   0xFF) decodes to U+FFFD for that one byte and decoding goes on after it.
//   DecodeGbkForDrawing drops such bytes instead (they draw nothing).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

struct UnencodableChar {
  char32_t CodePoint = 0;   // U+FFFD when the input was not valid UTF-8
  std::string Utf8;         // the character as the user typed it
  int Line = 1;             // 1-based line of the input
  std::size_t ByteOffset = 0;
};

struct GbkResult {
  std::string Bytes;                       // valid when Error is empty
  std::optional<UnencodableChar> Error;
  bool ok() const { return !Error.has_value(); }
};

GbkResult Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);

// Unicode code points of the GBK bytes, invalid bytes as U+FFFD.
std::u32string DecodeGbk(std::string_view gbk);
// The same with invalid bytes left out: what the rasteriser draws.
std::u32string DecodeGbkForDrawing(std::string_view gbk);

bool IsValidUtf8(std::string_view bytes);
bool IsGbkLeadByte(unsigned char b);  // 0x81..0xFE

// Length in GBK bytes of a UTF-8 text, or nullopt when GBK cannot hold it.
std::optional<std::size_t> GbkLength(std::string_view utf8);

// Removes a leading UTF-8 byte-order mark.
std::string_view StripUtf8Bom(std::string_view bytes);

enum class InputEncoding { Auto, Utf8, Gbk };

// The automatic reading of a text, judged as the bytes stream past: feed the
// whole text in chunks of any size (a character may straddle two chunks),
// then ask for the reading. Result() is Utf8 or Gbk, never Auto.
class AutoReadingJudge {
 public:
  void Feed(std::string_view chunk);
  InputEncoding Result() const;

 private:
  bool started_ = false;
  bool sawBom_ = false;
  std::string head_;  // the first bytes, until the BOM question is settled
  std::string utf8Tail_;
  bool utf8Valid_ = true;
};

// The reading Auto takes for a whole text (Utf8 or Gbk).
InputEncoding ChooseReading(std::string_view fileBytes);

// A loaded text file as GBK bytes, with the reading that was taken (never
// Auto): Gbk keeps the bytes as they stand, Utf8 converts them (a BOM is
// dropped). Auto chooses with ChooseReading.
struct TextReading {
  GbkResult Text;
  InputEncoding Taken = InputEncoding::Gbk;
};
TextReading ReadTextFile(std::string_view fileBytes, InputEncoding enc = InputEncoding::Auto);

// ReadTextFile(...).Text.
GbkResult TextFileToGbk(std::string_view fileBytes, InputEncoding enc = InputEncoding::Auto);

// Splits at LF, CR LF or CR; a final line break does not start an empty line.
std::vector<std::string_view> SplitLines(std::string_view text);

// Pieces of one line for the batch: every byte (one-byte mode) or every pair
// of bytes with an odd last byte dropped (two-byte mode). Bytes are not
// looked at: a pair may straddle characters.
std::vector<std::string_view> CutPieces(std::string_view line, bool doubleByte);

}  // namespace glyph
