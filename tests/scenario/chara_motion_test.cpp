// The character motions: started and ended by the script, then painted frame
// by frame on the fake clock the way the window painter does it (slot 0 onto
// the back surface, then the animator). Positions and levels are worked out
// by hand from the motion rules; each check compares the whole picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "tests/scenario/picture_fixture.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kBg = 0x285078;
constexpr std::uint32_t kSprite = 0xFFC86432;  // opaque
constexpr int kW = 10, kH = 4;

// The opaque sprite drawn at a level over the background.
std::uint32_t AtLevel(int level) {
  if (level <= 0) return kBg;
  if (level >= 255) return kSprite & kRgb;
  return Mix(kSprite, kBg, level);
}

// The picture is the background with, at most, the sprite at (left, top) at a level.
::testing::AssertionResult SceneIs(CDib* d, int left, int top, int level) {
  if (!d || d->GetWidth() != 800 || d->GetHeight() != 600) return ::testing::AssertionFailure() << "no 800x600 picture";
  const std::uint32_t inside = AtLevel(level);
  for (int y = 0; y < 600; ++y) {
    const std::uint32_t* row = d->PixelAt(0, y);
    for (int x = 0; x < 800; ++x) {
      const bool in = x >= left && x < left + kW && y >= top && y < top + kH;
      const std::uint32_t want = in ? inside : kBg;
      if ((row[x] & kRgb) != want)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << (row[x] & kRgb)
                                             << ", not " << want;
    }
  }
  return ::testing::AssertionSuccess();
}
::testing::AssertionResult Clean(CDib* d) { return SceneIs(d, -1000, -1000, 0); }

std::vector<std::uint32_t> Pixels(CDib* d) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < d->GetHeight(); ++y) out.insert(out.end(), d->PixelAt(0, y), d->PixelAt(0, y) + d->GetWidth());
  return out;
}

class CharaMotion : public PictureFixture {
 protected:
  // A background in slot 1 (and its clean copy) and the sprite of `slot`,
  // then the motion command.
  void Start(int slot, const std::string& motion) {
    Picture("bmp/bg.bmp", 800, 600, kBg);
    Picture("chara/s.bmp", kW, kH, kSprite, 32);
    Run("SCR_LOAD_BG slot=1 \"bg.bmp\"\n"
        "SCR_LOAD_CHARA sprite=" + std::to_string(slot) + " \"s.bmp\"\n" + motion + "\n",
        3);
    start_ = ::timeGetTime();
  }
  // One painted frame at `t` ms after the motion began.
  void Paint(int t) {
    h_.clock().Set(start_ + static_cast<DWORD>(t));
    CopyDib(cdib[CDIB_SCREEN], 0, 0, cdib[0], 0, 0, 800, 600);
    EXPECT_TRUE(g_Scenario->AnimateCharSprites());
  }
  CDib* Back() const { return cdib[CDIB_SCREEN]; }

  DWORD start_ = 0;
};

std::string Motion(int slot, int type, int fromX, int toX, int fromLevel, int toLevel, int ms) {
  return "SCR_CHARA_MOTION slot=" + std::to_string(slot) + " type=" + std::to_string(type) +
         " from_x=" + std::to_string(fromX) + " to_x=" + std::to_string(toX) +
         " from_level=" + std::to_string(fromLevel) + " to_level=" + std::to_string(toLevel) +
         " ms=" + std::to_string(ms);
}

