#pragma once
// The undo and redo history of the editor's document. A step is the state
// of the document before one change: the whole grid and the settings that
// produced it. Undo gives the state back and keeps the state it replaces
// for redo; a new step empties the redo list.
//
// Recording a change as one step, for any command that edits the document:
//   glyph::TDocState before = <the document now>;
//   ... change the grid or the settings ...
//   history.Record(std::move(before), <the document now>);
// A change that leaves the document as it was records nothing.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "glyph/core/dot_grid.h"
#include "glyph/core/glyph_settings.h"

namespace glyph {

// The settings that render the grid afresh: the glyph settings and the
// character.
struct TDocSettings : GlyphSettings {
  std::string Text;  // the character field's bytes, GBK

  bool operator==(const TDocSettings&) const = default;
};

struct TDocState {
  DotGridType Grid;
  TDocSettings Settings;
};

bool operator==(const TDocState& a, const TDocState& b);

class TUndoHistory {
 public:
  static constexpr std::size_t kDefaultLimit = 256;

  // limit: the most steps kept for undo (at least 1); the oldest go first.
  explicit TUndoHistory(std::size_t limit = kDefaultLimit);

  // One finished change: before is the document before it, after the
  // document now. Equal states record nothing and keep the redo list.
  // Returns true when a step was recorded.
  bool Record(TDocState before, const TDocState& after);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::size_t UndoCount() const { return undo_.size(); }
  std::size_t RedoCount() const { return redo_.size(); }
  std::size_t Limit() const { return limit_; }

  // current: the document as it is. Returns the state to show, or nothing
  // (and keeps current nowhere) when there is nothing to undo or redo.
  std::optional<TDocState> Undo(TDocState current);
  std::optional<TDocState> Redo(TDocState current);

  // An empty history, as after New and Open.
  void Clear();

 private:
  std::size_t limit_;
  std::deque<TDocState> undo_;  // newest at the back
  std::deque<TDocState> redo_;  // next to redo at the back
};

}  // namespace glyph
