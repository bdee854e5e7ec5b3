// The document's undo and redo lists.
#include "editor/UndoHistory.h"

#include <algorithm>
#include <utility>

namespace glyph {

bool operator==(const TDocState& a, const TDocState& b) {
  if (!(a.Settings == b.Settings)) return false;
  for (int c = 0; c < kGridSize; ++c)
    for (int r = 0; r < kGridSize; ++r) {
      const DotCellType& x = a.Grid(c, r);
      const DotCellType& y = b.Grid(c, r);
      if (x.State != y.State || x.Color != y.Color) return false;
    }
  return true;
}

TUndoHistory::TUndoHistory(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {}

bool TUndoHistory::Record(TDocState before, const TDocState& after) {
  if (before == after) return false;
  redo_.clear();
  if (undo_.size() >= limit_) undo_.pop_front();
  undo_.push_back(std::move(before));
  return true;
}

std::optional<TDocState> TUndoHistory::Undo(TDocState current) {
  if (undo_.empty()) return std::nullopt;
  TDocState back = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(std::move(current));
  return back;
}

std::optional<TDocState> TUndoHistory::Redo(TDocState current) {
  if (redo_.empty()) return std::nullopt;
  TDocState forward = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(std::move(current));
  if (undo_.size() > limit_) undo_.pop_front();
  return forward;
}

void TUndoHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace glyph
