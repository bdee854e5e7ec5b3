/*
 * Drives the press, move and release calls of a stroke over an 8 x 8 editor and checks what each
 * tool leaves behind. Every test builds a fresh rig whose Draw and Stroke go into each call, so
 * the stroke's progress lives in Stroke and its result in the grid, the view and the listings. The
 * order is press, moves, release: a move without an accepted press changes nothing.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/strokes.h"
#include "editor_fixture.h"

namespace glyph::testing {
namespace {

// A rig in the 8 x 8 format (24 x 24 boxes from (0, 3)) with a stroke.
struct StrokeRig : EditorRig {
  // Code starts with text that no listing would hold, so a later match on the listing proves that
  // the stroke rewrote it.
  StrokeRig() {
    Draw.SetFormat(0);
    Code.Lines = {"typed by the user"};
  }
  // Aims 7 pixels into a box, so the point is inside the cell but not on its centre pixel. Column
  // 2 gives x = 55, and 55 / 24 is 2 again.
  static int X(int col) { return col * 24 + 7; }
  static int Y(int row) { return 3 + row * 24 + 7; }
  bool Press(std::uint8_t tool, int col, int row, TColor c = kRed) {
    return StrokePress(Draw, Stroke, tool, c, X(col), Y(row));
  }
  void Move(std::uint8_t tool, int col, int row, TColor c = kRed) {
    StrokeMove(Draw, Stroke, tool, c, X(col), Y(row));
  }
  void Release() { StrokeRelease(Draw, Stroke); }
  // Counts over the whole stored grid, not just the active 8 x 8 cells, so a dot lit outside the
  // area also spoils the expected total.
  int LitCount() const {
    int n = 0;
    for (const auto& column : Draw.Grid.Cells)
      for (const DotCellType& cell : column) n += cell.State == 1;
    return n;
  }
  // State, stored colour and painted centre pixel must agree, which catches a grid change that was
  // not painted and the reverse.
  bool Lit(int c, int r, TColor color = kRed) const {
    return Draw.Grid(c, r).State == 1 && Draw.Grid(c, r).Color == color && Centre(c, r) == color;
  }
  // State 0 is not enough: a dark cell that still carries an old colour fails here.
  bool Dark(int c, int r) const {
    return Draw.Grid(c, r).State == 0 && Draw.Grid(c, r).Color == kWhite && Centre(c, r) == kWhite;
  }
  TStrokeState Stroke;
};

TEST(Strokes, PressAndReleaseWithoutAMove) {
  for (std::uint8_t tool : {dtPen, dtLine, dtRectangle, dtEllipse, dtEraser}) {
    StrokeRig rig;
    // Plants a leftover colour in the dark cell, so the press has to overwrite the colour as well
    // as the state.
    rig.Draw.Grid(2, 3).Color = 0x123456;
    EXPECT_TRUE(rig.Press(tool, 2, 3));
    EXPECT_TRUE(rig.Stroke.MouseIsDown);
    rig.Release();
    EXPECT_FALSE(rig.Stroke.MouseIsDown);
    EXPECT_FALSE(rig.Stroke.StartNode);
    if (tool == dtEraser) {
      EXPECT_TRUE(rig.Dark(2, 3));
      EXPECT_EQ(rig.LitCount(), 0);
    } else {
      EXPECT_TRUE(rig.Lit(2, 3)) << int(tool);
      EXPECT_EQ(rig.LitCount(), 1);
    }
    // Vertical, D0-->D7: column 2 holds row 3 in bit 3.
    const std::string byte = tool == dtEraser ? "0" : "8";
    EXPECT_EQ(rig.Code.Lines, std::vector<std::string>{"char code  {0,0," + byte + ",0,0,0,0,0}"});
    EXPECT_EQ(rig.Asm.Lines, std::vector<std::string>{"DB  0,0," + byte + ",0,0,0,0,0"});
  }
}

TEST(Strokes, PressOutsideTheActiveAreaStartsNoStroke) {
  StrokeRig rig;
  const Bitmap before = rig.View;
  // Both points are the far side of an edge: x = 192 maps to column 192 / 24 = 8, and y = 196 to
  // row (196 - 3) / 24 = 8, while the last valid index is 7.
  EXPECT_FALSE(StrokePress(rig.Draw, rig.Stroke, dtPen, kRed, 192, 50));  // right column
  EXPECT_FALSE(StrokePress(rig.Draw, rig.Stroke, dtPen, kRed, 50, 196));  // bottom margin
  EXPECT_FALSE(rig.Stroke.MouseIsDown);
  // This point is a valid cell, so only the refused press can keep it dark.
  rig.Move(dtPen, 1, 1);
  EXPECT_EQ(rig.LitCount(), 0);
  EXPECT_EQ(rig.View.Pixels(), before.Pixels());
}

TEST(Strokes, PenLightsTheCellsUnderTheMoves) {
  StrokeRig rig;
  const TColor blue = 0xFF0000;
  rig.Press(dtPen, 0, 0);
  rig.Move(dtPen, 1, 0);
  rig.Move(dtPen, 3, 0, blue);  // a fast move: column 2 is joined in the move's colour
  StrokeMove(rig.Draw, rig.Stroke, dtPen, kRed, 192, StrokeRig::Y(5));  // outside: ignored
  rig.Release();
  EXPECT_TRUE(rig.Lit(0, 0));
  EXPECT_TRUE(rig.Lit(1, 0));
  EXPECT_TRUE(rig.Lit(2, 0, blue));
  EXPECT_TRUE(rig.Lit(3, 0, blue));
  EXPECT_EQ(rig.LitCount(), 4);
  // Row 0 is bit 0, so each lit column gives 1. The blue dots count like the red ones, since
  // colour does not enter the listing.
  EXPECT_EQ(rig.Code.Lines[0], "char code  {1,1,1,1,0,0,0,0}");
}

// However far apart two reported points are, the pen and the eraser change
// every cell that the line tool would light between them, and no other.
TEST(Strokes, FastPenAndEraserStrokesHaveNoHoles) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, int>> Points;  // press, then moves
  };
  const Case cases[] = {
      {"across a row", {{0, 2}, {7, 2}}},
      {"down a column", {{5, 0}, {5, 7}}},
      {"diagonal", {{0, 0}, {7, 7}}},
      {"shallow then steep", {{0, 0}, {7, 3}, {6, 7}}},
      {"back and forth", {{7, 7}, {0, 5}, {7, 1}}},
  };
  for (const Case& k : cases)
    for (std::uint8_t tool : {dtPen, dtEraser}) {
      StrokeRig rig;
      // The eraser needs lit cells to show its path. Green differs from the white it leaves, so
      // untouched cells cannot pass as changed.
      if (tool == dtEraser)
        for (int c = 0; c < 8; ++c)
          for (int r = 0; r < 8; ++r) rig.Draw.LightDot(c, r, 0x00FF00);
      // What the line tool lights along the same path, one line a move.
      std::set<std::pair<int, int>> expected = {k.Points[0]};
      for (std::size_t i = 1; i < k.Points.size(); ++i) {
        // A new rig for each segment, because within one stroke the line tool would take back the
        // earlier segment when the next preview is drawn. The set merges the end points that
        // segments share.
        StrokeRig line;
        line.Press(dtLine, k.Points[i - 1].first, k.Points[i - 1].second);
        line.Move(dtLine, k.Points[i].first, k.Points[i].second);
        line.Release();
        for (int c = 0; c < 8; ++c)
          for (int r = 0; r < 8; ++r)
            if (line.Lit(c, r)) expected.insert({c, r});
      }
      rig.Press(tool, k.Points[0].first, k.Points[0].second);
      for (std::size_t i = 1; i < k.Points.size(); ++i) rig.Move(tool, k.Points[i].first, k.Points[i].second);
      rig.Release();
      std::set<std::pair<int, int>> changed;
      for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
          if (tool == dtPen ? rig.Lit(c, r) : rig.Dark(c, r)) changed.insert({c, r});
      EXPECT_EQ(changed, expected) << k.Name << (tool == dtPen ? ", pen" : ", eraser");
      // A straight stroke is solid: every cell from one end to the other.
      if (std::string(k.Name) == "across a row") {
        // A fixed number that does not depend on the line tool: if both tools had the same gap,
        // the comparison of the sets alone would still pass.
        EXPECT_EQ(changed.size(), 8u);
      }
    }
}

TEST(Strokes, MovesWithinTheLastCellAreIgnored) {
  StrokeRig rig;
  const TColor blue = 0xFF0000;
  rig.Press(dtLine, 0, 0);
  rig.Move(dtLine, 4, 0);
  // Same cell, other pixel and colour: no new preview.
  StrokeMove(rig.Draw, rig.Stroke, dtLine, blue, StrokeRig::X(4) + 10, StrokeRig::Y(0) + 10);
  // Lit looks for red by default, so a preview redrawn in blue would fail here. The shifted point
  // (113, 20) is still in column 4, row 0.
  EXPECT_TRUE(rig.Lit(4, 0));
  // Leaving the active area does not move LastNode: coming back to the
  // same cell is still a move within it.
  StrokeMove(rig.Draw, rig.Stroke, dtLine, blue, 192, StrokeRig::Y(0));
  StrokeMove(rig.Draw, rig.Stroke, dtLine, blue, StrokeRig::X(4), 197);
  rig.Move(dtLine, 4, 0, blue);
  EXPECT_TRUE(rig.Lit(4, 0));
  EXPECT_EQ(rig.Stroke.LastNode->Col, 4);
}

TEST(Strokes, LineKeepsOnlyTheLastPreview) {
  StrokeRig rig;
  rig.Draw.LightDot(3, 3, 0x00FF00);  // a dot the first line passes over
  rig.Press(dtLine, 0, 0);
  rig.Move(dtLine, 5, 5);
  EXPECT_TRUE(rig.Lit(3, 3));
  // The new preview must first put back what the diagonal covered: (3, 3) turns green again and
  // (5, 5) goes dark.
  rig.Move(dtLine, 0, 5);
  rig.Release();
  for (int r = 0; r <= 5; ++r) EXPECT_TRUE(rig.Lit(0, r)) << r;
  EXPECT_TRUE(rig.Lit(3, 3, 0x00FF00));
  EXPECT_TRUE(rig.Dark(5, 5));
  // Six cells of the vertical line plus the green dot.
  EXPECT_EQ(rig.LitCount(), 7);
  EXPECT_EQ(rig.Draw.PreviewHead, nullptr);
  // Rows 0 to 5 of column 0 give 1 + 2 + 4 + 8 + 16 + 32 = 63, and the restored dot in column 3 is
  // bit 3, so 8.
  EXPECT_EQ(rig.Code.Lines[0], "char code  {63,0,0,8,0,0,0,0}");
}

TEST(Strokes, ReturningToThePressCellShrinksEveryShape) {
  for (std::uint8_t tool : {dtLine, dtRectangle, dtEllipse}) {
    StrokeRig rig;
    rig.Press(tool, 2, 2);
    rig.Move(tool, 6, 6);
    EXPECT_GT(rig.LitCount(), 1);
    // The last cell is now (6, 6), so going back to the press cell counts as a real move and
    // replaces the preview.
    rig.Move(tool, 2, 2);
    rig.Release();
    // The ellipse darkens its press cell, and an ellipse of one cell has no other, so nothing is
    // left.
    if (tool == dtEllipse) {
      EXPECT_TRUE(rig.Dark(2, 2));
      EXPECT_EQ(rig.LitCount(), 0);
    } else {
      EXPECT_TRUE(rig.Lit(2, 2)) << int(tool);
      EXPECT_EQ(rig.LitCount(), 1);
    }
    // Comparing every pixel with an untouched editor finds paint left over from the larger
    // preview, which the grid checks would miss.
    EditorRig fresh;
    fresh.Draw.SetFormat(0);
    if (tool != dtEllipse) fresh.Draw.LightDot(2, 2, kRed);
    EXPECT_EQ(rig.View.Pixels(), fresh.View.Pixels()) << int(tool);
  }
}

TEST(Strokes, RectangleOutlineStays) {
  StrokeRig rig;
  rig.Press(dtRectangle, 1, 1);
  rig.Move(dtRectangle, 6, 6);
  rig.Move(dtRectangle, 4, 3);
  rig.Release();
  for (auto [c, r] : Cells{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {3, 3}, {2, 3}, {1, 3},
                           {1, 2}})
    EXPECT_TRUE(rig.Lit(c, r)) << c << "," << r;
  // The outline is 4 cells wide and 3 high, so 2 * (4 + 3) - 4 = 10. The exact count also proves
  // that the inside, (2, 2) and (3, 2), stays dark.
  EXPECT_EQ(rig.LitCount(), 10);
  EXPECT_TRUE(rig.Dark(6, 6));
}

TEST(Strokes, EllipseLeavesThePressCellDark) {
  StrokeRig rig;
  rig.Press(dtEllipse, 0, 0);
  rig.Move(dtEllipse, 7, 7);
  // Checked before the release: the move itself has to darken the cell that the press lit.
  EXPECT_TRUE(rig.Dark(0, 0));
  rig.Move(dtEllipse, 6, 4);
  EXPECT_TRUE(rig.Dark(0, 0));
  rig.Release();
  for (auto [c, r] : Cells{{0, 2}, {1, 1}, {1, 3}, {2, 1}, {2, 3}, {3, 0}, {3, 4}, {4, 1}, {4, 3},
                           {5, 1}, {5, 3}, {6, 2}})
    EXPECT_TRUE(rig.Lit(c, r)) << c << "," << r;
  EXPECT_EQ(rig.LitCount(), 12);
  EXPECT_TRUE(rig.Dark(0, 0));
}

TEST(Strokes, EllipseThroughThePressCellStillDarkensIt) {
  StrokeRig rig;
  rig.Press(dtEllipse, 2, 3);
  rig.Move(dtEllipse, 2, 7);  // one column wide: the outline runs through the press cell
  rig.Release();
  EXPECT_TRUE(rig.Dark(2, 3));
  for (int r = 4; r <= 7; ++r) EXPECT_TRUE(rig.Lit(2, r)) << r;
  // The outline covers rows 3 to 7, five cells, less the press cell.
  EXPECT_EQ(rig.LitCount(), 4);
}

TEST(Strokes, EraserDarkensPressAndMoves) {
  StrokeRig rig;
  for (int c = 0; c < 8; ++c) rig.Draw.LightDot(c, 0, 0x00FF00);
  rig.Press(dtEraser, 0, 0);
  rig.Move(dtEraser, 1, 0);
  // Jumps from column 1 to 5, so columns 2 to 4 are cleared by joining the two points. The red
  // passed along with the moves must not show up, since erased cells are white.
  rig.Move(dtEraser, 5, 0);
  rig.Release();
  for (int c : {0, 1, 2, 3, 4, 5}) EXPECT_TRUE(rig.Dark(c, 0)) << c;
  for (int c : {6, 7}) EXPECT_TRUE(rig.Lit(c, 0, 0x00FF00)) << c;
}

TEST(Strokes, UnknownToolOnlyLightsThePress) {
  StrokeRig rig;
  // No tool tested here has the value 9. The press still lights its cell, but the move adds
  // nothing, not even at its own end point.
  rig.Press(9, 1, 1);
  rig.Move(9, 3, 3);
  rig.Release();
  EXPECT_TRUE(rig.Lit(1, 1));
  EXPECT_EQ(rig.LitCount(), 1);
}

}  // namespace
}  // namespace glyph::testing
