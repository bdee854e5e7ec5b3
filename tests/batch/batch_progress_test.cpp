// A batch run that reports its progress and can be cancelled, and the count
// of two-byte pieces that cut a character apart.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>
#include <string>
#include <thread>
#include <vector>

#include "glyph/batch/conversion.h"
#include "glyph/batch/split_pieces.h"
#include "glyph/canvas/bitmap.h"
#include "glyph/text/codepage.h"
#include "support/gbk_text.h"

namespace glyph {
namespace {

using testsupport::Gbk;

EnvSetType2 Settings(std::uint8_t doubleByte) {
  EnvSetType2 s;
  s.Font.Name = "AR PL UMing CN";
  s.Font.Size = 11;
  s.FormatIndex = 2;
  s.BitOrder = 1;
  s.Direction = 1;
  s.DoubleByte = doubleByte;
  return s;
}

// Mixed lines: hanzi, ASCII, an odd length, an empty line, a stray byte.
std::vector<std::string> MixedText(int lines) {
  std::vector<std::string> text;
  for (int i = 0; i < lines; ++i) {
    switch (i % 4) {
      case 0: text.push_back(Gbk("每天学习一点点")); break;
      case 1: text.push_back(Gbk("ab每天x")); break;
      case 2: text.emplace_back(); break;
      default: text.push_back(std::string("\xFF") + Gbk("字") + "z"); break;
    }
  }
  return text;
}

TEST(BatchProgressTest, ListingsMatchTheOneObjectRoadForAnyWorkerCount) {
  Bitmap bmp{kRenderBitmapSize, kRenderBitmapSize};
  RenderCanvas canvas{bmp};
  for (std::uint8_t doubleByte : {0, 1}) {
    TGetOneWordCode conv{canvas};
    conv.Settings = Settings(doubleByte);
    const std::vector<std::string> text = MixedText(150);
    const BatchListings want = ConvertToMemory(conv, text);
    ASSERT_GT(want.Pieces, 256u);  // several chunks
    for (int jobs : {1, 3}) {
      BatchProgress progress;
      const BatchListings got = ConvertToMemory(conv.Settings, text, jobs, canvas.Dpi(), progress);
      EXPECT_EQ(got.CodeText, want.CodeText) << "jobs " << jobs;
      EXPECT_EQ(got.AsmText, want.AsmText) << "jobs " << jobs;
      EXPECT_EQ(got.Pieces, want.Pieces);
      EXPECT_EQ(progress.Written.load(), want.Pieces);
    }
  }
}

// The pipeline hands over every glyph's bytes in input order: the bytes the
// one-object road encodes for each piece, whatever the worker count.
TEST(BatchProgressTest, HandsOverEveryGlyphsBytesInInputOrder) {
  Bitmap bmp{kRenderBitmapSize, kRenderBitmapSize};
  RenderCanvas canvas{bmp};
  TGetOneWordCode conv{canvas};
  conv.Settings = Settings(1);
  conv.Settings.FormatIndex = 4;  // 32 x 32, 128 bytes
  conv.Columns = conv.Rows = 32;
  const std::vector<std::string> text = MixedText(60);
  std::vector<std::vector<std::int32_t>> want;
  for (const std::string& line : text)
    for (std::string_view piece : CutPieces(line, true)) {
      conv.MakeCode(piece);
      want.emplace_back(conv.Codes.Values.begin(), conv.Codes.Values.begin() + conv.Codes.Count);
    }
  ASSERT_GT(want.size(), 128u);  // several blocks
  for (int jobs : {1, 3}) {
    StringSink code, assembly;
    std::vector<std::vector<std::int32_t>> got;
    BatchPipeline pipeline(BatchSettings{conv.Settings, canvas.Dpi(), jobs}, code, assembly,
                           [&](std::span<const std::int32_t> bytes) { got.emplace_back(bytes.begin(), bytes.end()); });
    for (const std::string& line : text) pipeline.AddLine(line);
    pipeline.Finish();
    EXPECT_EQ(got, want) << "jobs " << jobs;
    EXPECT_EQ(code.Text, ConvertToMemory(conv, text).CodeText) << "jobs " << jobs;
  }
}

TEST(BatchProgressTest, ACancelledRunThrowsAndStopsEarly) {
  const std::vector<std::string> text(400, Gbk("每天学习一点点进步"));  // 3600 pieces
  for (int jobs : {1, 4}) {
    BatchProgress before;
    before.Cancel = true;
    EXPECT_THROW(ConvertToMemory(Settings(1), text, jobs, 96, before), BatchCancelled);
    EXPECT_EQ(before.Written.load(), 0u);

    BatchProgress midway;
    std::thread canceller([&] {
      while (midway.Written.load() == 0) std::this_thread::yield();
      midway.Cancel = true;
    });
    EXPECT_THROW(ConvertToMemory(Settings(1), text, jobs, 96, midway), BatchCancelled);
    canceller.join();
    EXPECT_GT(midway.Written.load(), 0u);
    EXPECT_LT(midway.Written.load(), 3600u) << "jobs " << jobs;
  }
}

TEST(SplitPiecesTest, CountsPiecesThatBeginOrEndInsideACharacter) {
  const std::string mei = Gbk("每");
  struct Case {
    std::string line;
    std::size_t split;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"abc", 0},                            // ASCII pairs, the odd byte dropped
      {mei + Gbk("天"), 0},
      {mei + "a", 0},                        // the dropped byte is no piece
      {"ab" + mei, 0},
      {"a" + mei, 1},                        // "a" + lead byte; the trail dropped
      {"a" + mei + mei, 2},                  // every pair after the "a" straddles
      {"a" + mei + "b", 2},
      {"a" + mei + "bc" + mei, 3},           // the last pair takes a lead byte
      {"a" + mei + "b" + mei + "cd", 2},     // a second one-byte character realigns
      {"\xFF" "a", 0},                       // a stray byte is a byte of its own
      {"a\xFF", 0},
      {"\x81\x7F", 0},                       // 0x7F is no trail byte: two bytes
      {"a\x81\x7F" "b", 0},
      {"\x81\x40" "a\x81\x40", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CountSplitPieces(c.line), c.split) << "line of " << c.line.size();
}

TEST(SplitPiecesTest, ReportsTheTotalAndTheFirstLine) {
  const std::string mei = Gbk("每");
  EXPECT_EQ(FindSplitPieces(std::vector<std::string>{}).Pieces, 0u);
  const std::vector<std::string> clean = {mei, "ab", ""};
  const SplitReport none = FindSplitPieces(clean);
  EXPECT_EQ(none.Pieces, 0u);
  EXPECT_EQ(none.FirstLine, 0);
  const std::vector<std::string> text = {mei, "", "x" + mei + mei, "ab", "a" + mei};
  const SplitReport r = FindSplitPieces(text);
  EXPECT_EQ(r.Pieces, 3u);
  EXPECT_EQ(r.FirstLine, 3);
}

}  // namespace
}  // namespace glyph
