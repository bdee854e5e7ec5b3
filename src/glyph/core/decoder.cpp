#include "glyph/core/decoder.h"

#include <algorithm>

#include "glyph/core/encoder.h"

namespace glyph {

DotGridType DecodeGlyph(std::span<const std::uint8_t> bytes, int columns, int rows,
                        int direction, std::int32_t bitOrder, TColor litColor) {
  DotGridType grid;
  for (auto& column : grid.Cells)
    for (DotCellType& cell : column) cell.Color = kWhite;
  const int w = std::clamp(columns, 0, kGridSize);
  const int h = std::clamp(rows, 0, kGridSize);
  for (int c = 0; c < w; ++c)
    for (int r = 0; r < h; ++r) {
      const auto place = PlaceOfDot(c, r, w, h, direction, bitOrder);
      if (!place || static_cast<std::size_t>(place->Byte) >= bytes.size()) continue;
      if ((bytes[place->Byte] >> place->Bit) & 1) grid(c, r) = DotCellType{1, litColor};
    }
  return grid;
}

std::string DotsText(const DotGridType& grid, int columns, int rows) {
  const int w = std::clamp(columns, 0, kGridSize);
  const int h = std::clamp(rows, 0, kGridSize);
  std::string out;
  out.reserve(static_cast<std::size_t>((w + 1) * h));
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) out += grid(c, r).State ? '#' : '.';
    out += '\n';
  }
  return out;
}

}  // namespace glyph
