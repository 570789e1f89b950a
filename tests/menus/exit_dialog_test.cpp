// The exit dialog: its timed steps, the hover pictures, every way out (cancel,
// No, Yes to the title or to the replay list, quit), the cursor glide, and a
// golden frame of the chosen pulse.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/degree.h"
#include "scenario/scenario.h"
#include "screens/exit_dialog.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "tests/menus/exit_sheet.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

constexpr DWORD T0 = 300000;

class ExitDialog : public MenuTest {
 protected:
  void WritePictures() override {
    WriteExitSheet(h, "system/EXIT_P.bmp", kMainBoxColour);
    WriteExitSheet(h, "system/EXIT_P01.bmp", kReplayBoxColour);
  }
  void SetUp() override {
    MenuTest::SetUp();
    g_SystemData.autoCursor = 0;
    g_Scenario->replayMode = 0;
  }
  // Opens the dialog at T0 (a frame later the set-up has run).
  void Open() {
    At(10, 10);
    h.clock().Set(T0);
    OpenFrom(MODE_EXIT_DIALOG);
    Run();
  }
  // Opens it and skips to the input of the three items.
  void OpenToInput() {
    Open();
    Skip();
    Skip();
    ASSERT_EQ(g_ExitDialog->state, 3);
  }
  // Chooses item i (1-3) and skips its pulse and what it opens.
  void Choose(int i) {
    const RECT& r = g_ExitDialog->itemRect[i - 1];
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Skip();
    Skip();
  }
  void Answer(int a) {
    const RECT& r = g_ExitDialog->confirmRect[a - 1];
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Skip();
    Skip();
  }
};

TEST_F(ExitDialog, FadeAndSlideTakeTheirTimes) {
  Open();
  CExitDialog& d = *g_ExitDialog;
  EXPECT_EQ(d.state, 1);
  for (int slot : {30, 31, 32}) EXPECT_NE(cdib[slot], nullptr) << slot;
  EXPECT_EQ(Rgb(cdib[30], 5, 5), kScreenColour);
  EXPECT_NE(Rgb(cdib[32], 5, 5), kScreenColour);  // dimmed
  h.clock().Set(T0 + 290);
  Run();
  EXPECT_EQ(d.state, 1);
  h.clock().Set(T0 + 300);
  Run();
  EXPECT_EQ(d.state, 2);
  EXPECT_EQ(Rgb(Screen(), 5, 5), Rgb(cdib[32], 5, 5));
  const DWORD slide = T0 + 300;
  // half way the box is 16 pixels down from 180 and partly faded in
  h.clock().Set(slide + 150);
  Run();
  EXPECT_EQ(d.state, 2);
  const std::uint32_t dim = Rgb(cdib[32], 5, 5);
  EXPECT_EQ(Rgb(Screen(), 230, 195), dim);
  EXPECT_NE(Rgb(Screen(), 230, 196), dim);
  EXPECT_NE(Rgb(Screen(), 230, 196), kMainBoxColour);
  h.clock().Set(slide + 300);
  Run();
  EXPECT_EQ(d.state, 3);
  EXPECT_EQ(Rgb(Screen(), 230, 213), dim);
  EXPECT_EQ(Rgb(Screen(), 230, 214), kMainBoxColour);
  EXPECT_EQ(Rgb(Screen(), 585, 403), kMainBoxColour);
}

TEST_F(ExitDialog, WithEffectsOffEveryStepShowsItsLastFrameAtOnce) {
  g_Scenario->skipEffects = 1;
  Open();
  Run(2);
  EXPECT_EQ(g_ExitDialog->state, 3);
  ClickAt(409, 260);
  EXPECT_EQ(g_ExitDialog->state, 4);
  Run(2);
  EXPECT_EQ(g_ExitDialog->state, 10);
  EXPECT_EQ(Rgb(Screen(), 230, 214), kConfirmTitleColour);
  g_Scenario->skipEffects = 0;
}

TEST_F(ExitDialog, HoverShowsOneItemsHighlightAtATime) {
  OpenToInput();
  At(400, 320);
  Run();
  EXPECT_EQ(Rgb(Screen(), 300, 310), kLitColour[1]);
  At(530, 370);
  Run();
  EXPECT_EQ(Rgb(Screen(), 300, 310), kMainBoxColour);
  EXPECT_EQ(Rgb(Screen(), 510, 365), kLitColour[2]);
  At(10, 10);
  Run();
  EXPECT_EQ(Rgb(Screen(), 510, 365), kMainBoxColour);
}

TEST_F(ExitDialog, CancelFadesBackToTheUntouchedGame) {
  for (bool right : {false, true}) {
    SCOPED_TRACE(right);
    Screen()->FillRect(0, 0, 800, 600, kScreenColour);
    OpenToInput();
    if (right) {
      RightClick();
    } else {
      ClickAt(530, 370);
    }
    EXPECT_EQ(g_ExitDialog->choice, 3);
    Skip();  // the pulse
    Skip();  // the fade back
    EXPECT_EQ(g_ExitDialog->state, 6);
    Run();
    EXPECT_EQ(Mode(), kStill);
    EXPECT_EQ(Rgb(Screen(), 400, 300), kScreenColour);
    for (int i = 30; i <= 34; ++i) EXPECT_EQ(cdib[i], nullptr) << i;
  }
}

