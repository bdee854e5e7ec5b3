#pragma once
// The settings that make a glyph's bytes, shared by the editor, its undo
// history, the batch converter, the font-table builder and the command line.
#include <cstdint>

#include "glyph/core/dot_grid.h"
#include "glyph/core/font.h"

namespace glyph {

struct GlyphSettings {
  TFont Font;
  std::int32_t FormatIndex = 2;  // the format box's item index; -1 when none
  std::int32_t BitOrder = 1;     // bit order code; -1 when none
  std::uint8_t Direction = 1;    // scan direction code, the item index in 8 bits

  // The size of the format: every index outside 0..4 is 16 x 16.
  FormatSize Format() const { return FormatFromIndex(FormatIndex); }
  int Columns() const { return Format().Columns; }
  int Rows() const { return Format().Rows; }

  bool operator==(const GlyphSettings&) const = default;
};

}  // namespace glyph
