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
  if (bmp.Width() < w || bmp.Height() < h) {  // a picture smaller than the format
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) {
        const bool lit = canvas.GetPixel(x, y) != kWhite;
        grid(x, y).State = lit ? 1 : 0;
        if (litColor) grid(x, y).Color = lit ? *litColor : kWhite;
      }
    return;
  }
  const int stride = bmp.Width();
  for (int x = 0; x < w; ++x) {
    const TColor* column = bmp.Pixels().data() + x;
    auto& cells = grid.Cells[static_cast<std::size_t>(x)];
    if (litColor) {
      const TColor lit = *litColor;
      for (int y = 0; y < h; ++y) {
        const bool on = column[y * stride] != kWhite;
        cells[static_cast<std::size_t>(y)] = {on ? 1 : 0, on ? lit : kWhite};
      }
    } else {
      for (int y = 0; y < h; ++y) cells[static_cast<std::size_t>(y)].State = column[y * stride] != kWhite;
    }
  }
}

}  // namespace glyph
