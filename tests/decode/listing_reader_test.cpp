#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyph/decode/listing_reader.h"
#include "support/byte_list.h"

namespace glyph {
namespace {

using testsupport::Bytes;

TEST(ListingReader, ReadsTheProgramsOwnListings) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"pane C line", "char code  {24,36,66,66,126,66,66,0}"},
      {"pane DB line", "DB  24,36,66,66,126,66,66,0"},
      {"batch C entry", "//  A\r\nchar code _word1={24,36,66,66,126,66,66,0}\r\n"},
      {"batch DB entry", ";  A\r\n DB  24,36,66,66,126,66,66,0\r\n"},
      {"bare list", "24 36 66 66\n126 66 66 0\n"},
      {"mixed radixes", "DB 18h, 0x24, $42, 0b01000010, 01111110b, 66, 0x42, 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& text = c.text;
    const ListingRead read = ReadListing(text, 8);
    ASSERT_FALSE(read.Error) << DescribeListingError(*read.Error);
    ASSERT_EQ(read.Glyphs.size(), 1u);
    EXPECT_EQ(read.Glyphs[0].Bytes, Bytes({24, 36, 66, 66, 126, 66, 66, 0}));
    EXPECT_EQ(read.Glyphs[0].Line, text.starts_with("//") || text.starts_with(";") ? 2 : 1);
  }
}

TEST(ListingReader, BatchEntriesKeepTheirPieces) {
  const std::string c =
      "//  A\r\nchar code _word1={1,2,3,4,5,6,7,8}\r\n"
      "//  B\r\nchar code _word2={9,10,11,12,13,14,15,16}\r\n";
  const ListingRead read = ReadListing(c, 8);
  ASSERT_FALSE(read.Error);
  ASSERT_EQ(read.Glyphs.size(), 2u);
  EXPECT_EQ(read.Glyphs[0].Comment, "A");
  EXPECT_EQ(read.Glyphs[1].Comment, "B");
  EXPECT_EQ(read.Glyphs[1].Bytes[0], 9);
  EXPECT_EQ(read.Glyphs[1].Line, 4);

  // Assembler: 16 values a line, a glyph of 32 over two lines.
  std::string asmText = ";  X\r\n";
  for (int line = 0; line < 2; ++line) {
    asmText += " DB  ";
    for (int k = 0; k < 16; ++k) asmText += std::to_string(line * 16 + k) + (line == 1 && k == 15 ? "" : ",");
    asmText += "\r\n";
  }
  const ListingRead a = ReadListing(asmText + asmText, 32);
  ASSERT_FALSE(a.Error);
  ASSERT_EQ(a.Glyphs.size(), 2u);
  EXPECT_EQ(a.Glyphs[1].Comment, "X");
  EXPECT_EQ(a.Glyphs[1].Bytes[31], 31);
  EXPECT_EQ(a.Glyphs[1].Line, 5);
}

TEST(ListingReader, TableCFileSkipsDeclarationsAndKeepsTrailingComments) {
  const std::string text =
      "/* made for a display */\n"
      "#define FONT_SLOTS 2\n"
      "#define FONT_SLOT(h, l) (((h) - 0xA1) * 94 + \\\n  ((l) - 0xA1))\n"
      "const unsigned char FONT[2][8] = {\n"
      "  {0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08}, /* B0A1 a */\n"
      "  {0x11,0x12,0x13,0x14,0x15,0x16,0x17,0x18}, /* B0A2 b */\n"
      "};\n";
  const ListingRead read = ReadListing(text, 8);
  ASSERT_FALSE(read.Error) << DescribeListingError(*read.Error);
  ASSERT_EQ(read.Glyphs.size(), 2u);
  EXPECT_EQ(read.Glyphs[0].Comment, "B0A1 a");
  EXPECT_EQ(read.Glyphs[1].Comment, "B0A2 b");
  EXPECT_EQ(read.Glyphs[0].Bytes[0], 1);
  EXPECT_EQ(read.Glyphs[1].Bytes[7], 0x18);
  EXPECT_EQ(read.Glyphs[1].Line, 7);
}

