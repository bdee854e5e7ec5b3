// The rasteriser through RenderCanvas and RenderIntoGrid, with the fonts the
// project depends on (fonts-arphic-uming, fonts-wqy-zenhei, DejaVu).
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <string>

#include "glyph/canvas/bitmap.h"
#include "glyph/raster/font_list.h"
#include "glyph/raster/render_canvas.h"
#include "glyph/text/codepage.h"

namespace glyph {
namespace {

constexpr const char* kUming = "AR PL UMing CN";
constexpr const char* kZenHei = "WenQuanYi Zen Hei";
constexpr const char* kDejaVu = "DejaVu Sans";

std::string Gbk(const char* utf8) {
  GbkResult r = Utf8ToGbk(utf8);
  EXPECT_TRUE(r.ok()) << utf8;
  return r.Bytes;
}

TFont Font(const char* name, int size, std::uint8_t style = 0) {
  TFont f;
  f.Name = name;
  f.Size = size;
  f.Style = style;
  return f;
}

// Lit dots of a columns x rows grid as text, one row a line.
std::string Dots(const DotGridType& g, int columns, int rows) {
  std::string s;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) s += g(x, y).State ? '#' : '.';
    s += '\n';
  }
  return s;
}

int LitCount(const DotGridType& g, int columns, int rows) {
  int n = 0;
  for (int x = 0; x < columns; ++x)
    for (int y = 0; y < rows; ++y) n += g(x, y).State;
  return n;
}

class RasterTest : public ::testing::Test {
 protected:
  Bitmap bmp{kRenderBitmapSize, kRenderBitmapSize};
  RenderCanvas canvas{bmp};

  DotGridType Render(const TFont& f, const std::string& gbk, int columns = 32, int rows = 32) {
    DotGridType g;
    RenderIntoGrid(canvas, f, gbk, g, columns, rows, nullptr);
    return g;
  }
};

TEST_F(RasterTest, EmptyTextAndLoneLeadByteDrawNothing) {
  // Draw something first, so that the whitening must clear it.
  Render(Font(kUming, 30), Gbk("啊"));
  const TColor red = 0x0000FF;
  for (const std::string& text : {std::string(), std::string("\xB0")}) {
    DotGridType g;
    for (auto& col : g.Cells)
      for (auto& c : col) c = {1, 0x123456};
    RenderIntoGrid(canvas, Font(kUming, 11), text, g, 16, 16, &red);
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(g(x, y).State, 0);
        EXPECT_EQ(g(x, y).Color, kWhite);
      }
    EXPECT_EQ(g(16, 0).State, 1) << "cells outside the area keep what they held";
    EXPECT_EQ(g(0, 16).Color, 0x123456u);
  }
}

TEST_F(RasterTest, RenderingIsMonochromeBlackOnWhite) {
  for (const char* name : {kUming, kZenHei, kDejaVu}) {
    Render(Font(name, 24, fsItalic | fsUnderline), Gbk("永"));
    int black = 0;
    for (TColor p : bmp.Pixels()) {
      ASSERT_TRUE(p == 0x000000 || p == kWhite) << name << " " << std::hex << p;
      black += p == 0;
    }
    EXPECT_GT(black, 20) << name;
  }
}

TEST_F(RasterTest, TwoLettersSideBySide) {
  const TFont f = Font(kDejaVu, 11);
  const DotGridType a = Render(f, "A"), b = Render(f, "B"), ab = Render(f, "AB");
  // "AB" is "A" at the left edge and "B" shifted right by A's advance.
  int shift = -1;
  for (int dx = 1; dx < 20 && shift < 0; ++dx) {
    bool same = true;
    for (int x = 0; x < 32 && same; ++x)
      for (int y = 0; y < 32 && same; ++y) {
        const int want = a(x, y).State | (x >= dx ? b(x - dx, y).State : 0);
        same = ab(x, y).State == want;
      }
    if (same) shift = dx;
  }
  EXPECT_GE(shift, 6) << Dots(ab, 32, 16);
  EXPECT_LE(shift, 12);
  // A narrow format shows only part of the first letter.
  DotGridType narrow = Render(f, "AB", 8, 8);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) EXPECT_EQ(narrow(x, y).State, a(x, y).State);
}

TEST_F(RasterTest, LargeCharacterIsCutOffNotScaled) {
  const TFont f = Font(kUming, 30);  // 40 px at 96 dpi
  const std::string text = Gbk("啊");
  const DotGridType big = Render(f, text, 32, 32);
  bool inkBeyond16 = false;
  for (int y = 0; y < kRenderBitmapSize; ++y)
    for (int x = 16; x < kRenderBitmapSize; ++x) inkBeyond16 |= bmp.GetPixel(x, y) != kWhite;
  EXPECT_TRUE(inkBeyond16);
  const DotGridType small = Render(f, text, 16, 16);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) EXPECT_EQ(small(x, y).State, big(x, y).State) << x << "," << y;
  EXPECT_GT(LitCount(small, 16, 16), 10);
}

