#pragma once
// The editor half of the mouse strokes on the grid view: press, move and
// release with the five drawing tools. Points whose cell lies outside the
// active area are ignored; the stroke waits until the mouse is back over a cell.
#include <cstdint>
#include <optional>

#include "editor/MyClass.h"

namespace glyph {

enum TToolType : std::uint8_t { dtPen = 0, dtLine = 1, dtRectangle = 2, dtEllipse = 3, dtEraser = 4 };

struct TStrokeState {
  bool MouseIsDown = false;
  std::optional<PointNodeType> StartNode;  // the press cell
  std::optional<PointNodeType> LastNode;   // the last cell reached
};

// Returns true when a stroke started (the caller marks the document modified).
bool StrokePress(TMyDraw& draw, TStrokeState& stroke, std::uint8_t toolType, TColor color,
                 int x, int y);
void StrokeMove(TMyDraw& draw, TStrokeState& stroke, std::uint8_t toolType, TColor color,
                int x, int y);
// Ends the stroke, keeps the last preview and rewrites the listings.
void StrokeRelease(TMyDraw& draw, TStrokeState& stroke);

}  // namespace glyph
