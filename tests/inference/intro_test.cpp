// The deduction intro: the game picture darkens over 750 ms while the panel
// and its list slide 200 pixels in from the right over a second, fast at
// first; the greyed persons of the question are marked.
#include "tests/inference/inference_fixture.h"

namespace velmora::test {
namespace {

class IntroTest : public InferenceFixture {
 protected:
  // Persons 2 (stage 1) and 7 (stage 2) listed, then the intro of a person question.
  void EnterPersons(int question = 2) {
    Begin(Persons({{2, 1}, {7, 2}}) + "SCR_INFER_INTRO question=" + std::to_string(question) +
              "\nSCR_SET_VAR var=5 value=77\nSCR_END\n",
          MODE_INFER_INTRO);
    FrameAt(0);
    ASSERT_EQ(s().subState, 1);
  }
  static std::uint32_t Dark(int level) { return AtLevel(kShade, kScene, level); }
};

TEST_F(IntroTest, PanelAndListSlideInWhileTheGamePictureDarkens) {
  EnterPersons();
  EXPECT_EQ(Slot(1, 400, 300), kScene) << "slot 1 is a copy of the game picture";
  // t, fade level t x 255 / 750, slide trunc(200 log10(1 + 9 sin(t x 90 / 1000)))
  const struct {
    DWORD t;
    int level, d;
  } frames[] = {{100, 34, 76}, {250, 85, 128}, {500, 170, 173}, {750, 255, 193}, {999, 255, 199}};
  for (auto f : frames) {
    SCOPED_TRACE(f.t);
    FrameAt(f.t);
    EXPECT_EQ(s().subState, 1);
    EXPECT_EQ(s().fadeLevel, f.level);
    const int x = 200 - f.d;  // where the panel picture's left edge lies
    const std::uint32_t dark = Dark(f.level);
    EXPECT_EQ(Back(x + 199, 300), dark) << "the panel's transparent part";
    EXPECT_EQ(Back(x + 200, 300), AtLevel(kPanelEdge, dark, f.level));
    EXPECT_EQ(Back(x + 210, 300), AtLevel(kPanel, dark, f.level));
    EXPECT_EQ(Back(799, 599), AtLevel(kPanel, dark, f.level));
    // the numbers at full, the names at level x 100 / 256, shifted with the panel
    EXPECT_EQ(Back(x + 56, 106), NumberColour(0, 0));
    EXPECT_EQ(Back(x + 90, 127 + 19), NumberColour(0, 1));
    EXPECT_EQ(Back(x + 94, 106), Mix(NameColour(1, 2), dark, f.level * 100 / 256));
    EXPECT_EQ(Back(x + 150, 127), Mix(NameColour(2, 7), dark, f.level * 100 / 256));
    EXPECT_EQ(Back(x + 225, 146), Mix(NameColour(2, 7), AtLevel(kPanel, dark, f.level), f.level * 100 / 256))
        << "over the panel";
    EXPECT_EQ(Back(x + 94, 148), dark) << "no third person";
  }
  // the slide's end: nothing drawn that frame, then the finished picture
  FrameAt(1000);
  EXPECT_EQ(s().subState, 2);
  EXPECT_EQ(s().fadeLevel, 255);
  EXPECT_EQ(mode(), MODE_INFER_INTRO);
  FrameAt(1016);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().subState, 0);
  EXPECT_EQ(Back(100, 50), kShade);
  EXPECT_EQ(Back(205, 50), kPanelEdge);
  EXPECT_EQ(Back(500, 50), kPanel);
  EXPECT_EQ(Back(94, 106), Mix(NameColour(1, 2), kShade, 255 * 100 / 256));
  EXPECT_EQ(Slot(1, 400, 300), kScene);
  Step();
  EXPECT_EQ(s().scriptVars[5], 77);
}

TEST_F(IntroTest, CtrlOrNoEffectsEndTheSlideAtOnce) {
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    EnterPersons();
    FrameAt(100);
    if (way == 0)
      Ctrl(true);
    else
      s().skipEffects = 1;
    FrameAt(300);
    EXPECT_EQ(s().subState, 2);
    EXPECT_EQ(s().fadeLevel, 255);
    EXPECT_EQ(g_MouseState->ctrl, 0) << "the Ctrl latch is taken";
    FrameAt(316);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(Back(500, 50), kPanel);
    if (way == 0) Ctrl(false);
    s().skipEffects = 0;
  }
}

