#pragma once
// Drawing on a Bitmap with the rules the editor relies on:
// - Rectangle and Ellipse take a bounding rectangle whose right and bottom
//   edge are not painted: (x1, y1)-(x2, y2) covers pixels x1..x2-1, y1..y2-1.
//   The outline is drawn in the pen colour, the inside in the fill colour.
// - Pens wider than one pixel are centred on the path.
// - Lines (MoveTo / LineTo) leave out their last point.
// - FloodFillBorder paints the seed and every pixel 4-connected to it through
//   pixels not of the border colour; nothing when the seed has that colour.
//   It is iterative and never recursive.
// Everything is clipped to the bitmap.
#include <cstdint>

#include "glyph/canvas/bitmap.h"

namespace glyph {

class Canvas {
 public:
  explicit Canvas(Bitmap& target) : bmp_(&target) {}

  Bitmap& Target() { return *bmp_; }
  const Bitmap& Target() const { return *bmp_; }

  TColor PenColor = 0x000000;
  int PenWidth = 1;
  TColor BrushColor = 0xFFFFFF;

  void Rectangle(int x1, int y1, int x2, int y2);
  void Ellipse(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void FloodFillBorder(int x, int y, TColor border);

  TColor GetPixel(int x, int y) const { return bmp_->GetPixel(x, y); }
  void SetPixel(int x, int y, TColor c) { bmp_->SetPixel(x, y, c); }

 private:
  void PenDot(int x, int y);  // one pen-width square centred on (x, y)
  // Pen-width squares centred on every point of x0..x1 x y0..y1.
  void PenBlock(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);


  Bitmap* bmp_;  // not owned; the bitmap outlives its canvas
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace glyph
