// The white-screen sequence, entered by SCR_SET_MODE from a script and run by
// the mode machine on the fake clock, and the sequence nothing enters, called
// directly.
#include <string>

#include "tests/sequences/sequence_fixture.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kScene = 0x335577, kFirst = 0x806040, kSecond = 0x408060, kThird = 0x204080,
                        kCaption = 0x102030, kWhite = 0xFFFFFF;
// Alpha byte for the 32-bit pictures. The expected pixels leave it out: a caption stored as
// kOpaque | kCaption is compared as plain kCaption.
constexpr std::uint32_t kOpaque = 0xFF000000u;

class WhiteSequenceTest : public SequenceFixture {
 protected:
  void SetUp() override {
    SequenceFixture::SetUp();
    Picture("system/ann_base.bmp", 800, 600, kFirst);
    Picture("system/ann_base02.bmp", 800, 600, kSecond);
    Picture("system/ann_base03.bmp", 800, 600, kOpaque | kThird, 32);
    Picture("system/ann_moji.bmp", 510, 484, kOpaque | kCaption, 32);
  }
  // Leaves the sequence in subState 1 at time 0 of the test. An ASSERT in this helper returns from
  // the helper alone, so the calling test runs on after a failure here.
  void Enter() {
    // The SET_VAR placed after the mode change is a marker: variable 5 holding 77 shows that the
    // script went on behind the sequence.
    Run("SCR_SET_MODE mode=46\nSCR_SET_VAR var=5 value=77\nSCR_END\n", 1);
    ASSERT_EQ(mode(), MODE_WHITE_SEQUENCE);
    // A colour that is not white, so that white found in slot 0 after the first frame must come
    // from the sequence.
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kScene);
    Mark();
    FrameAt(0);
    ASSERT_EQ(s().subState, 1);
  }
};

TEST_F(WhiteSequenceTest, RunsItsPhasesInOrderAndRecordsTheProgress) {
  g_SystemData.clearStage = 5;
  Enter();
  EXPECT_EQ(Slot(0, 10, 10), kWhite);
  const struct {
    std::uint8_t state;
    // Length of the phase, counted from the frame that ended the one before it.
    DWORD ms;
  } phases[] = {{1, 4500}, {8, 4500}, {2, 4500}, {3, 2000}, {4, 3000}, {5, 4500}, {6, 4500}};
  DWORD t = 0;
  for (auto p : phases) {
    SCOPED_TRACE(p.state);
    // Both sides of the boundary are tested. State 1 must still hold at 4499 and be over at 4500,
    // then state 8 must hold at 8999, and so on up to 27500.
    FrameAt(t + p.ms - 1);
    EXPECT_EQ(s().subState, p.state);
    t += p.ms;
    FrameAt(t);
  }
  EXPECT_EQ(t, 27500u);
  EXPECT_EQ(s().subState, 7);
  // State 7 has been reached but nothing is recorded yet; the frame after it writes the progress
  // and returns to the script. Starting from 5 shows that 2 is assigned even when it lowers the
  // stored stage.
  EXPECT_EQ(g_SystemData.clearStage, 5);
  FrameAt(t + 1);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().subState, 0);
  EXPECT_EQ(g_SystemData.clearStage, 2);
  EXPECT_EQ(Back(10, 10), kWhite);
  for (int slot = 0; slot <= 4; ++slot) {  // they stay
    EXPECT_NE(cdib[slot], nullptr);
  }
  Step();
  EXPECT_EQ(s().scriptVars[5], 77);
}

