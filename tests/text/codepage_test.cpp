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
      {"x\r\ny\rzÿ", 0x00FF, 3, 6},                    // y with diaeresis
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
      {"\x80" "B", U"\u20AC" "B"},         // 0x80 is the euro sign, one byte
      {"\xD6\x80", U"\u8B24"},              // ... but a trail byte after a lead byte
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
  EXPECT_FALSE(TextFileToGbk("\xEF\xBB\xBF😀").ok());  // a BOM: UTF-8, which GBK cannot hold
  EXPECT_TRUE(IsValidUtf8("中文"));
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_EQ(ValidUtf8Length("中文"), 6u);
  EXPECT_EQ(ValidUtf8Length("a\n\xC3\xBF\xCC\xEC"), 4u);  // ÿ is UTF-8, CC EC is not
  EXPECT_EQ(ValidUtf8Length("ab\xE4\xB8"), 2u);  // a character cut short
  EXPECT_EQ(ValidUtf8Length(""), 0u);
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

TEST(CodePageTest, EuroSignIsTheSingleByte80BothWays) {
  EXPECT_EQ(Utf8ToGbk("a€b").Bytes, "a\x80" "b");
  EXPECT_EQ(GbkToUtf8("\x80"), "€");
  EXPECT_EQ(GbkLength("€€"), 2u);
  EXPECT_TRUE(GbkCanHold(0x20AC));
  EXPECT_FALSE(GbkCanHold(0x00FF));  // ÿ
}

// The automatic reading. GBK text whose bytes happen to be valid UTF-8 keeps
// its bytes; UTF-8 text that is not also better GBK is converted.
TEST(CodePageTest, AutomaticReadingNeverChangesGbkText) {
  struct Case {
    const char* name;
    std::string bytes;
    InputEncoding taken;
    std::string gbk;  // the text as GBK bytes after the reading
  } cases[] = {
      {"BOM", "\xEF\xBB\xBF中", InputEncoding::Utf8, "\xD6\xD0"},
      {"BOM alone", "\xEF\xBB\xBF", InputEncoding::Utf8, ""},
      {"ASCII", "abc\r\n", InputEncoding::Utf8, "abc\r\n"},
      {"empty", "", InputEncoding::Utf8, ""},
      {"UTF-8 hanzi", "中文", InputEncoding::Utf8, "\xD6\xD0\xCE\xC4"},
      {"not UTF-8", "\xD6\xD0", InputEncoding::Gbk, "\xD6\xD0"},
      // 脿 in GBK is C3 A0, which is à in UTF-8: one hanzi against none.
      {"GBK 脿", "\xC3\xA0", InputEncoding::Gbk, "\xC3\xA0"},
      // 每 in GBK is C3 BF, which is ÿ in UTF-8: GBK cannot hold ÿ.
      {"GBK 每", "\xC3\xBF", InputEncoding::Gbk, "\xC3\xBF"},
      // é in UTF-8 is 茅 in GBK: the bytes hold more CJK as GBK.
      {"é or 茅", "caf\xC3\xA9", InputEncoding::Gbk, "caf\xC3\xA9"},
      // UTF-8 ideographs that are not valid GBK (a lone lead byte at the end).
      {"UTF-8 中", "中", InputEncoding::Utf8, "\xD6\xD0"},
      // A character GBK cannot hold, and the bytes are no GBK either: UTF-8,
      // whose conversion names the character.
      {"emoji, no GBK", "\xF0\x9F\x98\x80中", InputEncoding::Utf8, ""},
      // ... and the same bytes as valid GBK pairs: GBK.
      {"emoji as GBK", "\xF0\x9F\x98\x80", InputEncoding::Gbk, "\xF0\x9F\x98\x80"},
      {"0x80 is GBK's euro", "\xE2\x82\xAC\x80", InputEncoding::Gbk, "\xE2\x82\xAC\x80"},
      {"truncated UTF-8", "\xE4\xB8", InputEncoding::Gbk, "\xE4\xB8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseReading(c.bytes), c.taken);
    const TextReading r = ReadTextFile(c.bytes);
    EXPECT_EQ(r.Taken, c.taken);
    EXPECT_EQ(r.Text.ok(), !c.gbk.empty() || c.bytes.empty() || c.bytes == "\xEF\xBB\xBF");
    if (r.Text.ok()) {
      EXPECT_EQ(r.Text.Bytes, c.gbk);
    }
  }
  // Valid both ways with CJK either way: 丁一 in UTF-8 is three GBK pairs
  // (涓佷竴). Both readings are CJK all through, so the tie is UTF-8.
  AutoReadingJudge judge;
  judge.Feed("\xE4\xB8\x81\xE4\xB8\x80");
  EXPECT_TRUE(judge.ValidUtf8());
  EXPECT_TRUE(judge.ValidGbk());
  EXPECT_EQ(judge.Utf8CjkBytes(), 6);
  EXPECT_EQ(judge.GbkCjkBytes(), 6);
  EXPECT_EQ(judge.Result(), InputEncoding::Utf8);
  // 一@@ in UTF-8 is 涓€@@ in GBK: three bytes of CJK against two, UTF-8.
  EXPECT_EQ(ChooseReading("\xE4\xB8\x80@@"), InputEncoding::Utf8);
}

// The judge streams: any cutting of the text into chunks gives the reading
// of the whole, with a character or the BOM straddling chunks.
TEST(CodePageTest, AutomaticReadingIsTheSameInAnyChunks) {
  const std::string texts[] = {"\xEF\xBB\xBF中文", "\xC3\xA0\xC3\xBF", "中文abc", "\xD6\xD0\xCE",
                               "\xF0\x9F\x98\x80", "a\xE2\x82\xAC", "\xEF\xBB"};
  for (const std::string& text : texts)
    for (std::size_t cut1 = 0; cut1 <= text.size(); ++cut1)
      for (std::size_t cut2 = cut1; cut2 <= text.size(); ++cut2) {
        AutoReadingJudge judge;
        judge.Feed(std::string_view(text).substr(0, cut1));
        judge.Feed(std::string_view(text).substr(cut1, cut2 - cut1));
        judge.Feed(std::string_view(text).substr(cut2));
        EXPECT_EQ(judge.Result(), ChooseReading(text)) << text << " cut at " << cut1 << "," << cut2;
        EXPECT_EQ(judge.ValidUtf8(), IsValidUtf8(text));
      }
}
