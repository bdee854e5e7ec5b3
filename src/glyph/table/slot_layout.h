#pragma once
// Where a character's glyph sits in a font table: the slots of a character
// set, numbered from 0, and the code of each slot. Codes of two bytes are
// lead * 256 + trail; ASCII codes are the byte itself.
//
//   gb2312  zones A..B (lead 0xA0 + zone), 94 positions a zone (trail 0xA1..0xFE):
//           slot = (zone - A) * 94 + (trail - 0xA1)
//   gbk     lead 0x81..0xFE, trail 0x40..0x7E and 0x80..0xFE (190 a lead):
//           slot = (lead - 0x81) * 190 + (trail - 0x40) - (trail > 0x7F ? 1 : 0)
//   ascii   one-byte codes LO..HI: slot = code - LO
//
// Nothing here looks at fonts or at the code page: a slot exists for every
// code of the layout, whether or not a character is defined there.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace glyph {

enum class TableCharset { Gb2312, Gbk, Ascii };

inline constexpr int kGb2312MinZone = 1;
inline constexpr int kGb2312MaxZone = 94;  // lead bytes 0xA1..0xFE
inline constexpr int kGb2312DefaultFirstZone = 1;
inline constexpr int kGb2312DefaultLastZone = 87;  // lead 0xF7
inline constexpr int kGb2312ZoneSlots = 94;
inline constexpr int kGbkLeadSlots = 190;
inline constexpr std::uint32_t kGbkSlots = 126 * 190;  // 23940
inline constexpr int kAsciiDefaultFirst = 0x20;
inline constexpr int kAsciiDefaultLast = 0x7E;
inline constexpr int kAsciiMax = 0xFF;

class SlotLayout {
 public:
  // gb2312 zones 1-87.
  SlotLayout() = default;
  static SlotLayout Gb2312(int firstZone = kGb2312DefaultFirstZone,
                           int lastZone = kGb2312DefaultLastZone);
  static SlotLayout Gbk();
  static SlotLayout Ascii(int first = kAsciiDefaultFirst, int last = kAsciiDefaultLast);

  TableCharset Charset() const { return charset_; }
  // Zones (gb2312) or codes (ascii) of the range; 0x81..0xFE leads for gbk.
  int First() const { return first_; }
  int Last() const { return last_; }

  std::uint32_t Slots() const;
  // 2 for gb2312 and gbk, 1 for ascii.
  int CodeLength() const { return charset_ == TableCharset::Ascii ? 1 : 2; }
  std::uint16_t FirstCode() const { return CodeOf(0); }
  std::uint16_t LastCode() const { return CodeOf(Slots() - 1); }

  // The slot of a code, or none when the code lies outside the layout.
  std::optional<std::uint32_t> SlotOf(std::uint16_t code) const;
  std::optional<std::uint32_t> SlotOf(unsigned char lead, unsigned char trail) const {
    return SlotOf(static_cast<std::uint16_t>(lead << 8 | trail));
  }
  // The code of a slot; slot must be below Slots().
  std::uint16_t CodeOf(std::uint32_t slot) const;
  // The code's bytes as they are rendered: one or two bytes.
  std::string CodeBytesOf(std::uint32_t slot) const;

 private:
  SlotLayout(TableCharset c, int first, int last) : charset_(c), first_(first), last_(last) {}
  TableCharset charset_ = TableCharset::Gb2312;
  int first_ = kGb2312DefaultFirstZone;
  int last_ = kGb2312DefaultLastZone;
};

// "B0A1" / "41": the code in upper-case hex, two digits a byte.
std::string CodeHex(std::uint16_t code, int codeLength);

// "gb2312", "gbk" or "ascii" (any case).
std::optional<TableCharset> ParseTableCharset(std::string_view name);
std::string_view TableCharsetName(TableCharset c);

struct LayoutError {
  std::string Message;  // says what is allowed, e.g. "zones 1 to 94, first not above last"
};

// "A-B" zones of GB2312, decimal, 1 <= A <= B <= 94.
std::variant<SlotLayout, LayoutError> ParseZones(std::string_view text);
// "LO-HI" one-byte codes, each decimal or 0x-hex, 0 <= LO <= HI <= 0xFF.
std::variant<SlotLayout, LayoutError> ParseRange(std::string_view text);

// The layout of a table from the command line's words: zones only with
// gb2312, range only with ascii; either may be empty for its default.
std::variant<SlotLayout, LayoutError> MakeSlotLayout(TableCharset charset, std::string_view zones,
                                                     std::string_view range);

}  // namespace glyph
