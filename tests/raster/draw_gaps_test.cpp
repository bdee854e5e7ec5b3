// What a drawing left blank: the canvas's own account of each text, and the
// tally a run keeps of it.
#include <gtest/gtest.h>

#include <string>

#include "glyph/canvas/bitmap.h"
#include "glyph/raster/draw_gaps.h"
#include "glyph/raster/render_canvas.h"
#include "glyph/text/codepage.h"

namespace {

using namespace glyph;

// Whatever the installed fonts, the canvas names exactly the characters no
// face has (control characters aside), and only those.
TEST(DrawGaps, TheCanvasNamesTheCharactersNoFaceHas) {
  Bitmap bmp(kRenderBitmapSize, kRenderBitmapSize);
  RenderCanvas canvas(bmp);
  TFont font;
  font.Name = "DejaVu Sans";
  canvas.SetFont(font);
  std::string texts[] = {"A", "\x01", " ", "\xA1\xA1", "\xA8\xA6", "\xB0\xA1", "\xD7\xF9", "\xFE\x4F", "\x81\x40"};
  for (const std::string& gbk : texts) {
    const std::u32string cps = DecodeGbk(gbk);
    ASSERT_EQ(cps.size(), 1u);
    canvas.Whiten();
    canvas.DrawText(gbk);
    const char32_t c = cps[0];
    const bool none = canvas.FaceFor(c) == RenderCanvas::kNoFace && c >= 0x20;
    EXPECT_EQ(canvas.LastDrawGaps().NoFace, none ? std::u32string(1, c) : std::u32string()) << std::hex << static_cast<unsigned>(c);
    EXPECT_TRUE(canvas.LastDrawGaps().LoadFailed.empty());
  }
  canvas.DrawText("");
  EXPECT_TRUE(canvas.LastDrawGaps().Empty());
}

TEST(DrawGaps, TheTallyCountsGlyphsAndNamesCharactersInTheOrderTheyCame) {
  DrawGapTally first, later;
  DrawGaps none, two, again, broken;
  two.NoFace = U"中文";
  again.NoFace = U"文";
  broken.LoadFailed.push_back({U'A', "Broken Sans", "/fonts/broken.ttf", 0x14});
  first.Add(none);
  first.Add(two);
  later.Add(again);
  later.Add(broken);
  later.Add(broken);
  EXPECT_TRUE(DrawGapTally().Lines().empty());
  EXPECT_EQ(first.Lines(), std::vector<std::string>{
                               "1 glyph blank: no installed font draws 2 characters: \"中\" (U+4E2D), \"文\" (U+6587)"});
  first.Append(later);
  EXPECT_EQ(first.NoFaceGlyphs(), 2u);
  EXPECT_EQ(first.LoadFailedGlyphs(), 2u);
  EXPECT_TRUE(first.NoFaceChars() == (std::vector<char32_t>{U'中', U'文'}));
  EXPECT_EQ(first.Lines(1),
            (std::vector<std::string>{
                "2 glyphs blank: the font failed to load the glyph of \"A\" (U+0041) in \"Broken Sans\" "
                "(/fonts/broken.ttf)",
                "2 glyphs blank: no installed font draws 2 characters: \"中\" (U+4E2D), ... (1 more)"}));
  EXPECT_EQ(GlyphLoadFailureText(broken.LoadFailed[0]),
            "the font \"Broken Sans\" (/fonts/broken.ttf) failed to load the glyph of \"A\" (U+0041) (FreeType "
            "error 0x14)");
  EXPECT_EQ(NoFaceText(U'\x7F'), "no installed font draws U+007F: its glyph is blank");
}

}  // namespace
