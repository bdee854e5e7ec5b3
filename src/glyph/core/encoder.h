#pragma once
// Turns the active area of a dot grid into display bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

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

namespace glyph {

// Where a dot lands in the bytes EncodeGrid makes: the byte's index (from 0,
// as a C array indexes the listing) and the bit within it (7 is the top bit).
struct DotPlace {
  int Byte = 0;
  int Bit = 0;
};

// Nothing for a dot outside the encoded area or a bit order that takes no
// dots. Columns and rows are clamped as EncodeGrid clamps them.
std::optional<DotPlace> PlaceOfDot(int col, int row, int columns, int rows, int direction,
                                   std::int32_t bitOrder);

// The bit as the bit-order list names bits: "D0" to "D7".
std::string BitName(int bit);

}  // namespace glyph
