#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "graphics/dib.h"
#include "graphics/rot_zoom.h"
#include "trans_fixture.h"

namespace {

using transtest::MakeSurface;

constexpr std::uint32_t kUntouched = 0x00123456;

// Each source pixel names its own column and row.
std::uint32_t Coord(int x, int y) { return static_cast<std::uint32_t>((y << 8) | x); }

std::unique_ptr<CDib> Blank(int w, int h) {
  return MakeSurface(w, h, [](int, int) { return kUntouched; });
}

TEST(RotZoom, UnscaledCopyDropsTheLastSourceRow) {
  auto src = MakeSurface(7, 5, Coord);
  auto dst = Blank(16, 12);
  POINT q[4];
  ASSERT_EQ(RotZoomQuad(q, src.get(), nullptr, 3, 2, 0, 0x10000, PIVOT_TOPLEFT), 0);
  const POINT expected[4] = {{3, 2}, {10, 2}, {3, 7}, {10, 7}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(q[i].x, expected[i].x) << i;
    EXPECT_EQ(q[i].y, expected[i].y) << i;
  }
  EXPECT_EQ(dst->RotZoomBlt(src.get(), nullptr, 3, 2, 0, 0x10000, PIVOT_TOPLEFT, nullptr), 0);
  const int sourceRow[5] = {0, 1, 2, 3, 3};  // row 6 repeats source row 3; row 4 never shows
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool inside = y >= 2 && y <= 6 && x >= 3 && x <= 9;
      const std::uint32_t want = inside ? Coord(x - 3, sourceRow[y - 2]) : kUntouched;
      ASSERT_EQ(dst->GetPixel(x, y), want) << x << "," << y;
    }
  }
}

TEST(RotZoom, DoubleScaleRowAndColumnMapping) {
  auto src = MakeSurface(4, 3, Coord);
  auto dst = Blank(10, 8);
  EXPECT_EQ(dst->RotZoomBlt(src.get(), nullptr, 0, 0, 0, 0x20000, PIVOT_TOPLEFT, nullptr), 0);
  const int col[8] = {0, 0, 0, 1, 1, 2, 2, 2};
  const int row[6] = {0, 0, 0, 1, 1, 1};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      const std::uint32_t want = (x < 8 && y < 6) ? Coord(col[x], row[y]) : kUntouched;
      ASSERT_EQ(dst->GetPixel(x, y), want) << x << "," << y;
    }
  }
}

