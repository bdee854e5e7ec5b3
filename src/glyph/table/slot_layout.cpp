#include "glyph/table/slot_layout.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace glyph {

namespace {

constexpr int kGbkFirstLead = 0x81;
constexpr int kGbkLastLead = 0xFE;
constexpr int kGbkFirstTrail = 0x40;
constexpr int kGbkGapTrail = 0x7F;
constexpr int kGbkLastTrail = 0xFE;
constexpr int kGb2312FirstTrail = 0xA1;
constexpr int kGb2312LastTrail = 0xFE;
constexpr int kZoneBase = 0xA0;

std::optional<int> ParseNumber(std::string_view s, bool allowHex) {
  int base = 10;
  if (allowHex && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  if (s.empty() || s.size() > 8) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

struct Bounds {
  int First, Last;
};

std::optional<Bounds> ParsePair(std::string_view text, bool allowHex) {
  const auto dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  auto a = ParseNumber(text.substr(0, dash), allowHex);
  auto b = ParseNumber(text.substr(dash + 1), allowHex);
  if (!a || !b) return std::nullopt;
  return Bounds{*a, *b};
}

}  // namespace

SlotLayout SlotLayout::Gb2312(int firstZone, int lastZone) {
  firstZone = std::clamp(firstZone, kGb2312MinZone, kGb2312MaxZone);
  lastZone = std::clamp(lastZone, firstZone, kGb2312MaxZone);
  return {TableCharset::Gb2312, firstZone, lastZone};
}

SlotLayout SlotLayout::Gbk() { return {TableCharset::Gbk, kGbkFirstLead, kGbkLastLead}; }

SlotLayout SlotLayout::Ascii(int first, int last) {
  first = std::clamp(first, 0, kAsciiMax);
  last = std::clamp(last, first, kAsciiMax);
  return {TableCharset::Ascii, first, last};
}

std::uint32_t SlotLayout::Slots() const {
  switch (charset_) {
    case TableCharset::Gb2312:
      return static_cast<std::uint32_t>(last_ - first_ + 1) * kGb2312ZoneSlots;
    case TableCharset::Gbk: return kGbkSlots;
    case TableCharset::Ascii: return static_cast<std::uint32_t>(last_ - first_ + 1);
  }
  return 0;
}

std::optional<std::uint32_t> SlotLayout::SlotOf(std::uint16_t code) const {
  const int lead = code >> 8, trail = code & 0xFF;
  switch (charset_) {
    case TableCharset::Gb2312: {
      const int zone = lead - kZoneBase;
      if (zone < first_ || zone > last_ || trail < kGb2312FirstTrail || trail > kGb2312LastTrail)
        return std::nullopt;
      return static_cast<std::uint32_t>((zone - first_) * kGb2312ZoneSlots + (trail - kGb2312FirstTrail));
    }
    case TableCharset::Gbk: {
      if (lead < kGbkFirstLead || lead > kGbkLastLead || trail < kGbkFirstTrail ||
          trail > kGbkLastTrail || trail == kGbkGapTrail)
        return std::nullopt;
      return static_cast<std::uint32_t>((lead - kGbkFirstLead) * kGbkLeadSlots +
                                        (trail - kGbkFirstTrail) - (trail > kGbkGapTrail ? 1 : 0));
    }
    case TableCharset::Ascii:
      if (code < first_ || code > last_) return std::nullopt;
      return static_cast<std::uint32_t>(code - first_);
  }
  return std::nullopt;
}

std::uint16_t SlotLayout::CodeOf(std::uint32_t slot) const {
  switch (charset_) {
    case TableCharset::Gb2312: {
      const int zone = first_ + static_cast<int>(slot / kGb2312ZoneSlots);
      const int pos = static_cast<int>(slot % kGb2312ZoneSlots);
      return static_cast<std::uint16_t>((kZoneBase + zone) << 8 | (kGb2312FirstTrail + pos));
    }
    case TableCharset::Gbk: {
      const int lead = kGbkFirstLead + static_cast<int>(slot / kGbkLeadSlots);
      int trail = kGbkFirstTrail + static_cast<int>(slot % kGbkLeadSlots);
      if (trail >= kGbkGapTrail) ++trail;
      return static_cast<std::uint16_t>(lead << 8 | trail);
    }
    case TableCharset::Ascii: return static_cast<std::uint16_t>(first_ + static_cast<int>(slot));
  }
  return 0;
}

std::string SlotLayout::CodeBytesOf(std::uint32_t slot) const {
  const std::uint16_t code = CodeOf(slot);
  if (CodeLength() == 1) return std::string(1, static_cast<char>(code & 0xFF));
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::string CodeHex(std::uint16_t code, int codeLength) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int shift = codeLength == 1 ? 4 : 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
  return out;
}

std::optional<TableCharset> ParseTableCharset(std::string_view name) {
  std::string l(name);
  std::transform(l.begin(), l.end(), l.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (l == "gb2312") return TableCharset::Gb2312;
  if (l == "gbk") return TableCharset::Gbk;
  if (l == "ascii") return TableCharset::Ascii;
  return std::nullopt;
}

std::string_view TableCharsetName(TableCharset c) {
  switch (c) {
    case TableCharset::Gb2312: return "gb2312";
    case TableCharset::Gbk: return "gbk";
    case TableCharset::Ascii: return "ascii";
  }
  return "";
}

std::variant<SlotLayout, LayoutError> ParseZones(std::string_view text) {
  auto b = ParsePair(text, false);
  if (!b || b->First < kGb2312MinZone || b->Last > kGb2312MaxZone || b->First > b->Last)
    return LayoutError{"zones A-B, 1 <= A <= B <= 94"};
  return SlotLayout::Gb2312(b->First, b->Last);
}

std::variant<SlotLayout, LayoutError> ParseRange(std::string_view text) {
  auto b = ParsePair(text, true);
  if (!b || b->Last > kAsciiMax || b->First > b->Last)
    return LayoutError{"codes LO-HI, 0 <= LO <= HI <= 0xFF, decimal or 0x hex"};
  return SlotLayout::Ascii(b->First, b->Last);
}

std::variant<SlotLayout, LayoutError> MakeSlotLayout(TableCharset charset, std::string_view zones,
                                                     std::string_view range) {
  if (!zones.empty() && charset != TableCharset::Gb2312)
    return LayoutError{"--zones applies only to --charset gb2312"};
  if (!range.empty() && charset != TableCharset::Ascii)
    return LayoutError{"--range applies only to --charset ascii"};
  switch (charset) {
    case TableCharset::Gb2312: return zones.empty() ? SlotLayout::Gb2312() : ParseZones(zones);
    case TableCharset::Gbk: return SlotLayout::Gbk();
    case TableCharset::Ascii: return range.empty() ? SlotLayout::Ascii() : ParseRange(range);
  }
  return LayoutError{"unknown character set"};
}

}  // namespace glyph
