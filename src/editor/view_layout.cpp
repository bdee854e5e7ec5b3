// The grid view: layout of a format, painting single dots, the cell under a point.
#include <algorithm>

#include "editor/MyClass.h"
#include "editor/dot_painting.h"
#include "glyph/canvas/canvas.h"

namespace glyph {

namespace {

struct DotBox {
  int Left, Top, Right, Bottom;  // Right and Bottom as passed to Ellipse
  int CentreX, CentreY;
};

DotBox BoxOf(const TMyDraw& d, int col, int row) {
  const int l = d.OffsetX + col * d.CellWidth;
  const int t = d.OffsetY + row * d.CellHeight;
  return {l, t, l + d.CellWidth - 1, t + d.CellHeight - 1, l + (d.CellWidth - 1) / 2,
          t + (d.CellHeight - 1) / 2};
}

}  // namespace

void PaintDot(TMyDraw& draw, int col, int row, TColor ring, TColor fill, TColor border) {
  const DotBox b = BoxOf(draw, col, row);
  Canvas canvas(draw.ViewImage);
  canvas.PenWidth = 1;
  canvas.PenColor = ring;
  canvas.BrushColor = fill;
  canvas.Ellipse(b.Left, b.Top, b.Right, b.Bottom);
  canvas.FloodFillBorder(b.CentreX, b.CentreY, border);
}

TColor CentreColor(const TMyDraw& draw, int col, int row) {
  const DotBox b = BoxOf(draw, col, row);
  return draw.ViewImage.GetPixel(b.CentreX, b.CentreY);
}

void TMyDraw::SetFormat(std::int32_t formatIndex) {
  const FormatSize size = FormatFromIndex(formatIndex);
  Columns = size.Columns;
  Rows = size.Rows;

  const int w = ViewImage.Width();
  const int h = ViewImage.Height();
  CellWidth = w / Columns;
  CellHeight = h / Rows;
  OffsetX = (w - CellWidth * Columns) / 2;
  OffsetY = (h - CellHeight * Rows) / 2;

  // The whole picture is whitened: a fill bounded by a colour would stop at
  // dots lit in that colour and leave their pixels between the new boxes.
  std::fill(ViewImage.Pixels().begin(), ViewImage.Pixels().end(), kWhite);
  Canvas canvas(ViewImage);
  canvas.PenWidth = 1;
  canvas.BrushColor = kWhite;
  canvas.PenColor = kGrey;
  for (int c = 0; c < Columns; ++c) {
    for (int r = 0; r < Rows; ++r) {
      const DotBox b = BoxOf(*this, c, r);
      canvas.Ellipse(b.Left, b.Top, b.Right, b.Bottom);
    }
  }

  for (auto& column : Grid.Cells)
    for (auto& cell : column) cell.State = 0;
}

void TMyDraw::RedrawDots() {
  for (int c = 0; c < Columns; ++c)
    for (int r = 0; r < Rows; ++r)
      if (Grid(c, r).State == 1) PaintLitDot(*this, c, r, Grid(c, r).Color);
}

void TMyDraw::ShowGrid(const DotGridType& grid, std::int32_t formatIndex) {
  SetFormat(formatIndex);
  Grid = grid;
  RedrawDots();
  UpdateListings();
}

void TMyDraw::LightDot(int col, int row, TColor color) {
  if (!InActiveArea(col, row)) return;
  Grid(col, row) = {1, color};
  PaintLitDot(*this, col, row, color);
}

void TMyDraw::EraseDot(int col, int row) {
  if (!InActiveArea(col, row)) return;
  Grid(col, row) = {0, kWhite};
  PaintDot(*this, col, row, kGrey, kWhite, kGrey);
}

TMyDraw::Cell TMyDraw::CellAt(int x, int y) const {
  // A view narrower than the format has boxes of width 0: no point is over a cell.
  if (CellWidth <= 0 || CellHeight <= 0) return {-1, -1};
  // 64-bit so that no mouse position overflows; the quotient fits an int.
  const long long col = (static_cast<long long>(x) - OffsetX) / CellWidth;
  const long long row = (static_cast<long long>(y) - OffsetY) / CellHeight;
  return {static_cast<int>(col), static_cast<int>(row)};
}

bool TMyDraw::InActiveArea(int col, int row) const {
  return col >= 0 && row >= 0 && col < Columns && row < Rows && col < kGridSize &&
         row < kGridSize;
}

}  // namespace glyph
