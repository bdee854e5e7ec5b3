#pragma once
// The dot grid shared by the editor, the batch converter and the shape file.
#include <array>
#include <cstdint>
#include <string_view>

namespace glyph {

using TColor = std::uint32_t;  // 0x00BBGGRR, red in the low byte
inline constexpr TColor kWhite = 0xFFFFFF;

struct DotCellType {
  std::int32_t State = 0;  // 1 lit, 0 dark; a shape file may hold anything
  TColor Color = 0;
};

inline constexpr int kGridSize = 32;

// 32 columns of 32 cells, column after column: cell [c][r] is the
// 8-byte entry c * 32 + r, which is also the shape file's layout.
struct DotGridType {
  std::array<std::array<DotCellType, kGridSize>, kGridSize> Cells{};

  DotCellType& operator()(int col, int row) { return Cells[col][row]; }
  const DotCellType& operator()(int col, int row) const { return Cells[col][row]; }
};

static_assert(sizeof(DotCellType) == 8);
static_assert(sizeof(DotGridType) == 8192);

struct FormatSize {
  int Columns;
  int Rows;
};

inline constexpr int kFormatCount = 5;

// Item texts of the format box, blanks included; index = format index.
inline constexpr std::array<std::string_view, kFormatCount> kFormatItemTexts = {
    " 8  * 8  点阵", " 8  * 16点阵", " 16* 16点阵", " 16* 32点阵", " 32* 32点阵"};

// Width x height of a format; every index outside 0..4 is 16 x 16.
constexpr FormatSize FormatFromIndex(std::int32_t index) {
  switch (index) {
    case 0: return {8, 8};
    case 1: return {8, 16};
    case 3: return {16, 32};
    case 4: return {32, 32};
    default: return {16, 16};
  }
}

// Scan direction codes (the direction box's item index). Only 1 is vertical.
inline constexpr std::uint8_t kHorizontal = 0;
inline constexpr std::uint8_t kVertical = 1;
inline constexpr std::array<std::string_view, 2> kDirectionItemTexts = {"横向", "纵向"};

// Bit order codes (the bit-order box's item index). Other values give bytes of 0.
inline constexpr int kBitOrderD7ToD0 = 0;
inline constexpr int kBitOrderD0ToD7 = 1;
inline constexpr std::array<std::string_view, 2> kBitOrderItemTexts = {"D7-->D0", "D0-->D7"};

}  // namespace glyph
