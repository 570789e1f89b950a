// The deduction answer over the person list: hover and details, picks and
// un-picks, the decide button, its flash and the fade back to the game, then
// the script's tests of the picks.
#include <algorithm>
#include <array>
#include <functional>

#include "platform/sjis.h"
#include "screens/backlog_screen.h"
#include "screens/save_record.h"
#include "screens/system_menu.h"
#include "sound/sound_channel.h"
#include "tests/inference/inference_fixture.h"

namespace velmora::test {
namespace {

class AnswerPersonTest : public InferenceFixture {
 protected:
  // Persons listed, then the answer of the question; the script's branches
  // after it set variable 6 by the first pick.
  void Enter(const std::string& persons, int question, const std::string& extra = "") {
    Begin(persons + extra + "SCR_INFER_ANSWER question=" + std::to_string(question) +
              "\nSCR_JUMP_PICK pick=0 id=2 target=@two\nSCR_JUMP_PICK pick=0 id=9 target=@nine\n"
              "SCR_SET_VAR var=6 value=1\nSCR_END\n@two: SCR_SET_VAR var=6 value=2\nSCR_END\n"
              "@nine: SCR_SET_VAR var=6 value=9\nSCR_PICKS_TO_VARS\nSCR_END\n",
          MODE_INFER_ANSWER);
    Frame();
    Frame();
    ASSERT_EQ(s().subState, 2);
  }
  // The next frame, 16 ms after the last.
  void Frame() { FrameAt(now_ += 16); }
  void Hover(int x, int y) {
    Move(x, y);
    Frame();
  }
  void Click(int x, int y) { ClickAt(x, y, now_ += 16); }
  void ClickPerson(int j) { Click(PersonX(j), PersonY(j)); }
  // Picks and un-picks re-entered from a fresh answer screen.
  void Restart() {
    s().subState = 0;
    g_GameMain->mode = MODE_INFER_ANSWER;
    Frame();
    Frame();
  }
  std::array<int, 5> Picks() const {
    std::array<int, 5> p{};
    for (int i = 0; i < 5; ++i) p[i] = s().inferPick[i];
    return p;
  }
  DWORD now_ = 0;
};

constexpr int kDecideX = 600, kDecideY = 560;

TEST_F(AnswerPersonTest, HoverShowsDetailsAndAPickIsTakenBackAndDecided) {
  Sound("se/sys_010.ogg");
  h_.dir().Write("script/c07_01.tx", platform::Utf8ToCp932("証人"));
  Enter(Persons({{2, 1}, {7, 2}, {9, 1}}), 2,
        "SCR_SET_PERSON_JOB person=7 value=4\nSCR_SET_PERSON_RELATION person=7 value=5\n"
        "SCR_SET_PERSON_PHOTO person=7 value=1\nSCR_SET_PERSON_TEXT person=7 value=1\n");
  EXPECT_EQ(s().inferPickNeed, 1);
  // the background: the game picture under the shade, the panel, the list at level 99
  EXPECT_EQ(Back(20, 20), kShade);
  EXPECT_EQ(Back(500, 300), kPanel);
  EXPECT_EQ(Back(94, 106), Mix(NameColour(1, 2), kShade, 99));
  EXPECT_EQ(Slot(2, 94, 106), kShade) << "slot 2 has no list";

  Hover(PersonX(1), PersonY(1));
  EXPECT_EQ(s().inferHover, 2);
  EXPECT_EQ(Back(94, 127), NameColour(2, 7));
  EXPECT_EQ(Back(615, 113), HeadColour(2, 7));
  EXPECT_EQ(Back(630, 127), DetailNameColour(2, 7));
  EXPECT_EQ(Back(439, 105), PhotoColour(7));
  EXPECT_EQ(Back(615, 169), RowColour(1, 4));
  EXPECT_EQ(Back(615, 211), RowColour(2, 5));
  ASSERT_NE(s().txText, nullptr);
  EXPECT_EQ(std::string(s().txText), platform::Utf8ToCp932("証人"));

  Hover(PersonX(2), PersonY(2));
  EXPECT_EQ(Back(94, 127), Mix(NameColour(2, 7), kShade, 100)) << "the name left is redrawn at 100";
  EXPECT_EQ(Back(615, 113), HeadColour(1, 9));
  EXPECT_EQ(Back(439, 105), PhotoColour(0)) << "no photo known";
  EXPECT_EQ(Back(615, 169), RowColour(1, 0));
  Hover(300, 300);
  EXPECT_EQ(s().inferHover, 0);
  EXPECT_EQ(Back(615, 113), kPanel) << "the details go with the hover";
  EXPECT_EQ(Back(439, 105), kPanel);

  ClickPerson(2);
  EXPECT_EQ(s().inferPick[0], 9);
  EXPECT_EQ(s().inferPickCount, 1);
  EXPECT_EQ(s().inferPhase, 1);
  EXPECT_EQ(Back(66, 148), kMark);
  EXPECT_EQ(Back(94, 148), PickedColour(1, 9));
  EXPECT_EQ(Back(kDecideX, kDecideY), kPanel) << "the button comes a frame later";
  Frame();
  EXPECT_EQ(s().inferPhase, 2);
  EXPECT_EQ(Back(kDecideX, kDecideY), kDecide);
  // a second person cannot be picked, and the details of the pick stay
  ClickPerson(0);
  EXPECT_EQ(s().inferPickCount, 1);
  EXPECT_EQ(Back(66, 106), NumberColour(0, 0));
  EXPECT_EQ(Back(615, 113), HeadColour(1, 9));
  Hover(PersonX(1), PersonY(1));
  EXPECT_EQ(Back(615, 113), HeadColour(1, 9));
  // the pick taken back: mark, button and details go
  ClickPerson(2);
  EXPECT_EQ(s().inferPickCount, 0);
  EXPECT_EQ(s().inferPick[0], 0);
  EXPECT_EQ(s().inferPhase, 0);
  EXPECT_EQ(Back(66, 148), NumberColour(0, 2));
  EXPECT_EQ(Back(94, 148), NameColour(1, 9));
  EXPECT_EQ(Back(kDecideX, kDecideY), kPanel);
  EXPECT_EQ(Back(615, 113), kPanel);

  ClickPerson(0);
  Frame();
  Hover(kDecideX, kDecideY);
  EXPECT_EQ(Back(kDecideX, kDecideY), kDecideLit);
  Hover(kDecideX, 400);
  EXPECT_EQ(Back(kDecideX, kDecideY), kDecide);
  Move(kDecideX, kDecideY);
  Frame();
  Left(true);
  FrameAt(now_ = 1000);
  Left(false);
  ASSERT_EQ(s().subState, 3);
  EXPECT_EQ(Back(kDecideX, kDecideY), kDecide) << "pressed";
  EXPECT_TRUE(Playing(g_SeChannel[0]));
  // the flash: the lit cell added at 196 sin(t x 180 / 300) for 400 ms
  auto glow = [](std::uint32_t d, std::uint32_t src, int level) {
    std::uint32_t out = 0;
    for (int c = 0; c < 24; c += 8) {
      const std::uint32_t v = ((d >> c) & 0xFF) + ((level * ((((src >> c) & 0xFF) * 255) >> 8)) >> 8);
      out |= std::min<std::uint32_t>(v, 255) << c;
    }
    return out;
  };
  const struct {
    DWORD t;
    int level;
  } flash[] = {{100, 169}, {150, 196}, {200, 169}, {350, 0}};
  for (auto f : flash) {
    SCOPED_TRACE(f.t);
    FrameAt(1000 + f.t);
    EXPECT_EQ(s().subState, 3);
    EXPECT_EQ(Back(kDecideX, kDecideY), glow(kDecide, kDecideLit, f.level));
  }
  FrameAt(1400);
  EXPECT_EQ(s().subState, 6);
  EXPECT_EQ(Back(kDecideX, kDecideY), kDecide);
  FrameAt(1500);
  ASSERT_EQ(s().subState, 7);
  // the crossfade back to the game picture over 300 ms
  for (DWORD t : {0u, 100u, 299u}) {
    SCOPED_TRACE(t);
    FrameAt(1500 + t);
    EXPECT_EQ(s().fadeLevel, t * 255 / 300);
    if (t) EXPECT_EQ(Back(500, 300), Mix(kScene, kPanel, t * 255 / 300));
  }
  s().windowShown = 1;
  FrameAt(1800);
  EXPECT_EQ(s().subState, 8);
  EXPECT_EQ(s().windowShown, 0);
  EXPECT_EQ(Back(500, 300), kScene);
  FrameAt(1816);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(cdib[i], nullptr) << i;
  EXPECT_EQ(s().inferPick[0], 2);
  EXPECT_EQ(s().inferPickCount, 1);
  RunWhileScript(10);
  EXPECT_EQ(s().scriptVars[6], 2) << "the branch on the pick";
}

TEST_F(AnswerPersonTest, CtrlOrNoEffectsCutTheFlashAndTheCrossfade) {
  Enter(Persons({{2, 1}, {9, 1}}), 2);
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    ClickPerson(1);
    Frame();
    Click(kDecideX, kDecideY);
    ASSERT_EQ(s().subState, 3);
    if (way == 0)
      Ctrl(true);
    else
      s().skipEffects = 1;
    Frame();
    EXPECT_EQ(s().subState, 6);
    Frame();
    Frame();
    EXPECT_EQ(s().subState, 8) << "the crossfade ends at once";
    EXPECT_EQ(s().fadeLevel, 255);
    Frame();
    EXPECT_EQ(mode(), MODE_SCRIPT);
    if (way == 0) Ctrl(false);
    s().skipEffects = 0;
    if (way == 0) Restart();
  }
  RunWhileScript(10);
  EXPECT_EQ(s().scriptVars[6], 9);
}

TEST_F(AnswerPersonTest, ThreePicksInEveryOrderUnpickedAnywhereCloseUpAndAreSortedAtTheEnd) {
  // question 4 allows 2, 5, 6, 7 ...; person 3 is greyed
  Enter(Persons({{7, 1}, {2, 1}, {5, 1}, {6, 1}, {3, 1}}), 4, "");
  Restart();  // the intro has not run: grey as it would have
  s().inferDisabled[4] = 1;
  EXPECT_EQ(s().inferPickNeed, 3);
  const int ids[4] = {7, 2, 5, 6};
  std::array<int, 3> order = {0, 1, 2};
  int runs = 0;
  do {
    for (int dropped = 0; dropped < 3; ++dropped) {
      SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2] << " drop " << dropped);
      Restart();
      for (int k = 0; k < 3; ++k) {
        ClickPerson(order[k]);
        EXPECT_EQ(s().inferPick[k], ids[order[k]]);
      }
      EXPECT_EQ(s().inferPhase, 1);
      Frame();
      ClickPerson(3);  // a fourth pick
      EXPECT_EQ(s().inferPickCount, 3);
      EXPECT_EQ(s().inferPicked[4], 0);
      ClickPerson(4);  // the greyed person reacts to nothing
      EXPECT_EQ(s().inferHover, 0);
      // one taken back: the others move up in their order
      ClickPerson(order[dropped]);
      EXPECT_EQ(s().inferPickCount, 2);
      EXPECT_EQ(s().inferPhase, 0);
      std::array<int, 5> expect{};
      for (int k = 0, n = 0; k < 3; ++k)
        if (k != dropped) expect[n++] = ids[order[k]];
      EXPECT_EQ(Picks(), expect);
      ClickPerson(3);
      expect[2] = ids[3];
      EXPECT_EQ(Picks(), expect);
      ++runs;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(runs, 18);
  Frame();
  s().skipEffects = 1;
  Click(kDecideX, kDecideY);
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_EQ(mode(), MODE_SCRIPT);
  s().skipEffects = 0;
  // the last round picked 5, 2 and 7, took 7 back and picked 6: sorted ascending
  EXPECT_EQ(Picks(), (std::array<int, 5>{2, 5, 6, 0, 0}));
  RunWhileScript(10);
  EXPECT_EQ(s().scriptVars[6], 2);
}

TEST_F(AnswerPersonTest, PicksToVariablesAfterAThreePersonAnswer) {
  Enter(Persons({{9, 1}, {18, 1}, {29, 1}}), 4);
  for (int j = 0; j < 3; ++j) ClickPerson(j);
  Frame();
  s().skipEffects = 1;
  Click(kDecideX, kDecideY);
  for (int i = 0; i < 4; ++i) Frame();
  s().skipEffects = 0;
  RunWhileScript(10);
  EXPECT_EQ(s().scriptVars[6], 9);
  for (int v = 117; v <= 129; ++v) EXPECT_EQ(s().scriptVars[v], v == 122 || v == 126 || v == 129 ? 1 : 0) << v;
}

TEST_F(AnswerPersonTest, RightClickAndWheelLeaveAndComeBackToTheSamePictureWithThePicksKept) {
  h_.dir().Write("script/c09_01.tx", platform::Utf8ToCp932("記録"));
  Enter(Persons({{2, 1}, {9, 1}}), 2, "SCR_SET_PERSON_TEXT person=9 value=1\n");
  g_GameMain->historyCount = 2;
  ClickPerson(1);
  Frame();
  ASSERT_NE(s().txText, nullptr);
  std::vector<std::uint32_t> before;
  for (int y = 0; y < 600; y += 7)
    for (int x = 0; x < 800; x += 7) before.push_back(Back(x, y));
  auto same = [&] {
    std::size_t i = 0;
    for (int y = 0; y < 600; y += 7)
      for (int x = 0; x < 800; x += 7)
        if (Back(x, y) != before[i++]) return false;
    return true;
  };

  Right(true);
  Frame();
  Right(false);
  EXPECT_EQ(mode(), MODE_SYSTEM_MENU);
  EXPECT_EQ(g_GameMain->returnMode, MODE_INFER_ANSWER);
  EXPECT_EQ(s().openedFromPlay, 1);
  EXPECT_EQ(s().txText, nullptr) << "freed and emptied";
  ASSERT_NE(g_ScreenSnapshot, nullptr);
  EXPECT_EQ(g_ScreenSnapshot->GetPixel(66, 127) & kRgb, kMark);
  // the menu comes back to the mode it was opened from
  g_GameMain->mode = g_GameMain->returnMode;
  Frame();
  EXPECT_EQ(s().subState, 2);
  EXPECT_TRUE(same());
  EXPECT_EQ(s().inferPick[0], 9);

  h_.Wheel(-120);
  Frame();
  EXPECT_EQ(mode(), MODE_INFER_ANSWER) << "the wheel down does nothing here";
  h_.Wheel(120);
  h_.Pump();
  EXPECT_EQ(mode(), MODE_BACKLOG);
  EXPECT_EQ(g_GameMain->returnMode, MODE_INFER_ANSWER);
  g_GameMain->mode = g_GameMain->returnMode;
  Frame();
  EXPECT_TRUE(same());
  // the details are read again after the freed page
  ClickPerson(1);
  EXPECT_EQ(s().inferPickCount, 0);
  ClickPerson(1);
  ASSERT_NE(s().txText, nullptr);
  EXPECT_EQ(std::string(s().txText), platform::Utf8ToCp932("記録"));

  // a wheel during the flash: the backlog, then the decision ends as usual
  Frame();
  Click(kDecideX, kDecideY);
  ASSERT_EQ(s().subState, 3);
  h_.Wheel(120);
  h_.Pump();
  ASSERT_EQ(mode(), MODE_BACKLOG);
  now_ += 2000;
  g_GameMain->mode = g_GameMain->returnMode;
  for (int i = 0; i < 4 && mode() != MODE_SCRIPT; ++i) FrameAt(now_ += 400);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().inferPick[0], 9);
}

