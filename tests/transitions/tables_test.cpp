/*
 * Pins the values in the lookup tables built by EnsureTransTables, the moment they are built, and
 * the routine that g_TransitionTable holds for each effect number. The first two tests share the
 * global g_TransTables and the platform random generator, so the second one resets and reseeds
 * both itself instead of relying on what ran before. The two mapping tests only compare function
 * pointers, while the last test goes through Scene::Run with numbers outside the table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "graphics/transition.h"
#include "platform/random.h"
#include "trans_fixture.h"

namespace {

TEST(TransTables, RandomCosineAndDistanceValues) {
  TransTables* t = EnsureTransTables();
  ASSERT_NE(t, nullptr);
  const int firstBytes[8] = {38, 39, 246, 133, 151, 21, 173, 29};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(t->random[i], firstBytes[i]) << i;
  EXPECT_EQ(t->random[255], 177);

  // The cosine table covers a full turn in 512 steps, scaled by 65536 and cut to an integer. Index
  // 64 is 45 degrees: 0.70710678 * 65536 = 46340.95, stored as 46340.
  const struct {
    int index, value;
  } cosines[] = {{0, 65536}, {1, 65531}, {64, 46340}, {128, 0}, {256, -65536}, {384, 0}, {511, 65531}};
  for (const auto& c : cosines) EXPECT_EQ(t->cosine[c.index], c.value) << c.index;

  // Distances are 16.16 fixed point: a 300 by 400 offset is 500 long, and 500 * 65536 = 32768000.
  // The fraction is cut, not rounded, so the square root of 2 gives 92681 from 92681.9.
  EXPECT_EQ(t->distance[300][400], 32768000);
  EXPECT_EQ(t->distance[1][1], 92681);
  EXPECT_EQ(t->distance[0][0], 0);
  EXPECT_EQ(t->distance[449][599], static_cast<int>(std::sqrt(449.0 * 449 + 599.0 * 599) * 65536.0));
}

TEST(TransTables, BuiltOnceAndReseedOnlyThen) {
  // Dropping the global pointer is what forces a build, since EnsureTransTables keeps tables that
  // already exist.
  g_TransTables.reset();
  EnsureTransTables();
  // the generator continues the seed-0 sequence after the 256 table draws
  platform::srand(0);
  for (int i = 0; i < 256; ++i) platform::rand();
  const int expected257 = platform::rand();
  const int expected258 = platform::rand();

  // The generator now stands after 258 draws. Getting draw 257 next is possible only if the
  // rebuild seeds with 0 again and takes exactly 256 numbers.
  g_TransTables.reset();
  EnsureTransTables();
  EXPECT_EQ(platform::rand(), expected257);
  const TransTables* before = g_TransTables.get();
  EnsureTransTables();  // no rebuild, no reseed
  EXPECT_EQ(g_TransTables.get(), before);
  EXPECT_EQ(platform::rand(), expected258);
}

TEST(TransitionTable, SoftDissolveNumbersShareOneRoutine) {
  // A set drops duplicates, so two other numbers sharing a routine would make the final count too
  // small.
  std::set<TransitionFn> routines;
  for (int i = 0; i < TRANS_COUNT; ++i) {
    // Stops the test at an empty slot, before the pointer is compared or collected.
    ASSERT_NE(g_TransitionTable[i], nullptr) << i;
    const bool soft = (i >= 40 && i <= 59) || i == 69 || i == 70;
    EXPECT_EQ(g_TransitionTable[i] == TransMaskSoft, soft) << i;
    if (!soft) routines.insert(g_TransitionTable[i]);
  }
  // Of the 80 numbers, 22 are soft dissolves (40 to 59, 69 and 70), which leaves 58.
  EXPECT_EQ(routines.size(), 58u);  // every other number has a routine of its own
}

TEST(TransitionTable, EveryNumberReachesItsRoutine) {
  const struct {
    int number;
    int id;
    TransitionFn fn;
  } entries[] = {
      {0, TRANS_CROSSFADE, TransCrossfade},
      {1, TRANS_CIRCLE, TransCircle},
      {2, TRANS_JITTER_IN, TransJitterIn},
      {3, TRANS_JITTER_OUT, TransJitterOut},
      {4, TRANS_FADE_INTERLACED, TransFadeInterlaced},
      {5, TRANS_BLINDS_LR, TransBlindsLR},
      {6, TRANS_BLINDS_RL, TransBlindsRL},
      {7, TRANS_BLINDS_TB, TransBlindsTB},
      {8, TRANS_BLINDS_BT, TransBlindsBT},
      {9, TRANS_SPLIT_OPEN_H, TransSplitOpenH},
      {10, TRANS_SPLIT_CLOSE_H, TransSplitCloseH},
      {11, TRANS_SPLIT_OPEN_V, TransSplitOpenV},
      {12, TRANS_SPLIT_CLOSE_V, TransSplitCloseV},
      {13, TRANS_BOX_OPEN, TransBoxOpen},
      {14, TRANS_BOX_CORNER, TransBoxCorner},
      {15, TRANS_MOSAIC_OUT, TransMosaicOut},
      {16, TRANS_SWIRL_ZOOM, TransSwirlZoom},
      {17, TRANS_SWIRL_FADE, TransSwirlFade},
      {18, TRANS_SWIRL_IN, TransSwirlIn},
      {19, TRANS_SCATTER_IN, TransScatterIn},
      {20, TRANS_SCATTER_OUT, TransScatterOut},
      {21, TRANS_SCATTER_SPIN, TransScatterSpin},
      {22, TRANS_WAVE_COS, TransWaveCos},
      {23, TRANS_WAVE_SIN, TransWaveSin},
      {24, TRANS_WAVE_FADE, TransWaveFade},
      {25, TRANS_WAVE_SLIDE, TransWaveSlide},
      {26, TRANS_LINES_LR, TransLinesLR},
      {27, TRANS_LINES_TB, TransLinesTB},
      {28, TRANS_STRETCH_V, TransStretchV},
      {29, TRANS_STRETCH_H, TransStretchH},
      {30, TRANS_BLINDS_OUT, TransBlindsOut},
      {31, TRANS_BLINDS_IN, TransBlindsIn},
      {32, TRANS_MASK, TransMask},
      {33, TRANS_ZOOM_IN, TransZoomIn},
      {34, TRANS_ZOOM_IN_FADE, TransZoomInFade},
      {35, TRANS_ZOOM_OUT, TransZoomOut},
      {36, TRANS_RIPPLE, TransRipple},
      {37, TRANS_FADE_NEGATIVE, TransFadeNegative},
      {38, TRANS_MOSAIC_IN, TransMosaicIn},
      {39, TRANS_DITHER, TransDither},
      {40, TRANS_MASK_SOFT, TransMaskSoft},
      {60, TRANS_LINES_RL, TransLinesRL},
      {61, TRANS_LINES_BT, TransLinesBT},
      {62, TRANS_WIPE_LR, TransWipeLR},
      {63, TRANS_WIPE_RL, TransWipeRL},
      {64, TRANS_WIPE_TB, TransWipeTB},
      {65, TRANS_WIPE_BT, TransWipeBT},
      {66, TRANS_WIPE_OUT_H, TransWipeOutH},
      {67, TRANS_WIPE_OUT_V, TransWipeOutV},
      {68, TRANS_CROSSFADE_LUT, TransCrossfadeLut},
      {71, TRANS_WEDGE_TB, TransWedgeTB},
      {72, TRANS_WEDGE_BT, TransWedgeBT},
      {73, TRANS_FADE_GREY, TransFadeGrey},
      {74, TRANS_DIAGONAL_A, TransDiagonalA},
      {75, TRANS_DIAGONAL_B, TransDiagonalB},
      {76, TRANS_QUAD_DIAGONAL_A, TransQuadDiagonalA},
      {77, TRANS_QUAD_DIAGONAL_B, TransQuadDiagonalB},
      {78, TRANS_BLOCKS_V, TransBlocksV},
      {79, TRANS_BLOCKS_H, TransBlocksH},
  };
  // The id check ties each enumerator to its number, so reordering the enum fails here even if the
  // table moves along with it. Numbers 41 to 59, 69 and 70 are left out because the previous test
  // covers them.
  for (const auto& e : entries) {
    EXPECT_EQ(e.id, e.number);
    EXPECT_EQ(g_TransitionTable[e.number], e.fn) << e.number;
  }
}

TEST(TransitionTable, UnknownEffectNumberDrawsNothingAndIsDone) {
  transtest::Scene s(16, 16);
  const std::uint32_t before = s.At(3, 3);
  // -1 and 80 lie just outside the valid range of 0 to 79; the others are far out on both sides.
  for (int effect : {-1, 80, 255, 100000, -100000}) {
    EXPECT_EQ(s.Run(effect, 128, 0, 0, 0, 0, 16, 16), 0) << effect;
  }
  // All five calls use the same scene, so a change made to this pixel by one of them would still
  // show here.
  EXPECT_EQ(s.At(3, 3), before);
}

}  // namespace
