#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "glyph/core/encoder.h"
#include "glyph/picture/glyph_picture.h"
#include "glyph/picture/png_writer.h"

namespace glyph {
namespace {

struct Picture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Grey;
  std::uint8_t At(int x, int y) const { return Grey[static_cast<std::size_t>(y) * Width + x]; }
};

// Reads the PNG back with libpng's own reader.
Picture ReadPng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) << image.message;
  image.format = PNG_FORMAT_GRAY;
  Picture p;
  p.Width = static_cast<int>(image.width);
  p.Height = static_cast<int>(image.height);
  p.Grey.resize(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, p.Grey.data(), 0, nullptr)) << image.message;
  return p;
}

TEST(GlyphPicture, LitDotsAreDarkAtTheirPlaces) {
  DotGridType g;
  g(0, 0).State = 1;
  g(3, 1).State = 1;
  g(7, 15).State = 1;
  const int s = kDefaultGlyphScale;
  const Picture p = ReadPng(GlyphPng(g, 8, 16, s));
  ASSERT_EQ(p.Width, 8 * s + 1);
  ASSERT_EQ(p.Height, 16 * s + 1);
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 16; ++r) {
      SCOPED_TRACE(::testing::Message() << c << "," << r);
      // The middle of the cell shows the dot; its corner is on the grid.
      EXPECT_EQ(p.At(c * s + s / 2, r * s + s / 2), g(c, r).State ? kPictureInk : kPicturePaper);
      EXPECT_EQ(p.At(c * s, r * s), kPictureGrid);
    }
  EXPECT_EQ(p.At(8 * s, 16 * s), kPictureGrid);
}

TEST(GlyphPicture, SmallScaleHasNoGrid) {
  DotGridType g;
  g(1, 0).State = 1;
  const Picture p = ReadPng(GlyphPng(g, 8, 8, 1));
  ASSERT_EQ(p.Width, 8);
  ASSERT_EQ(p.Height, 8);
  EXPECT_EQ(p.At(1, 0), kPictureInk);
  EXPECT_EQ(p.At(0, 0), kPicturePaper);
  EXPECT_THROW(GlyphPng(g, 8, 8, 0), PictureError);
  EXPECT_THROW(GlyphPng(g, 8, 8, kMaxPictureScale + 1), PictureError);
}

TEST(SheetPicture, GlyphsInRowsFromTheirBytes) {
  // Five 8 x 8 glyphs, three a row: glyph i lights dot (i, i), vertical D0-->D7.
  std::vector<std::vector<std::uint8_t>> glyphs;
  for (int i = 0; i < 5; ++i) {
    DotGridType g;
    g(i, i).State = 1;
    const CodeBytes codes = EncodeGrid(g, 8, 8, 1, 1);
    glyphs.emplace_back(codes.Values.begin(), codes.Values.begin() + codes.Count);
  }
  SheetLayout layout;
  layout.FormatIndex = 0;
  layout.Direction = 1;
  layout.BitOrder = 1;
  layout.PerRow = 3;
  layout.Scale = 2;
  const Picture p = ReadPng(SheetPng(glyphs, layout));
  const int box = 8 * 2 + 1;
  ASSERT_EQ(p.Width, 3 * box + 1);
  ASSERT_EQ(p.Height, 2 * box + 1);
  int inked = 0;
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) inked += p.At(x, y) == kPictureInk;
  EXPECT_EQ(inked, 5 * 4);  // one dot of 2 x 2 pixels a glyph, nothing else
  for (int i = 0; i < 5; ++i) {
    const int x0 = (i % 3) * box + 1 + i * 2, y0 = (i / 3) * box + 1 + i * 2;
    SCOPED_TRACE(i);
    EXPECT_EQ(p.At(x0, y0), kPictureInk);
    EXPECT_EQ(p.At(x0 + 1, y0 + 1), kPictureInk);
  }
  EXPECT_EQ(p.At(0, 5), kPictureGrid);
  EXPECT_EQ(p.At(box, 5), kPictureGrid);
  // The empty sixth box is paper inside.
  EXPECT_EQ(p.At(2 * box + 5, box + 5), kPicturePaper);
}

TEST(SheetPicture, TooLargeIsRefusedBeforeAnyPixel) {
  std::vector<std::vector<std::uint8_t>> glyphs(3000, std::vector<std::uint8_t>(128, 0));
  SheetLayout layout;
  layout.FormatIndex = 4;
  layout.PerRow = 1;
  layout.Scale = 8;
  EXPECT_THROW(SheetPng(glyphs, layout), PictureError);
}

TEST(PngFile, ReplacesTheFileAndKeepsItsPermissions) {
  char dir[] = "/tmp/pixanto-png-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/g.png";
  { std::ofstream(path) << "old"; }
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  DotGridType g;
  g(2, 2).State = 1;
  WritePngFile(path, GlyphPng(g, 8, 8, 4));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const Picture p = ReadPng(bytes);
  EXPECT_EQ(p.At(2 * 4 + 2, 2 * 4 + 2), kPictureInk);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  unlink(path.c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace glyph
