#include "glyph/picture/glyph_picture.h"

#include <algorithm>

#include "glyph/core/encoder.h"
#include "glyph/decode/glyph_decoder.h"
#include "glyph/picture/png_writer.h"

namespace glyph {

namespace {

void CheckScale(int scale) {
  if (scale < 1 || scale > kMaxPictureScale)
    throw PictureError("the scale must be 1 to " + std::to_string(kMaxPictureScale));
}

}  // namespace

std::string GlyphPng(const DotGridType& grid, int columns, int rows, int scale) {
  CheckScale(scale);
  const int w = std::clamp(columns, 1, kGridSize);
  const int h = std::clamp(rows, 1, kGridSize);
  const bool lines = scale >= 3;
  const int extra = lines ? 1 : 0;
  return EncodeGreyPng(w * scale + extra, h * scale + extra, [&](int y, std::span<std::uint8_t> row) {
    const bool lineRow = lines && y % scale == 0;
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      if (lineRow || (lines && x % scale == 0)) row[x] = kPictureGrid;
      else row[x] = grid(x / scale, y / scale).State ? kPictureInk : kPicturePaper;
    }
  });
}

int SheetRowLength(std::size_t glyphCount) {
  return static_cast<int>(std::clamp<std::size_t>(glyphCount, 1, 32));
}

std::string SheetPng(const std::vector<std::vector<std::uint8_t>>& glyphs, const SheetLayout& layout) {
  CheckScale(layout.Scale);
  const FormatSize size = FormatFromIndex(layout.FormatIndex);
  const int perRow = std::max(1, layout.PerRow);
  const int s = layout.Scale;
  const int boxW = size.Columns * s + 1, boxH = size.Rows * s + 1;
  const long long count = static_cast<long long>(glyphs.size());
  const long long sheetRows = std::max(1LL, (count + perRow - 1) / perRow);
  const long long width = static_cast<long long>(perRow) * boxW + 1;
  const long long height = sheetRows * boxH + 1;
  if (width > kMaxPictureSide || height > kMaxPictureSide)
    throw PictureError("the sheet would be " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels (at most " +
                       std::to_string(kMaxPictureSide) + " a side)");
  // The dots of one row of glyphs at a time.
  std::vector<DotGridType> band(static_cast<std::size_t>(perRow));
  long long bandRow = -1;
  return EncodeGreyPng(static_cast<int>(width), static_cast<int>(height),
                       [&](int y, std::span<std::uint8_t> row) {
    const long long r = y / boxH;
    const int inY = y % boxH;
    if (inY == 0) {
      std::fill(row.begin(), row.end(), kPictureGrid);
      return;
    }
    if (r != bandRow) {
      bandRow = r;
      for (int k = 0; k < perRow; ++k) {
        const long long i = r * perRow + k;
        band[k] = i < count ? DecodeGlyph(glyphs[i], size.Columns, size.Rows, layout.Direction,
                                          layout.BitOrder, 0x000000)
                            : DotGridType{};
      }
    }
    const int dotRow = (inY - 1) / s;
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      const int k = x / boxW, inX = x % boxW;
      if (inX == 0) row[x] = kPictureGrid;
      else row[x] = band[k]((inX - 1) / s, dotRow).State ? kPictureInk : kPicturePaper;
    }
  });
}

}  // namespace glyph