TEST_F(CharaMotion, EachKindIsDrawnWhereAndAsStrongAsItsPathSaysUntilItsEnd) {
  struct Sample {
    int t, x, y, level;  // x the centre; the left edge is x - 5
  };
  struct Case {
    const char* what;
    int type, fromX, toX, fromLevel, toLevel, ms;
    std::vector<Sample> samples;  // the last one is past the end
    std::uint8_t stateAfter;
  };
  const Case cases[] = {
      {"linear", 0, 200, 600, 50, 250, 1000, {{0, 200, 0, 50}, {500, 400, 0, 150}, {1500, 600, 0, 250}},
       CHARA_STATE_FINAL},
      // log10(9 sin(t * 90 / d) + 1) of the way: 0, 0.6406 (sin 22), 0.8671 (sin 45)
      {"eased", 1, 100, 700, 255, 255, 1000,
       {{0, 100, 0, 255}, {250, 484, 0, 255}, {500, 620, 0, 255}, {1000, 700, 0, 255}}, CHARA_STATE_FINAL},
      // sin(t * 180 / d) * 12 down while moving; then bobbing in place with period d
      {"bob", 2, 300, 500, 255, 255, 1000,
       {{250, 350, 8, 255}, {500, 400, 12, 255}, {1000, 500, 0, 255}, {1250, 500, 8, 255}, {1500, 500, 12, 255},
        {2000, 500, 0, 255}, {2250, 500, 8, 255}},
       CHARA_STATE_IDLE_BOB},
      // |sin(t * 360 / d)| * 16 at the end x
      {"two hops", 3, 0, 400, 100, 200, 1000,
       {{250, 400, 16, 125}, {500, 400, 0, 150}, {750, 400, 16, 175}, {1200, 400, 0, 200}}, CHARA_STATE_FINAL},
      {"one hop", 4, 0, 400, 255, 255, 1000,
       {{250, 400, 11, 255}, {500, 400, 16, 255}, {750, 400, 11, 255}, {1000, 400, 0, 255}}, CHARA_STATE_FINAL},
  };
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(slot, Motion(slot, c.type, c.fromX, c.toX, c.fromLevel, c.toLevel, c.ms));
    CScenario& s = *g_Scenario;
    EXPECT_EQ(s.charaMotionActive[slot], 1);
    EXPECT_EQ(s.charaMotionState[slot], CHARA_STATE_START);

    // The first frame only prepares: the clean scene in slot 0, the end
    // picture. What the painter put on the screen stays as it was.
    const std::vector<std::uint32_t> before = Pixels(cdib[0]);
    Paint(0);
    EXPECT_EQ(Pixels(Back()), before);
    EXPECT_TRUE(Clean(cdib[0]));
    EXPECT_TRUE(SceneIs(g_MotionEndDib, c.toX - 5, 0, c.toLevel));
    EXPECT_EQ(g_GameMain->spriteX[slot], c.toX);
    EXPECT_EQ(g_GameMain->spriteVisible[slot], 1);
    EXPECT_EQ(s.charaMotionState[slot], CHARA_STATE_RUN);

    for (const Sample& p : c.samples) {
      SCOPED_TRACE(p.t);
      Paint(p.t);
      EXPECT_TRUE(SceneIs(Back(), p.x - 5, p.y, p.level));
    }
    EXPECT_EQ(s.charaMotionState[slot], c.stateAfter);
    EXPECT_TRUE(Clean(cdib[0]));

    if (c.stateAfter == CHARA_STATE_FINAL) {
      // The final frame puts the sprite into the scene and frees the slot.
      Paint(c.samples.back().t + 16);
      EXPECT_TRUE(SceneIs(Back(), c.toX - 5, 0, c.toLevel));
      EXPECT_TRUE(SceneIs(cdib[0], c.toX - 5, 0, c.toLevel));
      EXPECT_EQ(s.charaMotionActive[slot], 0);
      EXPECT_EQ(s.charaMotionState[slot], CHARA_STATE_START);
      EXPECT_EQ(g_GameMain->spriteVisible[slot], 1);
    } else {
      // A bob goes on until the script ends it, and then leaves nothing behind.
      EXPECT_EQ(s.charaMotionActive[slot], 1);
      Run("SCR_CHARA_MOTION_END slot=" + std::to_string(slot), 1);
      EXPECT_EQ(s.charaMotionActive[slot], 0);
      EXPECT_EQ(s.charaMotionState[slot], CHARA_STATE_FINAL);
      Paint(3000);
      EXPECT_TRUE(Clean(Back()));
      EXPECT_TRUE(Clean(cdib[0]));
    }
    Paint(5000);  // an inactive slot draws nothing more
    EXPECT_TRUE(SceneIs(Back(), c.stateAfter == CHARA_STATE_FINAL ? c.toX - 5 : -1000, 0, c.toLevel));
    slot = (slot + 1) % 5;
  }
}

