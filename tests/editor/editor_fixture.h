#pragma once
// A TMyDraw on bitmaps of the design sizes with plain line lists.
#include <cstdint>
#include <utility>
#include <vector>

#include "editor/MyClass.h"

namespace glyph::testing {

struct EditorRig {
  explicit EditorRig(int viewWidth = kViewWidth, int viewHeight = kViewHeight)
      : View(viewWidth, viewHeight), Palette(kPaletteWidth, kPaletteHeight),
        Draw(View, Palette, Code, Asm, FormatIndex) {}

  Bitmap View;
  Bitmap Palette;
  TStringLines Code;
  TStringLines Asm;
  std::int32_t FormatIndex = 2;
  TMyDraw Draw;

  // Top-left corner of the cell's box and its centre point.
  int Left(int col) const { return Draw.OffsetX + col * Draw.CellWidth; }
  int Top(int row) const { return Draw.OffsetY + row * Draw.CellHeight; }
  int CentreX(int col) const { return Left(col) + (Draw.CellWidth - 1) / 2; }
  int CentreY(int row) const { return Top(row) + (Draw.CellHeight - 1) / 2; }
  TColor Centre(int col, int row) const { return View.GetPixel(CentreX(col), CentreY(row)); }
};

using Cells = std::vector<std::pair<int, int>>;

inline Cells ListOf(const PointNodeType* node) {
  Cells out;
  for (; node; node = node->Next.get()) out.emplace_back(node->Col, node->Row);
  return out;
}

}  // namespace glyph::testing
