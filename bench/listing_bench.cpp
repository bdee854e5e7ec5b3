// decode's reading: a listing of about 64 MB (a table's C file of 16 x 16
// glyphs, or the batch's C entries at 32 x 32) through the listing stream in
// 64 KB chunks, as pixanto-cli decode reads it. Counters: mb_per_s of
// listing; peak_rss_mb the process's peak so far (the text itself is built
// once, outside the timing, and is most of it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>

#include "glyph/decode/listing_stream.h"

namespace {

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

std::string Hex(int v) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("0x") + kHex[(v >> 4) & 0xF] + kHex[v & 0xF];
}

std::string Listing(bool table) {
  const int bytes = table ? 32 : 128;
  std::string glyph;
  for (int i = 0; i < bytes; ++i) glyph += (i ? "," : "") + Hex(i * 37);
  std::string text = table ? "const unsigned char FONT[][32] = {\n" : "";
  for (int n = 1; text.size() < (std::size_t{64} << 20); ++n) {
    if (table) text += "  {" + glyph + "}, /* B0A1 \xB0\xA1 */\n";
    else text += "//  \xB0\xA1\r\nchar code _word" + std::to_string(n) + "={" + glyph + "}\r\n";
  }
  if (table) text += "};\n";
  return text;
}

void BM_ReadListing(benchmark::State& state) {
  const bool table = state.range(0) == 0;
  const std::string text = Listing(table);
  std::size_t glyphs = 0;
  for (auto _ : state) {
    glyph::ListingStream stream(table ? 32 : 128, [&glyphs](glyph::ListingGlyph&& g) {
      glyphs += g.Bytes.size();
    });
    for (std::size_t at = 0; at < text.size(); at += 64 << 10)
      stream.Feed(std::string_view(text).substr(at, 64 << 10));
    stream.Finish();
    benchmark::DoNotOptimize(glyphs);
  }
  state.counters["mb_per_s"] = benchmark::Counter(static_cast<double>(text.size()) / (1 << 20),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_ReadListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