// The menus themselves this time: each runs its fades on the clock, is left
// by its own right click, and the answer screen goes on from the same picture
// with its pick, to the decision.
TEST_F(AnswerPersonTest, TheSystemMenuAndTheBacklogLeftByTheirOwnRightClickReturnToThePicking) {
  Enter(Persons({{2, 1}, {9, 1}}), 2);
  g_GameMain->historyCount = 2;
  ClickPerson(1);
  Frame();
  ASSERT_EQ(s().inferPick[0], 9);
  std::vector<std::uint32_t> before;
  for (int y = 0; y < 600; y += 5)
    for (int x = 0; x < 800; x += 5) before.push_back(Back(x, y));
  auto same = [&] {
    std::size_t i = 0;
    for (int y = 0; y < 600; y += 5)
      for (int x = 0; x < 800; x += 5)
        if (Back(x, y) != before[i++]) return false;
    return true;
  };
  auto rightClick = [&] {
    Right(true);
    Frame();
    Right(false);
  };
  // frames 100 ms apart while the mode stays, at most ten seconds of them
  auto runWhile = [&](auto keepGoing) {
    for (int i = 0; i < 100 && keepGoing(); ++i) FrameAt(now_ += 100);
  };
  struct Case {
    const char* name;
    std::uint8_t mode;
    std::function<void()> open;
    std::function<bool()> takesInput;
  } cases[] = {
      {"system menu", MODE_SYSTEM_MENU, rightClick, [] { return g_SystemMenu && g_SystemMenu->state == 4; }},
      {"backlog", MODE_BACKLOG,
       [&] {
         h_.Wheel(120);
         h_.Pump();
       },
       [] { return g_BacklogScreen && g_BacklogScreen->state == 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    ASSERT_EQ(mode(), c.mode);
    EXPECT_EQ(g_GameMain->returnMode, MODE_INFER_ANSWER);
    runWhile([&] { return !c.takesInput(); });
    ASSERT_TRUE(c.takesInput());
    // off every item and entry, where a right click only leaves
    Hover(795, 5);
    rightClick();
    runWhile([&] { return mode() == c.mode; });
    ASSERT_EQ(mode(), MODE_INFER_ANSWER);
    Frame();
    Frame();
    EXPECT_EQ(s().subState, 2);
    EXPECT_TRUE(same());
    EXPECT_EQ(s().inferPickCount, 1);
    EXPECT_EQ(s().inferPick[0], 9);
  }
  // the picking goes on: the decide button, the flash and the fade, then the script's test of the pick
  Frame();
  Click(kDecideX, kDecideY);
  ASSERT_EQ(s().subState, 3);
  runWhile([&] { return mode() == MODE_INFER_ANSWER; });
  ASSERT_EQ(mode(), MODE_SCRIPT);
  RunWhileScript(10);
  EXPECT_EQ(s().scriptVars[6], 9) << "the branch on the pick";
}

TEST_F(AnswerPersonTest, TheWheelWaitsUntilTheAnswerScreenIsBuilt) {
  Begin(Persons({{2, 1}}) + "SCR_INFER_ANSWER question=2\nSCR_END\n", MODE_INFER_ANSWER);
  g_GameMain->historyCount = 2;
  h_.Wheel(120);
  h_.Pump();
  EXPECT_EQ(mode(), MODE_INFER_ANSWER);
}

TEST_F(AnswerPersonTest, AfterTheAnswerTheNextLineASaveAndALoadTouchNoFreedSlot) {
  Begin(Persons({{2, 1}, {9, 1}}) + "SCR_INFER_ANSWER question=2\nSCR_MESSAGE \"はい。\"\nSCR_END\n",
        MODE_INFER_ANSWER);
  Frame();
  Frame();
  ClickPerson(1);
  Frame();
  s().skipEffects = 1;
  Click(kDecideX, kDecideY);
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_EQ(mode(), MODE_SCRIPT);
  for (int i = 0; i < 20 && mode() != MODE_MESSAGE; ++i) Frame();
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(mode(), MODE_MESSAGE);
  BuildSaveRecord();
  s().inferQuestion = 0;
  RestoreSaveRecord(h_.window());
  Frame();
  EXPECT_EQ(s().inferQuestion, 2) << "the question travels with the game";
}

TEST_F(AnswerPersonTest, WithSoundEffectsOffTheDecisionIsSilent) {
  Sound("se/sys_010.ogg");
  g_SystemData.seOff = 1;
  Enter(Persons({{2, 1}}), 2);
  ClickPerson(0);
  Frame();
  Click(kDecideX, kDecideY);
  EXPECT_EQ(s().subState, 3);
  EXPECT_FALSE(Playing(g_SeChannel[0]));
  g_SystemData.seOff = 0;
}

TEST_F(AnswerPersonTest, GoldensOfTheDetailsAndOfThreePicks) {
  Enter(Persons({{2, 1}, {5, 2}, {6, 1}, {7, 1}, {8, 2}, {9, 1}, {3, 1}}), 4,
        "SCR_SET_PERSON_JOB person=5 value=2\nSCR_SET_PERSON_RELATION person=5 value=3\n"
        "SCR_SET_PERSON_PHOTO person=5 value=1\n");
  s().inferDisabled[6] = 1;
  Restart();
  Hover(PersonX(1), PersonY(1));
  EXPECT_TRUE(GoldenScreen("inference_answer_details"));
  ClickPerson(0);
  ClickPerson(4);
  ClickPerson(1);
  Frame();
  Hover(kDecideX, kDecideY);
  EXPECT_EQ(Back(66, 106), kMark);
  EXPECT_EQ(Back(66, 190), kMark);
  EXPECT_EQ(Back(kDecideX, kDecideY), kDecideLit);
  EXPECT_TRUE(GoldenScreen("inference_answer_three_picks"));
}

TEST_F(AnswerPersonTest, TheConfirmationStepDecidesOrGoesBackToPicking) {
  Enter(Persons({{2, 1}, {9, 1}}), 2);
  ClickPerson(1);
  Frame();
  Click(kDecideX, kDecideY);
  ASSERT_EQ(s().subState, 3);
  // entered by hand: no state of the screen leads here
  s().subState = 4;
  s().stepStart = timeGetTime();
  Frame();
  EXPECT_EQ(s().subState, 4);
  EXPECT_EQ(s().inferDecideRect2.left, 417);
  FrameAt(now_ += 150);
  EXPECT_EQ(s().subState, 5);
  Click(470, 360);  // the second button
  EXPECT_EQ(s().subState, 10);
  FrameAt(now_ += 300);
  EXPECT_EQ(s().subState, 2);
  EXPECT_EQ(s().inferDecideRect.left, 700);
  EXPECT_EQ(s().inferDecideRect.bottom, 575);
  EXPECT_EQ(s().inferPick[0], 9) << "the pick stays";
  // again, and the first button goes on to the decision
  s().subState = 4;
  s().stepStart = timeGetTime();
  Frame();
  FrameAt(now_ += 150);
  Click(330, 360);
  EXPECT_EQ(s().subState, 10);
  FrameAt(now_ += 300);
  EXPECT_EQ(s().subState, 6);
  s().skipEffects = 1;
  for (int i = 0; i < 3; ++i) Frame();
  s().skipEffects = 0;
  EXPECT_EQ(mode(), MODE_SCRIPT);
}

}  // namespace
}  // namespace velmora::test
