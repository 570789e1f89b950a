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

  const struct {
    int index, value;
  } cosines[] = {{0, 65536}, {1, 65531}, {64, 46340}, {128, 0}, {256, -65536}, {384, 0}, {511, 65531}};
  for (const auto& c : cosines) EXPECT_EQ(t->cosine[c.index], c.value) << c.index;

  EXPECT_EQ(t->distance[300][400], 32768000);
  EXPECT_EQ(t->distance[1][1], 92681);
  EXPECT_EQ(t->distance[0][0], 0);
  EXPECT_EQ(t->distance[449][599], static_cast<int>(std::sqrt(449.0 * 449 + 599.0 * 599) * 65536.0));
}

TEST(TransTables, BuiltOnceAndReseedOnlyThen) {
  g_TransTables.reset();
  EnsureTransTables();
  // the generator continues the seed-0 sequence after the 256 table draws
  platform::srand(0);
  for (int i = 0; i < 256; ++i) platform::rand();
  const int expected257 = platform::rand();
  const int expected258 = platform::rand();

  g_TransTables.reset();
  EnsureTransTables();
  EXPECT_EQ(platform::rand(), expected257);
  const TransTables* before = g_TransTables.get();
  EnsureTransTables();  // no rebuild, no reseed
  EXPECT_EQ(g_TransTables.get(), before);
  EXPECT_EQ(platform::rand(), expected258);
}

TEST(TransitionTable, SoftDissolveNumbersShareOneRoutine) {
  std::set<TransitionFn> routines;
  for (int i = 0; i < TRANS_COUNT; ++i) {
    ASSERT_NE(g_TransitionTable[i], nullptr) << i;
    const bool soft = (i >= 40 && i <= 59) || i == 69 || i == 70;
    EXPECT_EQ(g_TransitionTable[i] == TransMaskSoft, soft) << i;
    if (!soft) routines.insert(g_TransitionTable[i]);
  }
  EXPECT_EQ(routines.size(), 58u);  // every other number has a routine of its own
}

TEST(TransitionTable, UnknownEffectNumberDrawsNothingAndIsDone) {
  transtest::Scene s(16, 16);
  const std::uint32_t before = s.At(3, 3);
  for (int effect : {-1, 80, 255, 100000, -100000}) {
    EXPECT_EQ(s.Run(effect, 128, 0, 0, 0, 0, 16, 16), 0) << effect;
  }
  EXPECT_EQ(s.At(3, 3), before);
}

}  // namespace
