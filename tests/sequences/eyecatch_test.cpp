// The eye-catch, entered by SCR_EYECATCH from a script and run by the mode
// machine on the fake clock over flat-colour pictures.
#include <string>
#include <vector>

#include "tests/sequences/sequence_fixture.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kScene = 0x335577;
constexpr std::uint32_t kBase[2] = {0x204060, 0x604020};
// Variant 0's four columns, variant 1's five strips, and the subtitles.
constexpr std::uint32_t kColumn[4] = {0xC01010, 0x10C010, 0x1010C0, 0xC0C010};
constexpr std::uint32_t kStrip[5] = {0xE02020, 0x20E020, 0x2020E0, 0xE0E020, 0x20E0E0};
constexpr std::uint32_t kSub = 0xF0F0F0;
constexpr std::uint32_t kOpaque = 0xFF000000u;

class EyeCatchTest : public SequenceFixture {
 protected:
  void SetUp() override {
    SequenceFixture::SetUp();
    Picture("system/eye_base.bmp", 800, 600, kBase[0]);
    Picture("system/eye_base02.bmp", 800, 600, kBase[1]);
    std::vector<Piece> t0, t1;
    for (int i = 0; i < 4; ++i) t0.push_back({90 * i, 0, 90, 110, kOpaque | kColumn[i]});
    t0.push_back({0, 110, 200, 24, kOpaque | kSub});
    for (int i = 0; i < 5; ++i) t1.push_back({0, 22 * i, 360, 22, kOpaque | kStrip[i]});
    t1.push_back({0, 110, 198, 22, kOpaque | kSub});
    Sheet("system/eye_t.bmp", 360, 134, 0, t0);
    Sheet("system/eye_t02.bmp", 360, 134, 0, t1);
  }
  // Runs the script up to the eye-catch; the next frame is its set-up, at t0.
  void Enter(int variant) {
    Run("SCR_EYECATCH variant=" + std::to_string(variant) + "\nSCR_SET_VAR var=5 value=77\nSCR_END\n", 1);
    ASSERT_EQ(mode(), MODE_EYECATCH);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kScene);
    if (cdib[0]) cdib[0]->FillRect(0, 0, 800, 600, kScene);
    Mark();
    FrameAt(0);
    ASSERT_EQ(s().subState, 1);
  }
};

TEST_F(EyeCatchTest, EachPhaseRunsItsSecondThenTheScriptGoesOn) {
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant);
    s().scriptVars[5] = 0;
    Enter(variant);
    EXPECT_EQ(Back(10, 10), 0u);  // from black
    EXPECT_EQ(Slot(0, 10, 10), 0u);
    // each phase's last frame without input, then its end (the next phase's start)
    const struct {
      DWORD ms;
      std::uint8_t state;
    } frames[] = {{999, 1}, {1000, 2}, {1999, 2}, {2000, 3}, {2999, 3}, {3000, 4}, {3999, 4}, {4000, 5}};
    for (auto f : frames) {
      SCOPED_TRACE(f.ms);
      FrameAt(f.ms);
      EXPECT_EQ(s().subState, f.state);
      EXPECT_EQ(s().scriptVars[5], 0);  // the next command waits
    }
    EXPECT_EQ(Back(10, 10), 0u);
    FrameAt(4001);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(s().subState, 0);
    EXPECT_EQ(cdib[1], nullptr);
    EXPECT_EQ(cdib[2], nullptr);
    EXPECT_EQ(Slot(0, 400, 300), 0u);
    Step();
    EXPECT_EQ(s().scriptVars[5], 77);
  }
}

TEST_F(EyeCatchTest, VariantZeroAssemblesFourColumnsOnTheRight) {
  Enter(0);
  FrameAt(1000);
  EXPECT_EQ(Back(10, 10), kBase[0]);
  FrameAt(1500);  // 500 ms: opacity 169, d 16, u 10
  const int op = 169;
  EXPECT_EQ(Back(430, 265), kBase[0]);
  EXPECT_EQ(Back(430, 266), Mix(kColumn[0], kBase[0], op));  // even columns at 282 - d
  EXPECT_EQ(Back(519, 375), Mix(kColumn[0], kBase[0], op));
  EXPECT_EQ(Back(520, 233), kBase[0]);
  EXPECT_EQ(Back(520, 234), Mix(kColumn[1], kBase[0], op));  // odd ones at 218 + d
  EXPECT_EQ(Back(700, 343), Mix(kColumn[3], kBase[0], op));
  EXPECT_EQ(Back(700, 344), kBase[0]);
  // the subtitle over the columns at (600 - u, 226)
  EXPECT_EQ(Back(589, 230), kBase[0]);
  EXPECT_EQ(Back(590, 230), Mix(kSub, kBase[0], op));
  EXPECT_EQ(Back(610, 240), Mix(kSub, kBase[0], op));  // column 2 is still below
  EXPECT_EQ(Back(600, 240), Mix(kSub, Mix(kColumn[1], kBase[0], op), op));
  EXPECT_EQ(Back(789, 249), Mix(kSub, Mix(kColumn[3], kBase[0], op), op));
  EXPECT_TRUE(GoldenScreen("eyecatch_v0_mid_title"));
  // finished: all four at y 250, the subtitle at 580, baked at 254
  FrameAt(2000);
  EXPECT_EQ(s().subState, 3);
  EXPECT_EQ(Back(430, 250), Mix(kColumn[0], kBase[0], 254));
  EXPECT_EQ(Back(520, 359), Mix(kColumn[1], kBase[0], 254));
  EXPECT_EQ(Back(520, 360), kBase[0]);
  EXPECT_EQ(Back(580, 226), Mix(kSub, kBase[0], 254));
  EXPECT_EQ(Back(579, 226), kBase[0]);
  EXPECT_EQ(Slot(1, 430, 250), Mix(kColumn[0], kBase[0], 254));
  EXPECT_EQ(Back(399, 300), kBase[0]);  // the left half as it was
}

