#include "glyph/text/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/gbk_text.h"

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
  // One character at the start, whatever follows it.
  const std::pair<std::string_view, std::size_t> chars[] = {
      {"Ab", 1},          {"\xC3\xBFx", 2},     {"字文", 3},     {"😀", 4},
      {"\xE4\xB8", 0},    {"\xC0\x80", 0},      {"\xED\xA0\x80", 0}, {"\xF5\x80\x80\x80", 0},
      {"\x80", 0},        {"", 0}};
  for (const auto& [bytes, length] : chars) EXPECT_EQ(Utf8CharLength(bytes), length) << bytes.size();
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

// Short UTF-8 texts of one to three hanzi with a letter or digit make GBK
// pairs that are valid but rare: the reading goes by how common the
// characters are, not by how many bytes are Chinese.
TEST(CodePageTest, AutomaticReadingWeighsHowCommonTheCharactersAre) {
  struct Case {
    const char* name;
    std::string bytes;
    InputEncoding taken;
  } cases[] = {
      {"字A", "字A", InputEncoding::Utf8},  // GBK: E5AD 9741
      {"中1", "中1", InputEncoding::Utf8},
      {"电压5V", "电压5V", InputEncoding::Utf8},
      {"GBK 字A", testsupport::Gbk("字A"), InputEncoding::Gbk},
      {"GBK 电压5V", testsupport::Gbk("电压5V"), InputEncoding::Gbk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseReading(c.bytes), c.taken);
  }
  AutoReadingJudge judge;
  judge.Feed("字A");
  EXPECT_TRUE(judge.ValidGbk());
  EXPECT_GT(judge.GbkCjkBytes(), judge.Utf8CjkBytes());  // more Chinese bytes as GBK ...
  EXPECT_LT(judge.Utf8Cost(), judge.GbkCost());          // ... but rarer characters
}

// Random short texts of common hanzi, with or without one ASCII character,
// written in either encoding. With no frequency list at hand, "common" is
// GB2312 level 1 (B0A1-D7F9): its 3755 hanzi were chosen as the ones in
// everyday use, which is what a list of the 3500 most common ones holds.
TEST(CodePageTest, AutomaticReadingOfShortCommonTexts) {
  std::mt19937 random(20261225);
  auto level1 = [&] {
    for (;;) {
      const int lead = std::uniform_int_distribution<int>(0xB0, 0xD7)(random);
      const int trail = std::uniform_int_distribution<int>(0xA1, 0xFE)(random);
      if (lead == 0xD7 && trail > 0xF9) continue;
      return std::string{static_cast<char>(lead), static_cast<char>(trail)};
    }
  };
  constexpr int kTexts = 20000;
  int utf8AsUtf8 = 0, gbkAsGbk = 0;
  std::string firstWrongUtf8, firstWrongGbk;
  for (int i = 0; i < kTexts; ++i) {
    const int hanzi = std::uniform_int_distribution<int>(1, 4)(random);
    std::vector<std::string> chars;
    for (int k = 0; k < hanzi; ++k) chars.push_back(level1());
    if (std::uniform_int_distribution<int>(0, 1)(random) == 1) {
      const char ascii = static_cast<char>(std::uniform_int_distribution<int>(0x20, 0x7E)(random));
      const auto at = std::uniform_int_distribution<std::size_t>(0, chars.size())(random);
      chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(at), std::string(1, ascii));
    }
    std::string gbk;
    for (const std::string& c : chars) gbk += c;
    const std::string utf8 = GbkToUtf8(gbk);
    if (ChooseReading(utf8) == InputEncoding::Utf8) ++utf8AsUtf8;
    else if (firstWrongUtf8.empty()) firstWrongUtf8 = utf8;
    if (ChooseReading(gbk) == InputEncoding::Gbk) ++gbkAsGbk;
    else if (firstWrongGbk.empty()) firstWrongGbk = utf8;
  }
  EXPECT_GE(utf8AsUtf8, kTexts * 995 / 1000) << "first UTF-8 text read as GBK: " << firstWrongUtf8;
  EXPECT_GE(gbkAsGbk, kTexts * 995 / 1000) << "first GBK text read as UTF-8: " << firstWrongGbk;
  std::printf("UTF-8 read as UTF-8: %d of %d; GBK read as GBK: %d of %d\n", utf8AsUtf8, kTexts, gbkAsGbk, kTexts);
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
