#pragma once
// The glyph document: the grid with its editor, the settings it was made
// with, the undo history with the rules of when a change becomes a step, and
// whether it changed since it was last saved or opened. No window framework:
// a window maps its controls to it and back.
//
// The rules of a step:
// - a finished change (a setting picked, a paste, a New) is one step;
// - typing into a field (the size or the face name) is one step from the
//   first key to the end of the typing, which comes when the field is left or
//   Enter is pressed, or before any other step or an undo;
// - a stroke of a drawing tool is one step from the press to the release, or
//   to where it is cut off;
// - a change that leaves the document as it was records nothing.
#include <memory>
#include <optional>
#include <string>

#include "editor/MyClass.h"
#include "editor/UndoHistory.h"
#include "glyph/core/glyph_settings.h"

namespace glyph {

class TGlyphDocument {
 public:
  EnvSetType EnvSet;                // the settings and the drawing colour
  std::unique_ptr<TMyDraw> MyDraw;  // the grid and its editor, made by MakeEditor
  bool Modified = false;
  TUndoHistory History;  // emptied by New and Open
  std::string Text;      // the GBK bytes last rendered

  // Makes the editor on its pictures and listing targets, with the
  // document's bit order and direction; it keeps EnvSet.FormatIndex as its
  // format. The caller lays it out (SetFormat).
  void MakeEditor(Bitmap& viewImage, Bitmap& paletteImage, TLines& codeLines, TLines& asmLines);

  // The glyph settings, for whoever converts with them.
  const GlyphSettings& Settings() const { return EnvSet; }
  // Takes new settings; the editor takes the bit order and direction.
  void SetSettings(const GlyphSettings& settings);
  // LoadShape of the editor; the bit order the file holds becomes the document's.
  void LoadShape(const std::string& path);

  // The document as it is now: the grid and the settings it was made with.
  TDocState State() const;
  // Shows a step's state: settings, text and the whole grid; Modified is set.
  void Show(const TDocState& state);

  // A finished change: `before` is State() taken before it.
  void RecordStep(TDocState before);
  // A change typed into a field: it joins the typing under way.
  void TypedChange(TDocState before);
  // The typing's end: the typing under way becomes one step.
  void FinishTypedStep();
  bool Typing() const { return typedBefore_.has_value(); }
  // A stroke has started from `before`.
  void StrokeStarted(TDocState before);
  // The stroke's end: what it drew is one step.
  void StrokeEnded();
  bool StrokeOpen() const { return strokeBefore_.has_value(); }

  // Undo and redo end the stroke and the typing under way first, then show
  // the step's state. False when there was nothing to undo or redo.
  bool Undo();
  bool Redo();
  // Whether the Undo and Redo commands have anything to do.
  bool CanUndo() const { return History.CanUndo() || StrokeOpen() || Typing(); }
  bool CanRedo() const { return History.CanRedo(); }
  // An empty history, as after New and Open; typing under way is dropped.
  void ClearHistory();

 private:
  std::optional<TDocState> strokeBefore_;  // the document before the stroke
  std::optional<TDocState> typedBefore_;   // the document before the typing
};

}  // namespace glyph
