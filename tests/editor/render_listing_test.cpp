#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "glyph/core/encoder.h"
#include "glyph/core/listing.h"
#include "glyph/raster/render_canvas.h"

namespace glyph::testing {
namespace {

EnvSetType Settings(TColor color) {
  EnvSetType s;
  s.Font.Name = "DejaVu Sans";
  s.Font.Size = 11;
  s.Color = color;
  return s;
}

struct RenderRig : EditorRig {
  RenderRig() : Hidden(kRenderBitmapSize, kRenderBitmapSize), Surface(Hidden) {
    Draw.RenderCanvas = &Surface;
    Draw.SetFormat(2);
    Draw.Grid(20, 20) = {1, 0x123456};  // outside 16 x 16: must be kept
    Code.Lines = {"typed"};
    Asm.Lines = {"typed", "too"};
  }
  int Lit() const {
    int n = 0;
    for (int c = 0; c < Draw.Columns; ++c)
      for (int r = 0; r < Draw.Rows; ++r) n += Draw.Grid(c, r).State == 1;
    return n;
  }
  Bitmap Hidden;
  RenderCanvas Surface;
};

TEST(RenderText, LitDotsTakeTheDrawingColourDarkOnesWhite) {
  RenderRig rig;
  const Bitmap viewBefore = rig.View;
  rig.Draw.RenderText("A", Settings(0x00FF00));
  ASSERT_GT(rig.Lit(), 0);
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 16; ++r) {
      const DotCellType& cell = rig.Draw.Grid(c, r);
      ASSERT_TRUE(cell.State == 0 || cell.State == 1);
      ASSERT_EQ(cell.Color, cell.State == 1 ? 0x00FF00u : kWhite) << c << "," << r;
    }
  EXPECT_EQ(rig.Draw.Grid(20, 20).State, 1);
  EXPECT_EQ(rig.Draw.Grid(20, 20).Color, 0x123456u);
  EXPECT_EQ(rig.View.Pixels(), viewBefore.Pixels());  // the caller repaints

  // The same dots as the batch converter's rendering of the same text.
  DotGridType batch{};
  RenderIntoGrid(rig.Surface, Settings(0).Font, "A", batch, 16, 16, nullptr);
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 16; ++r) ASSERT_EQ(rig.Draw.Grid(c, r).State, batch(c, r).State);

  // Both listings rewritten from the new grid with the editor's settings.
  const CodeBytes codes = EncodeGrid(rig.Draw.Grid, 16, 16, kVertical, kBitOrderD0ToD7);
  EXPECT_EQ(rig.Code.Lines, PaneCodeLines(codes));
  EXPECT_EQ(rig.Asm.Lines, PaneAsmLines(codes));
  EXPECT_EQ(rig.Asm.Lines.size(), 2u);
}

TEST(RenderText, ListingUsesTheEditorsBitOrderAndDirection) {
  RenderRig rig;
  rig.Draw.BitOrder = 9;  // not a bit order: every byte 0
  rig.Draw.RenderText("W", Settings(kRed));
  ASSERT_GT(rig.Lit(), 0);
  std::string zeros = "char code  {0";
  for (int k = 1; k < 32; ++k) zeros += ",0";
  EXPECT_EQ(rig.Code.Lines, std::vector<std::string>{zeros + "}"});

  rig.Draw.BitOrder = kBitOrderD7ToD0;
  rig.Draw.Direction = kHorizontal;
  rig.Draw.UpdateListings();
  const CodeBytes codes = EncodeGrid(rig.Draw.Grid, 16, 16, kHorizontal, kBitOrderD7ToD0);
  EXPECT_EQ(rig.Code.Lines, PaneCodeLines(codes));
}

TEST(RenderText, EmptyTextGivesAnAllDarkGrid) {
  RenderRig rig;
  rig.Draw.RenderText("A", Settings(kRed));
  rig.Draw.RenderText("", Settings(kRed));
  EXPECT_EQ(rig.Lit(), 0);
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 16; ++r) ASSERT_EQ(rig.Draw.Grid(c, r).Color, kWhite);
  EXPECT_EQ(rig.Asm.Lines, (std::vector<std::string>{"DB  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,",
                                                     "DB  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}));
}

TEST(RenderText, WithoutASurfaceEveryActiveDotIsDark) {
  EditorRig rig;
  rig.Draw.SetFormat(0);
  for (int c = 0; c < 32; ++c)
    for (int r = 0; r < 32; ++r) rig.Draw.Grid(c, r) = {1, 0x00FF00};
  rig.Draw.RenderText("A", Settings(kRed));
  for (int c = 0; c < 32; ++c)
    for (int r = 0; r < 32; ++r) {
      const bool active = c < 8 && r < 8;
      ASSERT_EQ(rig.Draw.Grid(c, r).State, active ? 0 : 1);
      ASSERT_EQ(rig.Draw.Grid(c, r).Color, active ? kWhite : 0x00FF00u);
    }
  EXPECT_EQ(rig.Code.Lines, std::vector<std::string>{"char code  {0,0,0,0,0,0,0,0}"});
  EXPECT_EQ(rig.Asm.Lines, std::vector<std::string>{"DB  0,0,0,0,0,0,0,0"});
}

// A 32 x 32 grid of lit dots lists 128 values of 255: too long for one C
// line, so the pane's C line breaks after every 16th value, as its
// assembler lines do; the next update makes it one line again.
TEST(UpdateListings, APaneLineTooLongForCWraps) {
  EditorRig rig;
  rig.Draw.SetFormat(4);
  for (int c = 0; c < 32; ++c)
    for (int r = 0; r < 32; ++r) rig.Draw.Grid(c, r).State = 1;
  rig.Draw.UpdateListings();
  ASSERT_EQ(rig.Code.Lines.size(), 8u);
  for (const std::string& line : rig.Code.Lines) EXPECT_LE(line.size(), kMaxCLineLength);
  EXPECT_EQ(rig.Code.Lines[0].rfind("char code  {255,", 0), 0u);
  EXPECT_EQ(rig.Code.Lines[7].back(), '}');
  for (int c = 0; c < 32; ++c)
    for (int r = 0; r < 32; ++r) rig.Draw.Grid(c, r).State = 0;
  rig.Draw.UpdateListings();
  EXPECT_EQ(rig.Code.Lines.size(), 1u);
}

}  // namespace
}  // namespace glyph::testing
