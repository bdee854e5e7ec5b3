#pragma once
// A bitmap of exact 0x00BBGGRR pixels: a pixel reads back what was painted.
#include <cstdint>
#include <vector>

namespace glyph {

using TColor = std::uint32_t;

class Bitmap {
 public:
  Bitmap() = default;
  // Created white, as the window framework creates an image's picture.
  Bitmap(int width, int height, TColor fill = 0xFFFFFF);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Outside the bitmap: GetPixel gives white, SetPixel does nothing.
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);

  // Row-major, width * height pixels.
  const std::vector<TColor>& Pixels() const { return pixels_; }
  std::vector<TColor>& Pixels() { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<TColor> pixels_;
};

}  // namespace glyph
