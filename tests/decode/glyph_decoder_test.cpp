#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "glyph/core/encoder.h"
#include "glyph/core/listing.h"
#include "glyph/core/decoder.h"
#include "glyph/decode/listing_reader.h"

namespace glyph {
namespace {

DotGridType RandomGrid(unsigned seed) {
  std::mt19937 rng(seed);
  DotGridType g;
  for (int c = 0; c < kGridSize; ++c)
    for (int r = 0; r < kGridSize; ++r) g(c, r).State = static_cast<int>(rng() % 2);
  return g;
}

// Every format x direction x bit order: a grid listed in both panes and
// read back gives exactly its active area.
TEST(GlyphDecoder, PaneListingsRoundTrip) {
  for (int format = 0; format < kFormatCount; ++format)
    for (int direction : {0, 1})
      for (int order : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "format " << format << " direction " << direction
                                          << " order " << order);
        const FormatSize size = FormatFromIndex(format);
        const DotGridType grid = RandomGrid(static_cast<unsigned>(format * 4 + direction * 2 + order));
        const CodeBytes codes = EncodeGrid(grid, size.Columns, size.Rows, direction, order);
        std::string codeText, asmText;
        for (const std::string& line : PaneCodeLines(codes)) codeText += line + "\n";
        for (const std::string& line : PaneAsmLines(codes)) asmText += line + "\n";
        for (const std::string& text : {codeText, asmText}) {
          const ListingRead read = ReadListing(text, codes.Count);
          ASSERT_FALSE(read.Error) << DescribeListingError(*read.Error);
          ASSERT_EQ(read.Glyphs.size(), 1u);
          const DotGridType back =
              DecodeGlyph(read.Glyphs[0].Bytes, size.Columns, size.Rows, direction, order, 0x0000FF);
          EXPECT_EQ(DotsText(back, size.Columns, size.Rows), DotsText(grid, size.Columns, size.Rows));
          for (int c = 0; c < kGridSize; ++c)
            for (int r = 0; r < kGridSize; ++r) {
              const bool inside = c < size.Columns && r < size.Rows;
              ASSERT_EQ(back(c, r).State, inside ? grid(c, r).State : 0);
              ASSERT_EQ(back(c, r).Color, back(c, r).State ? 0x0000FFu : kWhite);
            }
        }
      }
}

// The worked single-dot cases of 16 x 16: byte index and bit.
TEST(PlaceOfDot, SingleDots16x16) {
  struct Case {
    int col, row, direction, order, byte, bit;
  };
  const std::vector<Case> cases = {
      {9, 2, 0, 0, 5, 6},   {9, 2, 0, 1, 5, 1},   {9, 2, 1, 0, 9, 5},   {9, 2, 1, 1, 9, 2},
      {9, 10, 0, 0, 21, 6}, {9, 10, 1, 1, 25, 2}, {0, 15, 0, 0, 30, 7}, {0, 15, 1, 0, 16, 0},
      {15, 0, 0, 0, 1, 0},  {15, 0, 1, 1, 15, 0}, {0, 0, 255, 0, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.col << "," << c.row << " d" << c.direction << " o" << c.order);
    const auto place = PlaceOfDot(c.col, c.row, 16, 16, c.direction, c.order);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->Byte, c.byte);
    EXPECT_EQ(place->Bit, c.bit);
    // The encoder agrees: the one lit dot sets exactly that bit.
    DotGridType g;
    g(c.col, c.row).State = 1;
    const CodeBytes codes = EncodeGrid(g, 16, 16, c.direction, c.order);
    for (int i = 0; i < codes.Count; ++i) EXPECT_EQ(codes.Values[i], i == c.byte ? 1 << c.bit : 0);
  }
  EXPECT_EQ(BitName(4), "D4");
  EXPECT_FALSE(PlaceOfDot(16, 0, 16, 16, 0, 0));
  EXPECT_FALSE(PlaceOfDot(0, 16, 16, 16, 1, 0));
  EXPECT_FALSE(PlaceOfDot(-1, 0, 16, 16, 1, 0));
  EXPECT_FALSE(PlaceOfDot(0, 0, 16, 16, 1, 2));
  EXPECT_FALSE(PlaceOfDot(0, 0, 16, 16, 1, -1));
}

TEST(GlyphDecoder, ShortByteListLeavesTheRestDark) {
  const std::vector<std::uint8_t> bytes = {0xFF};
  const DotGridType g = DecodeGlyph(bytes, 8, 16, 0, 0, 1);
  EXPECT_EQ(DotsText(g, 8, 2), "########\n........\n");
  EXPECT_EQ(DotsText(DecodeGlyph(bytes, 8, 8, 0, 7, 1), 8, 1), "........\n");
}

}  // namespace
}  // namespace glyph
