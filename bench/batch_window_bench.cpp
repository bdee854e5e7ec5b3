// The batch window's run of 40,000 pieces as the user-interface thread sees
// it: how long the click keeps the thread, the longest stretch the thread is
// held without handling events (measured by a 1 ms heartbeat), and the time
// until the listings are in the boxes. background:0 converts inside the
// click (as every run did before); background:1 is the window's own choice,
// a run on its own thread from 2048 pieces. big:1 takes the costliest glyphs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

#include "app/BatchRun.h"
#include "app/BatchText.h"
#include "app/Unit1.h"
#include "app/Unit3.h"
#include "glyph/work/job_count.h"
#include "window_bench_support.h"

namespace {

int Jobs() { return glyph::JobCount(); }

QString Text(int pieces) {
  const QString line = QString::fromUtf8("每天学习一点点进步").repeated(5);
  QString text;
  for (int n = 0; n < pieces; n += 45) text += line.left(std::min(45, pieces - n)) + QLatin1Char('\n');
  return text;
}

void BM_BatchWindowRun(benchmark::State& state) {
  NoDialogs dialogs;
  TForm1 form1(dialogs);
  TForm3 form3(&form1, form1.Image2Canvas(), dialogs);
  form1.SetBatchWindow(&form3);
  form1.show();
  QApplication::processEvents();
  if (state.range(2) == 1) {  // the costliest glyphs: 32 x 32, 30 points, bold
    form1.ComboBox2->setCurrentIndex(4);
    form1.SpinEdit1->setValue(30);
    form1.CheckBox1->setChecked(true);
  }
  form3.show();
  form3.Memo1->setPlainText(Text(static_cast<int>(state.range(1))));
  form3.BackgroundPieces = state.range(0) == 0 ? std::numeric_limits<std::size_t>::max() : 2048;
  QApplication::processEvents();

  double clickMs = 0, stallMs = 0, doneMs = 0;
  for (auto _ : state) {
    form3.Memo2->clear();
    QApplication::processEvents();
    QElapsedTimer clock, sinceTick;
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
      longest = std::max(longest, sinceTick.nsecsElapsed());
      sinceTick.restart();
    });
    clock.start();
    sinceTick.start();
    heartbeat.start();
    form3.Button3Click();
    const qint64 click = clock.nsecsElapsed();
    longest = std::max(longest, click);
    while (form3.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QApplication::processEvents();  // the boxes' repaint
    const qint64 done = clock.nsecsElapsed();
    heartbeat.stop();
    longest = std::max(longest, sinceTick.nsecsElapsed());
    state.SetIterationTime(static_cast<double>(done) / 1e9);
    clickMs += click / 1e6;
    stallMs += longest / 1e6;
    doneMs += done / 1e6;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["click_ms"] = clickMs / n;
  state.counters["longest_stall_ms"] = stallMs / n;
  state.counters["listings_shown_ms"] = doneMs / n;
}
BENCHMARK(BM_BatchWindowRun)
    ->ArgNames({"background", "pieces", "big"})
    ->Args({0, 40000, 0})
    ->Args({1, 40000, 0})
    ->Args({1, 40000, 1})
    ->Args({0, 2047, 0})
    ->Args({0, 2047, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Cancel at a given moment of a long run (32 x 32, 30 points: about 1.7 s):
// the time until its thread has stopped, whatever stage it is in (rendering,
// listing text, documents).
void BM_CancelLatency(benchmark::State& state) {
  glyph::EnvSetType2 settings;
  settings.Font.Name = "AR PL UMing CN";
  settings.Font.Size = 30;
  settings.FormatIndex = 4;
  settings.DoubleByte = 1;
  const batchtext::GbkLines lines = batchtext::BoxTextToGbkLines(Text(40000));
  QObject context;
  const QFont font;
  for (auto _ : state) {
    auto run = std::make_unique<TBatchRun>(settings, lines.Lines, 40000, Jobs(), 96, font, &context,
                                           [](const TBatchRun*) {});
    std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
    QElapsedTimer clock;
    clock.start();
    run->Cancel();
    run.reset();  // waits for the thread
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_CancelLatency)
    ->ArgName("after_ms")
    ->Arg(50)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1200)
    ->Arg(1500)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