TEST_F(WhiteSequenceTest, ThePictureGoesWhiteWhileTheCaptionFadesIn) {
  Enter();
  // These frames end states 1, 8 and 2, so state 3 begins at 13500 and the frame at 14500 lies
  // 1000 ms into it.
  for (DWORD ms : {4500u, 9000u, 13500u}) FrameAt(ms);
  FrameAt(14500);
  EXPECT_EQ(Back(10, 10), Mix(kThird, kSecond, 127));  // 1000 of 2000 ms: 127
  FrameAt(15500);
  ASSERT_EQ(s().subState, 4);
  // The last mix is 254, twice 127, and not 255, so the baked picture keeps a trace of kSecond and
  // does not equal kThird.
  const std::uint32_t baked = Mix(kThird, kSecond, 254);
  EXPECT_EQ(Slot(2, 10, 10), baked);
  // 1000 of 3000 ms: the cross-fade at 170 and the caption at 2 x 42
  FrameAt(16500);
  // Read outside the caption, this is the background at this moment. Using it as the base of the
  // caption mixes below keeps them independent of how the cross-fade rounds.
  const std::uint32_t faded = Back(10, 10);
  EXPECT_NE(faded, baked);
  EXPECT_NE(faded, kWhite);
  // The caption is 510 x 484 with its corner at (140, 56), so its last pixel is (140 + 509, 56 +
  // 483) = (649, 539). Columns 139 and 650 must show the bare background.
  EXPECT_EQ(Back(140, 56), Mix(kCaption, faded, 84));
  EXPECT_EQ(Back(649, 539), Mix(kCaption, faded, 84));
  EXPECT_EQ(Back(650, 300), faded);
  EXPECT_EQ(Back(139, 300), faded);
  EXPECT_TRUE(GoldenScreen("white_sequence_state4"));
  // past half way the screen is white under the caption at 2 x 84
  FrameAt(17500);
  EXPECT_EQ(Back(10, 10), kWhite);
  EXPECT_EQ(Back(300, 300), Mix(kCaption, kWhite, 168));
  FrameAt(18500);
  EXPECT_EQ(s().subState, 5);
  EXPECT_EQ(Back(300, 300), Mix(kCaption, kWhite, 254));
  FrameAt(23000);
  // State 5 ran from 18500 to 23000. By its end slot 1 holds the finished composite, caption
  // included.
  EXPECT_EQ(Slot(1, 300, 300), Mix(kCaption, kWhite, 254));
}

TEST_F(WhiteSequenceTest, ClicksDoNothingAndCtrlEndsEveryPhase) {
  Enter();
  Left(true);
  Right(true);
  FrameAt(10);
  EXPECT_EQ(s().subState, 1);
  Left(false);
  Right(false);
  // Seven frames 1 ms apart end the seven phases 1, 8, 2, 3, 4, 5 and 6, one per frame, which
  // leaves state 7 for the frame at 30.
  for (int i = 0; i < 7; ++i) {
    Ctrl(true);
    FrameAt(20 + i);
  }
  EXPECT_EQ(s().subState, 7);
  FrameAt(30);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(Back(10, 10), kWhite);
  Ctrl(false);
  for (int way = 0; way < 2; ++way) {  // the no-effects setting, then skip mode
    s().skipEffects = way == 0;
    s().skipMode = way == 1;
    Enter();
    // Seven frames for the phases and an eighth for state 7, which returns to the script.
    for (int i = 1; i <= 8; ++i) FrameAt(i);
    EXPECT_EQ(mode(), MODE_SCRIPT);
  }
  s().skipEffects = 0;
  s().skipMode = 0;
}

TEST_F(WhiteSequenceTest, TheUnenteredSequenceFadesInHoldsAndFadesToBlack) {
  Picture("system/g_o_base.bmp", 800, 600, kFirst);
  // Drawn at (688, 538), a 72 x 26 picture ends at (759, 563). The three Slot(1) checks below take
  // its first pixel, the one left of it and its last.
  Picture("system/g_o_font.bmp", 72, 26, kOpaque | kCaption, 32);
  cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kScene);
  s().subState = 0;
  Mark();
  // Calls the step itself instead of running a frame, because no mode leads to it. The clock has
  // to be set first, as the step measures its phases by it.
  auto at = [&](DWORD ms) {
    h_.clock().Set(t0_ + ms);
    s().StepGoSequence();
  };
  at(0);
  EXPECT_EQ(s().subState, 1);
  EXPECT_EQ(Slot(0, 10, 10), kScene);
  EXPECT_EQ(Slot(1, 688, 538), kCaption);
  EXPECT_EQ(Slot(1, 687, 538), kFirst);
  EXPECT_EQ(Slot(1, 759, 563), kCaption);
  at(2499);
  EXPECT_EQ(s().subState, 1);
  at(2500);
  EXPECT_EQ(s().subState, 2);
  EXPECT_EQ(Back(700, 550), kCaption);
  s().skipMode = 1;  // skip mode does not end its phases
  at(5499);
  EXPECT_EQ(s().subState, 2);
  s().skipMode = 0;
  // The hold lasts 3000 ms from the end of the fade-in: 2500 + 3000 = 5500.
  at(5500);
  EXPECT_EQ(s().subState, 3);
  Ctrl(true);
  at(5501);
  EXPECT_EQ(s().subState, 4);
  EXPECT_EQ(Back(10, 10), 0u);
  Ctrl(false);
  // Puts in a mode other than MODE_SCRIPT, so that finding MODE_SCRIPT afterwards proves the last
  // step set it.
  g_GameMain->mode = MODE_WHITE_SEQUENCE;
  at(5502);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().subState, 0);
}

}  // namespace
}  // namespace velmora::test