TEST_F(ExitDialog, NoBringsTheThreeItemsBack) {
  for (int item : {1, 2}) {
    SCOPED_TRACE(item);
    OpenToInput();
    Choose(item);
    ASSERT_EQ(g_ExitDialog->state, 10);
    EXPECT_EQ(Rgb(Screen(), 230, 214), item == 1 ? kConfirmTitleColour : kConfirmQuitColour);
    if (item == 1)
      RightClick();
    else
      ClickAt(480, 342);
    EXPECT_EQ(g_ExitDialog->answer, 2);
    Skip();  // the pulse
    Run();   // the final step
    EXPECT_EQ(g_ExitDialog->state, 2);
    Skip();
    EXPECT_EQ(g_ExitDialog->state, 3);
    EXPECT_EQ(Rgb(Screen(), 230, 214), kMainBoxColour);
    EXPECT_EQ(Mode(), MODE_EXIT_DIALOG);
    RightClick();
    Skip();
    Skip();
    Run();
  }
}

TEST_F(ExitDialog, YesOnReturnToTitleGoesToTheTitleOrTheReplayList) {
  struct Case {
    bool replay, loopChannel;
    std::uint8_t mode;
  } cases[] = {{false, true, MODE_TITLE}, {false, false, MODE_TITLE}, {true, true, MODE_SCENE_REPLAY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replay);
    g_Scenario->replayMode = c.replay ? 1 : 0;
    std::strcpy(g_GameMain->loopSeName, "rain.ogg");
    if (c.loopChannel) g_SeChannel[1] = new CSeChannel;
    OpenToInput();
    EXPECT_EQ(Rgb(Screen(), 230, 214), c.replay ? kReplayBoxColour : kMainBoxColour);
    cdib[46] = new CDib;
    Choose(1);
    Answer(1);
    EXPECT_EQ(Mode(), c.mode);
    EXPECT_EQ(g_SeChannel[1], nullptr);
    EXPECT_EQ(g_GameMain->loopSeName[0], 0);
    for (int i = 30; i <= 46; ++i) EXPECT_EQ(cdib[i], nullptr) << i;
    g_GameMain->mode = kStill;
    Run();
  }
}

TEST_F(ExitDialog, YesOnQuitEndsTheProgramWithoutTheClosingQuestion) {
  OpenToInput();
  Choose(2);
  Answer(1);
  Run();  // the loop meets the quit message
  EXPECT_FALSE(h.running());
  EXPECT_EQ(g_GameMain, nullptr);
  EXPECT_EQ(g_ExitDialog, nullptr);
  EXPECT_TRUE(h.boxes().boxes().empty());
}

TEST_F(ExitDialog, TheCursorGlidesOntoTheFirstItemAndOntoYes) {
  g_SystemData.autoCursor = 1;
  Open();
  Skip();
  Skip();
  CExitDialog& d = *g_ExitDialog;
  ASSERT_EQ(d.state, 22);
  EXPECT_EQ(d.nextState, 3);
  EXPECT_EQ(d.glideTargetX, 409);
  EXPECT_EQ(d.glideTargetY, 260);
  EXPECT_EQ(d.glideStartX, 10);
  EXPECT_EQ(d.glideStartY, 10);
  const DWORD start = d.startTime;
  // sin(90 + 45) of the way back from the target: the cursor is 71% of the way off
  h.clock().Set(start + 75);
  Run();
  h.Pump();  // the cursor's move
  const int offX = mouse().x - 409, offY = mouse().y - 260;
  Run();
  EXPECT_EQ(d.state, 22);
  EXPECT_NEAR(offX, static_cast<int>((10 - 409) * 0.7071), 5);
  EXPECT_NEAR(offY, static_cast<int>((10 - 260) * 0.7071), 5);
  h.clock().Set(start + 150);
  mouse().lButton = 1;
  Run();
  EXPECT_EQ(d.state, 3);
  EXPECT_EQ(mouse().lButton, 0);
  h.Pump();
  EXPECT_NEAR(mouse().x, 409, 4);
  EXPECT_NEAR(mouse().y, 260, 4);
  // Ctrl ends the glide onto Yes at once
  ClickAt(409, 260);
  Skip();
  Skip();
  ASSERT_EQ(d.state, 22);
  EXPECT_EQ(d.nextState, 10);
  EXPECT_EQ(d.glideTargetX, 350);
  EXPECT_EQ(d.glideTargetY, 342);
  Skip();
  EXPECT_EQ(d.state, 10);
}

TEST_F(ExitDialog, TheChosenPulseSinksTheBoxAndGlowsTheItem) {
  OpenToInput();
  ClickAt(409, 325);  // quit
  CExitDialog& d = *g_ExitDialog;
  ASSERT_EQ(d.state, 4);
  // t = 100 ms: drop 34 x sin 15 = 8, glow 128 x sin 120 = 110, box level 204
  h.clock().Set(d.startTime + 100);
  Run();
  EXPECT_EQ(static_cast<int>(34 * SinDeg(15)), 8);
  EXPECT_EQ(static_cast<int>(128 * SinDeg(120)), 110);
  const std::uint32_t dim = Rgb(cdib[32], 5, 5);
  EXPECT_EQ(Rgb(Screen(), 230, 221), dim);  // above the sunk box
  EXPECT_NE(Rgb(Screen(), 230, 222), dim);
  EXPECT_EQ(Rgb(Screen(), 230, 222), Rgb(Screen(), 230, 300));  // one flat faded box
  EXPECT_NE(Rgb(Screen(), 300, 312), Rgb(Screen(), 230, 300));  // the glow over the quit item
  CDib crop;
  crop.Create(nullptr, 370, 224, 32);
  CopyDib(&crop, 0, 0, Screen(), 216, 214, 370, 224);
  EXPECT_TRUE(MatchesGolden(crop, "exit_dialog_pulse_quit_100ms"));
  h.clock().Set(d.startTime + 500);
  Run();
  EXPECT_EQ(d.state, 5);
  EXPECT_EQ(Rgb(Screen(), 300, 312), dim);
}

}  // namespace
}  // namespace velmora::test