TEST_F(CharaMotion, ClockAndAngleAreKeptPerFrame) {
  Start(1, Motion(1, 3, 0, 400, 255, 255, 1000));
  Paint(0);
  Paint(250);
  EXPECT_EQ(g_Scenario->charaMotionElapsed[1], 250);
  EXPECT_EQ(g_Scenario->charaMotionAngle[1], 90);
  Paint(2000);
  EXPECT_EQ(g_Scenario->charaMotionAngle[1], 360);  // held at a whole turn
}

TEST_F(CharaMotion, EndLevelZeroRemovesTheSpriteFromTheScene) {
  Start(0, Motion(0, 0, 200, 600, 255, 0, 1000));
  g_GameMain->spriteParam[0] = 4;
  Paint(0);
  EXPECT_TRUE(Clean(g_MotionEndDib));
  Paint(500);
  EXPECT_TRUE(SceneIs(Back(), 395, 0, 128));  // 255 + (0 - 255) * 500 / 1000, toward zero
  Paint(1000);
  EXPECT_TRUE(Clean(Back()));
  Paint(1016);
  EXPECT_TRUE(Clean(Back()));
  EXPECT_TRUE(Clean(cdib[0]));
  EXPECT_EQ(g_GameMain->spriteX[0], 0);
  EXPECT_EQ(g_GameMain->spriteVisible[0], 0);
  EXPECT_EQ(g_GameMain->spriteParam[0], 0);
  EXPECT_EQ(g_Scenario->charaMotionActive[0], 0);
}

TEST_F(CharaMotion, ZeroOrNegativeDurationEndsAtOnce) {
  struct Case {
    int type, ms;
    std::uint8_t stateAfter;
  };
  const Case cases[] = {{0, 0, CHARA_STATE_FINAL},  {1, 0, CHARA_STATE_FINAL}, {2, 0, CHARA_STATE_IDLE_BOB},
                        {3, 0, CHARA_STATE_FINAL},  {4, 0, CHARA_STATE_FINAL}, {0, -40, CHARA_STATE_FINAL},
                        {2, -1, CHARA_STATE_IDLE_BOB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 1000 + c.ms);
    Start(2, Motion(2, c.type, 100, 300, 10, 255, c.ms));
    Paint(0);
    Paint(0);
    EXPECT_TRUE(SceneIs(Back(), 295, 0, 255));
    EXPECT_EQ(g_Scenario->charaMotionState[2], c.stateAfter);
    Paint(7);
    EXPECT_TRUE(SceneIs(Back(), 295, 0, 255));
    EXPECT_EQ(g_Scenario->charaMotionActive[2], c.stateAfter == CHARA_STATE_IDLE_BOB ? 1 : 0);
    Run("SCR_CHARA_MOTION_END slot=2", 1);
    Paint(9);
  }
}

