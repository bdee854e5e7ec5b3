#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/png_read.h"
#include "support/scratch_dir_test.h"
#include "glyph/core/encoder.h"
#include "glyph/picture/glyph_picture.h"
#include "glyph/picture/png_writer.h"

namespace glyph {
namespace {

TEST(GlyphPicture, LitDotsAreDarkAtTheirPlaces) {
  DotGridType g;
  g(0, 0).State = 1;
  g(3, 1).State = 1;
  g(7, 15).State = 1;
  const int s = kDefaultGlyphScale;
  const GreyPicture p = ReadPng(GlyphPng(g, 8, 16, s));
  ASSERT_EQ(p.Width, 8 * s + 1);
  ASSERT_EQ(p.Height, 16 * s + 1);
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 16; ++r) {
      SCOPED_TRACE(::testing::Message() << c << "," << r);
      // The middle of the cell shows the dot; its corner is on the grid.
      EXPECT_EQ(p.At(c * s + s / 2, r * s + s / 2), g(c, r).State ? kPictureInk : kPicturePaper);
      EXPECT_EQ(p.At(c * s, r * s), kPictureGrid);
    }
  EXPECT_EQ(p.At(8 * s, 16 * s), kPictureGrid);
}

TEST(GlyphPicture, SmallScaleHasNoGrid) {
  DotGridType g;
  g(1, 0).State = 1;
  const GreyPicture p = ReadPng(GlyphPng(g, 8, 8, 1));
  ASSERT_EQ(p.Width, 8);
  ASSERT_EQ(p.Height, 8);
  EXPECT_EQ(p.At(1, 0), kPictureInk);
  EXPECT_EQ(p.At(0, 0), kPicturePaper);
  EXPECT_THROW(GlyphPng(g, 8, 8, 0), PictureError);
  EXPECT_THROW(GlyphPng(g, 8, 8, kMaxPictureScale + 1), PictureError);
}

TEST(SheetPicture, GlyphsInRowsFromTheirBytes) {
  // Five 8 x 8 glyphs, three a row: glyph i lights dot (i, i), vertical D0-->D7.
  std::vector<std::vector<std::uint8_t>> glyphs;
  for (int i = 0; i < 5; ++i) {
    DotGridType g;
    g(i, i).State = 1;
    const CodeBytes codes = EncodeGrid(g, 8, 8, 1, 1);
    glyphs.emplace_back(codes.Values.begin(), codes.Values.begin() + codes.Count);
  }
  SheetLayout layout;
  layout.FormatIndex = 0;
  layout.Direction = 1;
  layout.BitOrder = 1;
  layout.PerRow = 3;
  layout.Scale = 2;
  const GreyPicture p = ReadPng(SheetPng(glyphs, layout));
  const int box = 8 * 2 + 1;
  ASSERT_EQ(p.Width, 3 * box + 1);
  ASSERT_EQ(p.Height, 2 * box + 1);
  int inked = 0;
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) inked += p.At(x, y) == kPictureInk;
  EXPECT_EQ(inked, 5 * 4);  // one dot of 2 x 2 pixels a glyph, nothing else
  for (int i = 0; i < 5; ++i) {
    const int x0 = (i % 3) * box + 1 + i * 2, y0 = (i / 3) * box + 1 + i * 2;
    SCOPED_TRACE(i);
    EXPECT_EQ(p.At(x0, y0), kPictureInk);
    EXPECT_EQ(p.At(x0 + 1, y0 + 1), kPictureInk);
  }
  EXPECT_EQ(p.At(0, 5), kPictureGrid);
  EXPECT_EQ(p.At(box, 5), kPictureGrid);
  // The empty sixth box is paper inside.
  EXPECT_EQ(p.At(2 * box + 5, box + 5), kPicturePaper);
}

TEST(SheetPicture, TooLargeIsRefusedBeforeAnyPixel) {
  std::vector<std::vector<std::uint8_t>> glyphs(3000, std::vector<std::uint8_t>(128, 0));
  SheetLayout layout;
  layout.FormatIndex = 4;
  layout.PerRow = 1;
  layout.Scale = 8;
  EXPECT_THROW(SheetPng(glyphs, layout), PictureError);
}

class PngFile : public testsupport::ScratchDirTest {
 protected:
  PngFile() : ScratchDirTest("pixanto-png") {}
};

TEST_F(PngFile, ReplacesTheFileAndKeepsItsPermissions) {
  const std::string path = Path("g.png");
  Put("g.png", "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  DotGridType g;
  g(2, 2).State = 1;
  WritePngFile(path, GlyphPng(g, 8, 8, 4));
  const GreyPicture p = ReadPng(Get("g.png"));
  EXPECT_EQ(p.At(2 * 4 + 2, 2 * 4 + 2), kPictureInk);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(), 1);  // no temporary file left
}

