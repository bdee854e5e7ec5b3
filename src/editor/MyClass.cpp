#include "editor/MyClass.h"

#include "editor/point_list.h"

namespace glyph {

TMyDraw::TMyDraw(Bitmap& viewImage, Bitmap& paletteImage, TLines& codeLines, TLines& asmLines,
                 std::int32_t& formatRef)
    : FormatRef(formatRef),
      PaletteImage(paletteImage),
      CodeLines(codeLines),
      AsmLines(asmLines),
      ViewImage(viewImage) {
  DrawPalette();
}

TMyDraw::~TMyDraw() { FreePointList(PreviewHead); }

}  // namespace glyph
