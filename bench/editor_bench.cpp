// The editor's hot paths: laying out the view, one preview per mouse move,
// and loading a shape file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "editor/MyClass.h"
#include "editor/strokes.h"

namespace {

struct Editor {
  Editor() : View(glyph::kViewWidth, glyph::kViewHeight), Palette(glyph::kPaletteWidth, glyph::kPaletteHeight),
             Draw(View, Palette, Code, Asm, Format) {}
  glyph::Bitmap View, Palette;
  glyph::TStringLines Code, Asm;
  std::int32_t Format = 4;
  glyph::TMyDraw Draw;
};

void BM_SetFormatAndRedraw32x32(benchmark::State& state) {
  Editor e;
  for (int c = 0; c < 32; ++c)
    for (int r = 0; r < 32; ++r) e.Draw.Grid(c, r).Color = 0x0000FF;
  for (auto _ : state) {
    e.Draw.SetFormat(4);
    for (auto& column : e.Draw.Grid.Cells)
      for (auto& cell : column) cell.State = 1;
    e.Draw.RedrawDots();
    benchmark::DoNotOptimize(e.View.Pixels().data());
  }
}
BENCHMARK(BM_SetFormatAndRedraw32x32);

// Alternating between two far corners: every move restores and repaints the
// largest list a preview can hold.
template <int Tool>
void BM_StrokeMoveWholeGrid(benchmark::State& state) {
  Editor e;
  e.Draw.SetFormat(4);
  glyph::TStrokeState stroke;
  glyph::StrokePress(e.Draw, stroke, Tool, 0x0000FF, 1, 4);
  bool far = false;
  for (auto _ : state) {
    far = !far;
    const int x = far ? 190 : 100, y = far ? 193 : 100;
    glyph::StrokeMove(e.Draw, stroke, Tool, 0x0000FF, x, y);
  }
  glyph::StrokeRelease(e.Draw, stroke);
}
BENCHMARK_TEMPLATE(BM_StrokeMoveWholeGrid, glyph::dtLine);
BENCHMARK_TEMPLATE(BM_StrokeMoveWholeGrid, glyph::dtRectangle);
BENCHMARK_TEMPLATE(BM_StrokeMoveWholeGrid, glyph::dtEllipse);

void BM_LoadShape(benchmark::State& state) {
  Editor e;
  e.Draw.SetFormat(4);
  for (int k = 0; k < 32; ++k) e.Draw.LightDot(k, k, 0x00FF00);
  const std::string path = "/tmp/pixanto-bench-" + std::to_string(::getpid()) + ".shp";
  e.Draw.SaveShape(path);
  for (auto _ : state) e.Draw.LoadShape(path);
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadShape);

void BM_SaveShape(benchmark::State& state) {
  Editor e;
  e.Draw.SetFormat(4);
  const std::string path = "/tmp/pixanto-bench-save-" + std::to_string(::getpid()) + ".shp";
  for (auto _ : state) e.Draw.SaveShape(path);
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveShape);

}  // namespace

BENCHMARK_MAIN();
