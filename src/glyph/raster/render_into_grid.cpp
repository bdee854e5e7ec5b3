#include <algorithm>

#include "glyph/raster/render_canvas.h"

namespace glyph {

void RenderIntoGrid(RenderCanvas& canvas, const TFont& font, std::string_view gbk,
                    DotGridType& grid, int columns, int rows, const TColor* litColor) {
  canvas.SetFont(font);
  canvas.Whiten();
  canvas.DrawText(gbk);
  const int w = std::clamp(columns, 0, kGridSize);
  const int h = std::clamp(rows, 0, kGridSize);
  const Bitmap& bmp = canvas.Target();
  const bool inside = bmp.Width() >= w && bmp.Height() >= h;
  const TColor* px = bmp.Pixels().data();
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      DotCellType& cell = grid(x, y);
      const TColor p = inside ? px[y * bmp.Width() + x] : canvas.GetPixel(x, y);
      const bool lit = p != kWhite;
      cell.State = lit ? 1 : 0;
      if (litColor) cell.Color = lit ? *litColor : kWhite;
    }
  }
}

}  // namespace glyph
