#include "glyph/canvas/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace glyph {

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr std::int64_t kCachedEllipseRows = 4096;

void Normalize(int& x1, int& y1, int& x2, int& y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
}

// Paints x0..x1 x y0..y1, clipped to the bitmap.
void FillBlock(Bitmap& b, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
               TColor c) {
  x0 = std::max<std::int64_t>(x0, 0);
  y0 = std::max<std::int64_t>(y0, 0);
  x1 = std::min<std::int64_t>(x1, b.Width() - 1);
  y1 = std::min<std::int64_t>(y1, b.Height() - 1);
  if (x0 > x1 || y0 > y1) return;
  TColor* px = b.Pixels().data();
  const auto w = static_cast<std::size_t>(b.Width());
  for (std::int64_t y = y0; y <= y1; ++y) {
    TColor* row = px + static_cast<std::size_t>(y) * w;
    std::fill(row + x0, row + x1 + 1, c);
  }
}

// A pixel (u, v) of a W x H box, counted from its top left, belongs to the
// ellipse when its centre lies inside the continuous ellipse inscribed in the
// box. In doubled coordinates dx = 2u + 1 - W, dy = 2v + 1 - H:
//   dx^2 * H^2 + dy^2 * W^2 <= W^2 * H^2.
// For one row this is |dx| <= D with D, the row's half width in doubled
// coordinates, the largest integer such that D^2 * H^2 <= W^2 * (H^2 - dy^2);
// 128-bit so that no box size overflows.
std::int64_t DoubledRowHalfWidth(std::int64_t W, std::int64_t H, std::int64_t dy) {
  const auto ady = static_cast<U128>(dy < 0 ? -dy : dy);
  const U128 H2 = static_cast<U128>(H) * static_cast<U128>(H);
  const U128 rest = H2 - ady * ady;  // |dy| < H
  const U128 bound = static_cast<U128>(W) * static_cast<U128>(W) * rest;
  const auto fits = [&](std::int64_t d) {
    return static_cast<U128>(d) * static_cast<U128>(d) * H2 <= bound;
  };
  const double estimate =
      static_cast<double>(W) * std::sqrt(static_cast<double>(rest)) / static_cast<double>(H);
  std::int64_t d = std::clamp<std::int64_t>(static_cast<std::int64_t>(estimate), 0, W);
  while (d > 0 && !fits(d)) --d;
  while (d < W && fits(d + 1)) ++d;
  return d;
}

struct Span {
  std::int64_t Left, Right;  // empty when Left > Right
};

// The ellipse pixels of row v (0 <= v < H), relative to the box's left edge.
Span RowSpan(std::int64_t W, std::int64_t H, std::int64_t v) {
  const std::int64_t d = DoubledRowHalfWidth(W, H, 2 * v + 1 - H);
  return {(W - d) / 2, (W - 1 + d) / 2};
}

using Run = canvas_detail::EllipseRun;

// The runs of rows v0..v1 of a W x H ellipse box. Inside: ellipse pixels
// whose four neighbours all belong to the ellipse. Ring: the other ellipse
// pixels, so the ring is closed against any 4-connected fill.
void EllipseRuns(std::int64_t W, std::int64_t H, std::int64_t v0, std::int64_t v1,
                 std::vector<Run>& inside, std::vector<Run>& ring) {
  inside.clear();
  ring.clear();
  const auto span = [&](std::int64_t v) -> Span {
    return v < 0 || v >= H ? Span{1, 0} : RowSpan(W, H, v);
  };
  Span up = span(v0 - 1), s = span(v0);
  for (std::int64_t v = v0; v <= v1; ++v) {
    const Span down = span(v + 1);
    if (s.Left <= s.Right) {
      const Span in{std::max({s.Left + 1, up.Left, down.Left}),
                    std::min({s.Right - 1, up.Right, down.Right})};
      if (in.Left > in.Right) {
        ring.push_back({v, s.Left, s.Right});
      } else {
        inside.push_back({v, in.Left, in.Right});
        if (s.Left < in.Left) ring.push_back({v, s.Left, in.Left - 1});
        if (in.Right < s.Right) ring.push_back({v, in.Right + 1, s.Right});
      }
    }
    up = s;
    s = down;
  }
}

