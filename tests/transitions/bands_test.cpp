/*
 * Pins the geometry of the zoom, wedge, diagonal and block transitions by running a Scene at a
 * chosen progress and probing pixels on both sides of the expected edges. Three reference pictures
 * tell the outcomes apart: ScreenPixel where the target was left alone, OldPixel and NewPixel
 * where one of the effect's two pictures was copied. Inside scaled areas EXPECT_NE is used, which
 * shows that something was drawn without fixing the scaled colour.
 */
#include <gtest/gtest.h>

#include "trans_fixture.h"

namespace {

using transtest::NewPixel;
using transtest::OldPixel;
using transtest::Scene;
using transtest::ScreenPixel;

TEST(Zoom, InStartsAsThreeByTwo) {
  Scene s;
  s.Run(TRANS_ZOOM_IN, 0);
  EXPECT_EQ(s.At(400, 300), ScreenPixel(400, 300));
  s.Run(TRANS_ZOOM_IN, 1);  // the whole picture squeezed to 3 x 2 at (399, 299)
  // The 3 x 2 area covers columns 399-401 and rows 299-300. Two opposite corners must have
  // changed, while the neighbours to the right, below and to the left must not.
  EXPECT_NE(s.At(399, 299), ScreenPixel(399, 299));
  EXPECT_NE(s.At(401, 300), ScreenPixel(401, 300));
  EXPECT_EQ(s.At(402, 299), ScreenPixel(402, 299));
  EXPECT_EQ(s.At(399, 301), ScreenPixel(399, 301));
  EXPECT_EQ(s.At(398, 299), ScreenPixel(398, 299));
  s.Run(TRANS_ZOOM_IN, 256);
  EXPECT_EQ(s.At(0, 0), NewPixel(0, 0));
  EXPECT_EQ(s.At(799, 599), NewPixel(799, 599));
}

TEST(Zoom, OutEndsWithTheNewPictureOnly) {
  Scene s;
  s.Run(TRANS_ZOOM_OUT, 255);
  for (int y = 0; y < 600; y += 50)
    for (int x = 0; x < 800; x += 50) ASSERT_EQ(s.At(x, y), NewPixel(x, y));
  s.Run(TRANS_ZOOM_OUT, 128);  // the old picture 396 x 297 at (202, 152)
  // The last column is 202 + 396 - 1 = 597 and the last row 152 + 297 - 1 = 448, so 598 and 449
  // already show the new picture.
  EXPECT_NE(s.At(202, 152), NewPixel(202, 152));
  EXPECT_NE(s.At(597, 448), NewPixel(597, 448));
  EXPECT_EQ(s.At(201, 152), NewPixel(201, 152));
  EXPECT_EQ(s.At(598, 448), NewPixel(598, 448));
  EXPECT_EQ(s.At(597, 449), NewPixel(597, 449));
}

TEST(Wedge, RowsSqueezedIntoCentredSpans) {
  Scene s;
  s.Run(TRANS_WEDGE_TB, 128);  // i = 500
  // The expected widths follow 2 * (500 - y), capped at 800: row 100 gives 800, row 101 gives 798,
  // row 499 gives 2 and row 500 gives 0.
  EXPECT_EQ(s.At(0, 100), NewPixel(0, 100));
  EXPECT_EQ(s.At(799, 100), NewPixel(799, 100));
  EXPECT_EQ(s.At(0, 101), ScreenPixel(0, 101));  // 798 wide at x = 1
  EXPECT_NE(s.At(1, 101), ScreenPixel(1, 101));
  EXPECT_NE(s.At(798, 101), ScreenPixel(798, 101));
  EXPECT_EQ(s.At(799, 101), ScreenPixel(799, 101));
  // row 499: two pixels at 399
  EXPECT_EQ(s.At(398, 499), ScreenPixel(398, 499));
  EXPECT_NE(s.At(399, 499), ScreenPixel(399, 499));
  EXPECT_NE(s.At(400, 499), ScreenPixel(400, 499));
  EXPECT_EQ(s.At(401, 499), ScreenPixel(401, 499));
  EXPECT_EQ(s.At(400, 500), ScreenPixel(400, 500));  // span 0 from row 500 on

  Scene b;
  b.Run(TRANS_WEDGE_BT, 128);  // the same from the bottom: row 599 is the widest
  // Rows mirror as 599 - y: row 498 matches row 101 above, and row 99 matches the empty row 500.
  EXPECT_EQ(b.At(0, 599), NewPixel(0, 599));
  EXPECT_EQ(b.At(0, 498), ScreenPixel(0, 498));
  EXPECT_NE(b.At(1, 498), ScreenPixel(1, 498));
  EXPECT_EQ(b.At(400, 99), ScreenPixel(400, 99));
}

TEST(Diagonal, EmptyAtZeroWholeAtTheEnd) {
  // ASSERT_EQ leaves the whole test at the first wrong pixel, so the effect number is printed to
  // tell which of the four failed.
  for (int effect : {TRANS_DIAGONAL_A, TRANS_DIAGONAL_B, TRANS_QUAD_DIAGONAL_A, TRANS_QUAD_DIAGONAL_B}) {
    Scene s;
    s.Run(effect, 0);
    for (int y = 0; y < 600; y += 41)
      for (int x = 0; x < 800; x += 37) ASSERT_EQ(s.At(x, y), ScreenPixel(x, y)) << effect;
    s.Run(effect, 256);
    for (int y = 0; y < 600; y += 41)
      for (int x = 0; x < 800; x += 37) ASSERT_EQ(s.At(x, y), NewPixel(x, y)) << effect;
  }
}

TEST(Diagonal, SpanOfARowAtHalfway) {
  Scene s;
  s.Run(TRANS_DIAGONAL_A, 128);  // D = 400; row 300: a = 400, left = 300, right = 500
  // The span is half-open: column 300 is the first drawn, 499 the last, and 500 is outside.
  EXPECT_EQ(s.At(299, 300), ScreenPixel(299, 300));
  EXPECT_EQ(s.At(300, 300), NewPixel(300, 300));
  EXPECT_EQ(s.At(499, 300), NewPixel(499, 300));
  EXPECT_EQ(s.At(500, 300), ScreenPixel(500, 300));
  Scene q;
  q.Run(TRANS_QUAD_DIAGONAL_A, 128);  // top-right quadrant is wipe B on (400, 0, 400, 300)
  // row 150 of it: D = 200, a = 400 - 200 = 200, left = 150, right = 250
  EXPECT_EQ(q.At(400 + 149, 150), ScreenPixel(549, 150));
  EXPECT_EQ(q.At(400 + 150, 150), NewPixel(550, 150));
  EXPECT_EQ(q.At(400 + 249, 150), NewPixel(649, 150));
  EXPECT_EQ(q.At(400 + 250, 150), ScreenPixel(650, 150));
}

TEST(Bands, VerticalBarThenFallingBand) {
  Scene s;
  s.dst->SetFillColor(0x00ABCDEFu);
  s.Run(TRANS_BLOCKS_V, 16);  // L = 800: an 800 x 2 bar at row 576 only
  // Bands are 64 rows apart, so row 576 starts band 9. Rows 575 and 578 bound the two-row bar, and
  // row 512 shows that band 8 has not begun.
  EXPECT_EQ(s.At(0, 576), 0x00ABCDEFu);
  EXPECT_EQ(s.At(799, 577), 0x00ABCDEFu);
  EXPECT_EQ(s.At(0, 578), ScreenPixel(0, 578));
  EXPECT_EQ(s.At(0, 575), ScreenPixel(0, 575));
  EXPECT_EQ(s.At(0, 512), ScreenPixel(0, 512));

  Scene f;
  f.dst->SetFillColor(0x00ABCDEFu);
  f.Run(TRANS_BLOCKS_V, 65);  // L = 3250: the bottom band of the new picture, the old 12 rows lower
  // Twelve new rows fill 576-587, and the old band follows from 588. Its row 587 lands on 599, and
  // the rest is pushed off the bottom.
  EXPECT_EQ(f.At(5, 576), NewPixel(5, 576));
  EXPECT_EQ(f.At(5, 587), NewPixel(5, 587));
  EXPECT_EQ(f.At(5, 588), OldPixel(5, 576));
  EXPECT_EQ(f.At(5, 599), OldPixel(5, 587));
  // then 2450, 1650, 850: full bars on bands 8, 7, 6; 50 left for band 5
  EXPECT_EQ(f.At(799, 512), 0x00ABCDEFu);
  EXPECT_EQ(f.At(799, 384), 0x00ABCDEFu);
  // A bar grows from the left, so a remainder of 50 fills columns 0-49. Band 4 at row 256 gets
  // nothing.
  EXPECT_EQ(f.At(49, 320), 0x00ABCDEFu);
  EXPECT_EQ(f.At(50, 320), ScreenPixel(50, 320));
  EXPECT_EQ(f.At(0, 256), ScreenPixel(0, 256));
}

TEST(Bands, HorizontalBarGrowsFromTheBottom) {
  Scene s;
  s.dst->SetFillColor(0x00ABCDEFu);
  s.Run(TRANS_BLOCKS_H, 5);  // L = 12000 * 5 / 256 = 234: band 12 at column 768
  // The bar is two columns wide and 234 rows high, so it spans rows 600 - 234 = 366 to 599. Column
  // 704, where band 11 starts, is still untouched.
  EXPECT_EQ(s.At(768, 599), 0x00ABCDEFu);
  EXPECT_EQ(s.At(769, 366), 0x00ABCDEFu);
  EXPECT_EQ(s.At(768, 365), ScreenPixel(768, 365));
  EXPECT_EQ(s.At(770, 599), ScreenPixel(770, 599));
  EXPECT_EQ(s.At(704, 599), ScreenPixel(704, 599));

  Scene f;
  f.Run(TRANS_BLOCKS_H, 80);  // L = 3750: band 12 drops (3750 - 2400) / 4 = 337 rows
  // New rows fill 0-336, and old row 0 moves to 337. The bottom row therefore shows old row 599 -
  // 337 = 262.
  EXPECT_EQ(f.At(780, 0), NewPixel(780, 0));
  EXPECT_EQ(f.At(780, 336), NewPixel(780, 336));
  EXPECT_EQ(f.At(780, 337), OldPixel(780, 0));
  EXPECT_EQ(f.At(780, 599), OldPixel(780, 262));
}

}  // namespace
