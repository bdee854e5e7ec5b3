#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace glyph::testing {
namespace {

struct LayoutRow {
  std::int32_t Format;
  int Columns, Rows, CellWidth, CellHeight, CentreX, CentreY;
};

void PrintTo(const LayoutRow& row, std::ostream* os) { *os << "format " << row.Format; }

class LayoutTable : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(LayoutTable, FieldsRingsAndMarginsAtDesignSize) {
  const LayoutRow& row = GetParam();
  EditorRig rig;
  rig.Draw.SetFormat(row.Format);
  const TMyDraw& d = rig.Draw;
  EXPECT_EQ(d.Columns, row.Columns);
  EXPECT_EQ(d.Rows, row.Rows);
  EXPECT_EQ(d.CellWidth, row.CellWidth);
  EXPECT_EQ(d.CellHeight, row.CellHeight);
  EXPECT_EQ(d.OffsetX, 0);
  EXPECT_EQ(d.OffsetY, 3);

  // Boxes cover x 0..191, y 3..194; every other pixel stays background.
  for (int y = 0; y < kViewHeight; ++y)
    for (int x = 0; x < kViewWidth; ++x)
      if (x > 191 || y < 3 || y > 194) { ASSERT_EQ(rig.View.GetPixel(x, y), kWhite) << x << "," << y; }

