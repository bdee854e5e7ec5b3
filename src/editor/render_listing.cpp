// Rendering the character into the editor's grid and rewriting both listings.
#include "editor/MyClass.h"
#include "glyph/core/encoder.h"
#include "glyph/core/listing.h"

namespace glyph {

void TMyDraw::RenderText(std::string_view gbk, const EnvSetType& settings) {
  if (RenderCanvas) {
    RenderIntoGrid(*RenderCanvas, settings.Font, gbk, Grid, Columns, Rows, &settings.Color);
  } else {
    // Without a drawing surface nothing can be drawn: every active dot is dark.
    for (int c = 0; c < Columns && c < kGridSize; ++c)
      for (int r = 0; r < Rows && r < kGridSize; ++r) Grid(c, r) = {0, kWhite};
  }
  UpdateListings();
}

void TMyDraw::UpdateListings() {
  const CodeBytes codes = EncodeGrid(Grid, Columns, Rows, Direction, BitOrder);
  CodeLines.Clear();
  AsmLines.Clear();
  for (const std::string& line : PaneCodeLines(codes)) CodeLines.Add(line);
  for (const std::string& line : PaneAsmLines(codes)) AsmLines.Add(line);
}

}  // namespace glyph
