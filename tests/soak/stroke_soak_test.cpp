// A long random session with the editor: strokes with every tool, colour
// picks, tool, format, direction and bit-order changes, and points all over
// and beyond the view. After every step the grid, the view's dot centres and
// the preview list are checked against a model written from the rules of the
// strokes and outlines alone; after every release the listings as well.
//   PIXANTO_SOAK_STEPS  number of steps (default 100000)
//   PIXANTO_SOAK_SEED   random seed (default 1)
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "editor/MyClass.h"
#include "editor/strokes.h"
#include "glyph/core/encoder.h"
#include "glyph/core/listing.h"

namespace {

using glyph::TColor;
constexpr TColor kWhite = glyph::kWhite;

long EnvOr(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

struct Cell {
  int Col, Row;
  bool operator==(const Cell&) const = default;
};

// The outlines, straight from their rules: the line's slope in single
// precision with halves to even, the rectangle's edges, the ellipse's
// half-widths in exact integers.
std::vector<Cell> LineCells(Cell p, Cell c) {
  std::vector<Cell> out;
  const int dx = c.Col - p.Col, dy = c.Row - p.Row;
  const float s = dx == 0 ? 10000.0f : static_cast<float>(static_cast<double>(dy) / dx);
  if (std::fabs(s) <= 1.0f) {
    const Cell lo = c.Col > p.Col ? p : c;
    const int x1 = std::max(p.Col, c.Col);
    for (int x = lo.Col; x <= x1; ++x) {
      if (x == p.Col) continue;
      const double y = lo.Row + (x - lo.Col) * static_cast<double>(s);
      out.push_back({x, static_cast<int>(std::nearbyint(y))});
    }
  } else {
    const Cell lo = c.Row > p.Row ? p : c;
    const int y1 = std::max(p.Row, c.Row);
    const double inv = 1.0 / static_cast<double>(s);
    for (int y = lo.Row; y <= y1; ++y) {
      if (y == p.Row) continue;
      const double x = lo.Col + (y - lo.Row) * inv;
      out.push_back({static_cast<int>(std::nearbyint(x)), y});
    }
  }
  return out;
}

std::vector<Cell> RectangleCells(Cell p, Cell c) {
  std::vector<Cell> out{p};
  const int xa = std::min(p.Col, c.Col), xb = std::max(p.Col, c.Col);
  const int ya = std::min(p.Row, c.Row), yb = std::max(p.Row, c.Row);
  for (int x = xa; x <= xb - 1; ++x) out.push_back({x, ya});
  for (int y = ya; y <= yb - 1; ++y) out.push_back({xb, y});
  for (int x = xb; x >= xa + 1; --x) out.push_back({x, yb});
  for (int y = yb; y >= ya + 1; --y) out.push_back({xa, y});
  return out;
}

// Largest t with t*t*r*r <= R*R*(r*r - i*i), by counting up.
int OutlineOffset(int i, int r, int R) {
  int t = 0;
  while (static_cast<long>(t + 1) * (t + 1) * r * r <= static_cast<long>(R) * R * (r * r - i * i)) ++t;
  return t;
}

std::vector<Cell> EllipseCells(Cell p, Cell c) {
  std::vector<Cell> out{p};
  const int xa = std::min(p.Col, c.Col), xb = std::max(p.Col, c.Col);
  const int ya = std::min(p.Row, c.Row), yb = std::max(p.Row, c.Row);
  const int cx = (xa + xb) / 2, cy = (ya + yb) / 2, rx = cx - xa, ry = cy - ya;
  if (rx > ry) {
    for (int i = -rx; i <= rx; ++i) {
      const int t = OutlineOffset(i, rx, ry);
      out.push_back({cx + i, cy - t});
      if (i != -rx && i != rx) out.push_back({cx + i, cy + t});
    }
  } else if (rx != 0) {
    for (int i = -ry; i <= ry; ++i) {
      const int t = OutlineOffset(i, ry, rx);
      out.push_back({cx - t, cy - i});
      if (i != -ry && i != ry) out.push_back({cx + t, cy - i});
    }
  } else {
    for (int y = ya; y <= yb; ++y) out.push_back({xa, y});
  }
  return out;
}

// What the grid and the view should hold: per cell its state, its colour
// and the colour at the dot's centre (white for a dark dot).
struct Model {
  std::array<std::array<int, 32>, 32> State{};
  std::array<std::array<TColor, 32>, 32> Color{};
  std::array<std::array<TColor, 32>, 32> View{};
  std::vector<std::pair<Cell, TColor>> Preview;  // cells with saved colours

  void Layout() {
    for (auto& col : State) col.fill(0);
    for (auto& col : View) col.fill(kWhite);
    Preview.clear();
  }
  void Light(Cell k, TColor c) { Set(k, 1, c); }
  void Erase(Cell k) { Set(k, 0, kWhite); }
  void Set(Cell k, int state, TColor c) {
    State[k.Col][k.Row] = state;
    Color[k.Col][k.Row] = c;
    View[k.Col][k.Row] = state == 1 ? c : kWhite;
  }
  void Restore() {
    for (const auto& [k, saved] : Preview) Set(k, saved == kWhite ? 0 : 1, saved);
    Preview.clear();
  }
  void Show(const std::vector<Cell>& cells, TColor c) {
    for (Cell k : cells) Preview.push_back({k, View[k.Col][k.Row]});
    for (Cell k : cells) Light(k, c);
  }
};

class Session {
 public:
  Session() : draw_(view_, palette_, code_, asm_, format_) {
    draw_.SetFormat(format_);
    model_.Layout();
  }

  void Run(long steps, unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (long step = 0; step < steps; ++step) {
      step_ = step;
      const int r = pick(0, 99);
      if (!stroke_.MouseIsDown) {
        if (r < 70) Press(pick(-20, glyph::kViewWidth + 20), pick(-20, glyph::kViewHeight + 20));
        else if (r < 80) PickColour(pick(-5, glyph::kPaletteWidth + 5), pick(-5, glyph::kPaletteHeight + 5));
        else if (r < 90) tool_ = static_cast<std::uint8_t>(r == 89 ? 7 : pick(0, 4));
        else if (r < 92) SetFormat(std::array{-1, 0, 1, 2, 3, 4, 5, 99}[pick(0, 7)]);
        else ChangeEncoding(static_cast<std::uint8_t>(pick(0, 2)), pick(-1, 2));
      } else if (r < 88) {
        Move(pick(-20, glyph::kViewWidth + 20), pick(-20, glyph::kViewHeight + 20));
      } else {
        Release();
      }
      Check();
      if (::testing::Test::HasFailure()) return;
    }
    if (stroke_.MouseIsDown) Release();
    Check();
  }

  long Presses = 0, Moves = 0, Previews = 0, Releases = 0;

 private:
  // The cell under a view point, when it lies in the active area.
  std::optional<Cell> ActiveCell(int x, int y) const {
    const int col = (x - draw_.OffsetX) / draw_.CellWidth;
    const int row = (y - draw_.OffsetY) / draw_.CellHeight;
    if (col < 0 || row < 0 || col >= draw_.Columns || row >= draw_.Rows) return std::nullopt;
    return Cell{col, row};
  }

  void Press(int x, int y) {
    const auto cell = ActiveCell(x, y);
    const bool started = glyph::StrokePress(draw_, stroke_, tool_, colour_, x, y);
    ASSERT_EQ(started, cell.has_value()) << "press at " << x << "," << y;
    if (!cell) return;
    ++Presses;
    start_ = last_ = *cell;
    model_.Light(*cell, colour_);
    if (tool_ == glyph::dtEraser) model_.Erase(*cell);
  }

  void Move(int x, int y) {
    glyph::StrokeMove(draw_, stroke_, tool_, colour_, x, y);
    const auto cell = ActiveCell(x, y);
    if (!cell || *cell == last_) return;
    ++Moves;
    switch (tool_) {
      // The pen and the eraser join the last cell to this one with the
      // line's cells, so that no fast move leaves a hole.
      case glyph::dtPen:
        for (const Cell& c : LineCells(last_, *cell)) model_.Light(c, colour_);
        break;
      case glyph::dtEraser:
        for (const Cell& c : LineCells(last_, *cell)) model_.Erase(c);
        break;
      case glyph::dtLine:
        model_.Restore();
        model_.Show(LineCells(start_, *cell), colour_);
        break;
      case glyph::dtRectangle:
        model_.Restore();
        model_.Show(RectangleCells(start_, *cell), colour_);
        break;
      case glyph::dtEllipse:
        model_.Restore();
        model_.Show(EllipseCells(start_, *cell), colour_);
        model_.Erase(start_);
        break;
      default: break;
    }
    if (tool_ >= glyph::dtLine && tool_ <= glyph::dtEllipse) {
      ++Previews;
      CheckPreviewList();
    }
    last_ = *cell;
  }

  void Release() {
    glyph::StrokeRelease(draw_, stroke_);
    ++Releases;
    model_.Preview.clear();  // the last preview stays
    ASSERT_EQ(draw_.PreviewHead, nullptr);
    CheckListings();
  }

  void PickColour(int x, int y) {
    const auto picked = draw_.PickPaletteColor(x, y);
    if (!picked) return;
    ASSERT_NE(*picked, kWhite);
    colour_ = *picked;
  }

  void SetFormat(int index) {
    format_ = index;
    draw_.SetFormat(index);
    const glyph::FormatSize fs = glyph::FormatFromIndex(index);
    ASSERT_EQ(draw_.Columns, fs.Columns);
    ASSERT_EQ(draw_.Rows, fs.Rows);
    model_.Layout();
  }

  void ChangeEncoding(std::uint8_t direction, std::int32_t bitOrder) {
    draw_.Direction = direction;
    draw_.BitOrder = bitOrder;
    draw_.UpdateListings();
    CheckListings();
  }

  void CheckPreviewList() {
    std::size_t k = 0;
    for (const glyph::PointNodeType* n = draw_.PreviewHead.get(); n; n = n->Next.get(), ++k) {
      ASSERT_LT(k, model_.Preview.size()) << "step " << step_;
      EXPECT_EQ(n->Col, model_.Preview[k].first.Col) << "step " << step_ << " node " << k;
      EXPECT_EQ(n->Row, model_.Preview[k].first.Row) << "step " << step_ << " node " << k;
      EXPECT_EQ(n->SavedColor, model_.Preview[k].second) << "step " << step_ << " node " << k;
    }
    EXPECT_EQ(k, model_.Preview.size()) << "step " << step_;
    EXPECT_LE(k, 125u);
  }

  // Plain comparisons first: this runs after every step.
  void Check() {
    for (int c = 0; c < 32; ++c)
      for (int r = 0; r < 32; ++r) {
        const auto& cell = draw_.Grid(c, r);
        const bool inArea = c < draw_.Columns && r < draw_.Rows;
        const int x = draw_.OffsetX + c * draw_.CellWidth + (draw_.CellWidth - 1) / 2;
        const int y = draw_.OffsetY + r * draw_.CellHeight + (draw_.CellHeight - 1) / 2;
        const bool same = cell.State == model_.State[c][r] &&
                          (cell.State != 1 || cell.Color == model_.Color[c][r]) &&
                          (!inArea || view_.GetPixel(x, y) == model_.View[c][r]);
        if (same) continue;
        ADD_FAILURE() << "step " << step_ << " cell " << c << "," << r << ": state " << cell.State
                      << " (model " << model_.State[c][r] << "), colour " << cell.Color
                      << " (model " << model_.Color[c][r] << "), view "
                      << (inArea ? view_.GetPixel(x, y) : 0) << " (model " << model_.View[c][r] << ")";
        return;
      }
  }

  void CheckListings() {
    glyph::DotGridType grid;
    for (int c = 0; c < 32; ++c)
      for (int r = 0; r < 32; ++r) grid(c, r).State = model_.State[c][r];
    const glyph::CodeBytes codes =
        glyph::EncodeGrid(grid, draw_.Columns, draw_.Rows, draw_.Direction, draw_.BitOrder);
    ASSERT_EQ(code_.Lines, glyph::PaneCodeLines(codes)) << "step " << step_;
    ASSERT_EQ(asm_.Lines, glyph::PaneAsmLines(codes)) << "step " << step_;
  }

  glyph::Bitmap view_{glyph::kViewWidth, glyph::kViewHeight};
  glyph::Bitmap palette_{glyph::kPaletteWidth, glyph::kPaletteHeight};
  glyph::TStringLines code_, asm_;
  std::int32_t format_ = 2;
  glyph::TMyDraw draw_;
  glyph::TStrokeState stroke_;
  Model model_;
  std::uint8_t tool_ = glyph::dtPen;
  TColor colour_ = glyph::kRed;
  Cell start_{0, 0}, last_{0, 0};
  long step_ = 0;
};

TEST(StrokeSoak, RandomSessionMatchesTheModel) {
  const long steps = EnvOr("PIXANTO_SOAK_STEPS", 100000);
  const auto seed = static_cast<unsigned>(EnvOr("PIXANTO_SOAK_SEED", 1));
  Session session;
  session.Run(steps, seed);
  // The session reached every kind of step many times.
  EXPECT_GT(session.Presses, steps / 20);
  EXPECT_GT(session.Previews, steps / 20);
  EXPECT_GT(session.Releases, steps / 20);
  RecordProperty("previews", std::to_string(session.Previews));
}

}  // namespace
