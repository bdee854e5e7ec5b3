#include "glyph/core/encoder.h"

#include <algorithm>

namespace glyph {

void EncodeGridInto(CodeBytes& out, const DotGridType& grid, int columns, int rows,
                    int direction, std::int32_t bitOrder) {
  const int w = std::clamp(columns, 0, kGridSize);
  const int h = std::clamp(rows, 0, kGridSize);
  out.Count = 0;
  // States are summed with wrap-around so damaged grids cannot overflow.
  auto at = [&grid](int c, int r) { return grid(c, r).State; };
  auto wrapSum = [](std::int32_t v, std::int32_t s) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) * 2u +
                                     static_cast<std::uint32_t>(s));
  };
  auto fold = [&](auto dotAt) {
    std::int32_t value = 0;
    if (bitOrder == kBitOrderD7ToD0) {
      for (int k = 0; k < 8; ++k) value = wrapSum(value, dotAt(k));
    } else if (bitOrder == kBitOrderD0ToD7) {
      for (int k = 7; k >= 0; --k) value = wrapSum(value, dotAt(k));
    }
    return value;
  };
  if (direction == kVertical) {
    for (int b = 0; b < h / 8; ++b)
      for (int c = 0; c < w; ++c)
        out.Values[out.Count++] = fold([&](int k) { return at(c, 8 * b + k); });
  } else {
    for (int r = 0; r < h; ++r)
      for (int g = 0; g < w / 8; ++g)
        out.Values[out.Count++] = fold([&](int k) { return at(8 * g + k, r); });
  }
}

CodeBytes EncodeGrid(const DotGridType& grid, int columns, int rows, int direction,
                     std::int32_t bitOrder) {
  CodeBytes out;
  EncodeGridInto(out, grid, columns, rows, direction, bitOrder);
  return out;
}

}  // namespace glyph

namespace glyph {

std::optional<DotPlace> PlaceOfDot(int col, int row, int columns, int rows, int direction,
                                   std::int32_t bitOrder) {
  const int w = std::clamp(columns, 0, kGridSize);
  const int h = std::clamp(rows, 0, kGridSize);
  if (bitOrder != kBitOrderD7ToD0 && bitOrder != kBitOrderD0ToD7) return std::nullopt;
  if (col < 0 || row < 0) return std::nullopt;
  // k: the dot's position within its byte, 0 for the first dot taken.
  int byte = 0, k = 0;
  if (direction == kVertical) {
    if (col >= w || row >= h / 8 * 8) return std::nullopt;
    byte = row / 8 * w + col;
    k = row % 8;
  } else {
    if (col >= w / 8 * 8 || row >= h) return std::nullopt;
    byte = row * (w / 8) + col / 8;
    k = col % 8;
  }
  return DotPlace{byte, bitOrder == kBitOrderD7ToD0 ? 7 - k : k};
}

std::string BitName(int bit) { return "D" + std::to_string(bit); }

}  // namespace glyph
