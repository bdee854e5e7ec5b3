// Which face the rasteriser takes for a character.
#include <gtest/gtest.h>

#include "glyph/canvas/bitmap.h"
#include "glyph/raster/render_canvas.h"

namespace glyph {
namespace {

TEST(FaceFor, OwnFaceFallbackOrNone) {
  Bitmap bmp(kRenderBitmapSize, kRenderBitmapSize);
  RenderCanvas canvas(bmp);
  TFont font;
  font.Name = "DejaVu Sans";
  canvas.SetFont(font);
  EXPECT_EQ(canvas.FaceFor(U'A'), RenderCanvas::kOwnFace);
  EXPECT_EQ(canvas.FaceFamily(RenderCanvas::kOwnFace), "DejaVu Sans");
  const int hanzi = canvas.FaceFor(U'\u554A');  // 啊
  EXPECT_GT(hanzi, RenderCanvas::kOwnFace);
  EXPECT_NE(canvas.FaceFamily(hanzi), "DejaVu Sans");
  EXPECT_FALSE(canvas.FaceFamily(hanzi).empty());
  EXPECT_EQ(canvas.FaceFor(U'\x01'), RenderCanvas::kNoFace);
  EXPECT_EQ(canvas.FaceFamily(RenderCanvas::kNoFace), "");

  font.Name = "AR PL UMing CN";  // a new font is taken at once
  canvas.SetFont(font);
  EXPECT_EQ(canvas.FaceFor(U'\u554A'), RenderCanvas::kOwnFace);
  EXPECT_EQ(canvas.FaceFamily(RenderCanvas::kOwnFace), "AR PL UMing CN");
}

}  // namespace
}  // namespace glyph
