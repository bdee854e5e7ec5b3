#include "glyph/text/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace glyph;

TEST(CodePageTest, AllGb2312HanziAndAsciiRoundTrip) {
  int hanzi = 0;
  for (int lead = 0xB0; lead <= 0xF7; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      if (lead == 0xD7 && trail >= 0xFA) continue;  // the five empty codes of row 55
      const std::string gbk{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u32string cps = DecodeGbk(gbk);
      ASSERT_EQ(cps.size(), 1u) << std::hex << lead << trail;
      ASSERT_GE(cps[0], 0x4E00u);
      ASSERT_LE(cps[0], 0x9FFFu);
      const GbkResult back = Utf8ToGbk(GbkToUtf8(gbk));
      ASSERT_TRUE(back.ok());
      ASSERT_EQ(back.Bytes, gbk);
      ++hanzi;
    }
  EXPECT_EQ(hanzi, 6763);
  std::string ascii;
  for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);
  EXPECT_EQ(GbkToUtf8(ascii), ascii);
  EXPECT_EQ(Utf8ToGbk(ascii).Bytes, ascii);
}

TEST(CodePageTest, KnownCharacters) {
  EXPECT_EQ(Utf8ToGbk("中文A").Bytes, "\xD6\xD0\xCE\xC4" "A");
  EXPECT_EQ(Utf8ToGbk("点阵").Bytes, "\xB5\xE3\xD5\xF3");
  EXPECT_EQ(GbkLength("横向x"), 5u);
  EXPECT_EQ(Utf8ToGbk("é").Bytes, "\xA8\xA6");  // GBK has some accented Latin letters
  EXPECT_EQ(Utf8ToGbk("·").Bytes, "\xA1\xA4");  // the Windows 936 middle dot
}

TEST(CodePageTest, UnencodableTextIsReportedWithLineAndOffset) {
  struct Case {
    std::string text;
    char32_t cp;
    int line;
    std::size_t offset;
  } cases[] = {
      {"ab\n\xF0\x9F\x98\x80", 0x1F600, 2, 3},        // emoji
      {"x\r\ny\rz€", 0x20AC, 3, 6},                    // euro sign
      {"中\xE4\xB8", 0xFFFD, 1, 3},                    // truncated UTF-8
      {"\xC0\xAF", 0xFFFD, 1, 0},                      // overlong
      {"ok\n\n\xFF", 0xFFFD, 3, 4},                    // not UTF-8 at all
  };
  for (const Case& c : cases) {
    const GbkResult r = Utf8ToGbk(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.Error->CodePoint, c.cp) << c.text;
    EXPECT_EQ(r.Error->Line, c.line) << c.text;
    EXPECT_EQ(r.Error->ByteOffset, c.offset) << c.text;
    EXPECT_TRUE(r.Bytes.empty());
    EXPECT_EQ(GbkLength(c.text), std::nullopt);
  }
  EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80").Error->Utf8, "\xF0\x9F\x98\x80");
}

TEST(CodePageTest, InvalidGbkBytesDecodeOneByOne) {
  struct Case {
    std::string gbk;
    std::u32string decoded;
  } cases[] = {
      {"A\xD6", U"A\uFFFD"},               // lone lead byte at the end
      {"\x80" "B", U"\uFFFD" "B"},         // 0x80
      {"\xFF\xD6\xD0", U"\uFFFD中"},        // 0xFF, then a good pair
      {"\xD6\x7F" "C", U"\uFFFD\x7F" "C"},  // invalid trail byte: it is read again
      {"\xAA\xA1", U"\uFFFD\uFFFD"},       // unmapped user-defined area
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeGbk(c.gbk), c.decoded);
    std::u32string drawn;
    for (char32_t ch : c.decoded)
      if (ch != 0xFFFD) drawn += ch;
    EXPECT_EQ(DecodeGbkForDrawing(c.gbk), drawn);
  }
  EXPECT_EQ(GbkToUtf8("A\xD6"), "A\xEF\xBF\xBD");
}

TEST(CodePageTest, TextFilesInEitherEncoding) {
  EXPECT_EQ(TextFileToGbk("\xEF\xBB\xBF中").Bytes, "\xD6\xD0");
  EXPECT_EQ(TextFileToGbk("中").Bytes, "\xD6\xD0");
  EXPECT_EQ(TextFileToGbk("\xD6\xD0").Bytes, "\xD6\xD0");  // not UTF-8: GBK as it stands
  EXPECT_EQ(TextFileToGbk("\xEF\xBB\xBF", InputEncoding::Gbk).Bytes, "\xEF\xBB\xBF");
  EXPECT_FALSE(TextFileToGbk("\xD6\xD0", InputEncoding::Utf8).ok());
  EXPECT_FALSE(TextFileToGbk("😀").ok());
  EXPECT_TRUE(IsValidUtf8("中文"));
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_EQ(StripUtf8Bom("\xEF\xBB"), "\xEF\xBB");
}

TEST(CodePageTest, SplitLinesAtEveryBreak) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(SplitLines("a\nb\r\nc\rd"), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n"), (V{"a"}));
  EXPECT_EQ(SplitLines("a\n\nb\n"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitLines("\r\r\n"), (V{"", ""}));
  EXPECT_EQ(SplitLines(""), V{});
}

TEST(CodePageTest, CutPieces) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(CutPieces("abc", false), (V{"a", "b", "c"}));
  EXPECT_EQ(CutPieces("abc", true), (V{"ab"}));
  EXPECT_EQ(CutPieces("a\xD6\xD0" "b", true), (V{"a\xD6", "\xD0" "b"}));  // pairs may straddle
  EXPECT_EQ(CutPieces("x", true), V{});
  EXPECT_EQ(CutPieces("", false), V{});
}
