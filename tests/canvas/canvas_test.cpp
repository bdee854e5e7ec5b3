#include <gtest/gtest.h>

#include "glyph/canvas/canvas.h"

using glyph::Bitmap;
using glyph::Canvas;
using glyph::TColor;

namespace {

constexpr TColor kWhite = 0xFFFFFF, kGrey = 0x808080, kRed = 0x0000FF;

int Count(const Bitmap& b, TColor c) {
  int n = 0;
  for (TColor p : b.Pixels()) n += p == c;
  return n;
}

}  // namespace

TEST(BitmapTest, ExactPixelsAndClipping) {
  Bitmap b(3, 2);
  EXPECT_EQ(b.GetPixel(2, 1), kWhite);
  b.SetPixel(1, 1, 0x00123456);
  EXPECT_EQ(b.GetPixel(1, 1), 0x00123456u);
  b.SetPixel(-1, 0, 0);
  b.SetPixel(3, 0, 0);
  EXPECT_EQ(b.GetPixel(5, 5), kWhite);
  EXPECT_EQ(Count(b, 0), 0);
}

TEST(CanvasTest, RectangleLeavesRightAndBottomEdge) {
  Bitmap b(10, 10);
  Canvas c(b);
  c.PenColor = kGrey;
  c.BrushColor = kRed;
  c.Rectangle(2, 3, 6, 8);  // pixels 2..5 x 3..7
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool in = x >= 2 && x <= 5 && y >= 3 && y <= 7;
      const bool edge = in && (x == 2 || x == 5 || y == 3 || y == 7);
      EXPECT_EQ(b.GetPixel(x, y), edge ? kGrey : in ? kRed : kWhite) << x << "," << y;
    }
}

TEST(CanvasTest, WidePenIsCentredOnTheFrame) {
  Bitmap b(12, 12);
  Canvas c(b);
  c.PenColor = kGrey;
  c.PenWidth = 3;
  c.Rectangle(2, 2, 9, 9);  // frame path on 2 and 8; width 3 covers 1..3 and 7..9
  EXPECT_EQ(b.GetPixel(1, 5), kGrey);
  EXPECT_EQ(b.GetPixel(3, 5), kGrey);
  EXPECT_EQ(b.GetPixel(4, 5), kWhite);
  EXPECT_EQ(b.GetPixel(9, 5), kGrey);
  EXPECT_EQ(b.GetPixel(10, 5), kWhite);
  EXPECT_EQ(b.GetPixel(0, 5), kWhite);
}

// The editor paints a dot as an ellipse in the ring colour and a border fill
// from the box's centre point; the fill must stay inside the ring.
TEST(CanvasTest, DotEllipseIsClosedForEveryBoxSize) {
  const std::pair<int, int> boxes[] = {{24, 24}, {24, 12}, {12, 12}, {12, 6}, {6, 6}};
  for (auto [cw, ch] : boxes) {
    SCOPED_TRACE(testing::Message() << cw << "x" << ch);
    Bitmap b(cw + 4, ch + 4);
    Canvas c(b);
    const int L = 2, T = 2;
    c.PenColor = kGrey;
    c.BrushColor = kWhite;
    c.Ellipse(L, T, L + cw - 1, T + ch - 1);
    const int cx = L + (cw - 1) / 2, cy = T + (ch - 1) / 2;
    ASSERT_NE(b.GetPixel(cx, cy), kGrey) << "centre point is on the ring";
    const int ring = Count(b, kGrey);
    ASSERT_GT(ring, 0);
    c.BrushColor = kRed;
    c.FloodFillBorder(cx, cy, kGrey);
    EXPECT_EQ(Count(b, kGrey), ring);
    EXPECT_GT(Count(b, kRed), 0);
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        const bool inBox = x >= L && x <= L + cw - 2 && y >= T && y <= T + ch - 2;
        if (!inBox) {
          EXPECT_EQ(b.GetPixel(x, y), kWhite) << x << "," << y;
        }
      }
    // Touches every side of its box: the ellipse spans the box.
    EXPECT_EQ(b.GetPixel(L, cy), kGrey);
    EXPECT_EQ(b.GetPixel(L + cw - 2, cy), kGrey);
    EXPECT_EQ(b.GetPixel(cx, T), kGrey);
    EXPECT_EQ(b.GetPixel(cx, T + ch - 2), kGrey);
  }
}