TEST(ListingReader, AnyInitialiserAndAssemblerDialect) {
  // Two C statements on one line, octal and negative values, a label before .byte.
  const ListingRead c = ReadListing(
      "static const unsigned char g[] = { 010, -1, -128, 255 }; signed char h[] = {1,2,3,4};", 8);
  ASSERT_FALSE(c.Error) << DescribeListingError(*c.Error);
  EXPECT_EQ(c.Glyphs[0].Bytes, Bytes({8, 255, 128, 255, 1, 2, 3, 4}));

  const ListingRead a = ReadListing(
      "        ORG 0x100   ; not data\nfont:   .byte 0FFh, 010, 1, 2 ; first\n        db 3,4,5,6\n", 8);
  ASSERT_FALSE(a.Error) << DescribeListingError(*a.Error);
  EXPECT_EQ(a.Glyphs[0].Bytes, Bytes({255, 10, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(a.Glyphs[0].Line, 2);
}

TEST(ListingReader, ErrorsNameTheirLine) {
  struct Case {
    const char* text;
    ListingErrorKind kind;
    int line;
    const char* token;
  };
  const std::vector<Case> cases = {
      {"char code  {1,2,3,4,\n5,6,7,8,\n9,10}", ListingErrorKind::PartialGlyph, 3, ""},
      {"1,2,3,4,5,6,7,8\n\n1,2,3,\n4,5", ListingErrorKind::PartialGlyph, 3, ""},
      {"DB 1,2,3,4\nDB 5,256,7,8", ListingErrorKind::OutOfRange, 2, "256"},
      {"char code  {1,2,\n/* x */ -129,4,5,6,7,8}", ListingErrorKind::OutOfRange, 2, "-129"},
      {"char code  {1,2,3,\n4,5,6,7,\nfoo}", ListingErrorKind::NotAValue, 3, "foo"},
      {"DB 1,2,3,4\n\n DB 5,6,7,0x", ListingErrorKind::NotAValue, 3, "0x"},
      {"1 2 3 4 5 6 7 2b", ListingErrorKind::NotAValue, 1, "2b"},
      {"// nothing here\nchar code  {}", ListingErrorKind::NoValues, 0, ""},
      {"", ListingErrorKind::NoValues, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ListingRead read = ReadListing(c.text, 8);
    ASSERT_TRUE(read.Error);
    EXPECT_TRUE(read.Glyphs.empty());
    EXPECT_EQ(read.Error->Kind, c.kind);
    EXPECT_EQ(read.Error->Line, c.line);
    EXPECT_EQ(read.Error->Token, c.token);
    if (c.line > 0) {
      EXPECT_TRUE(DescribeListingError(*read.Error).starts_with("line " + std::to_string(c.line) + ": "));
    }
  }
}

// The listing's own grouping tells the byte count of its glyphs, whatever
// count the reader is asked for.
TEST(ListingReader, GroupBytesIsTheListingsOwnGlyphSize) {
  struct Case {
    const char* name;
    std::string text;
    int ask;
    int group;
  };
  std::string values32, values8;
  for (int i = 0; i < 32; ++i) values32 += (i ? "," : "") + std::to_string(i);
  for (int i = 0; i < 8; ++i) values8 += (i ? "," : "") + std::to_string(i);
  const std::vector<Case> cases = {
      {"pane C line of 32 asked for 8", "char code  {" + values32 + "}", 8, 32},
      {"pane C line of 32 asked for 32", "char code  {" + values32 + "}", 32, 32},
      {"pane DB lines of 32", "DB  " + values32.substr(0, values32.find(",16")) + ",\nDB  " +
                                   values32.substr(values32.find(",16") + 1) + "\n", 8, 32},
      {"batch C entries", "//  A\r\nchar code _word1={" + values8 + "}\r\n//  B\r\nchar code _word2={" +
                              values8 + "}\r\n", 8, 8},
      {"batch DB entries", ";  A\r\n DB  " + values8 + "\r\n;  B\r\n DB  " + values8 + "\r\n", 8, 8},
      {"table C file", "const unsigned char t[2][8] = {\n  {" + values8 + "}, /* 20 */\n  {" + values8 +
                           "}, /* 21 */\n};\n", 8, 8},
      {"bare list", values32, 16, 32},
      {"groups that differ", "{1,2,3,4,5,6,7,8}\n{1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16}", 8, 0},
      {"a short glyph", "{1,2,3}", 8, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const ListingRead read = ReadListing(k.text, k.ask);
    EXPECT_EQ(read.GroupBytes, k.group);
  }
  EXPECT_EQ(ReadListing("DB 1,x", 8).GroupBytes, 0);  // an error other than a short glyph
  EXPECT_EQ(ReadListing("", 8).GroupBytes, 0);
}

TEST(ListingReader, ValueTokens) {
  struct Case {
    const char* token;
    bool cStyle;
    ValueReading reading;
    int byte;
  };
  const std::vector<Case> cases = {
      {"0", true, ValueReading::Ok, 0},        {"255", false, ValueReading::Ok, 255},
      {"-1", false, ValueReading::Ok, 255},    {"-128", true, ValueReading::Ok, 128},
      {"0x1F", true, ValueReading::Ok, 31},    {"0X1f", true, ValueReading::Ok, 31},
      {"1Fh", false, ValueReading::Ok, 31},    {"$1F", false, ValueReading::Ok, 31},
      {"0bh", false, ValueReading::Ok, 11},    {"0b0101", true, ValueReading::Ok, 5},
      {"01010101b", false, ValueReading::Ok, 85}, {"017", true, ValueReading::Ok, 15},
      {"017", false, ValueReading::Ok, 17},    {"256", true, ValueReading::OutOfRange, 0},
      {"-129", true, ValueReading::OutOfRange, 0},
      {"99999999999999999999999", true, ValueReading::OutOfRange, 0},
      {"0x100", true, ValueReading::OutOfRange, 0}, {"-", true, ValueReading::NotAValue, 0},
      {"08", true, ValueReading::NotAValue, 0}, {"0x", true, ValueReading::NotAValue, 0},
      {"$", false, ValueReading::NotAValue, 0}, {"12a", false, ValueReading::NotAValue, 0},
      {"'A'", true, ValueReading::NotAValue, 0}, {"0b2", true, ValueReading::NotAValue, 0},
      {"0xFFU", true, ValueReading::Ok, 255},  {"255u", true, ValueReading::Ok, 255},
      {"0x12UL", true, ValueReading::Ok, 18},  {"0x12lu", false, ValueReading::Ok, 18},
      {"1uLL", true, ValueReading::Ok, 1},     {"0b1ull", true, ValueReading::Ok, 1},
      {"012U", true, ValueReading::Ok, 10},    {"256u", true, ValueReading::OutOfRange, 0},
      {"12lL", true, ValueReading::NotAValue, 0}, {"0xu", true, ValueReading::NotAValue, 0},
      {"12uu", true, ValueReading::NotAValue, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    std::uint8_t byte = 0;
    EXPECT_EQ(ReadListingValue(c.token, c.cStyle, byte), c.reading);
    if (c.reading == ValueReading::Ok) {
      EXPECT_EQ(byte, c.byte);
    }
  }
}

}  // namespace
}  // namespace glyph
