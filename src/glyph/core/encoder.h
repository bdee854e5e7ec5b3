#pragma once
// Turns the active area of a dot grid into display bytes.
#include <array>
#include <cstdint>

#include "glyph/core/dot_grid.h"

namespace glyph {

inline constexpr int kMaxCodeBytes = 128;  // 32 * 32 / 8

// The bytes of one glyph in production order. Values are 0..255 while every
// State is 0 or 1; other states enter the sum unchanged.
struct CodeBytes {
  std::array<std::int32_t, kMaxCodeBytes> Values{};
  int Count = 0;
};

// direction: 1 vertical, anything else horizontal.
// bitOrder: 0 "D7-->D0", 1 "D0-->D7", anything else bytes of 0.
// Columns and rows are clamped to the 32 x 32 grid.
CodeBytes EncodeGrid(const DotGridType& grid, int columns, int rows, int direction,
                     std::int32_t bitOrder);

// The same, reusing a result: only the elements up to the new count are written.
void EncodeGridInto(CodeBytes& out, const DotGridType& grid, int columns, int rows,
                    int direction, std::int32_t bitOrder);

}  // namespace glyph
