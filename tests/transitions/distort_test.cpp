#include <gtest/gtest.h>

#include <cmath>

#include "trans_fixture.h"

namespace {

using transtest::Ch;
using transtest::NewPixel;
using transtest::OldPixel;
using transtest::Pack;
using transtest::Scene;
using transtest::ScreenPixel;

// (new * l >> 8) + (old * (255 - l) >> 8) per channel, fourth byte 0.
std::uint32_t LevelBlend(std::uint32_t t, std::uint32_t d, int l) {
  int c[3];
  for (int n = 0; n < 3; ++n) c[n] = std::min(255, ((Ch(t, n) * l) >> 8) + ((Ch(d, n) * (255 - l)) >> 8));
  return Pack(0, c[2], c[1], c[0]);
}

TEST(Swirl, EndsOfTheRange) {
  Scene s;
  s.Run(TRANS_SWIRL_IN, 255);
  EXPECT_EQ(s.At(0, 0), NewPixel(0, 0));
  EXPECT_EQ(s.At(799, 599), NewPixel(799, 599));
  Scene z;
  z.Run(TRANS_SWIRL_ZOOM, 0);
  EXPECT_EQ(z.At(400, 300), ScreenPixel(400, 300));
}

TEST(Swirl, ZoomAtProgressOneTurnsTheCentreOnly) {
  Scene s;
  s.Run(TRANS_SWIRL_ZOOM, 1);
  // the centre pixel samples the old picture at the centre itself
  EXPECT_EQ(s.At(400, 300), (NewPixel(400, 300) & 0xFF000000u) | (OldPixel(400, 300) & 0xFFFFFFu));
  // a corner is not turned: (0, 0) samples 256/255 of its offset, left of the picture,
  // so it keeps the new picture laid first
  EXPECT_EQ(s.At(0, 0), NewPixel(0, 0));
  // (400 - 300, 300): turned by a = ((200 * 2) >> 7) = 3 steps of the 512-step circle;
  // cos(509 steps) = cos(3 steps), sin(509 steps) = -sin(3 steps)
  const double turn = -3 * 3.141592653589793 / 256;
  const long c = static_cast<long>(std::cos(turn) * 65536), sn = static_cast<long>(std::sin(turn) * 65536);
  const long zx = -300L * 256 / 255;
  const long sx = 400 + ((c * zx) >> 16), sy = 300 + ((sn * zx) >> 16);
  EXPECT_EQ(s.At(100, 300) & 0xFFFFFFu, OldPixel(static_cast<int>(sx), static_cast<int>(sy)) & 0xFFFFFFu);
}

TEST(Swirl, ZoomNearTheEndShowsTheOldPictureOnlyAtTheCentre) {
  Scene s;
  s.Run(TRANS_SWIRL_ZOOM, 254);  // 128 times the distance: only the middle few pixels
  int oldPixels = 0;
  for (int y = 290; y < 310; ++y)
    for (int x = 390; x < 410; ++x) oldPixels += (s.At(x, y) & 0xFFFFFFu) != (NewPixel(x, y) & 0xFFFFFFu);
  EXPECT_GT(oldPixels, 0);
  EXPECT_LT(oldPixels, 80);
  EXPECT_EQ(s.At(100, 100), NewPixel(100, 100));
}

TEST(Scatter, CentreBlockStaysInPlaceAtItsLevel) {
  Scene s;
  s.Run(TRANS_SCATTER_IN, 128);
  // the block at the centre has no direction: drawn in place at level 128 over the old
  for (int y = 300; y < 304; ++y)
    for (int x = 400; x < 404; ++x) EXPECT_EQ(s.At(x, y), LevelBlend(NewPixel(x, y), OldPixel(x, y), 128));
}

TEST(Scatter, OutAtTheEndsAndSpinFinalCopy) {
  Scene s;
  s.Run(TRANS_SCATTER_OUT, 255);  // level 0: the old blocks are gone, the new picture laid first
  EXPECT_EQ(s.At(10, 10), NewPixel(10, 10));
  Scene spin;
  EXPECT_EQ(spin.Run(TRANS_SCATTER_SPIN, 256), 1);
  EXPECT_EQ(spin.At(10, 10), NewPixel(10, 10));
}

TEST(Waves, CosineRowsShiftByTheirOffsets) {
  Scene s;
  s.Run(TRANS_WAVE_COS, 255);  // every row unshifted
  EXPECT_EQ(s.At(3, 3), NewPixel(3, 3));
  Scene z;
  z.Run(TRANS_WAVE_COS, 0);
  // row 0: right by 510; row 256: left by 510; row 128: cos is 0
  EXPECT_EQ(z.At(510, 0), NewPixel(0, 0));
  EXPECT_EQ(z.At(509, 0), ScreenPixel(509, 0));
  EXPECT_EQ(z.At(0, 256), NewPixel(510, 256));
  EXPECT_EQ(z.At(290, 256), ScreenPixel(290, 256));
  EXPECT_EQ(z.At(7, 128), NewPixel(7, 128));
  Scene sin;
  sin.Run(TRANS_WAVE_SIN, 0);  // row 0 reads C[256]: left by 510
  EXPECT_EQ(sin.At(0, 0), NewPixel(510, 0));
}

TEST(Waves, FadeOfAShiftedRowReadsTheRowBeforeOverwritingIt) {
  Scene s;
  s.Run(TRANS_WAVE_FADE, 250);  // row 0: off = (65536 * 5) >> 16 = 5
  // the old row is laid at 5; the screen's own row is then shifted by 5 again,
  // read whole first, and the new row blended over it at level 250
  for (int x : {5, 9}) EXPECT_EQ(s.At(x, 0), LevelBlend(NewPixel(x - 5, 0), ScreenPixel(x - 5, 0), 250)) << x;
  for (int x : {10, 11, 100, 799}) {
    EXPECT_EQ(s.At(x, 0), LevelBlend(NewPixel(x - 5, 0), OldPixel(x - 10, 0), 250)) << x;
  }
  EXPECT_EQ(s.At(4, 0), ScreenPixel(4, 0));
}

TEST(Waves, SlideLaysTheNewRowThenFadesTheOldOverIt) {
  Scene s;
  s.Run(TRANS_WAVE_SLIDE, 16);  // row 0: off = 16; level 255 - 1 = 254
  // columns 0-15 get the new row first; then the new row is laid at 16 and the
  // screen row (now new in 0-15) shifted again, with the old faded over it
  EXPECT_EQ(s.At(3, 0), NewPixel(3, 0));
  EXPECT_EQ(s.At(20, 0), LevelBlend(OldPixel(4, 0), NewPixel(4, 0), 254));
  EXPECT_EQ(s.At(40, 0), LevelBlend(OldPixel(24, 0), NewPixel(8, 0), 254));
}

TEST(Ripple, CentreIsNotDisplaced) {
  Scene s;
  s.Run(TRANS_RIPPLE, 100);
  const std::uint32_t o = OldPixel(400, 300), n = NewPixel(400, 300);
  int c[3];
  for (int k = 0; k < 3; ++k) c[k] = ((Ch(o, k) * 156) >> 8) + ((Ch(n, k) * 100) >> 8);
  EXPECT_EQ(s.At(400, 300), Pack(0xC0, c[2], c[1], c[0]));
  EXPECT_EQ(s.Run(TRANS_RIPPLE, 256), 1);
  EXPECT_EQ(s.At(12, 34), NewPixel(12, 34));
}

}  // namespace
