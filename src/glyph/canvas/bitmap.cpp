#include "glyph/canvas/bitmap.h"

namespace glyph {

Bitmap::Bitmap(int width, int height, TColor fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

}  // namespace glyph