TEST(CanvasTest, LineLeavesOutLastPoint) {
  Bitmap b(10, 10);
  Canvas c(b);
  c.MoveTo(1, 1);
  c.LineTo(7, 4);
  EXPECT_EQ(b.GetPixel(1, 1), 0u);
  EXPECT_EQ(b.GetPixel(7, 4), kWhite);
  EXPECT_EQ(Count(b, 0), 6);  // one pixel per step of the major axis
  c.LineTo(7, 4);             // zero length: nothing
  EXPECT_EQ(Count(b, 0), 6);
}

TEST(CanvasTest, WideLinesAreCentred) {
  Bitmap b(10, 10);
  Canvas c(b);
  c.PenWidth = 3;
  c.MoveTo(1, 5);
  c.LineTo(8, 5);
  EXPECT_EQ(b.GetPixel(4, 4), 0u);
  EXPECT_EQ(b.GetPixel(4, 6), 0u);
  EXPECT_EQ(b.GetPixel(4, 3), kWhite);
  EXPECT_EQ(b.GetPixel(4, 7), kWhite);
  EXPECT_EQ(Count(b, 0), 3 * 9);  // x 0..8 (centred squares at 1..7)
  Bitmap b2(10, 10);
  Canvas c2(b2);
  c2.PenWidth = 2;
  c2.MoveTo(5, 0);
  c2.LineTo(5, 9);
  EXPECT_EQ(Count(b2, 0), 2 * 9);
}

TEST(CanvasTest, FloodFillRespectsBorderAndSeed) {
  Bitmap b(8, 8);
  Canvas c(b);
  c.PenColor = 0;
  c.MoveTo(4, 0);
  c.LineTo(4, 8);  // a wall at column 4
  c.BrushColor = kRed;
  c.FloodFillBorder(4, 3, 0);  // seed on the border: nothing
  EXPECT_EQ(Count(b, kRed), 0);
  c.FloodFillBorder(1, 1, 0);
  EXPECT_EQ(Count(b, kRed), 32);
  EXPECT_EQ(b.GetPixel(5, 5), kWhite);
  c.FloodFillBorder(1, 1, 0);  // filling again with the same colour terminates
  EXPECT_EQ(Count(b, kRed), 32);
  c.FloodFillBorder(-1, 3, 0);  // outside: nothing
  EXPECT_EQ(Count(b, kWhite), 24);
}

TEST(CanvasTest, FloodFillPassesOnlyThroughFourNeighbours) {
  Bitmap b(3, 3);
  Canvas c(b);
  // A diagonal wall seals the corner against a 4-connected fill.
  b.SetPixel(1, 0, 0);
  b.SetPixel(0, 1, 0);
  c.BrushColor = kRed;
  c.FloodFillBorder(2, 2, 0);
  EXPECT_EQ(b.GetPixel(0, 0), kWhite);
  EXPECT_EQ(Count(b, kRed), 6);
}

TEST(CanvasTest, WholeViewFillAndOffBitmapShapes) {
  Bitmap b(193, 199, 0x00ABCDEF);
  Canvas c(b);
  c.BrushColor = kWhite;
  c.FloodFillBorder(0, 0, 0);
  EXPECT_EQ(Count(b, kWhite), 193 * 199);
  c.PenColor = kGrey;
  c.Rectangle(-100000, -100000, 100000, 100000);  // clipped, inside only
  EXPECT_EQ(Count(b, kWhite), 193 * 199);
  c.Ellipse(5, 5, 5, 20);  // empty box: nothing
  c.Rectangle(9, 9, 3, 3);  // corners in either order
  EXPECT_EQ(b.GetPixel(3, 3), kGrey);
  EXPECT_EQ(b.GetPixel(9, 9), kWhite);
}
