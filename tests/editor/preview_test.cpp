#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "editor_fixture.h"

namespace glyph::testing {
namespace {

enum class Shape { Line, Rectangle, Ellipse };

PointNodeType Node(int col, int row) {
  PointNodeType n;
  n.Col = col;
  n.Row = row;
  return n;
}

// The list a shape builds from press p to current c.
Cells ShapeList(EditorRig& rig, Shape shape, std::pair<int, int> p, std::pair<int, int> c) {
  switch (shape) {
    case Shape::Line:
      rig.Draw.PreviewLine(Node(p.first, p.second), Node(c.first, c.second), kRed);
      return ListOf(rig.Draw.PreviewHead.get());
    case Shape::Rectangle:
      return ListOf(rig.Draw.RectanglePoints(p.first, p.second, c.first, c.second));
    case Shape::Ellipse:
      return ListOf(rig.Draw.EllipsePoints(p.first, p.second, c.first, c.second));
  }
  return {};
}

struct Example {
  Shape Kind;
  std::pair<int, int> Press, Current;
  Cells List;
};

void PrintTo(const Example& e, std::ostream* os) {
  const char* names[] = {"line", "rectangle", "ellipse"};
  *os << names[static_cast<int>(e.Kind)] << " (" << e.Press.first << "," << e.Press.second
      << ") -> (" << e.Current.first << "," << e.Current.second << ")";
}

class WorkedExample : public ::testing::TestWithParam<Example> {};

TEST_P(WorkedExample, ListsTheCellsInOrder) {
  const Example& e = GetParam();
  EditorRig rig;
  rig.Draw.SetFormat(4);
  EXPECT_EQ(ShapeList(rig, e.Kind, e.Press, e.Current), e.List);
  // The tail is the last node of the list just built.
  if (e.List.empty()) {
    EXPECT_EQ(rig.Draw.PreviewHead, nullptr);
  } else {
    ASSERT_NE(rig.Draw.PreviewTail, nullptr);
    EXPECT_EQ(rig.Draw.PreviewTail->Next, nullptr);
    EXPECT_EQ(std::make_pair(rig.Draw.PreviewTail->Col, rig.Draw.PreviewTail->Row), e.List.back());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkedExample,
    ::testing::Values(
        Example{Shape::Line, {0, 0}, {5, 2}, {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        Example{Shape::Line, {5, 2}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        // 1/6 in single precision lies above 1/6: 3 * s rounds up.
        Example{Shape::Line, {0, 0}, {6, 1}, {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
        Example{Shape::Line,
                {0, 0},
                {8, 4},
                {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 4}, {8, 4}}},
        Example{Shape::Line, {0, 0}, {1, 2}, {{0, 1}, {1, 2}}},
        Example{Shape::Line, {3, 0}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        Example{Shape::Rectangle,
                {1, 1},
                {4, 3},
                {{1, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {3, 3}, {2, 3}, {1, 3},
                 {1, 2}}},
        Example{Shape::Rectangle,
                {4, 3},
                {1, 1},
                {{4, 3}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {3, 3}, {2, 3}, {1, 3},
                 {1, 2}}},
        Example{Shape::Ellipse,
                {0, 0},
                {6, 4},
                {{0, 0}, {0, 2}, {1, 1}, {1, 3}, {2, 1}, {2, 3}, {3, 0}, {3, 4}, {4, 1}, {4, 3},
                 {5, 1}, {5, 3}, {6, 2}}},
        Example{Shape::Ellipse,
                {0, 0},
                {7, 4},
                {{0, 0}, {0, 2}, {1, 1}, {1, 3}, {2, 1}, {2, 3}, {3, 0}, {3, 4}, {4, 1}, {4, 3},
                 {5, 1}, {5, 3}, {6, 2}}},
        Example{Shape::Ellipse,
                {0, 0},
                {4, 6},
                {{0, 0}, {2, 6}, {1, 5}, {3, 5}, {1, 4}, {3, 4}, {0, 3}, {4, 3}, {1, 2}, {3, 2},
                 {1, 1}, {3, 1}, {2, 0}}},
        Example{Shape::Ellipse,
                {0, 0},
                {8, 8},
                {{0, 0}, {4, 8}, {2, 7}, {6, 7}, {1, 6}, {7, 6}, {1, 5}, {7, 5}, {0, 4}, {8, 4},
                 {1, 3}, {7, 3}, {1, 2}, {7, 2}, {2, 1}, {6, 1}, {4, 0}}},
        Example{Shape::Ellipse, {2, 3}, {2, 7}, {{2, 3}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}},
        Example{Shape::Ellipse,
                {0, 0},
                {5, 1},
                {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 0}, {4, 0}}},
        // Diagonals (s = 1 and s = -1) are driven by the columns.
        Example{Shape::Line, {0, 0}, {3, 3}, {{1, 1}, {2, 2}, {3, 3}}},
        Example{Shape::Line, {3, 0}, {0, 3}, {{0, 3}, {1, 2}, {2, 1}}},
        // Back at the press cell: the line is empty, the rectangle is the press
        // cell, the ellipse the press cell twice.
        Example{Shape::Line, {4, 4}, {4, 4}, {}},
        Example{Shape::Rectangle, {4, 4}, {4, 4}, {{4, 4}}},
        Example{Shape::Ellipse, {4, 4}, {4, 4}, {{4, 4}, {4, 4}}},
        // Odd height: the ellipse stops one row short of the box.
        Example{Shape::Ellipse,
                {0, 0},
                {4, 3},
                {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {2, 0}, {2, 2}, {3, 1}, {3, 1}, {4, 1}}}));

TEST(Preview, RectangleAroundTheWholeGridHas125Nodes) {
  EditorRig rig;
  rig.Draw.SetFormat(4);
  EXPECT_EQ(ListOf(rig.Draw.RectanglePoints(31, 31, 0, 0)).size(), 125u);
}

TEST(Preview, LineFromEitherEndCoversTheSameCells) {
  EditorRig rig;
  rig.Draw.SetFormat(4);
  for (int px = 0; px < 32; px += 3)
    for (int py = 0; py < 32; py += 5)
      for (int cx = 0; cx < 32; cx += 2)
        for (int cy = 0; cy < 32; cy += 7) {
          Cells there = ShapeList(rig, Shape::Line, {px, py}, {cx, cy});
          Cells back = ShapeList(rig, Shape::Line, {cx, cy}, {px, py});
          std::set<std::pair<int, int>> a(there.begin(), there.end()), b(back.begin(), back.end());
          a.emplace(px, py);
          b.emplace(cx, cy);
          ASSERT_EQ(a, b) << px << "," << py << " - " << cx << "," << cy;
          EXPECT_EQ(std::count(there.begin(), there.end(), std::make_pair(px, py)), 0);
        }
}

TEST(Preview, RestoreGivesBackColouredAndDarkDots) {
  EditorRig rig;
  rig.Draw.SetFormat(2);
  const TColor blue = 0xFF0000, black = kBlack;
  rig.Draw.LightDot(1, 1, kRed);  // the press
  rig.Draw.LightDot(2, 1, blue);
  rig.Draw.LightDot(4, 2, black);
  const DotGridType gridBefore = rig.Draw.Grid;
  const Bitmap viewBefore = rig.View;

  rig.Draw.PreviewRectangle(Node(1, 1), Node(4, 3), 0x00FF00);
  for (auto [c, r] : Cells{{2, 1}, {3, 1}, {4, 2}, {1, 3}}) {
    EXPECT_EQ(rig.Draw.Grid(c, r).State, 1);
    EXPECT_EQ(rig.Draw.Grid(c, r).Color, 0x00FF00u);
    EXPECT_EQ(rig.Centre(c, r), 0x00FF00u);
  }
  // A second, overlapping preview saves what the view shows after the first
  // one is undone, not the first preview's colour.
  rig.Draw.PreviewRectangle(Node(1, 1), Node(5, 3), 0x00FF00);
  rig.Draw.PreviewRectangle(Node(1, 1), Node(1, 1), kRed);
  EXPECT_EQ(rig.View.Pixels(), viewBefore.Pixels());
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 16; ++r) {
      ASSERT_EQ(rig.Draw.Grid(c, r).State, gridBefore(c, r).State) << c << "," << r;
      if (gridBefore(c, r).State == 1) { ASSERT_EQ(rig.Draw.Grid(c, r).Color, gridBefore(c, r).Color); }
    }
  EXPECT_EQ(rig.Draw.Grid(3, 1).Color, kWhite);  // restored dark dots are white

  rig.Draw.RestorePreview();
  EXPECT_EQ(rig.Draw.PreviewHead, nullptr);
  EXPECT_EQ(rig.Draw.PreviewTail, nullptr);
  EXPECT_EQ(rig.Draw.Grid(1, 1).Color, kRed);  // the press cell saved the drawing colour
}

TEST(Preview, LinePreviewReplacesTheLastOne) {
  EditorRig rig;
  rig.Draw.SetFormat(0);
  rig.Draw.LightDot(0, 0, kRed);
  rig.Draw.PreviewLine(Node(0, 0), Node(7, 0), kRed);
  rig.Draw.PreviewLine(Node(0, 0), Node(0, 7), kRed);
  for (int c = 1; c < 8; ++c) {
    EXPECT_EQ(rig.Draw.Grid(c, 0).State, 0) << c;
    EXPECT_EQ(rig.Centre(c, 0), kWhite);
    EXPECT_EQ(rig.Draw.Grid(0, c).State, 1) << c;
    EXPECT_EQ(rig.Centre(0, c), kRed);
  }
}

TEST(Preview, DiscardKeepsWhatTheLastPreviewPainted) {
  EditorRig rig;
  rig.Draw.SetFormat(0);
  rig.Draw.PreviewEllipse(Node(0, 0), Node(6, 4), kRed);
  rig.Draw.DiscardPreview();
  EXPECT_EQ(rig.Draw.PreviewHead, nullptr);
  EXPECT_EQ(rig.Draw.PreviewTail, nullptr);
  EXPECT_EQ(rig.Draw.Grid(3, 4).State, 1);
  rig.Draw.RestorePreview();  // nothing left to restore
  EXPECT_EQ(rig.Draw.Grid(3, 4).State, 1);
  EXPECT_EQ(rig.Centre(3, 4), kRed);
}

TEST(Preview, CornersOutsideTheActiveAreaPreviewNothing) {
  EditorRig rig;
  rig.Draw.SetFormat(0);
  const Bitmap before = rig.View;
  rig.Draw.PreviewLine(Node(0, 0), Node(8, 0), kRed);
  rig.Draw.PreviewRectangle(Node(0, 0), Node(0, 9), kRed);
  rig.Draw.PreviewEllipse(Node(-1, 0), Node(3, 3), kRed);
  EXPECT_EQ(rig.Draw.PreviewHead, nullptr);
  EXPECT_EQ(rig.View.Pixels(), before.Pixels());
  EXPECT_EQ(rig.Draw.RectanglePoints(0, 0, 32, 0), nullptr);
  EXPECT_EQ(rig.Draw.EllipsePoints(-2147483647 - 1, 0, 2147483647, 5), nullptr);
}

// Far longer than any preview, so a recursive destructor chain would overflow
// the stack: both the discard and the destructor must free node by node.
PointNodeType* FillLongList(TMyDraw& draw, int length) {
  draw.PreviewHead = std::make_unique<PointNodeType>();
  PointNodeType* tail = draw.PreviewHead.get();
  for (int i = 1; i < length; ++i) {
    tail->Next = std::make_unique<PointNodeType>();
    tail = tail->Next.get();
  }
  draw.PreviewTail = tail;
  return tail;
}

// Far deeper than any stack holds for a recursive destructor chain, small
// enough to stay quick under the sanitizers.
constexpr int kLongList = 1'000'000;

TEST(Preview, LongListsAreFreedWithoutRecursion) {
  EditorRig rig;
  FillLongList(rig.Draw, kLongList);
  rig.Draw.DiscardPreview();
  EXPECT_EQ(rig.Draw.PreviewHead, nullptr);
  EXPECT_EQ(rig.Draw.PreviewTail, nullptr);

  auto doomed = std::make_unique<EditorRig>();
  EXPECT_EQ(FillLongList(doomed->Draw, kLongList)->Next, nullptr);
  doomed.reset();  // a recursive destructor would crash here
}

}  // namespace
}  // namespace glyph::testing
