#include "glyph/canvas/canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace glyph {

namespace {

void Normalize(int& x1, int& y1, int& x2, int& y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
}

}  // namespace

void Canvas::PenDot(int x, int y) {
  const int w = std::max(PenWidth, 1);
  const int x0 = x - w / 2;
  const int y0 = y - w / 2;
  for (int yy = y0; yy < y0 + w; ++yy)
    for (int xx = x0; xx < x0 + w; ++xx) bmp_->SetPixel(xx, yy, PenColor);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  Normalize(x1, y1, x2, y2);
  if (x2 <= x1 || y2 <= y1) return;
  const int right = x2 - 1;
  const int bottom = y2 - 1;
  // Clip the inside to the bitmap so a huge rectangle costs only its visible part.
  const int ix0 = std::max(x1 + 1, 0), ix1 = std::min(right - 1, bmp_->Width() - 1);
  const int iy0 = std::max(y1 + 1, 0), iy1 = std::min(bottom - 1, bmp_->Height() - 1);
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) bmp_->SetPixel(x, y, BrushColor);
  const int cx0 = std::max(x1, -PenWidth), cx1 = std::min(right, bmp_->Width() + PenWidth);
  const int cy0 = std::max(y1, -PenWidth), cy1 = std::min(bottom, bmp_->Height() + PenWidth);
  for (int x = cx0; x <= cx1; ++x) {
    PenDot(x, y1);
    PenDot(x, bottom);
  }
  for (int y = cy0; y <= cy1; ++y) {
    PenDot(x1, y);
    PenDot(right, y);
  }
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
  Normalize(x1, y1, x2, y2);
  if (x2 <= x1 || y2 <= y1) return;
  // A pixel belongs to the ellipse when its centre lies inside the continuous
  // ellipse inscribed in [x1, x2) x [y1, y2). In doubled coordinates:
  // (dx/W)^2 + (dy/H)^2 <= 1  with dx = 2x + 1 - (x1 + x2), W = x2 - x1.
  const std::int64_t W = x2 - x1, H = y2 - y1;
  const std::int64_t W2 = W * W, H2 = H * H, WH2 = W2 * H2;
  auto inside = [&](int x, int y) {
    if (x < x1 || x >= x2 || y < y1 || y >= y2) return false;
    const std::int64_t dx = 2 * static_cast<std::int64_t>(x) + 1 - (static_cast<std::int64_t>(x1) + x2);
    const std::int64_t dy = 2 * static_cast<std::int64_t>(y) + 1 - (static_cast<std::int64_t>(y1) + y2);
    return dx * dx * H2 + dy * dy * W2 <= WH2;
  };
  const int pad = PenWidth;
  const int bx0 = std::max(x1, -pad), bx1 = std::min(x2 - 1, bmp_->Width() + pad);
  const int by0 = std::max(y1, -pad), by1 = std::min(y2 - 1, bmp_->Height() + pad);
  // Inside first, then the ring on top, so a wide pen covers the inside's edge.
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x)
      if (inside(x, y) && inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) &&
          inside(x, y + 1))
        bmp_->SetPixel(x, y, BrushColor);
  // The ring: ellipse pixels with a 4-neighbour outside. Closed against any
  // 4-connected fill by construction.
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x)
      if (inside(x, y) && !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) &&
                            inside(x, y + 1)))
        PenDot(x, y);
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
    PenDot(static_cast<int>(cx), static_cast<int>(cy));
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
  if (!b.Contains(x, y) || b.GetPixel(x, y) == border) return;
  const int w = b.Width(), h = b.Height();
  std::vector<TColor>& px = b.Pixels();
  // `done` keeps the fill from revisiting pixels it has painted, whatever the
  // fill colour; one allocation per fill.
  std::vector<std::uint8_t> done(px.size(), 0);
  auto idx = [w](int xx, int yy) { return static_cast<std::size_t>(yy) * w + xx; };
  auto open = [&](int xx, int yy) { return !done[idx(xx, yy)] && px[idx(xx, yy)] != border; };
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(x, y);
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    int l = sx, r = sx;
    while (l > 0 && open(l - 1, sy)) --l;
    while (r < w - 1 && open(r + 1, sy)) ++r;
    for (int i = l; i <= r; ++i) {
      done[idx(i, sy)] = 1;
      px[idx(i, sy)] = BrushColor;
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      for (int i = l; i <= r; ++i) {
        const bool o = open(i, ny);
        if (o && !inRun) stack.emplace_back(i, ny);
        inRun = o;
      }
    }
  }
}

}  // namespace glyph