TEST(RotZoom, NothingToDrawCases) {
  auto src = MakeSurface(100, 10, Coord);
  auto dst = Blank(8, 8);
  POINT q[4];
  EXPECT_EQ(RotZoomQuad(q, nullptr, nullptr, 0, 0, 0, 0x10000, 0), -1);
  EXPECT_EQ(RotZoomQuad(q, src.get(), nullptr, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(RotZoomQuad(q, src.get(), nullptr, 0, 0, 0, 1, 0), 1);  // 100 / 65536 rounds to 0
  const RECT empty{5, 5, 5, 9};
  EXPECT_EQ(RotZoomQuad(q, src.get(), &empty, 0, 0, 0, 0x10000, 0), 1);
  EXPECT_EQ(dst->RotZoomBlt(src.get(), nullptr, 0, 0, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(dst->RotZoomBltBlend(src.get(), nullptr, 0, 0, 0, 0, 0xFFFFFF, 1, 0, nullptr), 0);
  EXPECT_EQ(dst->GetPixel(0, 0), kUntouched);
}

TEST(RotZoom, PivotsAndTurnDirection) {
  auto src = MakeSurface(10, 6, Coord);
  POINT a[4], b[4];
  // any unknown pivot turns about (x, y), as the top-left one does
  ASSERT_EQ(RotZoomQuad(a, src.get(), nullptr, 20, 30, 30, 0x10000, 7), 0);
  ASSERT_EQ(RotZoomQuad(b, src.get(), nullptr, 20, 30, 30, 0x10000, PIVOT_TOPLEFT), 0);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(a[i].x == b[i].x && a[i].y == b[i].y) << i;
  // the most negative angle is negated as a floating value, not as an int:
  // INT_MIN degrees is a whole number of turns less 128
  ASSERT_EQ(RotZoomQuad(a, src.get(), nullptr, 20, 30, INT_MIN, 0x10000, PIVOT_TOPLEFT), 0);
  ASSERT_EQ(RotZoomQuad(b, src.get(), nullptr, 20, 30, -128, 0x10000, PIVOT_TOPLEFT), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_LE(std::abs(a[i].x - b[i].x), 1) << i;
    EXPECT_LE(std::abs(a[i].y - b[i].y), 1) << i;
  }

  // a half turn about the centre (25, 33) swaps opposite corners; the truncation
  // of the extended products may land one pixel short
  ASSERT_EQ(RotZoomQuad(a, src.get(), nullptr, 20, 30, 180, 0x10000, PIVOT_CENTER), 0);
  const POINT turned[4] = {{30, 36}, {20, 36}, {30, 30}, {20, 30}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_LE(std::abs(a[i].x - turned[i].x), 1) << i;
    EXPECT_LE(std::abs(a[i].y - turned[i].y), 1) << i;
  }
  // a positive quarter turn is counter-clockwise on the screen: the top-right
  // corner moves above the pivot
  ASSERT_EQ(RotZoomQuad(a, src.get(), nullptr, 0, 0, 90, 0x10000, PIVOT_TOPLEFT), 0);
  EXPECT_LE(std::abs(a[1].x - 0), 1);
  EXPECT_LE(std::abs(a[1].y - (-10)), 1);
}

TEST(QuadBlt, SelfCrossingQuadDrawsNothing) {
  auto src = MakeSurface(10, 10, Coord);
  auto dst = Blank(12, 12);
  // the top corner's opposite corner comes second: the edges 0-2 and 1-3 cross
  const POINT bow[4] = {{0, 0}, {2, 9}, {9, 9}, {9, 2}};
  POINT sq[4];
  RectToQuad(sq, RECT{0, 0, 10, 10});
  EXPECT_EQ(dst->QuadBlt(src.get(), sq, bow, nullptr, QUADMODE_SRCRECT), 1);
  EXPECT_EQ(dst->QuadBltBlend(src.get(), sq, bow, 0, 0xFFFFFF, nullptr, QUADMODE_SRCRECT), 1);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(dst->GetPixel(x, y), kUntouched);
}

TEST(QuadBlt, DiamondWalksThreeSections) {
  // corners 1 and 2 share row 4, so the walk switches both edges there; the
  // lowest corner's row is not drawn
  auto src = MakeSurface(5, 5, Coord);
  auto dst = Blank(10, 10);
  POINT sq[4];
  RectToQuad(sq, RECT{0, 0, 5, 5});
  const POINT diamond[4] = {{4, 0}, {8, 4}, {0, 4}, {4, 8}};
  EXPECT_EQ(dst->QuadBlt(src.get(), sq, diamond, nullptr, QUADMODE_SRCRECT), 0);
  const int spanLeft[10] = {3, 2, 1, 0, 1, 2, 3, 0, 0, 0};
  const int spanRight[10] = {5, 6, 7, 8, 7, 6, 5, 0, 0, 0};
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(dst->GetPixel(x, y) != kUntouched, x >= spanLeft[y] && x < spanRight[y]) << x << "," << y;
    }
  }
  struct Sample {
    int x, y, u, v;
  };
  // the ends of each span sample the two edges' source points; the truncated
  // per-pixel steps stop just short of the right edge's point on rows 3 and 4
  const Sample samples[] = {{3, 0, 0, 1}, {4, 0, 1, 0}, {0, 3, 0, 4}, {7, 3, 3, 0},
                            {1, 4, 1, 4}, {6, 4, 3, 1}, {3, 6, 3, 4}, {4, 6, 4, 3}};
  for (const Sample& s : samples) EXPECT_EQ(dst->GetPixel(s.x, s.y), Coord(s.u, s.v)) << s.x << "," << s.y;
}

TEST(QuadBlt, KeyedSkipsOnlyTheWholeKeyWord) {
  // green with a fourth byte of 0 is the key; green with 0xFF is drawn
  auto src = MakeSurface(4, 1, [](int x, int) -> std::uint32_t {
    return x == 1 ? 0x0000FF00u : x == 2 ? 0xFF00FF00u : 0x00000010u + x;
  });
  auto dst = Blank(4, 1);
  POINT dq[4];
  RectToQuad(dq, RECT{0, 0, 4, 1});
  EXPECT_EQ(dst->RectToQuadBltKeyed(src.get(), nullptr, dq, nullptr), 0);
  // a one-row quadrilateral has no height: its last row is never drawn
  EXPECT_EQ(dst->GetPixel(0, 0), kUntouched);

  auto tall = MakeSurface(4, 2, [](int x, int) -> std::uint32_t {
    return x == 1 ? 0x0000FF00u : x == 2 ? 0xFF00FF00u : 0x00000010u + x;
  });
  auto out = Blank(4, 3);
  const POINT sq[4] = {{0, 0}, {3, 0}, {0, 1}, {3, 1}};
  // onto the whole destination (0, 0)-(3, 2): spans of three pixels on rows 0 and 1
  EXPECT_EQ(out->QuadToRectBltKeyed(tall.get(), sq, nullptr, nullptr), 0);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(out->GetPixel(0, y), 0x00000010u);
    EXPECT_EQ(out->GetPixel(1, y), kUntouched);
    EXPECT_EQ(out->GetPixel(2, y), 0xFF00FF00u);
    EXPECT_EQ(out->GetPixel(3, y), kUntouched);
  }
  EXPECT_EQ(out->GetPixel(0, 2), kUntouched);
}

TEST(QuadBlt, BlendWeighsDestinationAndSource) {
  auto src = MakeSurface(4, 4, [](int, int) { return 0xFFC86432u; });
  auto dst = MakeSurface(6, 6, [](int, int) { return 0x00FFFFFFu; });
  POINT dq[4];
  RectToQuad(dq, RECT{0, 0, 5, 5});
  // level 128: w1 = 127 for the destination, w2 = 128 for the source
  EXPECT_EQ(dst->RectToQuadBltBlend(src.get(), nullptr, dq, 127 * 0x010101u, 128 * 0x010101u, nullptr), 0);
  EXPECT_EQ(dst->GetPixel(1, 1), 0x00E2B097u);
  EXPECT_EQ(dst->GetPixel(5, 5), 0x00FFFFFFu);
}

TEST(QuadBlt, ClipIsNarrowedToTheDestination) {
  auto src = MakeSurface(8, 8, Coord);
  auto dst = Blank(10, 10);
  // the caller's clip reaches far outside the destination: nothing is written there
  RECT wide{-100, -100, 100, 100};
  EXPECT_EQ(dst->RotZoomBlt(src.get(), nullptr, -3, -3, 0, 0x20000, PIVOT_TOPLEFT, &wide), 0);
  EXPECT_NE(dst->GetPixel(0, 0), kUntouched);
  EXPECT_NE(dst->GetPixel(9, 9), kUntouched);

  auto small = Blank(10, 10);
  RECT part{2, 3, 5, 6};
  small->RotZoomBlt(src.get(), nullptr, 0, 0, 0, 0x10000, PIVOT_TOPLEFT, &part);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inClip = x >= 2 && x < 5 && y >= 3 && y < 6;
      EXPECT_EQ(small->GetPixel(x, y) != kUntouched, inClip) << x << "," << y;
    }
  }
}

}  // namespace
