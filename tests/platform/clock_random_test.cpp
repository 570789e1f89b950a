/*
 * Checks the platform layer's rand against known values of the Microsoft runtime's generator, and
 * a fake millisecond clock across its 32-bit wrap.
 */
#include <gtest/gtest.h>

#include "platform/random.h"
#include "platform/time.h"

TEST(Random, MatchesTheMicrosoftRuntimeSequence) {
  platform::srand(0);
  // state 0 -> 2531011 -> ... ; first values of the classic generator seeded with 0
  EXPECT_EQ(platform::rand(), 38);
  EXPECT_EQ(platform::rand(), 7719);
  EXPECT_EQ(platform::rand(), 21238);
  platform::srand(1);
  // 1 * 214013 + 2531011 = 2745024, whose bits above the low 16 give 41.
  EXPECT_EQ(platform::rand(), 41);
  EXPECT_EQ(platform::rand(), 18467);
}

TEST(Clock, FakeClockWrapsAndSleepAdvances) {
  platform::ScopedFakeClock fake(0xFFFFFFF0u);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
  Sleep(0x20);
  EXPECT_EQ(timeGetTime(), 0x10u);
  EXPECT_EQ(static_cast<DWORD>(timeGetTime() - 0xFFFFFFF0u), 0x20u);
  EXPECT_EQ(fake.clock().slept(), 0x20u);
}
