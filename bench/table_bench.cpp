// The whole GBK table (its binary alone, and with the C and assembler text)
// beside the batch of the same characters, at 16 x 16 and 32 x 32, on one
// worker and on all cores. Counters: per_glyph is the
// wall time per slot or piece; peak_rss_mb the process's peak so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "glyph/batch/batch_pipeline.h"
#include "glyph/table_build/table_builder.h"
#include "glyph/table_build/table_listings.h"
#include "glyph/work/job_count.h"

namespace {

constexpr const char* kFont = "AR PL UMing CN";

int Jobs(int arg) { return glyph::JobCount(arg); }

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

class NullSink final : public glyph::OutputSink {
 public:
  void Write(std::string_view text) override { bytes += text.size(); }
  std::size_t bytes = 0;
};

glyph::EnvSetType2 Settings(int format) {
  glyph::EnvSetType2 s;
  s.Font.Name = kFont;
  s.Font.Size = format == 4 ? 24 : 12;
  s.FormatIndex = format;
  s.DoubleByte = 1;
  return s;
}

// The table with its binary written (to a counting sink).
void BM_GbkTable(benchmark::State& state) {
  const glyph::SlotLayout layout = glyph::SlotLayout::Gbk();
  glyph::TableSettings s{Settings(static_cast<int>(state.range(0))), 96, Jobs(static_cast<int>(state.range(1)))};
  for (auto _ : state) {
    NullSink sink;
    glyph::TableBinWriter bin(sink);
    glyph::BuildTable(layout, s, [&](const glyph::TableSlot& slot) {
      bin.Slot(slot);
      return true;
    });
    benchmark::DoNotOptimize(sink.bytes);
  }
  state.counters["per_glyph"] = benchmark::Counter(static_cast<double>(layout.Slots()),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_rss_mb"] = PeakRssMb();
}

// The table with its binary, C and assembler text, as pixanto-cli table
// writes them: the same text work as the batch's two listings.
void BM_GbkTableListings(benchmark::State& state) {
  const glyph::SlotLayout layout = glyph::SlotLayout::Gbk();
  glyph::TableSettings s{Settings(static_cast<int>(state.range(0))), 96, Jobs(static_cast<int>(state.range(1)))};
  s.CodeLines = s.AsmEntries = true;
  const int glyphBytes = glyph::TableGlyphBytes(s.Settings);
  for (auto _ : state) {
    NullSink binSink, codeSink, asmSink;
    glyph::TableBinWriter bin(binSink);
    glyph::TableCWriter code(codeSink, layout, glyphBytes, "font_table", glyph::CommentEncoding::Gbk, "bench");
    glyph::TableAsmWriter assembly(asmSink, layout, glyph::CommentEncoding::Gbk);
    glyph::BuildTable(layout, s, [&](const glyph::TableSlot& slot) {
      bin.Slot(slot);
      code.Slot(slot);
      assembly.Slot(slot);
      return true;
    });
    code.Finish();
    benchmark::DoNotOptimize(codeSink.bytes);
  }
  state.counters["per_glyph"] = benchmark::Counter(static_cast<double>(layout.Slots()),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_rss_mb"] = PeakRssMb();
}

// The batch of the same 23,940 codes as text lines of 94 codes.
void BM_GbkBatch(benchmark::State& state) {
  const glyph::SlotLayout layout = glyph::SlotLayout::Gbk();
  std::vector<std::string> lines(1);
  for (std::uint32_t k = 0; k < layout.Slots(); ++k) {
    if (lines.back().size() == 2 * 94) lines.emplace_back();
    lines.back() += layout.CodeBytesOf(k);
  }
  glyph::BatchSettings s{Settings(static_cast<int>(state.range(0))), 96, Jobs(static_cast<int>(state.range(1)))};
  for (auto _ : state) {
    NullSink code, assembly;
    glyph::BatchPipeline pipeline(s, code, assembly);
    for (const std::string& line : lines) pipeline.AddLine(line);
    pipeline.Finish();
    benchmark::DoNotOptimize(code.bytes);
  }
  state.counters["per_glyph"] = benchmark::Counter(static_cast<double>(layout.Slots()),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_rss_mb"] = PeakRssMb();
}

// format 2 (16 x 16) and 4 (32 x 32); jobs 1 and 0 (all cores)
BENCHMARK(BM_GbkTable)->ArgsProduct({{2, 4}, {1, 0}})->ArgNames({"format", "jobs"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GbkTableListings)->ArgsProduct({{2, 4}, {1, 0}})->ArgNames({"format", "jobs"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GbkBatch)->ArgsProduct({{2, 4}, {1, 0}})->ArgNames({"format", "jobs"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
