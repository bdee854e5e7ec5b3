#pragma once
// A bitmap of exact 0x00BBGGRR pixels: a pixel reads back what was painted.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace glyph {

using TColor = std::uint32_t;

class Canvas;

namespace canvas_detail {
// One row segment of an ellipse shape, relative to its box's top left corner.
struct EllipseRun {
  std::int64_t Row, Left, Right;
};
}  // namespace canvas_detail

class Bitmap {
 public:
  Bitmap() = default;
  // Created white, as the window framework creates an image's picture.
  Bitmap(int width, int height, TColor fill = 0xFFFFFF);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Outside the bitmap: GetPixel gives white, SetPixel does nothing.
  TColor GetPixel(int x, int y) const {
    return Contains(x, y) ? pixels_[Index(x, y)] : TColor{0xFFFFFF};
  }
  void SetPixel(int x, int y, TColor c) {
    if (Contains(x, y)) pixels_[Index(x, y)] = c;
  }

  // Row-major, width * height pixels.
  const std::vector<TColor>& Pixels() const { return pixels_; }
  std::vector<TColor>& Pixels() { return pixels_; }

 private:
  friend class Canvas;

  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  // Working memory of the canvases drawing on this bitmap, kept between
  // canvases (the editor makes one per dot). It is a cache only: copying or
  // moving a bitmap leaves the target's own scratch as it was.
  struct CanvasScratch {
    CanvasScratch() = default;
    CanvasScratch(const CanvasScratch&) {}
    CanvasScratch& operator=(const CanvasScratch&) { return *this; }
    ~CanvasScratch() = default;

    // FloodFillBorder: a pixel is visited by the current fill when its stamp
    // equals Generation, so a fill costs the pixels it reaches, not a
    // cleared buffer of the whole bitmap.
    std::vector<std::uint8_t> Stamps;
    std::uint8_t Generation = 0;
    std::vector<std::pair<int, int>> Seeds;

    // Ellipse: the inside and ring runs of the last box size drawn, relative
    // to the box's top left corner.
    std::int64_t EllipseWidth = 0, EllipseHeight = 0;
    std::vector<canvas_detail::EllipseRun> EllipseInside, EllipseRing;
  };

  int width_ = 0;
  int height_ = 0;
  std::vector<TColor> pixels_;
  CanvasScratch scratch_;
};

}  // namespace glyph
