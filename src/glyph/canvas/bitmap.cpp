#include "glyph/canvas/bitmap.h"

#include <cstddef>

namespace glyph {

Bitmap::Bitmap(int width, int height, TColor fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

TColor Bitmap::GetPixel(int x, int y) const {
  if (!Contains(x, y)) return 0xFFFFFF;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void Bitmap::SetPixel(int x, int y, TColor c) {
  if (!Contains(x, y)) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = c;
}

}  // namespace glyph
