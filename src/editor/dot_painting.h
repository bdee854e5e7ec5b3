#pragma once
// Painting one dot of the grid view and reading its centre pixel; shared by
// the view, the preview and the strokes. Cells must lie in the active area.
#include "editor/MyClass.h"

namespace glyph {

// The dot's ellipse in the ring colour filled with the fill colour, then a
// border fill from its centre point in the fill colour bounded by `border`.
void PaintDot(TMyDraw& draw, int col, int row, TColor ring, TColor fill, TColor border);

inline void PaintLitDot(TMyDraw& draw, int col, int row, TColor c) {
  PaintDot(draw, col, row, c, c, c);
}

// The colour of the view at the centre point of the cell's dot.
TColor CentreColor(const TMyDraw& draw, int col, int row);

}  // namespace glyph
