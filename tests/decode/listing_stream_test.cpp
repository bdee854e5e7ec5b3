#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyph/decode/listing_reader.h"
#include "glyph/decode/listing_stream.h"
#include "support/byte_list.h"

namespace glyph {
namespace {

using testsupport::Bytes;

// Driver files as people write them: every case holds the glyph
// {1,2,3,4,5,6,7,8} at the line given, and no other.
TEST(ListingStream, RealDriverFilesRead) {
  struct Case {
    const char* name;
    std::string text;
    int line;
    std::string comment;
  };
  const std::vector<Case> cases = {
      {"integer suffixes", "const unsigned char g[8] = {0x01U, 2u, 0x03UL, 4ul, 5LU, 0x6ull, 07LL, 0x8uLL};", 1, ""},
      {"casts", "uint8_t g[] = {(uint8_t)0x01, (unsigned char)2, (const uint8_t) 3, (std::uint8_t)(4),\n"
                " (char)5, 6, 7, (uint8_t)8}; // A", 1, "A"},
      {"byte-order mark", "\xEF\xBB\xBF// A\nchar code  {1,2,3,4,5,6,7,8}", 2, "A"},
      {"functions after the table",
       "#include <stdint.h>\n"
       "static const uint8_t font[1][8] = {\n"
       "  {1,2,3,4,5,6,7,8}, /* A */\n"
       "};\n"
       "static int cursor;\n"
       "struct lcd { int width; uint8_t buf[8]; };\n"
       "void lcd_put(char c) {\n"
       "  const uint8_t *g = font[c - 'A'];\n"
       "  if (c == '{') { return; }\n"
       "  printf(\"{%d}; /* not a comment */\", cursor);\n"
       "  for (int i = 0; i < 8; ++i) lcd_write(g[i]);\n"
       "}\n"
       "const uint8_t *const fonts[] = { font[0], &font[0][0] };\n"
       "const struct lcd panel = { 128, {9, 9} };\n",
       3, "A"},
      {"CR-only line ends", "// A\rchar code  {1,2,3,4,\r5,6,7,8}\r// B\r", 2, "A"},
      {"mixed line ends", "\n\r\n// A\r{1,2,3,4,\n5,6,7,8}\r\n", 4, "A"},
      {"a local array in a function",
       "void f(void) {\n  int n = 3;\n  static const uint8_t g[] = {1,2,3,4,5,6,7,8};\n}\n", 3, ""},
      {"a string in an initialiser's line", "const char *name = \"{9,9}\"; uint8_t g[8] = {1,2,3,4,5,6,7,8};", 1, ""},
      {"std::array", "constexpr std::array<uint8_t, 8> g = {1,2,3,4,5,6,7,8};", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ListingRead read = ReadListing(c.text, 8);
    ASSERT_FALSE(read.Error) << DescribeListingError(*read.Error);
    ASSERT_EQ(read.Glyphs.size(), 1u);
    EXPECT_EQ(read.Glyphs[0].Bytes, Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(read.Glyphs[0].Line, c.line);
    EXPECT_EQ(read.Glyphs[0].Comment, c.comment);
  }
}

// The glyphs and errors of a text are the same however its bytes are cut.
TEST(ListingStream, AnyCutOfTheBytesReadsTheSame) {
  const std::vector<std::string> texts = {
      "\xEF\xBB\xBF/* h */\r\nconst uint8_t f[2][8] = {\r\n {0x1U,2,3,4,5,6,7,8}, // a\r"
      " {(uint8_t)9,10,11,12,13,14,15,16} /* b */\n};\nvoid g(void) { x = \"}\"; }\n",
      ";  A\r\n DB  1,2,3,4,5,6,7,8\r\n;  B\r\n DB  9,10,11,12,\r\n DB 13,14,15,16\r\n",
      "1 2 3 4\n5 6 7 8\n9 10 0x1FF",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const ListingRead whole = ReadListing(text, 8);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      std::vector<ListingGlyph> glyphs;
      ListingStream stream(8, [&glyphs](ListingGlyph&& g) { glyphs.push_back(std::move(g)); });
      stream.Feed(std::string_view(text).substr(0, cut));
      stream.Feed(std::string_view(text).substr(cut));
      stream.Finish();
      ASSERT_EQ(stream.Error().has_value(), whole.Error.has_value()) << cut;
      if (whole.Error) {
        EXPECT_EQ(stream.Error()->Line, whole.Error->Line) << cut;
        EXPECT_EQ(stream.Error()->Token, whole.Error->Token) << cut;
        continue;
      }
      ASSERT_EQ(glyphs.size(), whole.Glyphs.size()) << cut;
      for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].Bytes, whole.Glyphs[i].Bytes) << cut;
        EXPECT_EQ(glyphs[i].Comment, whole.Glyphs[i].Comment) << cut;
        EXPECT_EQ(glyphs[i].Line, whole.Glyphs[i].Line) << cut;
      }
    }
  }
  const ListingRead table = ReadListing(texts[0], 8);
  ASSERT_FALSE(table.Error) << DescribeListingError(*table.Error);
  ASSERT_EQ(table.Glyphs.size(), 2u);
  EXPECT_EQ(table.Glyphs[0].Comment, "a");
  EXPECT_EQ(table.Glyphs[1].Comment, "b");
  EXPECT_EQ(table.Glyphs[1].Line, 4);
}

