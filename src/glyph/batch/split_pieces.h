#pragma once
// Two-byte pieces that cut a GBK character apart. The two-byte mode pairs
// the bytes of a line blindly, so a one-byte character before a two-byte one
// at an odd position leaves the pairs straddling characters from there on.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace glyph {

// The number of two-byte pieces of one GBK line (the odd last byte dropped)
// that begin or end inside a two-byte character.
std::size_t CountSplitPieces(std::string_view gbkLine);

struct SplitReport {
  std::size_t Pieces = 0;  // pieces that split a character
  int FirstLine = 0;       // 1-based line of the first such piece; 0 when none
};

SplitReport FindSplitPieces(std::span<const std::string> gbkLines);

}  // namespace glyph