TEST(SheetPicture, TableRowsFollowTheCodesLastByte) {
  const struct {
    SlotLayout Layout;
    int PerRow;
  } cases[] = {
      {SlotLayout::Gb2312(), 94},          {SlotLayout::Gb2312(16, 16), 94},
      {SlotLayout::Gbk(), 190},            {SlotLayout::Ascii(), 16},
      {SlotLayout::Ascii(0, 0xFF), 16},    {SlotLayout::Ascii(0x41, 0x45), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << TableCharsetName(c.Layout.Charset()) << " " << c.Layout.Slots());
    EXPECT_EQ(SheetRowLength(c.Layout), c.PerRow);
  }
  EXPECT_EQ(SheetRowLength(std::size_t{5}), 5);
  EXPECT_EQ(SheetRowLength(std::size_t{500}), 32);
}

// The sheet's bytes come out while glyphs are still arriving: after many
// full rows of glyphs the sink holds compressed rows, not only the header.
TEST(SheetPicture, StreamsRowsOfGlyphsToTheSink) {
  SheetLayout layout;
  layout.FormatIndex = 2;
  layout.PerRow = 94;
  layout.Scale = 2;
  const std::size_t count = 94 * 40;
  std::string out;
  SheetWriter sheet(layout, count, [&](std::string_view b) { out.append(b); });
  std::vector<std::uint8_t> bytes(32);
  std::uint32_t seed = 1;
  std::size_t before = 0;
  for (std::size_t i = 0; i < count; ++i) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    sheet.Add(bytes);
    if (i == count - 1) before = out.size();
  }
  EXPECT_GT(before, 64u * 1024) << "rows were kept back until the end";
  sheet.Finish();
  const GreyPicture p = ReadPng(out);
  EXPECT_EQ(p.Width, 94 * 33 + 1);
  EXPECT_EQ(p.Height, 40 * 33 + 1);
}

TEST(SheetPicture, WrongGlyphCountsAndAFailingSinkAreErrors) {
  SheetLayout layout;
  layout.FormatIndex = 0;
  layout.PerRow = 2;
  const std::vector<std::uint8_t> glyph(8, 0xFF);
  {
    SheetWriter sheet(layout, 3, [](std::string_view) {});
    sheet.Add(glyph);
    sheet.Add(glyph);
    EXPECT_THROW(sheet.Finish(), PictureError);  // one glyph short
  }
  {
    SheetWriter sheet(layout, 1, [](std::string_view) {});
    sheet.Add(glyph);
    EXPECT_THROW(sheet.Add(glyph), PictureError);
  }
  // The sink's own exception reaches the caller, through libpng, and the
  // sheet refuses to go on.
  struct SinkFull : std::runtime_error {
    SinkFull() : std::runtime_error("disk full") {}
  };
  layout.PerRow = 50;
  std::size_t taken = 0;
  auto sheet = std::make_unique<SheetWriter>(layout, 5000, [&](std::string_view b) {
    if (taken > 100) throw SinkFull();
    taken += b.size();
  });
  bool thrown = false;
  try {
    for (int i = 0; i < 5000; ++i) sheet->Add(glyph);
    sheet->Finish();
  } catch (const SinkFull&) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  EXPECT_THROW(sheet->Add(glyph), PictureError);
  sheet.reset();
}

}  // namespace
}  // namespace glyph

// The largest scale that fits is one at which the glyphs fit and the next
// one up does not.
TEST(SheetScale, LargestThatFits) {
  for (int format = 0; format <= 4; ++format)
    for (std::size_t glyphs : {std::size_t{1}, std::size_t{95}, std::size_t{1100}, std::size_t{8178}, std::size_t{23940}})
      for (int perRow : {16, 32, 94, 190}) {
        SCOPED_TRACE(std::to_string(format) + " " + std::to_string(glyphs) + " " + std::to_string(perRow));
        glyph::SheetLayout layout{format, 1, 1, perRow, 1};
        const int largest = glyph::LargestSheetScale(layout, glyphs);
        if (largest == 0) {
          EXPECT_LT(glyph::SheetCapacity(layout), glyphs);  // not even at 1 pixel a dot
          continue;
        }
        layout.Scale = largest;
        EXPECT_GE(glyph::SheetCapacity(layout), glyphs);
        if (largest < glyph::kMaxPictureScale) {
          layout.Scale = largest + 1;
          EXPECT_LT(glyph::SheetCapacity(layout), glyphs);
        }
      }
  EXPECT_EQ(glyph::LargestSheetScale({4, 1, 1, 16, 2}, 95), 63);
  EXPECT_EQ(glyph::LargestSheetScale({0, 1, 1, 32, 2}, 1), glyph::kMaxPictureScale);
}
