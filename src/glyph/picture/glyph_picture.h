#pragma once
// Pictures of glyphs: lit dots dark on white.
#include <cstdint>
#include <string>
#include <vector>

#include "glyph/core/dot_grid.h"

namespace glyph {

inline constexpr std::uint8_t kPictureInk = 0x00;
inline constexpr std::uint8_t kPicturePaper = 0xFF;
inline constexpr std::uint8_t kPictureGrid = 0xC8;
inline constexpr int kDefaultGlyphScale = 8;
inline constexpr int kDefaultSheetScale = 2;
inline constexpr int kMaxPictureScale = 64;

// One glyph, `scale` pixels a dot. From 3 pixels a dot up a thin grey grid
// line runs along every cell edge, so a picture is columns * scale + 1 wide;
// smaller scales have no grid. Returns the PNG bytes; throws PictureError.
std::string GlyphPng(const DotGridType& grid, int columns, int rows, int scale);

// The glyphs of a run as bytes of the given format, direction and bit order,
// `perRow` glyphs a row, each in a box of grey lines. Rows are made one at a
// time from the bytes. Returns the PNG bytes; throws PictureError.
struct SheetLayout {
  int FormatIndex = 2;
  int Direction = 1;
  std::int32_t BitOrder = 1;
  int PerRow = 32;
  int Scale = kDefaultSheetScale;
};
// Glyphs a row for a run of glyphs with no rows of their own: up to 32.
int SheetRowLength(std::size_t glyphCount);

std::string SheetPng(const std::vector<std::vector<std::uint8_t>>& glyphs, const SheetLayout& layout);

}  // namespace glyph
