#pragma once
// 8-bit grey PNG files made row by row, so a large picture never needs its
// pixels in memory at once.
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

namespace glyph {

// Thrown for a picture that cannot be made (too large, or libpng failing).
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxPictureSide = 1 << 15;

// fillRow(y, row) fills one row of `width` grey values, top row first.
using RowFiller = std::function<void(int y, std::span<std::uint8_t> row)>;

// The PNG file's bytes. Throws PictureError.
std::string EncodeGreyPng(int width, int height, const RowFiller& fillRow);

// Writes the bytes through the file layer's replacing write: the file is the
// new picture or stays as it was. Throws EInOutError.
void WritePngFile(const std::string& path, const std::string& pngBytes);

}  // namespace glyph
