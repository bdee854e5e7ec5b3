#include "glyph/core/listing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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

}  // namespace

TEST(PaneListing, ExampleGlyph) {
  auto c = Make({24, 36, 66, 66, 126, 66, 66, 0});
  EXPECT_EQ(PaneCodeLine(c), "char code  {24,36,66,66,126,66,66,0}");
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
  auto code = PaneCodeLine(Zeros(64));
  EXPECT_EQ(std::count(code.begin(), code.end(), ','), 63);
  EXPECT_EQ(PaneCodeLine(Make({-1, 256, 0, 0, 0, 0, 0, 0})), "char code  {-1,256,0,0,0,0,0,0}");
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
