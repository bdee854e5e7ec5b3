// The colour palette: the current-colour square and the 16 swatches.
#include <array>

#include "editor/MyClass.h"
#include "glyph/canvas/canvas.h"

namespace glyph {

namespace {

constexpr std::array<TColor, 16> PaletteColors = {
    0x000000, 0xFF0000, 0x808080, 0x000000, 0xFF00FF, 0x808080, 0x008000, 0x00FF00,
    0x00FFFF, 0x000080, 0x800000, 0x008080, 0x800080, 0x0000FF, 0x808000, 0xC0C0C0};

struct PaletteGeometry {
  explicit PaletteGeometry(const Bitmap& b)
      : W(b.Width()), H(b.Height()), D(((W - 1) / 10) * 2), M((H - 1) / 2), Q(D / 4),
        V((H - 1) / 4), SW((W - D - 6) / 8), SH(M - 4) {}
  int W, H, D, M, Q, V, SW, SH;
  int SwatchLeft(int i) const { return D + 2 + i * SW; }
};

void PaintSquare(Canvas& canvas, const PaletteGeometry& g, TColor c) {
  canvas.PenWidth = 1;
  canvas.PenColor = c;
  canvas.BrushColor = c;
  canvas.Rectangle(g.Q, g.V, 3 * g.Q, 3 * g.V);
  canvas.FloodFillBorder(g.Q + 2, g.V + 2, c);
}

}  // namespace

void TMyDraw::DrawPalette() {
  const PaletteGeometry g(PaletteImage);
  Canvas canvas(PaletteImage);

  canvas.PenWidth = 3;
  canvas.PenColor = kGrey;
  canvas.BrushColor = kWhite;
  canvas.Rectangle(0, 0, g.W - 1, g.H - 1);

  canvas.PenWidth = 2;
  canvas.MoveTo(g.D, g.M);
  canvas.LineTo(g.W - 1, g.M);
  canvas.MoveTo(g.D, 0);
  canvas.LineTo(g.D, g.H - 1);

  canvas.PenWidth = 1;
  canvas.Rectangle(g.Q - 1, g.V - 1, 3 * g.Q + 1, 3 * g.V + 1);

  PaintSquare(canvas, g, kRed);

  for (int i = 0; i < 8; ++i) {
    const int x = g.SwatchLeft(i);
    const TColor top = PaletteColors[i];
    canvas.PenColor = top;
    canvas.BrushColor = top;
    canvas.Rectangle(x, 3, x + g.SW - 1, g.SH + 3);
    canvas.FloodFillBorder(x + 2, 5, top);
  }
  for (int i = 0; i < 8; ++i) {
    const int x = g.SwatchLeft(i);
    const TColor bottom = PaletteColors[8 + i];
    canvas.PenColor = bottom;
    canvas.BrushColor = bottom;
    canvas.Rectangle(x, g.M + 2, x + g.SW - 1, g.M + 2 + g.SH);
    canvas.FloodFillBorder(x + 2, g.M + 4, bottom);
  }
}

std::optional<TColor> TMyDraw::PickPaletteColor(int x, int y) {
  if (!PaletteImage.Contains(x, y)) return std::nullopt;
  const TColor c = PaletteImage.GetPixel(x, y);
  if (c == kWhite) return std::nullopt;
  Canvas canvas(PaletteImage);
  PaintSquare(canvas, PaletteGeometry(PaletteImage), c);
  return c;
}

}  // namespace glyph
