#include "glyph/core/encoder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace glyph;

namespace {

std::vector<int> Bytes(const CodeBytes& c) { return {c.Values.begin(), c.Values.begin() + c.Count}; }

DotGridType LitL() {
  DotGridType g;
  for (int i = 0; i < 8; ++i) {
    g(0, i).State = 1;
    g(i, 7).State = 1;
  }
  return g;
}

}  // namespace

TEST(EncodeGrid, LShapeInAllFourModes) {
  struct Case {
    int direction, bitOrder;
    std::vector<int> bytes;
  } cases[] = {
      {kHorizontal, 0, {128, 128, 128, 128, 128, 128, 128, 255}},
      {kHorizontal, 1, {1, 1, 1, 1, 1, 1, 1, 255}},
      {kVertical, 0, {255, 1, 1, 1, 1, 1, 1, 1}},
      {kVertical, 1, {255, 128, 128, 128, 128, 128, 128, 128}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Bytes(EncodeGrid(LitL(), 8, 8, c.direction, c.bitOrder)), c.bytes)
        << "direction " << c.direction << " bit order " << c.bitOrder;
  }
}

TEST(EncodeGrid, SingleDotPositions16x16) {
  // dot, then (byte, value) for h/D7, h/D0, v/D7, v/D0
  struct Case {
    int col, row;
    int expect[4][2];
  } cases[] = {
      {9, 2, {{5, 64}, {5, 2}, {9, 32}, {9, 4}}},
      {9, 10, {{21, 64}, {21, 2}, {25, 32}, {25, 4}}},
      {0, 15, {{30, 128}, {30, 1}, {16, 1}, {16, 128}}},
      {15, 0, {{1, 1}, {1, 128}, {15, 128}, {15, 1}}},
      {0, 0, {{0, 128}, {0, 1}, {0, 128}, {0, 1}}},
  };
  const int modes[4][2] = {{kHorizontal, 0}, {kHorizontal, 1}, {kVertical, 0}, {kVertical, 1}};
  for (const auto& c : cases) {
    DotGridType g;
    g(c.col, c.row).State = 1;
    for (int m = 0; m < 4; ++m) {
      std::vector<int> want(32, 0);
      want[c.expect[m][0]] = c.expect[m][1];
      EXPECT_EQ(Bytes(EncodeGrid(g, 16, 16, modes[m][0], modes[m][1])), want)
          << "dot [" << c.col << "][" << c.row << "] mode " << m;
    }
  }
}

TEST(EncodeGrid, CountsAndOddValues) {
  DotGridType dark;
  for (auto [w, h] : {FormatSize{8, 8}, {8, 16}, {16, 16}, {16, 32}, {32, 32}}) {
    for (int dir : {0, 1, 255}) {
      auto c = EncodeGrid(dark, w, h, dir, 1);
      EXPECT_EQ(c.Count, w * h / 8);
      EXPECT_EQ(Bytes(c), std::vector<int>(w * h / 8, 0));
    }
  }
  DotGridType full;
  for (int c = 0; c < 32; ++c)
    for (int r = 0; r < 32; ++r) full(c, r).State = 1;
  for (int dir : {0, 1, 255})
    for (int bo : {0, 1}) EXPECT_EQ(Bytes(EncodeGrid(full, 16, 32, dir, bo)), std::vector<int>(64, 255));
  // Unknown bit orders give the full count of zero bytes.
  for (int bo : {-1, 2, 255}) EXPECT_EQ(Bytes(EncodeGrid(full, 16, 16, 1, bo)), std::vector<int>(32, 0));
  // Only 1 is vertical: 255 (an index of -1 in eight bits) is horizontal.
  DotGridType one;
  one(15, 0).State = 1;
  EXPECT_EQ(EncodeGrid(one, 16, 16, 255, 0).Values[1], 1);
  EXPECT_EQ(EncodeGrid(one, 16, 16, 0, 0).Values[1], 1);
  EXPECT_EQ(EncodeGrid(one, 16, 16, 1, 0).Values[15], 128);
}

TEST(EncodeGrid, StatesTakenAsTheyAre) {
  DotGridType g;
  g(0, 0).State = 2;  // from a damaged shape file
  EXPECT_EQ(EncodeGrid(g, 8, 8, 0, 0).Values[0], 256);
  g(0, 0).State = -1;
  EXPECT_EQ(EncodeGrid(g, 8, 8, 0, 1).Values[0], -1);
  // The sum wraps in 32 bits instead of overflowing: 0x7FFFFFFF * 128.
  g(0, 0).State = 0x7FFFFFFF;
  EXPECT_EQ(EncodeGrid(g, 8, 8, 0, 0).Values[0], -128);
}

TEST(EncodeGrid, IgnoresDotsOutsideAndReusedResultsStartFresh) {
  DotGridType g;
  g(20, 20).State = 1;  // outside 8 x 8
  g(8, 0).State = 1;
  EXPECT_EQ(Bytes(EncodeGrid(g, 8, 8, 0, 0)), std::vector<int>(8, 0));
  CodeBytes reused;
  DotGridType full;
  for (auto& col : full.Cells)
    for (auto& cell : col) cell.State = 1;
  EncodeGridInto(reused, full, 32, 32, 1, 0);
  EXPECT_EQ(reused.Count, 128);
  EncodeGridInto(reused, g, 8, 8, 1, 0);
  EXPECT_EQ(Bytes(reused), std::vector<int>(8, 0));
  // Sizes beyond the grid are clamped, never read out of bounds.
  EXPECT_EQ(EncodeGrid(g, 1000, -5, 0, 0).Count, 0);
  EXPECT_EQ(EncodeGrid(g, 1000, 1000, 0, 0).Count, 128);
}

TEST(FormatTable, SizesAndFallback) {
  EXPECT_EQ(FormatFromIndex(1).Columns, 8);
  EXPECT_EQ(FormatFromIndex(1).Rows, 16);
  EXPECT_EQ(FormatFromIndex(3).Columns, 16);
  EXPECT_EQ(FormatFromIndex(3).Rows, 32);
  for (int idx : {-1, 5, 99, 2147483647, 2}) {
    EXPECT_EQ(FormatFromIndex(idx).Columns, 16) << idx;
    EXPECT_EQ(FormatFromIndex(idx).Rows, 16) << idx;
  }
}

TEST(DotGrid, ColumnAfterColumnLayout) {
  DotGridType g;
  const auto* base = reinterpret_cast<const unsigned char*>(&g);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&g(1, 0)) - base, 32 * 8);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&g(0, 31)) - base, 31 * 8);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&g(3, 5).Color) - base, 3 * 256 + 5 * 8 + 4);
}