TEST_F(RasterTest, EmHeightFollowsSizeAndDpi) {
  // The ink of a full-height character grows with round(size * dpi / 72).
  auto inkRows = [&](int size, int dpi) {
    canvas.SetDpi(dpi);
    Render(Font(kZenHei, size), Gbk("田"));
    int top = 99, bottom = -1;
    for (int y = 0; y < kRenderBitmapSize; ++y)
      for (int x = 0; x < kRenderBitmapSize; ++x)
        if (bmp.GetPixel(x, y) != kWhite) top = std::min(top, y), bottom = std::max(bottom, y);
    return bottom - top + 1;
  };
  const int at12 = inkRows(12, 96), at24 = inkRows(24, 96), at12x2 = inkRows(12, 192);
  EXPECT_EQ(at24, at12x2);
  EXPECT_GT(at24, at12 * 3 / 2);
}

TEST_F(RasterTest, BoldTogglesOnItsOwn) {
  TFont f = Font(kDejaVu, 14, fsItalic | fsUnderline);
  const std::string text = "H";
  const DotGridType before = Render(f, text);
  f.SetStyle(fsBold, true);
  EXPECT_TRUE(f.Has(fsItalic) && f.Has(fsUnderline));
  const DotGridType bold = Render(f, text);
  f.SetStyle(fsBold, false);
  EXPECT_EQ(f.Style, fsItalic | fsUnderline);
  const DotGridType after = Render(f, text);
  EXPECT_EQ(Dots(after, 32, 32), Dots(before, 32, 32));
  EXPECT_GT(LitCount(bold, 32, 32), LitCount(before, 32, 32));
}

TEST_F(RasterTest, SyntheticBoldAndItalicWhereTheFamilyHasNone) {
  // AR PL UMing has one light upright face: bold and italic are synthesised.
  const std::string text = Gbk("田");
  const DotGridType plain = Render(Font(kUming, 24), text);
  const DotGridType bold = Render(Font(kUming, 24, fsBold), text);
  const DotGridType italic = Render(Font(kUming, 24, fsItalic), text);
  EXPECT_GT(LitCount(bold, 32, 32), LitCount(plain, 32, 32));
  EXPECT_NE(Dots(italic, 32, 32), Dots(plain, 32, 32));
}

TEST_F(RasterTest, UnderlineAddsLitDots) {
  for (const char* name : {kDejaVu, kUming}) {
    const DotGridType plain = Render(Font(name, 11), "a", 16, 16);
    const DotGridType under = Render(Font(name, 11, fsUnderline), "a", 16, 16);
    int added = 0;
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) {
        EXPECT_GE(under(x, y).State, plain(x, y).State) << name;
        added += under(x, y).State - plain(x, y).State;
      }
    EXPECT_GE(added, 4) << name << "\n" << Dots(under, 16, 16);
  }
}

TEST_F(RasterTest, EditorAndBatchSamplingGiveTheSameStates) {
  const TFont f = Font(kUming, 11);
  const std::string text = Gbk("字");
  const TColor red = 0x0000FF;
  DotGridType editor, batch;
  for (auto& col : batch.Cells)
    for (auto& c : col) c.Color = 0xABCDEF;
  RenderIntoGrid(canvas, f, text, editor, 16, 16, &red);
  RenderIntoGrid(canvas, f, text, batch, 16, 16, nullptr);
  EXPECT_GT(LitCount(editor, 16, 16), 10);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      EXPECT_EQ(editor(x, y).State, batch(x, y).State);
      EXPECT_EQ(editor(x, y).Color, editor(x, y).State ? red : kWhite);
      EXPECT_EQ(batch(x, y).Color, 0xABCDEFu) << "the batch road leaves Color alone";
    }
}

TEST_F(RasterTest, MissingGlyphsComeFromTheFaceFontconfigPicks) {
  // DejaVu Sans has no hanzi; an unknown family falls back too.
  for (const char* name : {kDejaVu, "No Such Family 123"}) {
    const DotGridType g = Render(Font(name, 12), Gbk("啊"));
    EXPECT_GT(LitCount(g, 16, 16), 20) << name;
  }
}

