// The batch converter: cutting, numbering and the listing files' bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "glyph/batch/conversion.h"
#include "glyph/canvas/bitmap.h"
#include "glyph/io/file_error.h"
#include "support/gbk_text.h"

namespace glyph {
namespace {

using testsupport::Gbk;

// The search resumes one byte after each match's start, so overlapping matches count: "//" is
// found twice in "///".
std::size_t Count(const std::string& hay, const std::string& needle) {
  std::size_t n = 0;
  for (auto p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}

// The numbers of the "_wordN=" names, in order.
std::vector<int> Numbers(const std::string& code) {
  std::vector<int> out;
  const std::string key = "char code _word";
  // Eight bytes are enough for a number of up to five digits, and stoi stops at the "=":
  // "12={2,8," gives 12.
  for (auto p = code.find(key); p != std::string::npos; p = code.find(key, p + 1))
    out.push_back(std::stoi(code.substr(p + key.size(), 8)));
  return out;
}

// Each test gets a new fixture, so changed settings do not reach the next test. Within a test
// every Run uses the same conv, which lets tests check that nothing carries over from one run to
// the next.
class BatchTest : public ::testing::Test {
 protected:
  BatchTest() {
    // The bytes expected in ListingFilesByteForByte depend on this font, size, bit order and
    // direction.
    conv.Settings.Font.Name = "AR PL UMing CN";
    conv.Settings.Font.Size = 11;
    conv.Settings.FormatIndex = 2;
    conv.Settings.BitOrder = 0;
    conv.Settings.Direction = 0;
    conv.Settings.DoubleByte = 1;
  }
  BatchListings Run(std::vector<std::string> lines) { return ConvertToMemory(conv, lines); }

  // The declaration order matters: canvas is built on bmp and conv on canvas, and members are
  // constructed from top to bottom.
  Bitmap bmp{kRenderBitmapSize, kRenderBitmapSize};
  RenderCanvas canvas{bmp};
  TGetOneWordCode conv{canvas};
};

TEST_F(BatchTest, InitialInputLineGives13TwoBytePiecesOr26OneBytePieces) {
  const std::vector<std::string> text = {Gbk("请在这里输入您要处理的字串")};
  BatchListings two = Run(text);
  EXPECT_EQ(two.Pieces, 13u);
  std::vector<int> want(13);
  for (int i = 0; i < 13; ++i) want[i] = i + 1;
  EXPECT_EQ(Numbers(two.CodeText), want);
  EXPECT_EQ(Count(two.AsmText, ";  "), 13u);
  // The comment line is "//  " and the piece: 4 + 2 = 6 bytes here, 4 + 1 = 5 in one-byte mode,
  // where a piece is half a hanzi.
  EXPECT_EQ(two.CodeText.substr(0, 6), "//  " + text[0].substr(0, 2));

  conv.Settings.DoubleByte = 0;
  BatchListings one = Run(text);
  EXPECT_EQ(one.Pieces, 26u);
  EXPECT_EQ(Numbers(one.CodeText).back(), 26);
  EXPECT_EQ(one.CodeText.substr(0, 5), "//  " + text[0].substr(0, 1));
}

TEST_F(BatchTest, TwoByteModePairsBytesAndDropsAnOddLastByte) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> pieces;
  };
  const std::string mei = Gbk("每");
  const std::vector<Case> cases = {
      {{"abc"}, {"ab"}},
      {{"a"}, {}},
      {{"a" + mei}, {"a" + mei.substr(0, 1)}},  // straddles the character
      {{"", "", ""}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    BatchListings out = Run(c.lines);
    ASSERT_EQ(out.Pieces, c.pieces.size());
    std::string comments;
    for (const std::string& p : c.pieces) comments += "//  " + p + "\r\n";
    std::string got;
    std::istringstream in(out.CodeText);
    // getline cuts at "\n" but keeps the "\r", so adding "\n" restores the "\r\n" ending that the
    // expected comments have.
    for (std::string line; std::getline(in, line);)
      if (line.rfind("//", 0) == 0) got += line + "\n";
    EXPECT_EQ(got, comments);
    if (c.pieces.empty()) {
      EXPECT_EQ(out.CodeText, "");
      EXPECT_EQ(out.AsmText, "");
    }
  }
}

TEST_F(BatchTest, NumberingRunsAcrossLinesAndRestartsEveryRun) {
  const std::vector<std::string> lines = {Gbk("一二"), Gbk("三四")};
  EXPECT_EQ(Numbers(Run(lines).CodeText), (std::vector<int>{1, 2, 3, 4}));
  // The same conv again: a counter not reset would give 5 to 8.
  EXPECT_EQ(Numbers(Run(lines).CodeText), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(BatchTest, The65536thPieceIsNumberedZero) {
  conv.Settings.FormatIndex = 0;  // 8 x 8: the smallest entries
  conv.Settings.DoubleByte = 0;
  // Each blank is a piece of its own. Names are numbered from 1 modulo 65536, so index 65534 has
  // 65535, index 65535 has 0 and index 65536 has 1 again, while Pieces goes on to 65537.
  const std::vector<std::string> lines = {std::string(65537, ' ')};
  const BatchListings out = Run(lines);
  ASSERT_EQ(out.Pieces, 65537u);
  const std::vector<int> n = Numbers(out.CodeText);
  ASSERT_EQ(n.size(), 65537u);
  EXPECT_EQ(n[0], 1);
  EXPECT_EQ(n[65534], 65535);
  EXPECT_EQ(n[65535], 0);
  EXPECT_EQ(n[65536], 1);
}

TEST_F(BatchTest, ALongTextOnSeveralWorkersGivesTheSameBytes) {
  // Every GB2312 hanzi of the rows B0 to B9, a line a row, and a one-byte run.
  std::vector<std::string> lines;
  // Ten rows of 94 hanzi make 940 two-byte pieces, each row's "x" being dropped. In one-byte mode
  // the "x" counts, giving 10 * 189 = 1890. The longer text has three times as many.
  for (int lead = 0xB0; lead <= 0xB9; ++lead) {
    std::string line;
    for (int trail = 0xA1; trail <= 0xFE; ++trail) line += {char(lead), char(trail)};
    lines.push_back(line + "x");  // an odd last byte to drop
  }
  for (int doubleByte : {1, 0}) {
    conv.Settings.DoubleByte = static_cast<std::uint8_t>(doubleByte);
    const BatchListings one = Run(lines);
    ASSERT_GE(one.Pieces, 940u);
    std::vector<std::string> longer = lines;
    for (int copies = 0; copies < 2; ++copies) longer.insert(longer.end(), lines.begin(), lines.end());
    const BatchListings single = Run(longer);
    const BatchListings parallel = ConvertToMemory(conv, longer, 4, 96);
    EXPECT_EQ(parallel.Pieces, single.Pieces);
    // Compared inside EXPECT_TRUE, so that a failure prints the mode and not two very long
    // listings.
    EXPECT_TRUE(parallel.CodeText == single.CodeText) << "mode " << doubleByte;
    EXPECT_TRUE(parallel.AsmText == single.AsmText) << "mode " << doubleByte;
  }
}

TEST_F(BatchTest, ListingFilesByteForByte) {
  // Blanks draw nothing, so their entries are known exactly.
  conv.Settings.FormatIndex = 0;
  // In two-byte mode the single blank would be dropped as an odd last byte and both listings would
  // be empty.
  conv.Settings.DoubleByte = 0;
  BatchListings small = Run({" "});
  EXPECT_EQ(small.CodeText, "//   \r\nchar code _word1={0,0,0,0,0,0,0,0}\r\n");
  EXPECT_EQ(small.AsmText, ";   \r\n DB  0,0,0,0,0,0,0,0\r\n");

  // 啊 from the strike of AR PL UMing at 15 px, 16 x 16, D7-->D0,
  // horizontal, two bytes a row: "......#.....#..." is 2, 8;
  // "#.#.####.#####.." is 175, 124; and so on down to two empty rows.
  conv.Settings.FormatIndex = 2;
  conv.Settings.DoubleByte = 1;
  const std::string a = Gbk("啊");
  BatchListings out = Run({a, "  "});
  const std::string zeros16 = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
  const std::string wantCode =
      "//  " + a + "\r\n" +
      "char code _word1={2,8,175,124,250,8,170,8,170,232,172,168,170,168,170,168,170,232,234,"
      "168,174,8,8,8,8,120,8,16,0,0,0,0}\r\n" +
      "//    \r\nchar code _word2={" + zeros16 + "," + zeros16 + "}\r\n";
  // The C listing keeps all 32 values on one line, while the assembler listing starts a new DB
  // line after 16. The full line before the break keeps its trailing comma.
  const std::string wantAsm =
      ";  " + a + "\r\n" +
      " DB  2,8,175,124,250,8,170,8,170,232,172,168,170,168,170,168,\r\n"
      " DB  170,232,234,168,174,8,8,8,8,120,8,16,0,0,0,0\r\n"
      ";    \r\n DB  " + zeros16 + ",\r\n DB  " + zeros16 + "\r\n";
  EXPECT_EQ(out.CodeText, wantCode);
  EXPECT_EQ(out.AsmText, wantAsm);
}

TEST_F(BatchTest, FormatOutsideTheTableIs16x16AndSmallAfterLargeIsIndependent) {
  conv.Settings.FormatIndex = -1;
  BatchListings odd = Run({"  "});
  EXPECT_EQ(conv.Columns, 16);
  EXPECT_EQ(conv.Rows, 16);
  // 16 x 16 dots are 32 bytes, so 31 commas; the blanks in the comment line add none.
  EXPECT_EQ(Count(odd.CodeText, ","), 31u);

  conv.Settings.FormatIndex = 0;
  const BatchListings fresh = Run({Gbk("啊")});
  conv.Settings.FormatIndex = 4;
  // Run only for what it leaves behind in conv: a 32 x 32 entry has 128 bytes, and any still
  // counted afterwards would show as more than 7 commas.
  Run({Gbk("啊")});
  conv.Settings.FormatIndex = 0;
  const BatchListings after = Run({Gbk("啊")});
  EXPECT_EQ(after.CodeText, fresh.CodeText);
  EXPECT_EQ(Count(after.CodeText, ","), 7u);
}

// Throws the file layer's error at the n-th write.
class FailingSink final : public OutputSink {
 public:
  explicit FailingSink(int failAt) : failAt_(failAt) {}
  void Write(std::string_view text) override {
    // Writes are counted from 1 and the failing one is included, but its text is not kept.
    if (++writes == failAt_) throw EInOutError(kErrDiskFull);
    Text.append(text);
  }
  int writes = 0;
  std::string Text;

 private:
  int failAt_;
};

TEST_F(BatchTest, AFailedWriteStopsTheRunAtOnce) {
  // Only the code sink is meant to fail; the limit of 1000 is far beyond what three pieces write
  // to the other one.
  FailingSink code(3), assembly(1000);
  conv.CodeFile = &code;
  conv.AsmFile = &assembly;
  const std::vector<std::string> lines = {Gbk("一二三")};
  EXPECT_THROW(ConvertLines(conv, lines), EInOutError);
  EXPECT_EQ(code.writes, 3);
  EXPECT_EQ(assembly.writes, 0) << "nothing of the entry after the failure";
  // One comment line means that the third write still belongs to the first of the three pieces,
  // and that the second was never begun.
  EXPECT_EQ(Count(code.Text, "//"), 1u);
}

}  // namespace
}  // namespace glyph
