// The slot of a code and the code of a slot in every table layout.
#include <gtest/gtest.h>

#include <variant>

#include "glyph/table/slot_layout.h"

namespace glyph {
namespace {

// Checks how character codes map to table positions for GB2312, GBK and ASCII, and how text
// chooses a layout. A layout comes from a factory or a parser, and SlotOf and CodeOf are then
// checked as inverses of each other, with nullopt for a code the layout leaves out. The tests go
// from the ends of each layout through addresses worked out by hand to a sweep of all 16-bit
// codes. They share no state and can run in any order.
struct Ends {
  const char* Name;
  SlotLayout Layout;
  std::uint32_t Slots;
  std::uint16_t FirstCode, LastCode;
};

TEST(SlotLayout, FirstAndLastSlotOfEveryCharsetAndRange) {
  // The slot counts follow from the geometry: 87 zones of 94 characters make 8178, and GBK's 126
  // lead bytes with 190 trail bytes each make 23940. Zone z has the lead byte 0xA0 + z, so zone 87
  // ends at 0xF7FE.
  const Ends cases[] = {
      {"gb2312 default", SlotLayout::Gb2312(), 8178, 0xA1A1, 0xF7FE},
      {"gb2312 16-87", SlotLayout::Gb2312(16, 87), 72 * 94, 0xB0A1, 0xF7FE},
      {"gb2312 1-94", SlotLayout::Gb2312(1, 94), 94 * 94, 0xA1A1, 0xFEFE},
      {"gb2312 one zone", SlotLayout::Gb2312(3, 3), 94, 0xA3A1, 0xA3FE},
      {"gbk", SlotLayout::Gbk(), 23940, 0x8140, 0xFEFE},
      {"ascii default", SlotLayout::Ascii(), 95, 0x20, 0x7E},
      {"ascii all bytes", SlotLayout::Ascii(0, 0xFF), 256, 0x00, 0xFF},
      {"ascii one code", SlotLayout::Ascii(0x41, 0x41), 1, 0x41, 0x41},
  };
  for (const Ends& c : cases) {
    SCOPED_TRACE(c.Name);
    const SlotLayout& l = c.Layout;
    EXPECT_EQ(l.Slots(), c.Slots);
    EXPECT_EQ(l.CodeOf(0), c.FirstCode);
    EXPECT_EQ(l.CodeOf(c.Slots - 1), c.LastCode);
    EXPECT_EQ(l.FirstCode(), c.FirstCode);
    EXPECT_EQ(l.SlotOf(c.FirstCode), 0u);
    EXPECT_EQ(l.SlotOf(c.LastCode), c.Slots - 1);
  }
}

TEST(SlotLayout, ClassicGb2312Address) {
  // 16 x 16 tables keep (H, L) at ((H - 0xA1) * 94 + (L - 0xA1)) * 32.
  const SlotLayout l = SlotLayout::Gb2312();
  EXPECT_EQ(l.SlotOf(0xB0, 0xA1), (0xB0 - 0xA1) * 94u);  // 啊
  // 0xD6 - 0xA1 is 53 and 0xD0 - 0xA1 is 47, so the slot is 53 * 94 + 47 = 5029, at byte 160928 of
  // a 16 x 16 table.
  EXPECT_EQ(l.SlotOf(0xD6, 0xD0), (0xD6 - 0xA1) * 94u + (0xD0 - 0xA1));  // 中
  // With zones 16-87 the first hanzi is slot 0.
  const SlotLayout z = std::get<SlotLayout>(ParseZones("16-87"));
  EXPECT_EQ(z.First(), 16);
  EXPECT_EQ(z.Last(), 87);
  EXPECT_EQ(z.SlotOf(0xB0A1), 0u);
  EXPECT_EQ(z.SlotOf(0xB0A2), 1u);
  EXPECT_EQ(z.SlotOf(0xB1A1), 94u);
  EXPECT_EQ(z.SlotOf(0xAFFE), std::nullopt);  // zone 15
  EXPECT_EQ(z.SlotOf(0xF8A1), std::nullopt);  // zone 88
}

TEST(SlotLayout, GbkSkipsTrail7F) {
  const SlotLayout l = SlotLayout::Gbk();
  EXPECT_EQ(l.SlotOf(0x817E), 0x3Eu);
  EXPECT_EQ(l.SlotOf(0x817F), std::nullopt);
  EXPECT_EQ(l.SlotOf(0x8180), 0x3Fu);  // follows 0x7E directly
  EXPECT_EQ(l.CodeOf(0x3E), 0x817E);
  EXPECT_EQ(l.CodeOf(0x3F), 0x8180);
  EXPECT_EQ(l.SlotOf(0x81FE), 189u);
  EXPECT_EQ(l.SlotOf(0x8240), 190u);
  // The - 1 closes the gap at 0x7F for trail bytes above it: 47 * 190 + 97 - 1 = 9026.
  EXPECT_EQ(l.SlotOf(0xB0A1), (0xB0 - 0x81) * 190u + (0xA1 - 0x40) - 1);
}

TEST(SlotLayout, CodesOutsideTheLayoutHaveNoSlot) {
  // Among these are lead and trail bytes one step out of bounds, zone 88 past the default end, a
  // code only GBK has, and a single byte.
  const std::uint16_t gb2312Outside[] = {0xA0A1, 0xA1A0, 0xA1FF, 0xF8A1, 0x8140, 0x0041, 0xFFFF};
  for (std::uint16_t c : gb2312Outside) EXPECT_EQ(SlotLayout::Gb2312().SlotOf(c), std::nullopt) << std::hex << c;
  const std::uint16_t gbkOutside[] = {0x8040, 0xFF40, 0x813F, 0x81FF, 0x0041, 0xA17F};
  for (std::uint16_t c : gbkOutside) EXPECT_EQ(SlotLayout::Gbk().SlotOf(c), std::nullopt) << std::hex << c;
  const SlotLayout a = SlotLayout::Ascii();
  EXPECT_EQ(a.SlotOf(0x1F), std::nullopt);
  EXPECT_EQ(a.SlotOf(0x7F), std::nullopt);
  // The low byte 0x41 alone would be slot 0x21, so a lookup that dropped the high byte would fail
  // here.
  EXPECT_EQ(a.SlotOf(0x2041), std::nullopt);  // a two-byte code
  EXPECT_EQ(a.SlotOf(0x41), 0x21u);
}

TEST(SlotLayout, EverySlotRoundTripsThroughItsCode) {
  for (const SlotLayout& l : {SlotLayout::Gb2312(1, 94), SlotLayout::Gbk(), SlotLayout::Ascii(0, 255)}) {
    for (std::uint32_t s = 0; s < l.Slots(); ++s) ASSERT_EQ(l.SlotOf(l.CodeOf(s)), s);
    // and every two-byte code with a slot is one CodeOf gives
    std::uint32_t withSlot = 0;
    // The counter is wider than 16 bits because a std::uint16_t would wrap from 0xFFFF to 0 and
    // never end the loop.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code)
      if (auto s = l.SlotOf(static_cast<std::uint16_t>(code))) {
        ASSERT_EQ(l.CodeOf(*s), code);
        ++withSlot;
      }
    // The first loop shows that the slots have distinct codes, so equal counts mean that no
    // further code maps to a slot.
    EXPECT_EQ(withSlot, l.Slots());
  }
}

TEST(SlotLayout, CodeBytesAreWhatIsRendered) {
  EXPECT_EQ(SlotLayout::Gb2312().CodeBytesOf(0), "\xA1\xA1");
  EXPECT_EQ(SlotLayout::Ascii().CodeBytesOf(0x21), "A");
  EXPECT_EQ(SlotLayout::Ascii(0, 0).CodeBytesOf(0), std::string(1, '\0'));
  EXPECT_EQ(SlotLayout::Gbk().CodeBytesOf(0x3F), "\x81\x80");
}

TEST(SlotLayoutParse, ZonesAndRanges) {
  struct Case {
    const char* Text;
    bool Ok;
    int First, Last;
  };
  // First and Last are read only when Ok is true, so the refused rows just hold 0. Zones are plain
  // decimal from 1 to 94 in ascending order; hex, a sign or trailing text is refused.
  const Case zones[] = {{"16-87", true, 16, 87}, {"1-94", true, 1, 94}, {"5-5", true, 5, 5},
                        {"0-87", false, 0, 0},   {"1-95", false, 0, 0}, {"87-16", false, 0, 0},
                        {"16", false, 0, 0},     {"-87", false, 0, 0},  {"16-", false, 0, 0},
                        {"0x10-0x57", false, 0, 0}, {"16-87x", false, 0, 0}, {"", false, 0, 0},
                        {"99999999999-1", false, 0, 0}, {"+1-2", false, 0, 0}};
  for (const Case& c : zones) {
    auto r = ParseZones(c.Text);
    ASSERT_EQ(std::holds_alternative<SlotLayout>(r), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(std::get<SlotLayout>(r).First(), c.First) << c.Text;
      EXPECT_EQ(std::get<SlotLayout>(r).Last(), c.Last) << c.Text;
    }
  }
  // Either end of a code range may be decimal or 0x hex, up to 255. Without the prefix 7E is no
  // number, and 0x100 is 256, one past a byte.
  const Case ranges[] = {{"0x20-0x7E", true, 0x20, 0x7E}, {"32-126", true, 32, 126},
                         {"0-255", true, 0, 255},        {"0X41-0x5a", true, 0x41, 0x5A},
                         {"0-0x100", false, 0, 0},       {"0x7E-0x20", false, 0, 0},
                         {"0x-0x7E", false, 0, 0},       {"20-7E", false, 0, 0},
                         {"-1-5", false, 0, 0},          {"", false, 0, 0}};
  for (const Case& c : ranges) {
    auto r = ParseRange(c.Text);
    ASSERT_EQ(std::holds_alternative<SlotLayout>(r), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(std::get<SlotLayout>(r).First(), c.First) << c.Text;
      EXPECT_EQ(std::get<SlotLayout>(r).Last(), c.Last) << c.Text;
    }
  }
}

TEST(SlotLayoutParse, CharsetNamesAndWhichRangeBelongsToWhich) {
  EXPECT_EQ(ParseTableCharset("GB2312"), TableCharset::Gb2312);
  EXPECT_EQ(ParseTableCharset("gbk"), TableCharset::Gbk);
  EXPECT_EQ(ParseTableCharset("Ascii"), TableCharset::Ascii);
  EXPECT_EQ(ParseTableCharset("gb18030"), std::nullopt);
  EXPECT_EQ(ParseTableCharset(""), std::nullopt);
  for (TableCharset c : {TableCharset::Gb2312, TableCharset::Gbk, TableCharset::Ascii})
    EXPECT_EQ(ParseTableCharset(TableCharsetName(c)), c);

  // The texts are well formed by themselves, 1-2 as zones and 0-5 as a code range, so the error
  // comes from pairing them with a charset that does not take them.
  EXPECT_TRUE(std::holds_alternative<LayoutError>(MakeSlotLayout(TableCharset::Gbk, "1-2", "")));
  EXPECT_TRUE(std::holds_alternative<LayoutError>(MakeSlotLayout(TableCharset::Ascii, "1-2", "")));
  EXPECT_TRUE(std::holds_alternative<LayoutError>(MakeSlotLayout(TableCharset::Gb2312, "", "0-5")));
  EXPECT_EQ(std::get<SlotLayout>(MakeSlotLayout(TableCharset::Gb2312, "", "")).Slots(), 8178u);
  EXPECT_EQ(std::get<SlotLayout>(MakeSlotLayout(TableCharset::Gb2312, "16-87", "")).FirstCode(), 0xB0A1);
  EXPECT_EQ(std::get<SlotLayout>(MakeSlotLayout(TableCharset::Ascii, "", "0x30-0x39")).Slots(), 10u);
  EXPECT_EQ(std::get<SlotLayout>(MakeSlotLayout(TableCharset::Gbk, "", "")).Slots(), 23940u);
}

}  // namespace
}  // namespace glyph