TEST_F(IntroTest, MidSlideGolden) {
  EnterPersons();
  FrameAt(250);
  EXPECT_TRUE(GoldenScreen("inference_intro_mid_slide"));
}

TEST_F(IntroTest, PersonsOutsideTheQuestionsSetAreGreyedAndTheCommandActsOnlyAfterTheIntro) {
  // question 17 allows 17, 19, 20, 21 and 22
  Begin(Persons({{17, 1}, {3, 1}, {19, 1}, {30, 2}, {20, 1}}) +
            "SCR_DISABLE_PERSON person=19\nSCR_INFER_INTRO question=17\nSCR_DISABLE_PERSON person=20\nSCR_END\n",
        MODE_INFER_INTRO);
  EXPECT_EQ(s().inferDisabled[2], 1) << "set before the intro";
  FrameAt(0);
  const std::uint8_t greyed[5] = {0, 1, 0, 1, 0};
  for (int j = 0; j < 5; ++j) EXPECT_EQ(s().inferDisabled[j], greyed[j]) << j;
  FrameAt(1000);
  FrameAt(1016);
  ASSERT_EQ(mode(), MODE_SCRIPT);
  // the cover over each greyed entry, at its rectangle's corner
  EXPECT_EQ(Back(94, 127), kCover);
  EXPECT_EQ(Back(225, 146), kCover);
  EXPECT_EQ(Back(94, 169), kCover);
  EXPECT_EQ(Back(94, 148), Mix(NameColour(1, 19), kShade, 99));
  Step();
  EXPECT_EQ(s().inferDisabled[4], 1) << "the command after the intro greys person 20";
}

TEST_F(IntroTest, AQuestionWithoutAListDrawsNoPanelNorStaleSlot) {
  Begin(Persons({{2, 1}}) + "SCR_INFER_INTRO question=27\nSCR_END\n", MODE_INFER_INTRO);
  // a scene picture left in slot 2 must not be taken for the panel
  delete cdib[2];
  cdib[2] = new CDib;
  cdib[2]->Create(nullptr, 800, 600, 32);
  cdib[2]->FillRect(0, 0, 800, 600, kOpaque | 0xABCDEF);
  FrameAt(0);
  FrameAt(500);
  EXPECT_EQ(Back(500, 300), Dark(170));
  EXPECT_EQ(Back(57, 107), Dark(170)) << "no list";
  FrameAt(1000);
  FrameAt(1016);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(Back(500, 300), kShade);
}

TEST_F(IntroTest, PersonsBeyondFortyAndIdsOutsideTheTablesAreNotListed) {
  Begin(Persons({{2, 1}}) + "SCR_INFER_INTRO question=4\nSCR_END\n", MODE_INFER_INTRO);
  // a loaded game may hold any count and ids
  for (int j = 0; j < 45; ++j) s().personList[j] = static_cast<std::uint8_t>(j);
  s().personList[1] = 200;
  s().personCount = 255;
  std::memset(s().inferPicked, 0xEE, sizeof s().inferPicked);  // the field after the rectangles
  FrameAt(0);
  FrameAt(1000);
  FrameAt(1016);
  ASSERT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().inferPicked[0], 0xEE) << "nothing written past the forty entries";
  EXPECT_EQ(Back(94, 127), kShade) << "the id outside the tables is not drawn";
  EXPECT_EQ(Back(264, 505), kCover) << "position 39: 39 is not in question 4's set";
  EXPECT_EQ(s().inferDisabled[39], 1);
  EXPECT_EQ(Back(94, 148), Mix(NameColour(1, 2), kShade, 99));
  EXPECT_EQ(s().inferDisabled[2], 0);
}

}  // namespace
}  // namespace velmora::test
