// The editor's side of the shape file (glyph/shape): the grid, the format
// index and the bit order go out and come back in; the rest stays as the
// editor has it.
#include <string>

#include "editor/MyClass.h"
#include "glyph/shape/shape_file.h"

namespace glyph {

void TMyDraw::SaveShape(const std::string& path) { WriteShape(path, Grid, FormatRef, BitOrder); }

void TMyDraw::LoadShape(const std::string& path) {
  // The whole record is read and checked before anything in the editor changes.
  const ShapeRecType shape = ReadShape(path);
  SetFormat(shape.FormatIndex);
  Grid = shape.Grid;
  FormatRef = shape.FormatIndex;
  BitOrder = shape.BitOrder;
  RedrawDots();
  UpdateListings();
}

}  // namespace glyph
