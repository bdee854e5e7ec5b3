#pragma once
// Bytes of one glyph back into dots: the inverse of EncodeGrid.
#include <cstdint>
#include <span>
#include <string>

#include "glyph/core/dot_grid.h"

namespace glyph {

// Lights (State 1, Color litColor) the dots whose bits are set; every other
// cell is dark and white. Bytes beyond the format's count are not read;
// missing bytes read as 0. A bit order other than 0 and 1 lights nothing.
DotGridType DecodeGlyph(std::span<const std::uint8_t> bytes, int columns, int rows,
                        int direction, std::int32_t bitOrder, TColor litColor);

// The active area as text: "#" lit, "." dark, one line a row, each ending "\n".
std::string DotsText(const DotGridType& grid, int columns, int rows);

}  // namespace glyph