  // Every active box holds a grey ring around a white centre, and its last
  // pixel column and row stay background.
  for (int c = 0; c < d.Columns; ++c)
    for (int r = 0; r < d.Rows; ++r) {
      const int l = rig.Left(c), t = rig.Top(r);
      int grey = 0;
      for (int y = t; y < t + d.CellHeight; ++y)
        for (int x = l; x < l + d.CellWidth; ++x) {
          const TColor p = rig.View.GetPixel(x, y);
          ASSERT_TRUE(p == kGrey || p == kWhite);
          grey += p == kGrey;
          if (x == l + d.CellWidth - 1 || y == t + d.CellHeight - 1) { ASSERT_EQ(p, kWhite); }
        }
      ASSERT_GT(grey, 0) << c << "," << r;
      ASSERT_EQ(rig.View.GetPixel(l + row.CentreX, t + row.CentreY), kWhite);
    }
}

// The saved colour of a preview is the centre pixel: a marker planted there
// is what the restore gives the cell, in every format and every corner cell.
TEST_P(LayoutTable, CentrePointIsWhatThePreviewReads) {
  const LayoutRow& row = GetParam();
  EditorRig rig;
  rig.Draw.SetFormat(row.Format);
  const TColor marker = 0x123456;
  for (auto [c, r] : Cells{{0, 0}, {row.Columns - 1, row.Rows - 1}, {row.Columns / 2, 1}}) {
    rig.View.SetPixel(rig.Left(c) + row.CentreX, rig.Top(r) + row.CentreY, marker);
    PointNodeType here;
    here.Col = c;
    here.Row = r;
    rig.Draw.PreviewRectangle(here, here, kRed);
    EXPECT_EQ(rig.Draw.Grid(c, r).Color, kRed);
    rig.Draw.RestorePreview();
    EXPECT_EQ(rig.Draw.Grid(c, r).State, 1);
    EXPECT_EQ(rig.Draw.Grid(c, r).Color, marker) << c << "," << r;
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllFormats, LayoutTable,
    ::testing::Values(LayoutRow{0, 8, 8, 24, 24, 11, 11}, LayoutRow{1, 8, 16, 24, 12, 11, 5},
                      LayoutRow{2, 16, 16, 12, 12, 5, 5}, LayoutRow{3, 16, 32, 12, 6, 5, 2},
                      LayoutRow{4, 32, 32, 6, 6, 2, 2}, LayoutRow{-1, 16, 16, 12, 12, 5, 5},
                      LayoutRow{5, 16, 16, 12, 12, 5, 5},
                      LayoutRow{2147483647, 16, 16, 12, 12, 5, 5}));

TEST(ViewLayout, OtherViewSizeFollowsTheSameRules) {
  EditorRig rig(101, 50);
  rig.Draw.SetFormat(0);  // 8 x 8
  EXPECT_EQ(rig.Draw.CellWidth, 12);
  EXPECT_EQ(rig.Draw.CellHeight, 6);
  EXPECT_EQ(rig.Draw.OffsetX, 2);  // remainder 5, halved down
  EXPECT_EQ(rig.Draw.OffsetY, 1);
  EXPECT_EQ(rig.Draw.CellAt(2, 1).Col, 0);
  EXPECT_EQ(rig.Draw.CellAt(97, 48).Col, 7);
  EXPECT_EQ(rig.Draw.CellAt(98, 49).Col, 8);
}

TEST(ViewLayout, ViewNarrowerThanTheFormatHasNoCellUnderAnyPoint) {
  EditorRig rig(20, 20);
  rig.Draw.SetFormat(4);
  EXPECT_EQ(rig.Draw.CellWidth, 0);
  for (auto [x, y] : Cells{{0, 0}, {10, 10}, {19, 19}}) {
    const auto cell = rig.Draw.CellAt(x, y);
    EXPECT_FALSE(rig.Draw.InActiveArea(cell.Col, cell.Row));
  }
}

TEST(ViewLayout, SetFormatClearsEveryStateKeepsColoursAndWritesNoListing) {
  EditorRig rig;
  for (int c = 0; c < kGridSize; ++c)
    for (int r = 0; r < kGridSize; ++r) rig.Draw.Grid(c, r) = {c == r ? 1 : 7, TColor(c * 32 + r)};
  rig.Draw.BitOrder = 0;
  rig.Draw.Direction = 0;
  rig.Code.Lines = {"typed"};
  rig.Draw.SetFormat(0);
  for (int c = 0; c < kGridSize; ++c)
    for (int r = 0; r < kGridSize; ++r) {
      ASSERT_EQ(rig.Draw.Grid(c, r).State, 0);
      ASSERT_EQ(rig.Draw.Grid(c, r).Color, TColor(c * 32 + r));
    }
  EXPECT_EQ(rig.Draw.BitOrder, 0);
  EXPECT_EQ(rig.Draw.Direction, 0);
  EXPECT_EQ(rig.Code.Lines, std::vector<std::string>{"typed"});
}

TEST(ViewLayout, CellUnderPointTruncatesTowardZero) {
  EditorRig rig;
  rig.Draw.SetFormat(2);  // 12 x 12 boxes from (0, 3)
  struct Case {
    int X, Y, Col, Row;
    bool Active;
  };
  const Case cases[] = {
      {0, 3, 0, 0, true},       {11, 14, 0, 0, true},     {12, 15, 1, 1, true},
      {100, 0, 8, 0, true},     {100, 2, 8, 0, true},     // top margin maps to row 0
      {191, 194, 15, 15, true}, {192, 100, 16, 8, false}, // rightmost column
      {50, 195, 4, 16, false},  {50, 198, 4, 16, false},  // bottom margin
      {-1, 50, 0, 3, true},     {-12, 50, -1, 3, false},  {50, -8, 4, 0, true},
      {50, -9, 4, -1, false},   {400, 400, 33, 33, false},
  };
  for (const Case& k : cases) {
    const auto cell = rig.Draw.CellAt(k.X, k.Y);
    EXPECT_EQ(cell.Col, k.Col) << k.X << "," << k.Y;
    EXPECT_EQ(cell.Row, k.Row) << k.X << "," << k.Y;
    EXPECT_EQ(rig.Draw.InActiveArea(cell.Col, cell.Row), k.Active) << k.X << "," << k.Y;
  }
  // Extreme positions neither overflow nor land in the grid.
  const auto far = rig.Draw.CellAt(-2147483647 - 1, 2147483647);
  EXPECT_FALSE(rig.Draw.InActiveArea(far.Col, far.Row));
}

int CountPixels(const Bitmap& b, TColor c) {
  int n = 0;
  for (TColor p : b.Pixels()) n += p == c;
  return n;
}

// A layout looks as it does on a fresh view, whatever was painted before:
// dots lit in black (either black swatch) and in other colours leave no mark
// in any change of format, the same format included.
TEST(ViewLayout, LayoutAfterLitDotsLooksFresh) {
  const TColor colours[] = {kBlack, 0x000000, kRed, kGrey, 0x123456};
  for (std::int32_t from = -1; from <= 5; ++from)
    for (std::int32_t to = -1; to <= 5; ++to) {
      EditorRig fresh;
      fresh.Draw.SetFormat(to);
      EditorRig rig;
      rig.Draw.SetFormat(from);
      for (int c = 0; c < rig.Draw.Columns; ++c)
        for (int r = 0; r < rig.Draw.Rows; ++r)
          rig.Draw.LightDot(c, r, colours[(c + 2 * r) % 5]);
      ASSERT_GT(CountPixels(rig.View, kBlack), 0);
      rig.Draw.SetFormat(to);
      ASSERT_EQ(CountPixels(rig.View, kBlack), 0) << from << " -> " << to;
      ASSERT_TRUE(rig.View.Pixels() == fresh.View.Pixels()) << from << " -> " << to;
    }
}

// A view of another size than the design size is cleared whole as well.
TEST(ViewLayout, LayoutClearsEveryPixelOfAnOddSizedView) {
  EditorRig rig(101, 57);
  rig.View.Pixels().assign(rig.View.Pixels().size(), kBlack);
  rig.Draw.SetFormat(0);
  EditorRig fresh(101, 57);
  fresh.Draw.SetFormat(0);
  EXPECT_TRUE(rig.View.Pixels() == fresh.View.Pixels());
}

TEST(ViewLayout, RedrawDotsPaintsOnlyStateExactlyOne) {
  EditorRig rig;
  rig.Draw.SetFormat(2);
  const TColor blue = 0xFF0000;
  const std::int32_t states[] = {1, 2, -1, 300, 0};
  for (int c = 0; c < 5; ++c) rig.Draw.Grid(c, 0) = {states[c], blue};
  rig.Draw.Grid(20, 0) = {1, blue};  // outside the active area: never shown
  rig.Draw.RedrawDots();
  EXPECT_EQ(rig.Centre(0, 0), blue);
  for (int c = 1; c < 5; ++c) EXPECT_EQ(rig.Centre(c, 0), kWhite) << c;
  int bluePixels = 0;
  for (int y = 0; y < kViewHeight; ++y)
    for (int x = 0; x < kViewWidth; ++x)
      if (rig.View.GetPixel(x, y) == blue) {
        ++bluePixels;
        ASSERT_TRUE(x < 11 && y >= 3 && y < 14) << x << "," << y;
      }
  EXPECT_GT(bluePixels, 0);
}

TEST(ViewLayout, LightAndEraseRepaintAndSetTheCell) {
  EditorRig rig;
  rig.Draw.SetFormat(0);
  rig.Draw.LightDot(3, 4, kRed);
  EXPECT_EQ(rig.Draw.Grid(3, 4).State, 1);
  EXPECT_EQ(rig.Draw.Grid(3, 4).Color, kRed);
  EXPECT_EQ(rig.Centre(3, 4), kRed);

  const TColor green = 0x008000;
  rig.Draw.LightDot(3, 4, green);  // a lit dot takes the new colour everywhere
  for (int y = rig.Top(4); y < rig.Top(4) + 24; ++y)
    for (int x = rig.Left(3); x < rig.Left(3) + 24; ++x)
      ASSERT_NE(rig.View.GetPixel(x, y), kRed);
  EXPECT_EQ(rig.Centre(3, 4), green);

  rig.Draw.EraseDot(3, 4);
  EXPECT_EQ(rig.Draw.Grid(3, 4).State, 0);
  EXPECT_EQ(rig.Draw.Grid(3, 4).Color, kWhite);
  EXPECT_EQ(rig.Centre(3, 4), kWhite);
  EXPECT_EQ(rig.View.GetPixel(rig.Left(3), rig.CentreY(4)), kGrey);  // the ring again

  rig.Draw.Grid(5, 5).Color = 0x445566;
  rig.Draw.EraseDot(5, 5);  // already dark
  EXPECT_EQ(rig.Draw.Grid(5, 5).Color, kWhite);

  // The dark dot after erasing looks exactly like a freshly laid-out one.
  EditorRig fresh;
  fresh.Draw.SetFormat(0);
  EXPECT_EQ(rig.View.Pixels(), fresh.View.Pixels());
}

TEST(ViewLayout, DotOperationsOutsideTheActiveAreaDoNothing) {
  EditorRig rig;
  rig.Draw.SetFormat(0);
  const Bitmap before = rig.View;
  rig.Draw.LightDot(8, 0, kRed);
  rig.Draw.LightDot(-1, 0, kRed);
  rig.Draw.EraseDot(0, 8);
  rig.Draw.EraseDot(1000, 1000);
  EXPECT_EQ(rig.View.Pixels(), before.Pixels());
  EXPECT_EQ(rig.Draw.Grid(8, 0).State, 0);
  EXPECT_EQ(rig.Draw.Grid(0, 8).Color, 0u);
}

}  // namespace
}  // namespace glyph::testing