TEST_F(RasterTest, OutlinesKeepEveryStroke) {
  // The left stem of the 口 in 啊: font hints on the monochrome target drop
  // it at 16 px, the auto-hinter keeps it.
  const DotGridType g = Render(Font(kZenHei, 12), Gbk("啊"), 16, 16);
  int stem = 0;
  for (int y = 0; y < 16; ++y) stem += g(0, y).State;
  EXPECT_GE(stem, 6) << Dots(g, 16, 16);
}

TEST_F(RasterTest, AbsurdSizesAndDpiAreSafe) {
  const auto start = std::chrono::steady_clock::now();
  for (int size : {0, -5, 100000, INT_MIN, INT_MAX, 1}) {
    for (int dpi : {96, 1, INT_MAX}) {
      canvas.SetDpi(dpi);
      DotGridType g = Render(Font(kUming, size, fsBold | fsItalic | fsUnderline), Gbk("啊A"));
      (void)g;
    }
  }
  // Not a timing assertion: a run-away size would take minutes, not seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST_F(RasterTest, WhiteningIsABorderFillBoundedByRed) {
  for (TColor& p : bmp.Pixels()) p = 0x000000;
  canvas.Whiten();
  for (TColor p : bmp.Pixels()) ASSERT_EQ(p, kWhite);
  // A red ring keeps the fill out of what it encloses.
  for (TColor& p : bmp.Pixels()) p = 0x00FF00;
  for (int i = 10; i <= 20; ++i) {
    bmp.SetPixel(i, 10, 0x0000FF);
    bmp.SetPixel(i, 20, 0x0000FF);
    bmp.SetPixel(10, i, 0x0000FF);
    bmp.SetPixel(20, i, 0x0000FF);
  }
  canvas.Whiten();
  EXPECT_EQ(bmp.GetPixel(0, 0), kWhite);
  EXPECT_EQ(bmp.GetPixel(30, 30), kWhite);
  EXPECT_EQ(bmp.GetPixel(15, 15), 0x00FF00u);
  EXPECT_EQ(bmp.GetPixel(10, 15), 0x0000FFu);
}

// The strike of AR PL UMing at 15 px, read with FreeType directly.
TEST_F(RasterTest, EmbeddedStrikeIsCopiedExactlyAtTheAscent) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(kUming));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  ASSERT_NE(match, nullptr);
  FcChar8* file = nullptr;
  int index = 0;
  ASSERT_EQ(FcPatternGetString(match, FC_FILE, 0, &file), FcResultMatch);
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, reinterpret_cast<const char*>(file), index, &face), 0);
  FcPatternDestroy(match);
  FcPatternDestroy(pat);

  const int em = 15;  // 11 pt at 96 dpi
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, em), 0);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  ASSERT_NE(os2, nullptr);
  const int ascent = static_cast<int>(std::lround(os2->usWinAscent * double(em) / face->units_per_EM));

  for (const char* ch : {"啊", "字", "黄"}) {
    const std::u32string cp = DecodeGbk(Gbk(ch));
    ASSERT_EQ(cp.size(), 1u);
    ASSERT_EQ(FT_Load_Char(face, cp[0], FT_LOAD_TARGET_MONO | FT_LOAD_SBITS_ONLY), 0) << ch;
    const FT_GlyphSlot s = face->glyph;
    ASSERT_EQ(s->format, FT_GLYPH_FORMAT_BITMAP) << "no strike at " << em << " px";
    ASSERT_EQ(s->bitmap.pixel_mode, FT_PIXEL_MODE_MONO);

    canvas.SetDpi(96);
    Render(Font(kUming, 11), Gbk(ch));
    for (int y = 0; y < kRenderBitmapSize; ++y)
      for (int x = 0; x < kRenderBitmapSize; ++x) {
        const int bx = x - s->bitmap_left, by = y - (ascent - s->bitmap_top);
        bool on = false;
        if (bx >= 0 && by >= 0 && bx < int(s->bitmap.width) && by < int(s->bitmap.rows))
          on = (s->bitmap.buffer[by * s->bitmap.pitch + bx / 8] & (0x80 >> (bx % 8))) != 0;
        ASSERT_EQ(bmp.GetPixel(x, y), on ? 0x000000u : kWhite) << ch << " at " << x << "," << y;
      }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

TEST(FontList, SortedUniqueAndKnowsTheInstalledFamilies) {
  const auto families = InstalledFontFamilies();
  ASSERT_FALSE(families.empty());
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
  EXPECT_TRUE(IsInstalledFamily(kUming));
  EXPECT_TRUE(IsInstalledFamily("dejavu sans"));
  EXPECT_FALSE(IsInstalledFamily("No Such Family 123"));
}

}  // namespace
}  // namespace glyph