TEST_F(CharaMotion, EndCommandFinishesAMoveEarlyAndAnUnknownKindWaitsForIt) {
  struct Case {
    int type;
    int endAt;
    int drawnAtEndX;  // centre drawn just before the end command, 0 none
  };
  const Case cases[] = {{0, 300, 320}, {7, 5000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Start(3, Motion(3, c.type, 200, 600, 255, 200, 1000));
    Paint(0);
    Paint(c.endAt);
    if (c.drawnAtEndX) {
      EXPECT_TRUE(SceneIs(Back(), c.drawnAtEndX - 5, 0, 255 + (200 - 255) * c.endAt / 1000));
    } else {
      EXPECT_TRUE(Clean(Back()));
    }
    EXPECT_EQ(g_Scenario->charaMotionState[3], CHARA_STATE_RUN);
    Run("SCR_CHARA_MOTION_END slot=3", 1);
    EXPECT_EQ(g_Scenario->charaMotionState[3], CHARA_STATE_FINAL);
    Paint(c.endAt + 16);
    EXPECT_TRUE(SceneIs(Back(), 595, 0, 200));
    EXPECT_TRUE(SceneIs(cdib[0], 595, 0, 200));
    EXPECT_EQ(g_Scenario->charaMotionActive[3], 0);
    // Ending a finished slot does not start it again.
    Run("SCR_CHARA_MOTION_END slot=3", 1);
    EXPECT_EQ(g_Scenario->charaMotionState[3], CHARA_STATE_FINAL);
    EXPECT_EQ(g_Scenario->charaMotionActive[3], 0);
  }
}

TEST_F(CharaMotion, SixteenBitDifferencesWrapAsTheGameTakesThem) {
  // 30000 - (-30000) does not fit 16 bits: it is taken as -5536, so half way
  // is -30000 - 2768, far left of the picture, and nothing shows.
  Start(4, Motion(4, 0, -30000, 30000, 255, 255, 1000));
  Paint(0);
  Paint(500);
  EXPECT_TRUE(Clean(Back()));
  EXPECT_EQ(g_GameMain->spriteX[4], 30000);
  // A long-forgotten motion: hours of elapsed time do not overflow.
  Start(4, Motion(4, 0, 0, 300, 0, 255, 2000000000));
  Paint(0);
  Paint(1000000000);
  EXPECT_TRUE(SceneIs(Back(), 145, 0, 127));  // 300 * 1e9 / 2e9 = 150; 255 * 1e9 / 2e9 = 127
}

// The real road: the message mode's window painter runs the animator each
// frame, above the scene and below the window.
TEST_F(CharaMotion, AMessageLineShowsTheMotionFrameByFrame) {
  Start(0, Motion(0, 0, 200, 600, 255, 255, 1000) + "\nSCR_MESSAGE \"abc\"");
  // The line starts; the painter's first animated frame prepares the motion.
  int frames = 0;
  while (g_Scenario->charaMotionState[0] == CHARA_STATE_START && frames++ < 10) Step();
  ASSERT_EQ(g_Scenario->charaMotionState[0], CHARA_STATE_RUN);
  ASSERT_EQ(g_GameMain->mode, MODE_MESSAGE);
  const DWORD begun = g_Scenario->charaMotionStart[0];
  // The top rows of the screen: the background with the sprite's ten columns.
  auto spriteLeft = [] {
    int left = -1, count = 0;
    for (int x = 0; x < 800; ++x) {
      const std::uint32_t p = cdib[CDIB_SCREEN]->GetPixel(x, 1) & kRgb;
      if (p == (kSprite & kRgb)) {
        if (left < 0) left = x;
        ++count;
      } else if (p != kBg) {
        return -2;
      }
    }
    return count == kW ? left : -3;
  };
  struct Sample {
    DWORD t;
    int left;
  };
  for (const Sample& p : {Sample{250, 295}, Sample{500, 395}, Sample{1000, 595}}) {
    SCOPED_TRACE(p.t);
    h_.clock().Set(begun + p.t);
    Step();
    EXPECT_EQ(spriteLeft(), p.left);
  }
  EXPECT_EQ(g_Scenario->charaMotionState[0], CHARA_STATE_FINAL);
  Step();
  EXPECT_EQ(g_Scenario->charaMotionActive[0], 0);
  EXPECT_EQ(Rgb(cdib[0], 595, 1), kSprite & kRgb);  // now part of the scene
  EXPECT_EQ(Rgb(cdib[0], 594, 1), kBg);
}

}  // namespace
}  // namespace velmora::test
