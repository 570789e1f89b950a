/*
 * Checks effects that move, reveal or copy pixels in patterns, by comparing the destination with
 * the new picture or the untouched screen. Random effects are made predictable by replaying the
 * seed or freezing the clock, and where lengths still vary only their bounds are tested.
 */
#include <gtest/gtest.h>

#include "platform/random.h"
#include "platform/time.h"
#include "trans_fixture.h"

namespace {

using transtest::NewPixel;
using transtest::Scene;
using transtest::ScreenPixel;

TEST(Jitter, AmplitudeOneLeavesEveryRowInPlace) {
  for (int effect : {TRANS_JITTER_OUT, TRANS_JITTER_IN}) {
    Scene s;
    // Progress 1 on the way out and 255 on the way in both mean amplitude 1, where rand() % 1 - 1
    // / 2 is 0.
    s.Run(effect, effect == TRANS_JITTER_OUT ? 1 : 255);
    for (int y : {0, 1, 333, 599}) {
      for (int x : {0, 1, 400, 799}) ASSERT_EQ(s.At(x, y), NewPixel(x, y)) << effect << " " << x << "," << y;
    }
  }
}

TEST(Jitter, RowsShiftByTheGeneratorsOffsets) {
  EnsureTransTables();
  Scene s;
  platform::srand(5);
  s.Run(TRANS_JITTER_OUT, 100);  // A = 100: offsets -50..49
  // Replaying the seed works only while the effect draws one number per row, from the top down.
  // Offset -50 makes column 400 show source column 450.
  platform::srand(5);
  for (int y = 0; y < 3; ++y) {
    const int offset = platform::rand() % 100 - 50;
    const int x = 400;
    EXPECT_EQ(s.At(x, y), NewPixel(x - offset, y)) << y;
  }
}

TEST(RandomLines, LengthsFollowTheMultiplier) {
  platform::ScopedFakeClock clock(12345);
  struct Case {
    int effect, progress, minLen, maxLen;
  } cases[] = {
      {TRANS_LINES_LR, 0, 16, 25}, {TRANS_LINES_RL, 0, 16, 25},  {TRANS_LINES_TB, 0, 16, 25},
      {TRANS_LINES_BT, 0, 16, 25}, {TRANS_LINES_LR, 255, 640, 1000}, {TRANS_LINES_BT, 255, 640, 1000},
  };
  // The bounds grow from 16..25 to 640..1000, a factor of 40. They are cut to the line length
  // below, so a vertical line at progress 255 must be revealed over all 600 pixels.
  for (const Case& c : cases) {
    Scene s;
    s.Run(c.effect, c.progress);
    const bool rows = c.effect == TRANS_LINES_LR || c.effect == TRANS_LINES_RL;
    const int lines = rows ? 600 : 800, length = rows ? 800 : 600;
    for (int i = 0; i < lines; i += 37) {
      // measure the revealed run from the starting edge
      int run = 0;
      for (int n = 0; n < length; ++n) {
        int x = rows ? n : i, y = rows ? i : n;
        if (c.effect == TRANS_LINES_RL) x = 799 - n;
        if (c.effect == TRANS_LINES_BT) y = 599 - n;
        if (s.At(x, y) != NewPixel(x, y)) break;
        ++run;
      }
      EXPECT_GE(run, std::min(c.minLen, length)) << c.effect << " line " << i;
      EXPECT_LE(run, std::min(c.maxLen, length)) << c.effect << " line " << i;
    }
  }
}

TEST(Mosaic, BlockSizesAndExactEnds) {
  for (auto [effect, progress] : {std::pair{TRANS_MOSAIC_IN, 255}, std::pair{TRANS_MOSAIC_OUT, 0}}) {
    Scene s;
    s.Run(effect, progress);
    for (int y = 0; y < 600; y += 7)
      for (int x = 0; x < 800; x += 3) ASSERT_EQ(s.At(x, y), NewPixel(x, y)) << effect;
  }
  Scene s;
  // Each block shows its top-left source pixel. The last one starts at (799, 595), leaving it 1
  // pixel wide and 5 high.
  s.Run(TRANS_MOSAIC_OUT, 128);  // n = 17
  for (int y = 0; y <= 16; ++y)
    for (int x = 17; x <= 33; ++x) ASSERT_EQ(s.At(x, y), NewPixel(17, 0)) << x << "," << y;
  EXPECT_EQ(s.At(34, 0), NewPixel(34, 0));
  EXPECT_EQ(s.At(799, 599), NewPixel(17 * 47, 17 * 35));  // the cut last block
}

TEST(Dither, LevelMasksPickCellPositions) {
  Scene s;
  // The mask reads from its top bit as y * 4 + x: bit 13 is position 2, pixel (2, 0), and bit 7 is
  // position 8, pixel (0, 2).
  s.Run(TRANS_DITHER, 0);  // 0x2080: pixels (2, 0) and (0, 2) of each 4 x 4 cell
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool copied = (x % 4 == 2 && y % 4 == 0) || (x % 4 == 0 && y % 4 == 2);
      const std::uint32_t want = copied ? (ScreenPixel(x, y) & 0xFF000000u) | (NewPixel(x, y) & 0xFFFFFFu)
                                        : ScreenPixel(x, y);
      EXPECT_EQ(s.At(x, y), want) << x << "," << y;
    }
  }
  Scene full;
  // At 224 every sampled position is copied, still with the screen's fourth byte.
  full.Run(TRANS_DITHER, 224);
  for (int y = 0; y < 600; y += 13)
    for (int x = 0; x < 800; x += 11)
      ASSERT_EQ(full.At(x, y), (ScreenPixel(x, y) & 0xFF000000u) | (NewPixel(x, y) & 0xFFFFFFu));
}

}  // namespace