TEST_F(EyeCatchTest, VariantOneAssemblesFiveStripsOnTheLeft) {
  s().subState2 = 9;
  Enter(1);
  EXPECT_EQ(s().subState2, 0);
  FrameAt(1000);
  FrameAt(1750);  // 750 ms: opacity 255, d 24, u 15
  EXPECT_EQ(Back(11, 245), kBase[1]);
  EXPECT_EQ(Back(12, 245), kStrip[0]);  // even strips at x d - 12
  EXPECT_EQ(Back(371, 266), kStrip[0]);
  EXPECT_EQ(Back(372, 266), kBase[1]);
  EXPECT_EQ(Back(27, 267), kBase[1]);
  EXPECT_EQ(Back(28, 267), kStrip[1]);  // odd ones at 52 - d
  EXPECT_EQ(Back(28, 311), kStrip[3]);
  EXPECT_EQ(Back(100, 333), kStrip[4]);
  EXPECT_EQ(Back(100, 361), kSub);  // the subtitle at (36, 376 - u)
  EXPECT_EQ(Back(35, 361), kBase[1]);
  EXPECT_EQ(Back(233, 382), kSub);
  EXPECT_EQ(Back(234, 382), kBase[1]);
  EXPECT_TRUE(GoldenScreen("eyecatch_v1_mid_title"));
  FrameAt(2000);
  EXPECT_EQ(Back(20, 245), Mix(kStrip[0], kBase[1], 254));
  EXPECT_EQ(Back(19, 245), kBase[1]);
  EXPECT_EQ(Back(379, 354), Mix(kStrip[4], kBase[1], 254));
  EXPECT_EQ(Back(36, 356), Mix(kSub, kBase[1], 254));
  EXPECT_EQ(Back(36, 378), kBase[1]);
}

TEST_F(EyeCatchTest, OneClickEndsFadeInTitleAndHoldThenIsSpent) {
  Enter(0);
  FrameAt(100);
  Left(true);  // held: the byte stays set until a phase takes it
  ASSERT_EQ(g_MouseState->lButton, 1);
  FrameAt(101);
  EXPECT_EQ(s().subState, 2);
  EXPECT_EQ(Back(10, 10), kBase[0]);
  EXPECT_EQ(g_MouseState->lButton, 1);
  FrameAt(102);
  EXPECT_EQ(s().subState, 3);
  EXPECT_EQ(Back(430, 250), Mix(kColumn[0], kBase[0], 254));
  FrameAt(103);
  EXPECT_EQ(s().subState, 4);
  EXPECT_EQ(g_MouseState->lButton, 0);
  // the fade-out then takes its whole second
  FrameAt(103 + 999);
  EXPECT_EQ(s().subState, 4);
  FrameAt(103 + 1000);
  EXPECT_EQ(s().subState, 5);
}

TEST_F(EyeCatchTest, CtrlEffectsOffAndSkipModeEndEveryPhaseInItsFirstFrame) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    s().skipEffects = way == 0;
    s().skipMode = way == 1;
    Enter(way % 2);
    if (way == 2) Ctrl(true);
    for (int i = 1; i <= 4; ++i) {
      FrameAt(i);
      EXPECT_EQ(s().subState, i + 1);
      if (way == 2) Ctrl(true);  // held: the key repeats what the phase cleared
    }
    FrameAt(5);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(Back(400, 300), 0u);
    Ctrl(false);
  }
  s().skipEffects = 0;
  s().skipMode = 0;
}

TEST_F(EyeCatchTest, AnUnknownVariantGoesBackToTheScriptDrawingNothing) {
  Run("SCR_EYECATCH variant=2\nSCR_SET_VAR var=5 value=77\nSCR_END\n", 1);
  cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kScene);
  Step();
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().subState, 0);
  EXPECT_EQ(Back(400, 300), kScene);
  EXPECT_EQ(cdib[2], nullptr);
  Step();
  EXPECT_EQ(s().scriptVars[5], 77);
}

TEST_F(EyeCatchTest, WithoutSlotZeroTheScreenStillEndsBlack) {
  delete cdib[0];
  cdib[0] = nullptr;
  Enter(0);
  for (DWORD ms : {500u, 1000u, 2000u, 3000u, 3500u, 4000u}) FrameAt(ms);
  FrameAt(4001);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(Back(400, 300), 0u);
  ASSERT_NE(cdib[0], nullptr);
  EXPECT_EQ(Slot(0, 400, 300), 0u);
}

TEST_F(EyeCatchTest, PlaysInAReplayToo) {
  s().replayMode = 1;
  Enter(1);
  FrameAt(1000);
  EXPECT_EQ(s().subState, 2);
  s().replayMode = 0;
}

}  // namespace
}  // namespace velmora::test