// Iterative scanline fill: paints the run through each seed and pushes one
// seed per open run of the rows above and below. `open(i)` says whether pixel
// i may still be painted; `mark(i)` records that it has been.
template <class Open, class Mark>
void ScanFill(TColor* px, int w, int h, int x, int y, TColor fill,
              std::vector<std::pair<int, int>>& seeds, Open open, Mark mark) {
  seeds.clear();
  seeds.emplace_back(x, y);
  while (!seeds.empty()) {
    const auto [sx, sy] = seeds.back();
    seeds.pop_back();
    const std::size_t base = static_cast<std::size_t>(sy) * static_cast<std::size_t>(w);
    if (!open(base + sx)) continue;
    int l = sx, r = sx;
    while (l > 0 && open(base + l - 1)) --l;
    while (r < w - 1 && open(base + r + 1)) ++r;
    for (int i = l; i <= r; ++i) {
      mark(base + i);
      px[base + i] = fill;
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      const std::size_t nbase = static_cast<std::size_t>(ny) * static_cast<std::size_t>(w);
      bool inRun = false;
      for (int i = l; i <= r; ++i) {
        const bool o = open(nbase + i);
        if (o && !inRun) seeds.emplace_back(i, ny);
        inRun = o;
      }
    }
  }
}

}  // namespace

void Canvas::PenBlock(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  const std::int64_t w = std::max(PenWidth, 1);
  const std::int64_t before = w / 2, after = w - 1 - w / 2;
  FillBlock(*bmp_, x0 - before, y0 - before, x1 + after, y1 + after, PenColor);
}

void Canvas::PenDot(int x, int y) { PenBlock(x, y, x, y); }

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  Normalize(x1, y1, x2, y2);
  if (x2 <= x1 || y2 <= y1) return;
  const std::int64_t right = static_cast<std::int64_t>(x2) - 1;
  const std::int64_t bottom = static_cast<std::int64_t>(y2) - 1;
  FillBlock(*bmp_, static_cast<std::int64_t>(x1) + 1, static_cast<std::int64_t>(y1) + 1,
            right - 1, bottom - 1, BrushColor);
  // The frame's points are limited to the bitmap and one pen width around it,
  // so a huge rectangle costs only its visible part.
  const std::int64_t pad = PenWidth;
  const std::int64_t cx0 = std::max<std::int64_t>(x1, -pad);
  const std::int64_t cx1 = std::min<std::int64_t>(right, bmp_->Width() + pad);
  const std::int64_t cy0 = std::max<std::int64_t>(y1, -pad);
  const std::int64_t cy1 = std::min<std::int64_t>(bottom, bmp_->Height() + pad);
  if (cx0 <= cx1) {
    PenBlock(cx0, y1, cx1, y1);
    PenBlock(cx0, bottom, cx1, bottom);
  }
  if (cy0 <= cy1) {
    PenBlock(x1, cy0, x1, cy1);
    PenBlock(right, cy0, right, cy1);
  }
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
  Normalize(x1, y1, x2, y2);
  if (x2 <= x1 || y2 <= y1) return;
  const std::int64_t W = static_cast<std::int64_t>(x2) - x1;
  const std::int64_t H = static_cast<std::int64_t>(y2) - y1;
  const std::int64_t pad = PenWidth;
  const std::int64_t bx0 = std::max<std::int64_t>(x1, -pad);
  const std::int64_t bx1 = std::min<std::int64_t>(x2 - 1LL, bmp_->Width() + pad);
  const std::int64_t by0 = std::max<std::int64_t>(y1, -pad);
  const std::int64_t by1 = std::min<std::int64_t>(y2 - 1LL, bmp_->Height() + pad);
  if (bx0 > bx1 || by0 > by1) return;

  Bitmap::CanvasScratch& scratch = bmp_->scratch_;
  std::vector<Run> ownInside, ownRing;
  const std::vector<Run>* inside = &scratch.EllipseInside;
  const std::vector<Run>* ring = &scratch.EllipseRing;
  if (H <= kCachedEllipseRows) {
    if (scratch.EllipseWidth != W || scratch.EllipseHeight != H) {
      scratch.EllipseWidth = scratch.EllipseHeight = 0;  // stays invalid if building throws
      EllipseRuns(W, H, 0, H - 1, scratch.EllipseInside, scratch.EllipseRing);
      scratch.EllipseWidth = W;
      scratch.EllipseHeight = H;
    }
  } else {
    // A box this tall is built for its visible rows only.
    EllipseRuns(W, H, by0 - y1, by1 - y1, ownInside, ownRing);
    inside = &ownInside;
    ring = &ownRing;
  }

  // Inside first, then the ring on top, so a wide pen covers the inside's edge.
  const bool whole = PenWidth == 1 && x1 >= 0 && y1 >= 0 && x2 <= bmp_->Width() &&
                     y2 <= bmp_->Height();
  if (whole) {
    // The common case of the editor's dots: no clipping at all.
    TColor* px = bmp_->pixels_.data();
    const auto w = static_cast<std::size_t>(bmp_->Width());
    const auto paint = [&](const std::vector<Run>& runs, TColor c) {
      for (const Run& run : runs) {
        TColor* row = px + static_cast<std::size_t>(y1 + run.Row) * w + x1;
        std::fill(row + run.Left, row + run.Right + 1, c);
      }
    };
    paint(*inside, BrushColor);
    paint(*ring, PenColor);
    return;
  }
  const auto clipped = [&](const Run& run, auto draw) {
    const std::int64_t y = y1 + run.Row;
    if (y < by0 || y > by1) return;
    const std::int64_t l = std::max(x1 + run.Left, bx0), r = std::min(x1 + run.Right, bx1);
    if (l <= r) draw(l, r, y);
  };
  for (const Run& run : *inside)
    clipped(run, [&](std::int64_t l, std::int64_t r, std::int64_t y) {
      FillBlock(*bmp_, l, y, r, y, BrushColor);
    });
  for (const Run& run : *ring)
    clipped(run, [&](std::int64_t l, std::int64_t r, std::int64_t y) { PenBlock(l, y, r, y); });
}

void Canvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void Canvas::LineTo(int x, int y) {
  // Bresenham from the pen position; the end point itself is left out.
  std::int64_t cx = penX_, cy = penY_;
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(x) - cx);
  const std::int64_t dy = -std::llabs(static_cast<std::int64_t>(y) - cy);
  const int sx = cx < x ? 1 : -1;
  const int sy = cy < y ? 1 : -1;
  std::int64_t err = dx + dy;
  while (cx != x || cy != y) {
    PenBlock(cx, cy, cx, cy);
    const std::int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      cx += sx;
    }
    if (e2 <= dx) {
      err += dx;
      cy += sy;
    }
  }
  penX_ = x;
  penY_ = y;
}

void Canvas::FloodFillBorder(int x, int y, TColor border) {
  Bitmap& b = *bmp_;
  if (!b.Contains(x, y)) return;
  const int w = b.Width(), h = b.Height();
  TColor* px = b.pixels_.data();
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (px[b.Index(x, y)] == border) return;
  const TColor fill = BrushColor;
  // Without a border pixel anywhere every pixel is 4-connected to the seed.
  if (std::find(px, px + n, border) == px + n) {
    std::fill(px, px + n, fill);
    return;
  }
  Bitmap::CanvasScratch& scratch = b.scratch_;
  if (fill == border) {
    // Painted pixels become border pixels: the colour itself marks them.
    ScanFill(px, w, h, x, y, fill, scratch.Seeds,
             [px, border](std::size_t i) { return px[i] != border; }, [](std::size_t) {});
    return;
  }
  // Otherwise a stamp per pixel keeps the fill from revisiting what it has
  // painted, whatever colours the region holds; the stamps are cleared only
  // when the generation counter wraps.
  if (scratch.Stamps.size() != n) {
    scratch.Stamps.assign(n, 0);
    scratch.Generation = 0;
  }
  if (++scratch.Generation == 0) {
    std::fill(scratch.Stamps.begin(), scratch.Stamps.end(), std::uint8_t{0});
    scratch.Generation = 1;
  }
  std::uint8_t* stamps = scratch.Stamps.data();
  const std::uint8_t g = scratch.Generation;
  ScanFill(
      px, w, h, x, y, fill, scratch.Seeds,
      [px, border, stamps, g](std::size_t i) { return px[i] != border && stamps[i] != g; },
      [stamps, g](std::size_t i) { stamps[i] = g; });
}

}  // namespace glyph
