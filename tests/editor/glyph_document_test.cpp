// The document without a window: its settings reach the editor, and the
// rules of when a change becomes an undo step.
#include <gtest/gtest.h>

#include "support/scratch_dir_test.h"
#include "editor/glyph_document.h"

namespace glyph::testing {
namespace {

class GlyphDocumentTest : public testsupport::ScratchDirTest {
 protected:
  GlyphDocumentTest() : ScratchDirTest("pixanto-document") {
    Doc.MakeEditor(View, Palette, Code, Asm);
    Doc.MyDraw->SetFormat(Doc.EnvSet.FormatIndex);
  }

  // One change as a window makes it: the state before, then the settings.
  GlyphSettings With(auto edit) const {
    GlyphSettings s = Doc.Settings();
    edit(s);
    return s;
  }
  void Pick(auto edit) {
    TDocState before = Doc.State();
    Doc.SetSettings(With(edit));
    Doc.RecordStep(std::move(before));
  }
  void Type(int size) {
    TDocState before = Doc.State();
    Doc.SetSettings(With([size](GlyphSettings& s) { s.Font.Size = size; }));
    Doc.TypedChange(std::move(before));
  }

  Bitmap View{kViewWidth, kViewHeight};
  Bitmap Palette{kPaletteWidth, kPaletteHeight};
  TStringLines Code, Asm;
  TGlyphDocument Doc;
};

TEST_F(GlyphDocumentTest, TheEditorTakesTheSettingsAndTheFormatIsTheDocuments) {
  EXPECT_EQ(Doc.MyDraw->BitOrder, 1);
  EXPECT_EQ(Doc.MyDraw->Direction, 1);
  Doc.SetSettings(With([](GlyphSettings& s) {
    s.FormatIndex = 4;
    s.BitOrder = -1;
    s.Direction = 0;
  }));
  EXPECT_EQ(Doc.MyDraw->FormatRef, 4);  // the editor's format is the document's own
  EXPECT_EQ(Doc.MyDraw->BitOrder, -1);
  EXPECT_EQ(Doc.MyDraw->Direction, 0);
  EXPECT_EQ(Doc.Settings().Columns(), 32);
  EXPECT_EQ(Doc.Settings().Rows(), 32);
  EXPECT_EQ(Doc.EnvSet.Color, kRed);  // the drawing colour is no glyph setting
}

TEST_F(GlyphDocumentTest, OpeningAShapeTakesItsFormatAndBitOrder) {
  Doc.SetSettings(With([](GlyphSettings& s) {
    s.FormatIndex = 0;
    s.BitOrder = 0;
  }));
  Doc.MyDraw->SaveShape(Path("a.shp"));
  Doc.SetSettings(With([](GlyphSettings& s) {
    s.FormatIndex = 3;
    s.BitOrder = 1;
  }));
  Doc.LoadShape(Path("a.shp"));
  EXPECT_EQ(Doc.Settings().FormatIndex, 0);
  EXPECT_EQ(Doc.Settings().BitOrder, 0);
  EXPECT_EQ(Doc.State().Settings.BitOrder, 0);
}

TEST_F(GlyphDocumentTest, APickedSettingIsOneStepAndUndoShowsTheStateBefore) {
  Doc.MyDraw->Grid(3, 4) = {1, kBlack};
  const TDocState start = Doc.State();
  Pick([](GlyphSettings& s) { s.FormatIndex = 4; });
  EXPECT_EQ(Doc.History.UndoCount(), 1u);
  Doc.MyDraw->Grid(3, 4) = {};
  Doc.Modified = false;

  ASSERT_TRUE(Doc.Undo());
  EXPECT_TRUE(Doc.State() == start);
  EXPECT_EQ(Doc.MyDraw->Columns, 16);  // laid out for the format undone to
  EXPECT_EQ(Doc.MyDraw->Grid(3, 4).State, 1);
  EXPECT_TRUE(Doc.Modified);
  EXPECT_TRUE(Doc.CanRedo());
  ASSERT_TRUE(Doc.Redo());
  EXPECT_EQ(Doc.Settings().FormatIndex, 4);
  EXPECT_FALSE(Doc.Redo());
}

TEST_F(GlyphDocumentTest, TypingIsOneStepFromTheFirstKeyToItsEnd) {
  const TDocState start = Doc.State();
  for (const int size : {1, 12, 123}) Type(size);
  EXPECT_EQ(Doc.History.UndoCount(), 0u);
  EXPECT_TRUE(Doc.Typing());
  EXPECT_TRUE(Doc.CanUndo());  // the typing under way can be undone
  Doc.FinishTypedStep();
  EXPECT_FALSE(Doc.Typing());
  EXPECT_EQ(Doc.History.UndoCount(), 1u);
  Doc.FinishTypedStep();  // no typing under way: nothing more
  EXPECT_EQ(Doc.History.UndoCount(), 1u);
  ASSERT_TRUE(Doc.Undo());
  EXPECT_TRUE(Doc.State() == start);
}

TEST_F(GlyphDocumentTest, TypingUnderWayEndsWhereTheNextStepBegins) {
  Type(12);
  Type(13);
  Pick([](GlyphSettings& s) { s.FormatIndex = 0; });
  EXPECT_FALSE(Doc.Typing());
  ASSERT_EQ(Doc.History.UndoCount(), 2u);
  ASSERT_TRUE(Doc.Undo());
  EXPECT_EQ(Doc.Settings().Font.Size, 13);
  EXPECT_EQ(Doc.Settings().FormatIndex, 2);
  ASSERT_TRUE(Doc.Undo());
  EXPECT_EQ(Doc.Settings().Font.Size, 11);
  EXPECT_FALSE(Doc.CanUndo());
}

TEST_F(GlyphDocumentTest, UndoEndsTheTypingAndTheStrokeUnderWayFirst) {
  Type(20);
  ASSERT_TRUE(Doc.Undo());
  EXPECT_EQ(Doc.Settings().Font.Size, 11);
  EXPECT_FALSE(Doc.Typing());
  EXPECT_TRUE(Doc.CanRedo());

  Doc.StrokeStarted(Doc.State());
  Doc.MyDraw->Grid(0, 0) = {1, kRed};
  ASSERT_TRUE(Doc.Undo());
  EXPECT_FALSE(Doc.StrokeOpen());
  EXPECT_EQ(Doc.MyDraw->Grid(0, 0).State, 0);
  EXPECT_EQ(Doc.History.RedoCount(), 1u);  // the stroke's step took the old redo away
  ASSERT_TRUE(Doc.Redo());
  EXPECT_EQ(Doc.MyDraw->Grid(0, 0).State, 1);
  EXPECT_EQ(Doc.Settings().Font.Size, 11);
}

TEST_F(GlyphDocumentTest, AStrokeIsOneStepFromPressToRelease) {
  EXPECT_FALSE(Doc.CanUndo());
  Doc.StrokeStarted(Doc.State());
  EXPECT_TRUE(Doc.StrokeOpen());
  EXPECT_TRUE(Doc.CanUndo());
  for (int c = 0; c < 5; ++c) Doc.MyDraw->Grid(c, 1) = {1, kRed};
  Doc.StrokeEnded();
  EXPECT_FALSE(Doc.StrokeOpen());
  EXPECT_EQ(Doc.History.UndoCount(), 1u);
  Doc.StrokeEnded();  // no stroke under way: nothing more
  EXPECT_EQ(Doc.History.UndoCount(), 1u);
}

TEST_F(GlyphDocumentTest, AChangeThatChangesNothingIsNoStep) {
  Doc.RecordStep(Doc.State());
  Type(11);  // the size it had
  Doc.FinishTypedStep();
  Doc.StrokeStarted(Doc.State());
  Doc.StrokeEnded();  // a press that drew nothing
  EXPECT_EQ(Doc.History.UndoCount(), 0u);
  EXPECT_FALSE(Doc.CanUndo());
}

TEST_F(GlyphDocumentTest, EveryStateFieldCountsAndTheTextIsPartOfIt) {
  const TDocState start = Doc.State();
  TDocState before = Doc.State();
  Doc.Text = "\xC3\xBF";
  Doc.RecordStep(std::move(before));
  ASSERT_EQ(Doc.History.UndoCount(), 1u);
  EXPECT_EQ(Doc.State().Settings.Text, "\xC3\xBF");
  ASSERT_TRUE(Doc.Undo());
  EXPECT_TRUE(Doc.State() == start);
  EXPECT_EQ(Doc.Text, "");
}

TEST_F(GlyphDocumentTest, ClearingTheHistoryDropsTheTypingUnderWay) {
  Pick([](GlyphSettings& s) { s.Direction = 0; });
  Type(14);
  Doc.ClearHistory();
  EXPECT_FALSE(Doc.CanUndo());
  EXPECT_FALSE(Doc.CanRedo());
  Doc.FinishTypedStep();
  EXPECT_EQ(Doc.History.UndoCount(), 0u);
  EXPECT_FALSE(Doc.Undo());
}

TEST(GlyphDocument, ADocumentWithoutAnEditorHoldsSettingsAndSteps) {
  TGlyphDocument doc;
  EXPECT_EQ(doc.Settings(), GlyphSettings{});
  EXPECT_EQ(doc.Settings().FormatIndex, 2);
  EXPECT_EQ(doc.Settings().BitOrder, 1);
  EXPECT_EQ(doc.Settings().Direction, 1);
  TDocState before = doc.State();
  GlyphSettings s = doc.Settings();
  s.Font.Name = "Other";
  doc.SetSettings(s);
  doc.RecordStep(std::move(before));
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Settings().Font.Name, "");
  EXPECT_TRUE(doc.Modified);
}

}  // namespace
}  // namespace glyph::testing