// A glyph goes out once its line is over, not at the end of the input; a
// comment later on its line still comes with it.
TEST(ListingStream, AGlyphGoesOutWhenItsLineEnds) {
  std::vector<ListingGlyph> glyphs;
  ListingStream stream(8, [&glyphs](ListingGlyph&& g) { glyphs.push_back(std::move(g)); });
  stream.Feed("{1,2,3,4,5,6,7,8}, /* first");
  EXPECT_TRUE(glyphs.empty());
  stream.Feed(" */");
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].Comment, "first");
  stream.Feed("\n{9,9,9,9,9,9,9,9}");
  EXPECT_EQ(glyphs.size(), 1u);
  stream.Feed("\r");
  EXPECT_EQ(glyphs.size(), 2u);
  stream.Feed("\n");  // the same line end as the CR before it
  stream.Finish();
  EXPECT_FALSE(stream.Error());
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[1].Line, 2);
}

TEST(ListingStream, AnInitialiserOfSeveralGlyphsIsReported) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<ListingSplit> splits;
  };
  std::string values32;
  for (int i = 0; i < 32; ++i) values32 += std::to_string(i) + (i < 31 ? "," : "");
  const std::vector<Case> cases = {
      {"a 16 x 16 entry", "//  A\r\nchar code _word1={" + values32 + "}\r\n", {{2, 4}}},
      {"two of them", "{" + values32 + "}\n\n{" + values32 + "}", {{1, 4}, {3, 4}}},
      {"a table, a glyph a row", "const uint8_t t[2][8] = {\n{1,2,3,4,5,6,7,8},\n{1,2,3,4,5,6,7,8}};", {}},
      {"a glyph across rows", "const uint8_t t[] = {\n{1,2,3,4},{5,6,7,8},\n{1,2,3,4},{5,6,7,8}};", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ListingSplit> splits;
    ListingStream stream(8, [](ListingGlyph&&) {}, [&splits](const ListingSplit& s) { splits.push_back(s); });
    stream.Feed(c.text);
    stream.Finish();
    ASSERT_FALSE(stream.Error()) << DescribeListingError(*stream.Error());
    ASSERT_EQ(splits.size(), c.splits.size());
    for (std::size_t i = 0; i < splits.size(); ++i) {
      EXPECT_EQ(splits[i].Line, c.splits[i].Line);
      EXPECT_EQ(splits[i].Glyphs, c.splits[i].Glyphs);
    }
  }
}

// What is not text fails at once, with its bytes shown; nothing grows with
// the length of a word, a comment or the nesting of braces.
TEST(ListingStream, BinaryAndEndlessInputStayBounded) {
  struct Case {
    const char* name;
    std::string text;
    ListingErrorKind kind;
    std::string token;
  };
  const std::vector<Case> cases = {
      {"control bytes", "1 2 \x01x\x7F 4", ListingErrorKind::NotAValue, "\\x01x\\x7F"},
      {"a NUL byte", std::string("1 2 3 4 5 6 7 8\n9\0", 18), ListingErrorKind::NotAValue, "9\\x00"},
      {"an endless number", "{1, " + std::string(100000, '7') + "}", ListingErrorKind::OutOfRange,
       std::string(24, '7') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ListingRead read = ReadListing(c.text, 8);
    ASSERT_TRUE(read.Error);
    EXPECT_EQ(read.Error->Kind, c.kind);
    EXPECT_EQ(read.Error->Token, c.token);
  }
  // Endless zeros: the error is there before the input ends.
  ListingStream zeros(8, [](ListingGlyph&&) {});
  zeros.Feed(std::string(1 << 16, '\0'));
  ASSERT_TRUE(zeros.Error());
  EXPECT_EQ(zeros.Error()->Token, "\\x00");
  // A long comment is kept cut; deep braces still read.
  const std::string longComment = "// " + std::string(5000, 'c') + "\n{1,2,3,4,5,6,7,8}";
  const ListingRead commented = ReadListing(longComment, 8);
  ASSERT_FALSE(commented.Error);
  EXPECT_EQ(commented.Glyphs[0].Comment, std::string(1024 - 1, 'c') + "...");
  const std::string deep = std::string(1000, '{') + "1,2,3,4,5,6,7,8" + std::string(1000, '}');
  const ListingRead nested = ReadListing(deep, 8);
  ASSERT_FALSE(nested.Error) << DescribeListingError(*nested.Error);
  EXPECT_EQ(nested.Glyphs.size(), 1u);
}

}  // namespace
}  // namespace glyph
