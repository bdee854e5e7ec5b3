#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "editor_fixture.h"

namespace glyph::testing {
namespace {

constexpr std::array<TColor, 16> kSwatches = {
    0x000000, 0xFF0000, 0x808080, 0x000000, 0xFF00FF, 0x808080, 0x008000, 0x00FF00,
    0x00FFFF, 0x000080, 0x800000, 0x008080, 0x800080, 0x0000FF, 0x808000, 0xC0C0C0};

// At 234 x 42: D 46, M 20, Q 11, V 10, swatches 22 wide from x 48.
constexpr int SwatchLeft(int i) { return 48 + i * 22; }

void ExpectRect(const Bitmap& b, int x1, int y1, int x2, int y2, TColor c) {
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) ASSERT_EQ(b.GetPixel(x, y), c) << x << "," << y;
}

TEST(Palette, DrawnGeometry) {
  EditorRig rig;
  const Bitmap& p = rig.Palette;
  for (int i = 0; i < 8; ++i) {
    ExpectRect(p, SwatchLeft(i), 3, SwatchLeft(i) + 21, 19, kSwatches[i]);
    ExpectRect(p, SwatchLeft(i), 22, SwatchLeft(i) + 21, 38, kSwatches[8 + i]);
    EXPECT_EQ(p.GetPixel(SwatchLeft(i) + 21, 10), kWhite) << i;  // gap after each swatch
    EXPECT_EQ(p.GetPixel(SwatchLeft(i) + 21, 30), kWhite) << i;
  }
  ExpectRect(p, 11, 10, 33, 30, kRed);  // the current colour
  for (int x = 10; x <= 33; ++x) {      // its frame
    EXPECT_EQ(p.GetPixel(x, 9), kGrey);
    EXPECT_EQ(p.GetPixel(x, 30), kGrey);
  }
  for (int y = 9; y <= 30; ++y) {
    EXPECT_EQ(p.GetPixel(10, y), kGrey);
    EXPECT_EQ(p.GetPixel(33, y), kGrey);
  }
  EXPECT_EQ(p.GetPixel(0, 0), kGrey);
  EXPECT_EQ(p.GetPixel(233, 41), kGrey);
  EXPECT_EQ(p.GetPixel(46, 35), kGrey);   // vertical divider
  EXPECT_EQ(p.GetPixel(100, 20), kGrey);  // horizontal divider
}

struct Pick {
  const char* Where;
  int X, Y;
  std::optional<TColor> Expected;
};

void PrintTo(const Pick& k, std::ostream* os) { *os << k.Where; }

class PalettePick : public ::testing::TestWithParam<Pick> {};

TEST_P(PalettePick, PicksThePixelUnderThePointOrNothing) {
  const Pick& k = GetParam();
  EditorRig rig;
  const Bitmap before = rig.Palette;
  EXPECT_EQ(rig.Draw.PickPaletteColor(k.X, k.Y), k.Expected) << k.Where;

  // Only the square changes, and only to the colour picked.
  for (int y = 0; y < kPaletteHeight; ++y)
    for (int x = 0; x < kPaletteWidth; ++x) {
      const bool inSquare = x >= 11 && x < 33 && y >= 10 && y < 30;
      const TColor want = (inSquare && k.Expected) ? *k.Expected : before.GetPixel(x, y);
      ASSERT_EQ(rig.Palette.GetPixel(x, y), want) << k.Where << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, PalettePick,
    ::testing::Values(
        Pick{"white left of the square", 5, 20, std::nullopt},
        Pick{"white above the square", 20, 5, std::nullopt},
        Pick{"white gap between swatches", SwatchLeft(0) + 21, 10, std::nullopt},
        Pick{"white gap in the bottom row", SwatchLeft(6) + 21, 30, std::nullopt},
        Pick{"white right of the last swatch", 226, 10, std::nullopt},
        Pick{"outer frame left", 0, 20, kGrey}, Pick{"outer frame right", 232, 20, kGrey},
        Pick{"outer frame bottom", 120, 41, kGrey},
        Pick{"horizontal divider", 100, 20, kGrey}, Pick{"vertical divider", 46, 30, kGrey},
        Pick{"frame of the square", 10, 20, kGrey},
        Pick{"the square itself", 20, 20, kRed},
        Pick{"black swatch 0", SwatchLeft(0) + 10, 10, kBlack},
        Pick{"black swatch 3", SwatchLeft(3) + 10, 10, kBlack},
        Pick{"grey swatch 2", SwatchLeft(2) + 10, 10, kGrey},
        Pick{"grey swatch 5", SwatchLeft(5) + 10, 10, kGrey},
        Pick{"blue swatch edge", SwatchLeft(1), 3, TColor{0xFF0000}},
        Pick{"yellow", SwatchLeft(0) + 5, 30, TColor{0x00FFFF}},
        Pick{"silver", SwatchLeft(7) + 20, 37, TColor{0xC0C0C0}},
        Pick{"left of the picture", -1, 5, std::nullopt},
        Pick{"right of the picture", 234, 10, std::nullopt},
        Pick{"below the picture", 50, 42, std::nullopt}));

TEST(Palette, PickOnTheSquareRepicksTheLastColour) {
  EditorRig rig;
  ASSERT_EQ(rig.Draw.PickPaletteColor(SwatchLeft(6) + 3, 8), TColor{0x008000});
  EXPECT_EQ(rig.Draw.PickPaletteColor(12, 11), TColor{0x008000});
  ASSERT_EQ(rig.Draw.PickPaletteColor(SwatchLeft(3) + 3, 8), kBlack);
  ExpectRect(rig.Palette, 11, 10, 33, 30, kBlack);
  EXPECT_EQ(rig.Draw.PickPaletteColor(32, 29), kBlack);
}

}  // namespace
}  // namespace glyph::testing
