// The per-character road of a batch run (MakeCode + WriteCode + WriteAsm)
// beside a bare FreeType loop that loads and renders the same glyphs with
// the same flags, in the same run. Characters: the 6763 GB2312 hanzi.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "glyph/batch/one_word_code.h"
#include "glyph/canvas/bitmap.h"
#include "glyph/text/codepage.h"

namespace {

// GBK bytes of every GB2312 hanzi, rows 0xB0..0xF7 (0xD7FA..0xD7FE are unused).
const std::vector<std::string>& Hanzi() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> v;
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
      for (int trail = 0xA1; trail <= 0xFE; ++trail) {
        if (lead == 0xD7 && trail > 0xF9) continue;
        v.push_back({static_cast<char>(lead), static_cast<char>(trail)});
      }
    return v;
  }();
  return all;
}

class CountingSink final : public glyph::OutputSink {
 public:
  void Write(std::string_view text) override { bytes += text.size(); }
  std::size_t bytes = 0;
};

void Road(benchmark::State& state, const char* family, int size, int format) {
  glyph::Bitmap bmp(glyph::kRenderBitmapSize, glyph::kRenderBitmapSize);
  glyph::RenderCanvas canvas(bmp);
  glyph::TGetOneWordCode conv(canvas);
  conv.Settings.Font.Name = family;
  conv.Settings.Font.Size = size;
  conv.Settings.FormatIndex = format;
  conv.Settings.BitOrder = 1;
  conv.Settings.Direction = 1;
  const glyph::FormatSize fs = glyph::FormatFromIndex(format);
  conv.Columns = fs.Columns;
  conv.Rows = fs.Rows;
  CountingSink code, assembly;
  conv.CodeFile = &code;
  conv.AsmFile = &assembly;
  const auto& chars = Hanzi();
  std::size_t i = 0;
  std::uint16_t number = 1;
  for (auto _ : state) {
    const std::string& piece = chars[i];
    conv.MakeCode(piece);
    conv.WriteCode(piece, number++);
    conv.WriteAsm(piece);
    if (++i == chars.size()) i = 0;
  }
  benchmark::DoNotOptimize(code.bytes + assembly.bytes);
  state.SetItemsProcessed(state.iterations());
}

void BareFreeType(benchmark::State& state, const char* family, int size, int /*format*/) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  FcChar8* file = nullptr;
  int index = 0;
  FcPatternGetString(match, FC_FILE, 0, &file);
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  if (FT_New_Face(lib, reinterpret_cast<const char*>(file), index, &face) != 0) {
    state.SkipWithError("cannot open the font");
    return;
  }
  FcPatternDestroy(match);
  FcPatternDestroy(pat);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>((size * 96 * 2 + 72) / 144));
  std::vector<char32_t> cps;
  for (const auto& c : Hanzi()) cps.push_back(glyph::DecodeGbk(c)[0]);
  std::size_t i = 0;
  for (auto _ : state) {
    FT_Load_Char(face, cps[i], FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT);
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
    benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    if (++i == cps.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

// Outlines: WenQuanYi Zen Hei has no strikes; AR PL UMing at 11 pt (15 px)
// is drawn from its strike.
#define PAIR(name, family, size, format)                                  \
  BENCHMARK_CAPTURE(Road, name, family, size, format)->MinTime(1.0);       \
  BENCHMARK_CAPTURE(BareFreeType, name, family, size, format)->MinTime(1.0)

PAIR(zenhei_16px_16x16, "WenQuanYi Zen Hei", 12, 2);
PAIR(zenhei_32px_32x32, "WenQuanYi Zen Hei", 24, 4);
PAIR(uming_32px_32x32, "AR PL UMing CN", 24, 4);
PAIR(uming_strike_15px_16x16, "AR PL UMing CN", 11, 2);

}  // namespace

BENCHMARK_MAIN();
