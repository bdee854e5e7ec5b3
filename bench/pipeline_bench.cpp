// The main window's two hot paths: one change of a setting (layout, render,
// encode, list, redraw) and one stroke move at 32 x 32.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/MyClass.h"
#include "editor/strokes.h"
#include "glyph/raster/font_list.h"
#include "glyph/raster/render_canvas.h"

#ifdef PIXANTO_BENCH_WITH_APP
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/Unit1.h"
#include "window_bench_support.h"
#endif

namespace {

// The editor as the main window holds it, with plain line lists as panes.
struct Editor {
  glyph::Bitmap View{glyph::kViewWidth, glyph::kViewHeight};
  glyph::Bitmap Palette{glyph::kPaletteWidth, glyph::kPaletteHeight};
  glyph::Bitmap Image2{glyph::kRenderBitmapSize, glyph::kRenderBitmapSize};
  glyph::RenderCanvas Canvas{Image2};
  glyph::TStringLines Code, Asm;
  glyph::EnvSetType Env;
  glyph::TMyDraw Draw{View, Palette, Code, Asm, Env.FormatIndex};

  explicit Editor(int format) {
    const auto families = glyph::InstalledFontFamilies();
    Env.Font.Name = families.empty() ? std::string("AR PL UMing CN") : families.front();
    Env.Font.Size = 24;
    Env.FormatIndex = format;
    Draw.RenderCanvas = &Canvas;
    Draw.SetFormat(format);
  }
};

// The pipeline's editor half, as one settings change runs it.
void BM_SettingsChange(benchmark::State& state) {
  Editor e(static_cast<int>(state.range(0)));
  const std::string text = "\xD7\xD6";  // 字 in GBK
  for (auto _ : state) {
    e.Draw.SetFormat(e.Env.FormatIndex);
    e.Draw.RenderText(text, e.Env);
    e.Draw.RedrawDots();
    benchmark::DoNotOptimize(e.View.Pixels().data());
  }
}
BENCHMARK(BM_SettingsChange)->Arg(2)->Arg(4)->ArgName("format")->Unit(benchmark::kMicrosecond);

// One move of a stroke to another cell at 32 x 32, per tool. The moves go
// back and forth between two far cells so every move redraws a whole shape.
void BM_StrokeMove32(benchmark::State& state) {
  Editor e(4);
  const auto tool = static_cast<std::uint8_t>(state.range(0));
  glyph::TStrokeState stroke;
  const auto at = [&](int col, int row) {
    return std::pair{e.Draw.OffsetX + col * e.Draw.CellWidth + 2,
                     e.Draw.OffsetY + row * e.Draw.CellHeight + 2};
  };
  const auto [px, py] = at(1, 1);
  glyph::StrokePress(e.Draw, stroke, tool, glyph::kRed, px, py);
  const auto [ax, ay] = at(30, 29);
  const auto [bx, by] = at(29, 30);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    glyph::StrokeMove(e.Draw, stroke, tool, glyph::kRed, flip ? ax : bx, flip ? ay : by);
    benchmark::DoNotOptimize(e.View.Pixels().data());
  }
  glyph::StrokeRelease(e.Draw, stroke);
}
BENCHMARK(BM_StrokeMove32)
    ->Arg(glyph::dtPen)
    ->Arg(glyph::dtLine)
    ->Arg(glyph::dtRectangle)
    ->Arg(glyph::dtEllipse)
    ->Arg(glyph::dtEraser)
    ->ArgName("tool")
    ->Unit(benchmark::kMicrosecond);

#ifdef PIXANTO_BENCH_WITH_APP
struct Window {
  NoDialogs Dialogs;
  TForm1 Form{Dialogs};
  Window() {
    Form.show();
    QApplication::processEvents();
  }
};

// The whole pipeline in the window: the panes rewritten and the view
// painted on the screen's backing store.
void BM_WindowSettingsChange(benchmark::State& state) {
  Window w;
  w.Form.SpinEdit1->setValue(24);
  w.Form.Edit2->setText(QStringLiteral("字"));
  {
    const QSignalBlocker b(w.Form.ComboBox2);
    w.Form.ComboBox2->setCurrentIndex(static_cast<int>(state.range(0)));
  }
  for (auto _ : state) {
    w.Form.Edit2Change();
    w.Form.Image1->repaint();
  }
}
BENCHMARK(BM_WindowSettingsChange)->Arg(2)->Arg(4)->ArgName("format")->Unit(benchmark::kMicrosecond);

void SendMouse(QWidget* w, QEvent::Type type, QPoint pos) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

// One mouse move event of a line stroke at 32 x 32, with the view painted.
void BM_WindowStrokeMove32(benchmark::State& state) {
  Window w;
  {
    const QSignalBlocker b(w.Form.ComboBox2);
    w.Form.ComboBox2->setCurrentIndex(4);
  }
  w.Form.Edit2Change();
  w.Form.ToolButton11->click();  // the line tool
  SendMouse(w.Form.Image1, QEvent::MouseButtonPress, QPoint(8, 8));
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    SendMouse(w.Form.Image1, QEvent::MouseMove, flip ? QPoint(182, 176) : QPoint(176, 182));
    w.Form.Image1->repaint();
  }
  SendMouse(w.Form.Image1, QEvent::MouseButtonRelease, QPoint(8, 8));
}
BENCHMARK(BM_WindowStrokeMove32)->Unit(benchmark::kMicrosecond);

void SendKey(QWidget* w, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

void RepaintPanes(TForm1& f) {
  f.Memo1->viewport()->repaint();
  f.Memo2->viewport()->repaint();
  f.Image1->repaint();
}

// A key press in the character field to the repainted view and panes; the
// keys type a character and take it back in turn, each one undo step.
void BM_WindowKeyToPanes(benchmark::State& state) {
  Window w;
  {
    const QSignalBlocker b(w.Form.ComboBox2);
    w.Form.ComboBox2->setCurrentIndex(static_cast<int>(state.range(0)));
  }
  w.Form.Edit2->setFocus();
  bool typed = false;
  for (auto _ : state) {
    typed = !typed;
    if (typed)
      SendKey(w.Form.Edit2, Qt::Key_W, QStringLiteral("W"));
    else
      SendKey(w.Form.Edit2, Qt::Key_Backspace, QString());
    RepaintPanes(w.Form);
  }
  if (w.Form.History.UndoCount() == 0) state.SkipWithError("no step was recorded");
}
BENCHMARK(BM_WindowKeyToPanes)->Arg(2)->Arg(4)->ArgName("format")->Unit(benchmark::kMicrosecond);

// Undo at 32 x 32 through the window's menu item, then Redo, each followed
// by the repainted view and panes.
void BM_WindowUndo32(benchmark::State& state) {
  Window w;
  w.Form.Edit2->setText(QStringLiteral("字"));
  w.Form.ComboBox2->setCurrentIndex(4);  // a step: the 32 x 32 glyph
  w.Form.SpinEdit1->setValue(24);        // and another
  bool undo = false;
  for (auto _ : state) {
    undo = !undo;
    (undo ? w.Form.Undo1 : w.Form.Redo1)->trigger();
    RepaintPanes(w.Form);
  }
  if (w.Form.MyDraw->Columns != 32) state.SkipWithError("not at 32 x 32");
}
BENCHMARK(BM_WindowUndo32)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef PIXANTO_BENCH_WITH_APP
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
