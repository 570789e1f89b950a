// The ending's particle field with the generator seeded and the clock held:
// the first records of each size, positions after ticks, a rebirth below the
// screen, the edge that does not yet rebirth, both sides of the sway; and a
// frame of the final roll, by exact pixels and against a golden picture.
#include <gtest/gtest.h>

#include "graphics/dib.h"
#include "platform/random.h"
#include "sequences/ending_lines_screen.h"
#include "sequences/timeline.h"
#include "shell/game_main.h"
#include "tests/ending/ending_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

// The clock the field is seeded at: every random value is the generator's
// next value times this, as an unsigned 32-bit product.
constexpr DWORD kSeedClock = 123457;

struct Record {
  int x, y, dx, dy, amplitude, angle;
};

template <int N>
Record At(const EndingParticles<N>& g, int i) {
  return {g.x[i], g.y[i], g.dx[i], g.dy[i], g.amplitude[i], g.angle[i]};
}

bool operator==(const Record& a, const Record& b) {
  return a.x == b.x && a.y == b.y && a.dx == b.dx && a.dy == b.dy && a.amplitude == b.amplitude &&
         a.angle == b.angle;
}

void PrintTo(const Record& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.dx << ", " << r.dy << ", " << r.amplitude << ", " << r.angle << "}";
}

class EndingParticlesTest : public EndingTest {
 protected:
  void SetUp() override {
    EndingTest::SetUp();
    WritePictures();
    for (int n : {5, 6, 7}) timeline::FreeSlot(n);
    timeline::LoadSlot(5, "system\\tama_03.bmp");
    timeline::LoadSlot(6, "system\\tama_02.bmp");
    timeline::LoadSlot(7, "system\\tama_01.bmp");
    h_.clock().Set(kSeedClock);
    platform::srand(1);
  }
};

// Worked out with the generator's own recurrence (state x 214013 + 2531011,
// value = bits 16..30) by hand-written arithmetic outside the program.
TEST_F(EndingParticlesTest, SeedingTakesFiveValuesARecordInOrder) {
  CEndingLinesScreen s;
  s.SeedParticles();
  EXPECT_EQ(At(s.smallParticles, 0), (Record{137, 419, 1, 3, 8, 0}));
  EXPECT_EQ(At(s.smallParticles, 1), (Record{268, 246, 1, 3, 0, 0}));
  EXPECT_EQ(At(s.mediumParticles, 0), (Record{571, 24, 2, 4, 65, 0})) << "after all 84 small records";
  EXPECT_EQ(At(s.mediumParticles, 1), (Record{167, 44, 1, 4, 78, 0}));
  EXPECT_EQ(At(s.largeParticles, 0), (Record{641, 275, 2, 4, 50, 0})) << "after the 64 medium records";
  EXPECT_EQ(At(s.largeParticles, 1), (Record{246, 233, 1, 4, 25, 0}));
}

TEST_F(EndingParticlesTest, TicksMoveRebirthAndSway) {
  CEndingLinesScreen s;
  s.SeedParticles();
  s.smallParticles.y[1] = -8;  // one step from below the edge
  s.particleLevel = 255;
  s.particleTick = kSeedClock;
  CDib* back = cdib[CDIB_SCREEN];
  // 33 ms is not yet a tick
  h_.clock().Set(kSeedClock + 33);
  s.DrawParticles(back);
  EXPECT_EQ(s.smallParticles.x[0], 137);
  for (int k = 1; k <= 10; ++k) {
    h_.clock().Set(kSeedClock + 34 * k);
    back->FillRect(0, 0, 800, 600, 0x000000);
    s.DrawParticles(back);
    if (k == 1)
      EXPECT_EQ(At(s.smallParticles, 1), (Record{698, 619, 1, 2, 1, 1})) << "reborn below the screen";
  }
  EXPECT_EQ(At(s.smallParticles, 0), (Record{127, 389, 1, 3, 8, 10}));
  EXPECT_EQ(At(s.mediumParticles, 0), (Record{551, -16, 2, 4, 65, 10})) << "at the edge, not below it";
  EXPECT_EQ(At(s.largeParticles, 0), (Record{621, 235, 2, 4, 50, 10}));
  EXPECT_EQ(s.frameCounter, 10 % 8);
  // drawn swayed: trunc(sin 10 deg x 50 + 621) = 629
  EXPECT_EQ(ScreenRgb(629, 235), kLargeColour);
  EXPECT_NE(ScreenRgb(628, 235), kLargeColour);
  EXPECT_EQ(ScreenRgb(127, 389), kSmallColour) << "the small ones do not sway";
  // the sway's far side: at 270 degrees the particle stands left of its x
  s.largeParticles.angle[0] = 269;
  s.largeParticles.amplitude[0] = 10;
  s.largeParticles.x[0] = 302;
  s.largeParticles.y[0] = 300;
  h_.clock().Set(kSeedClock + 34 * 11);
  back->FillRect(0, 0, 800, 600, 0x000000);
  s.DrawParticles(back);
  EXPECT_EQ(ScreenRgb(290, 296), kLargeColour) << "x 300 - 10";
  EXPECT_NE(ScreenRgb(289, 296), kLargeColour);
}

TEST_F(EndingParticlesTest, AFrameOfTheRoll) {
  ClearChannels();
  const DWORD start = kSeedClock;
  h_.clock().Set(start);
  CEndingLinesScreen s;
  s.phase = 10;
  s.Step(nullptr);  // the roll's set-up: white, the roll, the particles seeded
  ASSERT_EQ(s.phase, 6);
  s.phase = 2;
  s.particleLevel = 255;
  s.stepStart = s.particleTick = start;
  // 61,539 ms into the roll: row 2000 of the way, rows 1400..1999 in the column
  h_.clock().Set(start + 61539);
  s.Step(nullptr);
  ASSERT_EQ(s.phase, 2);
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "ending_roll_mid"));

  // without particles, the roll over white by its alpha: row r has red r / 16,
  // green r % 256, blue 0x20, and half alpha in every fourth band of 8 rows
  for (int n : {5, 6, 7}) timeline::FreeSlot(n);
  s.Step(nullptr);
  EXPECT_EQ(ScreenRgb(239, 10), 0xFFFFFFu) << "left of the column";
  EXPECT_EQ(ScreenRgb(560, 10), 0xFFFFFFu) << "right of it";
  EXPECT_EQ(ScreenRgb(240, 10), (1410u / 16) << 16 | (1410u % 256) << 8 | 0x20) << "row 1410, full alpha";
  EXPECT_EQ(ScreenRgb(559, 599), (1999u / 16) << 16 | (1999u % 256) << 8 | 0x20) << "row 1999";
  // row 1435 lies in a half-alpha band: each channel (s x 128 + 255 x 127) / 255
  const std::uint32_t r = 1435 / 16, g = 1435 % 256, b = 0x20;
  auto half = [](std::uint32_t c) { return (c * 128 + 255 * 127) / 255; };
  const std::uint32_t got = ScreenRgb(300, 35);
  for (int c = 0; c < 3; ++c) {
    const std::uint32_t want = half(c == 0 ? b : c == 1 ? g : r);
    const std::uint32_t have = got >> (8 * c) & 0xFF;
    EXPECT_LE(have > want ? have - want : want - have, 1u) << "channel " << c;
  }
}

}  // namespace
}  // namespace velmora::test
