// The glyph document's settings, states and steps.
#include "editor/glyph_document.h"

#include <utility>

namespace glyph {

void TGlyphDocument::MakeEditor(Bitmap& viewImage, Bitmap& paletteImage, TLines& codeLines,
                                TLines& asmLines) {
  MyDraw = std::make_unique<TMyDraw>(viewImage, paletteImage, codeLines, asmLines, EnvSet.FormatIndex);
  MyDraw->BitOrder = EnvSet.BitOrder;
  MyDraw->Direction = EnvSet.Direction;
}

void TGlyphDocument::SetSettings(const GlyphSettings& settings) {
  static_cast<GlyphSettings&>(EnvSet) = settings;
  if (!MyDraw) return;
  MyDraw->BitOrder = EnvSet.BitOrder;
  MyDraw->Direction = EnvSet.Direction;
}

void TGlyphDocument::LoadShape(const std::string& path) {
  MyDraw->LoadShape(path);
  EnvSet.BitOrder = MyDraw->BitOrder;
}

TDocState TGlyphDocument::State() const {
  TDocState state;
  if (MyDraw) state.Grid = MyDraw->Grid;
  static_cast<GlyphSettings&>(state.Settings) = EnvSet;
  state.Settings.Text = Text;
  return state;
}

void TGlyphDocument::Show(const TDocState& state) {
  Text = state.Settings.Text;
  SetSettings(state.Settings);
  if (MyDraw) MyDraw->ShowGrid(state.Grid, EnvSet.FormatIndex);
  Modified = true;
}

void TGlyphDocument::RecordStep(TDocState before) {
  // Typing still under way ends where this change begins.
  if (typedBefore_) History.Record(*std::exchange(typedBefore_, std::nullopt), before);
  History.Record(std::move(before), State());
}

void TGlyphDocument::TypedChange(TDocState before) {
  if (!typedBefore_) typedBefore_ = std::move(before);
}

void TGlyphDocument::FinishTypedStep() {
  if (typedBefore_) History.Record(*std::exchange(typedBefore_, std::nullopt), State());
}

void TGlyphDocument::StrokeStarted(TDocState before) { strokeBefore_ = std::move(before); }

void TGlyphDocument::StrokeEnded() {
  if (strokeBefore_) RecordStep(*std::exchange(strokeBefore_, std::nullopt));
}

bool TGlyphDocument::Undo() {
  StrokeEnded();
  FinishTypedStep();
  std::optional<TDocState> state = History.Undo(State());
  if (state) Show(*state);
  return state.has_value();
}

bool TGlyphDocument::Redo() {
  StrokeEnded();
  FinishTypedStep();
  std::optional<TDocState> state = History.Redo(State());
  if (state) Show(*state);
  return state.has_value();
}

void TGlyphDocument::ClearHistory() {
  typedBefore_.reset();
  History.Clear();
}

}  // namespace glyph
