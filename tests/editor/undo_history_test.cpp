#include <gtest/gtest.h>

#include "editor/UndoHistory.h"
#include "editor_fixture.h"

namespace glyph::testing {
namespace {

// A document told apart by its text and one lit cell.
TDocState Doc(const std::string& text, int col = 0, TColor colour = kRed) {
  TDocState s;
  s.Settings.Text = text;
  s.Grid(col, col) = {1, colour};
  return s;
}

TEST(UndoHistory, UndoAndRedoWalkTheStepsBothWays) {
  TUndoHistory h;
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.CanRedo());
  EXPECT_FALSE(h.Undo(Doc("x")).has_value());
  EXPECT_FALSE(h.Redo(Doc("x")).has_value());
  EXPECT_FALSE(h.CanRedo());  // a refused undo keeps its state nowhere

  ASSERT_TRUE(h.Record(Doc("a", 1), Doc("b", 2)));
  ASSERT_TRUE(h.Record(Doc("b", 2), Doc("c", 3)));
  EXPECT_EQ(h.UndoCount(), 2u);

  auto s = h.Undo(Doc("c", 3));
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, Doc("b", 2));
  s = h.Undo(*s);
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, Doc("a", 1));
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(h.RedoCount(), 2u);

  s = h.Redo(*s);
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, Doc("b", 2));
  s = h.Redo(*s);
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, Doc("c", 3));
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(h.UndoCount(), 2u);
}

TEST(UndoHistory, ANewStepEmptiesTheRedoList) {
  TUndoHistory h;
  h.Record(Doc("a"), Doc("b"));
  h.Record(Doc("b"), Doc("c"));
  auto s = h.Undo(Doc("c"));
  ASSERT_TRUE(h.CanRedo());
  ASSERT_TRUE(h.Record(*s, Doc("d")));
  EXPECT_FALSE(h.CanRedo());
  EXPECT_FALSE(h.Redo(Doc("d")).has_value());
  EXPECT_EQ(*h.Undo(Doc("d")), Doc("b"));
  EXPECT_EQ(*h.Undo(Doc("b")), Doc("a"));
}

TEST(UndoHistory, AChangeThatChangesNothingIsNoStep) {
  TUndoHistory h;
  h.Record(Doc("a"), Doc("b"));
  auto s = h.Undo(Doc("b"));
  ASSERT_TRUE(h.CanRedo());
  EXPECT_FALSE(h.Record(*s, *s));
  EXPECT_TRUE(h.CanRedo());  // redo survives a change that was none
  EXPECT_EQ(h.UndoCount(), 0u);
}

// Every field of the state counts, and so does every cell of the whole
// grid, outside the active area and with odd states included.
TEST(UndoHistory, EveryFieldAndEveryCellMakesADifference) {
  const TDocState base = Doc("a");
  std::vector<TDocState> changed(11, base);
  changed[0].Settings.Text = "b";
  changed[1].Settings.Font.Name = "Other";
  changed[2].Settings.Font.Size = 12;
  changed[3].Settings.Font.Style = 4;
  changed[4].Settings.FormatIndex = -1;
  changed[5].Settings.BitOrder = 0;
  changed[6].Settings.Direction = 255;
  changed[7].Grid(31, 31).State = 7;
  changed[8].Grid(31, 0).Color = 1;
  changed[9].Grid(0, 0).Color = kBlack;
  changed[10].Grid(16, 20).State = -1;
  for (std::size_t i = 0; i < changed.size(); ++i) {
    TUndoHistory h;
    EXPECT_TRUE(h.Record(base, changed[i])) << i;
    const auto s = h.Undo(changed[i]);
    ASSERT_TRUE(s) << i;
    EXPECT_EQ(*s, base) << i;
    EXPECT_EQ(*h.Redo(base), changed[i]) << i;
  }
}

TEST(UndoHistory, KeepsTheNewestStepsUpToTheLimit) {
  TUndoHistory h;
  ASSERT_GE(h.Limit(), 256u);
  const int steps = static_cast<int>(h.Limit()) + 44;
  for (int i = 0; i < steps; ++i) h.Record(Doc(std::to_string(i)), Doc(std::to_string(i + 1)));
  EXPECT_EQ(h.UndoCount(), h.Limit());
  TDocState s = Doc(std::to_string(steps));
  for (std::size_t k = 0; k < h.Limit(); ++k) s = *h.Undo(std::move(s));
  EXPECT_EQ(s.Settings.Text, std::to_string(steps - static_cast<int>(h.Limit())));
  EXPECT_FALSE(h.CanUndo());
  // All the way forward again, never past the limit.
  for (std::size_t k = 0; k < h.Limit(); ++k) s = *h.Redo(std::move(s));
  EXPECT_EQ(s.Settings.Text, std::to_string(steps));
  EXPECT_EQ(h.UndoCount(), h.Limit());
}

TEST(UndoHistory, ASmallLimitAndClear) {
  TUndoHistory h(0);  // at least one step is kept
  EXPECT_EQ(h.Limit(), 1u);
  h.Record(Doc("a"), Doc("b"));
  h.Record(Doc("b"), Doc("c"));
  EXPECT_EQ(h.UndoCount(), 1u);
  EXPECT_EQ(*h.Undo(Doc("c")), Doc("b"));
  h.Clear();
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.CanRedo());
}

// ShowGrid puts a step's grid back whole: the cells outside the active area
// and odd states too, the view painted from it and both listings rewritten.
TEST(UndoHistory, ShowGridRestoresTheWholeGridViewAndListings) {
  EditorRig rig;
  rig.Draw.SetFormat(4);
  DotGridType grid;
  grid(0, 0) = {1, kBlack};
  grid(7, 7) = {1, 0xFF0000};
  grid(3, 0) = {5, kRed};     // odd state: kept, shown dark
  grid(20, 20) = {1, kRed};   // outside 8 x 8: kept, never shown
  rig.Draw.ShowGrid(grid, 0);
  EXPECT_EQ(rig.Draw.Columns, 8);
  for (int c = 0; c < kGridSize; ++c)
    for (int r = 0; r < kGridSize; ++r) {
      ASSERT_EQ(rig.Draw.Grid(c, r).State, grid(c, r).State) << c << "," << r;
      ASSERT_EQ(rig.Draw.Grid(c, r).Color, grid(c, r).Color) << c << "," << r;
    }
  EXPECT_EQ(rig.Centre(0, 0), kBlack);
  EXPECT_EQ(rig.Centre(7, 7), 0xFF0000u);
  EXPECT_EQ(rig.Centre(3, 0), kWhite);
  // The listings are those of the restored grid in 8 x 8.
  EditorRig other;
  other.Draw.SetFormat(0);
  other.Draw.Grid = grid;
  other.Draw.UpdateListings();
  ASSERT_EQ(rig.Code.Lines.size(), 1u);
  EXPECT_EQ(rig.Code.Lines, other.Code.Lines);
  EXPECT_EQ(rig.Asm.Lines, other.Asm.Lines);
  EXPECT_NE(rig.Code.Lines[0].find(",128}"), std::string::npos) << rig.Code.Lines[0];
}

}  // namespace
}  // namespace glyph::testing
