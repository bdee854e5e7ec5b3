#include "glyph/core/listing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/crlf_lines.h"

using namespace glyph;

namespace {

CodeBytes Make(std::initializer_list<int> v) {
  CodeBytes c;
  for (int x : v) c.Values[c.Count++] = x;
  return c;
}

CodeBytes Zeros(int n) {
  CodeBytes c;
  c.Count = n;
  return c;
}

CodeBytes Filled(int n, int value) {
  CodeBytes c;
  c.Count = n;
  std::fill_n(c.Values.begin(), n, value);
  return c;
}

using testsupport::SplitCrLf;

}  // namespace

TEST(PaneListing, ExampleGlyph) {
  auto c = Make({24, 36, 66, 66, 126, 66, 66, 0});
  EXPECT_EQ(PaneCodeLines(c), std::vector<std::string>{"char code  {24,36,66,66,126,66,66,0}"});
  EXPECT_EQ(PaneAsmLines(c), std::vector<std::string>{"DB  24,36,66,66,126,66,66,0"});
}

TEST(PaneListing, LineCountsAndCommas) {
  EXPECT_EQ(PaneAsmLines(Zeros(16)), std::vector<std::string>{"DB  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"});
  EXPECT_EQ(PaneAsmLines(Zeros(32)),
            (std::vector<std::string>{"DB  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,",
                                      "DB  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}));
  auto lines = PaneAsmLines(Zeros(128));
  ASSERT_EQ(lines.size(), 8u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(lines[i].back(), ',');
  EXPECT_NE(lines[7].back(), ',');
  auto code = PaneCodeLines(Zeros(64));
  ASSERT_EQ(code.size(), 1u);
  EXPECT_EQ(std::count(code[0].begin(), code[0].end(), ','), 63);
  EXPECT_EQ(PaneCodeLines(Make({-1, 256, 0, 0, 0, 0, 0, 0})),
            std::vector<std::string>{"char code  {-1,256,0,0,0,0,0,0}"});
}

TEST(BatchEntries, ExampleGlyphAndBlankPiece) {
  auto c = Make({24, 36, 66, 66, 126, 66, 66, 0});
  StringSink code, assembly;
  WriteCodeEntry(code, "A", 1, c);
  WriteAsmEntry(assembly, "A", c);
  EXPECT_EQ(code.Text, "//  A\r\nchar code _word1={24,36,66,66,126,66,66,0}\r\n");
  EXPECT_EQ(assembly.Text, ";  A\r\n DB  24,36,66,66,126,66,66,0\r\n");
  StringSink blank, blankAsm;
  WriteCodeEntry(blank, " ", 65535, Zeros(8));
  WriteAsmEntry(blankAsm, " ", Zeros(8));
  EXPECT_EQ(blank.Text, "//   \r\nchar code _word65535={0,0,0,0,0,0,0,0}\r\n");
  EXPECT_EQ(blankAsm.Text, ";   \r\n DB  0,0,0,0,0,0,0,0\r\n");
}

TEST(BatchEntries, AsmLinesOfSixteen) {
  StringSink s;
  WriteAsmEntry(s, "\xb0\xa1", Zeros(32));
  EXPECT_EQ(s.Text,
            ";  \xb0\xa1\r\n"
            " DB  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\r\n"
            " DB  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
}

namespace {
// Fails on the n-th write, keeping what came before.
class FailingSink final : public OutputSink {
 public:
  explicit FailingSink(int failAt) : failAt_(failAt) {}
  void Write(std::string_view t) override {
    if (++writes_ == failAt_) throw std::runtime_error("Disk full");
    Text.append(t);
  }
  std::string Text;

 private:
  int failAt_;
  int writes_ = 0;
};
}  // namespace

TEST(BatchEntries, EveryStepIsOneWriteAndAFailureStopsTheEntry) {
  // C entry of 8 values: comment, head with b1, b2..b7, b8 with "}" = 9 writes.
  for (int failAt = 1; failAt <= 9; ++failAt) {
    FailingSink s(failAt);
    EXPECT_THROW(WriteCodeEntry(s, "A", 1, Zeros(8)), std::runtime_error);
    StringSink whole;
    WriteCodeEntry(whole, "A", 1, Zeros(8));
    EXPECT_EQ(whole.Text.substr(0, s.Text.size()), s.Text);
    EXPECT_LT(s.Text.size(), whole.Text.size());
  }
  FailingSink ten(10);
  WriteCodeEntry(ten, "A", 1, Zeros(8));
  EXPECT_EQ(ten.Text, "//  A\r\nchar code _word1={0,0,0,0,0,0,0,0}\r\n");
}

// A comment line that ends in a backslash (maybe before blanks) would take
// the C line after it into the comment; such a piece gets a "." after it.
TEST(BatchEntries, ACommentLineNeverEndsInABackslash) {
  const struct {
    std::string Piece, Comment;
  } cases[] = {
      {"\\", "//  \\."},
      {"\x81\\", "//  \x81\\."},  // a GBK character whose trail byte is 0x5C
      {"\\ ", "//  \\ ."},
      {"\\\t", "//  \\\t."},
      {std::string("\\\0", 2), std::string("//  \\\0.", 7)},
      {"a\\", "//  a\\."},
      {"\\a", "//  \\a"},  // the backslash is not last: as it was
      {" ", "//   "},
      {"A", "//  A"},
      {"\xb0\xa1", "//  \xb0\xa1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Piece);
    StringSink code, assembly;
    WriteCodeEntry(code, c.Piece, 7, Zeros(8));
    EXPECT_EQ(code.Text, c.Comment + "\r\nchar code _word7={0,0,0,0,0,0,0,0}\r\n");
    WriteAsmEntry(assembly, c.Piece, Zeros(8));  // no C there: as it was
    EXPECT_EQ(assembly.Text, ";  " + c.Piece + "\r\n DB  0,0,0,0,0,0,0,0\r\n");
  }
}

// Lines of C stay within the 509 characters C89 promises: an initialiser
// that would be longer breaks after every 16th value; one that fits stays
// one line.
TEST(BatchEntries, ACLineTooLongForCWrapsAfterEvery16thValue) {
  // "char code _word65535={" is 22 characters, "}" one: 128 values of "255"
  // and 127 commas make 535.
  StringSink wide;
  WriteCodeEntry(wide, "A", 65535, Filled(128, 255));
  const std::vector<std::string> lines = SplitCrLf(wide.Text);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "//  A");
  std::string row = "255";
  for (int k = 1; k < 16; ++k) row += ",255";
  EXPECT_EQ(lines[1], "char code _word65535={" + row + ",");
  for (int j = 2; j < 8; ++j) EXPECT_EQ(lines[j], row + ",");
  EXPECT_EQ(lines[8], row + "}");

  // The same values in the pane: "char code  {" and "}" and 511 make 524.
  const std::vector<std::string> pane = PaneCodeLines(Filled(128, 255));
  ASSERT_EQ(pane.size(), 8u);
  EXPECT_EQ(pane[0], "char code  {" + row + ",");
  for (int j = 1; j < 7; ++j) EXPECT_EQ(pane[j], row + ",");
  EXPECT_EQ(pane[7], row + "}");

  // The same number of writes as an entry that fits: the line ends ride
  // with the values.
  for (int failAt = 1; failAt <= 129; ++failAt) {
    FailingSink s(failAt);
    EXPECT_THROW(WriteCodeEntry(s, "A", 65535, Filled(128, 255)), std::runtime_error);
  }
  FailingSink all(130);
  WriteCodeEntry(all, "A", 65535, Filled(128, 255));
  EXPECT_EQ(all.Text, wide.Text);
}

TEST(BatchEntries, ALineOf509CharactersStaysOneLine) {
  // "char code _word1={" (18) + 128 values + 127 commas + "}" (1): with t
  // three-digit values and the others two-digit, 402 + t characters.
  const auto entry = [](int threeDigit) {
    CodeBytes c = Filled(128, 10);
    std::fill_n(c.Values.begin(), threeDigit, 100);
    StringSink s;
    WriteCodeEntry(s, "A", 1, c);
    return SplitCrLf(s.Text);
  };
  const std::vector<std::string> fits = entry(107), over = entry(108);
  ASSERT_EQ(fits.size(), 2u);
  EXPECT_EQ(fits[1].size(), 509u);
  ASSERT_EQ(over.size(), 9u);
  for (const std::string& line : over) EXPECT_LE(line.size(), 509u);

  CodeBytes pane = Filled(128, 10);
  std::fill_n(pane.Values.begin(), 113, 100);  // 12 + 113 * 3 + 15 * 2 + 127 + 1 = 509
  EXPECT_EQ(PaneCodeLines(pane).size(), 1u);
  EXPECT_EQ(PaneCodeLines(pane)[0].size(), 509u);
  pane.Values[113] = 100;
  EXPECT_EQ(PaneCodeLines(pane).size(), 8u);
}
