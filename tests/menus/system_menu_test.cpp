// The system menu: the fade, strip and staggered item reveal, the hover
// animation, the keys cycling items 1 to 5, every item's road and the exit
// dialog run inside the menu, and a golden frame of the settled menu.
#include <gtest/gtest.h>

#include "scenario/scenario.h"
#include "screens/backlog_screen.h"
#include "screens/system_menu.h"
#include "shell/system_data.h"
#include "tests/menus/exit_sheet.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

// The clock value in milliseconds at which a test opens the menu; later times are offsets from it
// or from the start times the menu stores.
constexpr DWORD T0 = 500000;
constexpr std::uint32_t kMenuBase = 0x283848;
constexpr std::uint32_t kStripColour = 0x884422;
constexpr std::uint32_t kRule = 0xC0C0C0;
// Item k, 1 to 6, steps one channel: bars in red, labels in blue, lit looks in green. Item 2 gives
// 0x301080, 0x108030 and 0x803010, so one pixel tells both the kind and the item.
std::uint32_t BarColour(int k) { return 0x101080u + static_cast<std::uint32_t>(k) * 0x100000u; }
std::uint32_t LabelColour(int k) { return 0x108010u + static_cast<std::uint32_t>(k) * 0x000010u; }
std::uint32_t LitColour(int k) { return 0x801010u + static_cast<std::uint32_t>(k) * 0x001000u; }

// The centre of item k's hit rectangle.
POINT Centre(int k) {
  const RECT& r = g_SystemMenu->itemRect[k - 1];
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class SystemMenu : public MenuTest {
 protected:
  void WritePictures() override {
    auto opaque = [](std::uint32_t c) { return 0xFF000000u | c; };
    WriteSheet(h, "system/sys_m_base.bmp", 800, 600, {{0, 0, 800, 600, opaque(kMenuBase)}});
    WriteSheet(h, "system/sys_m_moji.bmp", 140, 600, {{0, 0, 140, 600, opaque(kStripColour)}});
    // The lit looks as x, y, width and height. They are stacked at x 242, each starting where the
    // one above ends, and the last ends at 244 + 50 = 294, the row where the rule begins.
    const int lit[6][4] = {{242, 0, 98, 46},  {242, 46, 120, 52}, {242, 98, 80, 50},
                           {242, 148, 80, 48}, {242, 196, 70, 48}, {242, 244, 84, 50}};
    std::vector<Cell> cells;
    for (int k = 1; k <= 6; ++k) {
      cells.push_back({0, 40 * (k - 1), 155, 40, opaque(BarColour(k))});
      cells.push_back({155, 40 * (k - 1), 87, 40, opaque(LabelColour(k))});
      const int* l = lit[k - 1];
      cells.push_back({l[0], l[1], l[2], l[3], opaque(LitColour(k))});
    }
    cells.push_back({0, 294, 390, 3, opaque(kRule)});
    WriteSheet(h, "system/sys_m_p02.bmp", 390, 297, cells);
    WriteExitSheet(h, "system/EXIT_P.bmp", kMainBoxColour);
    WriteExitSheet(h, "system/EXIT_P01.bmp", kReplayBoxColour);
  }
  void SetUp() override {
    MenuTest::SetUp();
    // Without the cursor glide the reveal leads straight to state 4, which OpenToInput relies on;
    // the glide test turns it on itself.
    g_SystemData.autoCursor = 0;
    g_Scenario->openedFromPlay = 0;
    g_Scenario->replayMode = 0;
  }
  void Open() {
    // (10, 10) lies on no item, so nothing is hovered at the start. The clock is set before the
    // opening so that the first phase is timed from T0.
    At(10, 10);
    h.clock().Set(T0);
    OpenFrom(MODE_SYSTEM_MENU);
    Run();
  }
  // Opens the menu and skips to its input.
  void OpenToInput() {
    Open();
    Skip();
    Skip();
    Skip();
    ASSERT_EQ(g_SystemMenu->state, 4);
  }
  void Choose(int k) {
    const POINT c = Centre(k);
    ClickAt(c.x, c.y);
  }
  // In the exit dialog: chooses its item and skips the pulse and what follows.
  void DialogChoose(int item) {
    // The items are 1 for the title, 2 to quit and 3 to cancel.
    const RECT& r = g_SystemMenu->exitItemRect[item - 1];
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Skip();
    Skip();
  }
  void DialogAnswer(int a) {
    // Answer 1 is yes and 2 is no.
    const RECT& r = g_SystemMenu->confirmRect[a - 1];
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Skip();
    Skip();
  }
  // Opens the exit dialog from the menu and skips to its three items.
  void OpenDialog() {
    OpenToInput();
    Choose(5);
    ASSERT_EQ(g_SystemMenu->state, 6);
    Run();  // to the dialog
    Run();  // its set-up
    Skip();
    Skip();
    ASSERT_EQ(g_SystemMenu->state, 13);
  }
};

TEST_F(SystemMenu, TheItemsAreRevealedOneAfterAnother) {
  Open();
  CSystemMenu& m = *g_SystemMenu;
  EXPECT_EQ(m.state, 1);
  h.clock().Set(T0 + 300);
  Run();
  EXPECT_EQ(m.state, 2);
  EXPECT_EQ(Rgb(Screen(), 400, 300), kMenuBase);
  // the strip: at level 127 the rightmost 66 columns at x 0 to 65, partly faded in
  const DWORD strip = T0 + 300;
  // The fade ended in the frame at T0 + 300, so the strip counts from there: half done at 100 ms,
  // over at 200.
  h.clock().Set(strip + 100);
  Run();
  EXPECT_EQ(m.state, 2);
  EXPECT_NE(Rgb(Screen(), 65, 300), kMenuBase);
  EXPECT_EQ(Rgb(Screen(), 66, 300), kMenuBase);
  h.clock().Set(strip + 200);
  Run();
  ASSERT_EQ(m.state, 3);
  EXPECT_EQ(Rgb(Screen(), 139, 300), kStripColour);
  const DWORD reveal = m.itemStart[0];
  // item 2 begins once item 1's rule has slid more than 127 pixels: at 65 ms
  h.clock().Set(reveal + 64);
  Run();
  // At 64 ms level 163 gives an offset of 127, not yet more than 127, so item 2 waits. One
  // millisecond later level 165 gives 128 and item 2 starts with a start time of its own.
  EXPECT_EQ(m.itemStarted[1], 0);
  EXPECT_EQ(m.itemLevel[0], 163);
  EXPECT_EQ(m.ruleOffset[0], 127);
  h.clock().Set(reveal + 65);
  Run();
  EXPECT_EQ(m.itemStarted[1], 1);
  EXPECT_EQ(m.itemStart[1], reveal + 65);
  // item 1's label at 712 - 165 x 22 / 256 = 698, its rule at 610 - 128
  EXPECT_NE(Rgb(Screen(), 698, 200), kMenuBase);
  EXPECT_EQ(Rgb(Screen(), 697, 200), kMenuBase);
  EXPECT_NE(Rgb(Screen(), 482, 225), kMenuBase);
  EXPECT_EQ(Rgb(Screen(), 481, 225), kMenuBase);
  for (int i = 0; i < 80 && m.state == 3; ++i) Run();
  EXPECT_EQ(m.state, 4);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Rgb(cdib[20], 700, 200 + 40 * i), LabelColour(i + 1)) << i;
    // The rule is 390 pixels wide, so a settled one starting at x 410 just reaches the right edge
    // at 800.
    EXPECT_EQ(Rgb(cdib[20], 410, 225 + 40 * i), kRule) << i;
  }
}

TEST_F(SystemMenu, WithEffectsOffTheFadesStripAndRevealEndAtOnce) {
  g_Scenario->skipEffects = 1;
  Open();
  Run(3);
  EXPECT_EQ(g_SystemMenu->state, 4);
  g_Scenario->skipEffects = 0;
}

TEST_F(SystemMenu, TheHoverBarGlidesInAndSettles) {
  OpenToInput();
  CSystemMenu& m = *g_SystemMenu;
  const POINT c = Centre(2);
  At(c.x, c.y);
  h.clock().Set(T0 + 10000);
  Run();
  EXPECT_EQ(m.hover, 2);
  EXPECT_EQ(m.hoverPhase, 1);
  // 75 ms in: the bar 6 pixels right of its place, half faded in
  h.clock().Set(m.hoverStart + 75);
  Run();
  EXPECT_EQ(Rgb(Screen(), 485, 240), kMenuBase);
  // Being unequal to both the base and the full bar colour shows a blend, whose exact value is
  // left open.
  EXPECT_NE(Rgb(Screen(), 486, 240), kMenuBase);
  EXPECT_NE(Rgb(Screen(), 486, 240), BarColour(2));
  h.clock().Set(m.hoverStart + 150);
  Run();
  EXPECT_EQ(m.hoverPhase, 2);
  EXPECT_EQ(Rgb(Screen(), 480, 240), BarColour(2));
  EXPECT_EQ(Rgb(Screen(), 675, 231), LitColour(2));
  CDib crop;
  crop.Create(nullptr, 400, 300, 32);
  CopyDib(&crop, 0, 0, Screen(), 400, 150, 400, 300);
  EXPECT_TRUE(MatchesGolden(crop, "system_menu_backlog_hovered"));
  // Leaving has no glide back: one frame off the items clears the phase and brings back the base
  // under the bar.
  At(10, 10);
  Run();
  EXPECT_EQ(m.hoverPhase, 0);
  EXPECT_EQ(Rgb(Screen(), 480, 240), kMenuBase);
}

TEST_F(SystemMenu, KeysCycleThroughItemsOneToFive) {
  // From no item, up goes to 1 and down to 5. The keys wrap between 1 and 5; they lead away from
  // item 6, but no case leads onto it.
  struct Case {
    int from;  // the item under the mouse, 0 none
    bool up;
    int to;
  } cases[] = {{0, true, 1}, {0, false, 5}, {1, true, 5}, {3, true, 2}, {3, false, 4},
               {5, false, 1}, {6, false, 1}, {6, true, 5}};
  OpenToInput();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << (c.up ? " up" : " down"));
    if (c.from) {
      const POINT p = Centre(c.from);
      At(p.x, p.y);
    } else {
      At(10, 10);
    }
    Run();
    (c.up ? g_KeyState->up : g_KeyState->down) = 1;
    Run();
    EXPECT_EQ(g_SystemMenu->hover, c.to);
    // The menu must clear the key flag it used. Left set, it would move the hover again in the
    // next frame: from 3, down would go to 4 and then on to 5.
    EXPECT_EQ(g_KeyState->up + g_KeyState->down, 0);
    Run();  // the cursor was put on the item
    EXPECT_EQ(g_SystemMenu->hover, c.to);
  }
}

TEST_F(SystemMenu, ItemsOneToFourSwitchAtOnceAndLeaveTheReturnModeAlone) {
  const std::uint8_t modes[4] = {MODE_CONFIG, MODE_BACKLOG, MODE_LOAD, MODE_SAVE};
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    // The pass before left this flag at 1, so it is cleared to give the check below a meaning.
    g_Scenario->openedFromPlay = 0;
    OpenToInput();
    Choose(k);
    EXPECT_EQ(g_SystemMenu->state, 6);
    Run();
    EXPECT_EQ(Mode(), modes[k - 1]);
    // The return mode stays the one the menu was opened from, so the screen chosen here goes back
    // to play and not to the menu.
    EXPECT_EQ(g_GameMain->returnMode, kStill);
    EXPECT_EQ(g_Scenario->openedFromPlay, 1);
    for (int i = 20; i <= 25; ++i) EXPECT_EQ(cdib[i], nullptr) << i;
    g_GameMain->mode = kStill;
    Run();
  }
}

TEST_F(SystemMenu, TheBacklogOpenedFromTheMenuReturnsToTheGame) {
  g_GameMain->historyCount = 3;
  OpenToInput();
  Choose(2);
  Run();
  ASSERT_EQ(Mode(), MODE_BACKLOG);
  Run();
  Skip();
  ASSERT_NE(g_BacklogScreen, nullptr);
  EXPECT_EQ(g_BacklogScreen->state, 2);
  RightClick();
  Skip();
  Run();
  EXPECT_EQ(Mode(), kStill);
}

TEST_F(SystemMenu, BackAndTheRightClickFadeOutToTheSnapshot) {
  for (bool right : {false, true}) {
    SCOPED_TRACE(right);
    OpenToInput();
    if (right) {
      RightClick();
    } else {
      Choose(6);
    }
    CSystemMenu& m = *g_SystemMenu;
    EXPECT_EQ(m.state, 5);
    EXPECT_EQ(m.hover, 0);
    // The fade out lasts 500 ms from this time, which is read from the menu because the click
    // itself took frames.
    const DWORD start = m.startTime;
    h.clock().Set(start + 490);
    Run();
    EXPECT_EQ(m.state, 5);
    h.clock().Set(start + 500);
    Run();
    EXPECT_EQ(m.state, 6);
    EXPECT_EQ(Rgb(Screen(), 400, 300), kSnapshotColour);
    Run();
    EXPECT_EQ(Mode(), kStill);
    EXPECT_EQ(g_Scenario->openedFromPlay, 0);
    for (int i = 20; i <= 25; ++i) EXPECT_EQ(cdib[i], nullptr) << i;
  }
}

TEST_F(SystemMenu, CancelInTheExitDialogBringsTheMenuBack) {
  OpenDialog();
  EXPECT_EQ(Rgb(Screen(), 230, 214), kMainBoxColour);  // always the plain sheet
  // The dialog runs as further states of the menu, so cancel goes back to state 4 without a change
  // of mode, and surfaces 30 to 34 are freed.
  DialogChoose(3);
  CSystemMenu& m = *g_SystemMenu;
  EXPECT_EQ(m.state, 4);
  EXPECT_EQ(Mode(), MODE_SYSTEM_MENU);
  EXPECT_EQ(Rgb(Screen(), 700, 200), LabelColour(1));
  for (int i = 30; i <= 34; ++i) EXPECT_EQ(cdib[i], nullptr) << i;
  // the menu goes on: back still leaves it
  Choose(6);
  Skip();
  Run();
  EXPECT_EQ(Mode(), kStill);
}

TEST_F(SystemMenu, NoBringsTheThreeItemsBackAndYesGoesToTheTitleEvenInAReplay) {
  // A replay changes neither the sheet nor the road here: the box must have the plain colour and
  // yes must end at the title.
  g_Scenario->replayMode = 1;
  OpenDialog();
  DialogChoose(1);
  ASSERT_EQ(g_SystemMenu->state, 20);
  DialogAnswer(2);
  Run();
  EXPECT_EQ(g_SystemMenu->state, 12);
  Skip();
  EXPECT_EQ(g_SystemMenu->state, 13);
  EXPECT_EQ(Rgb(Screen(), 230, 214), kMainBoxColour);
  DialogChoose(1);
  DialogAnswer(1);
  EXPECT_EQ(Mode(), MODE_TITLE);
  for (int i = 20; i <= 46; ++i) EXPECT_EQ(cdib[i], nullptr) << i;
  g_GameMain->mode = kStill;
}

TEST_F(SystemMenu, QuitFromTheMenusDialogEndsTheProgram) {
  OpenDialog();
  DialogChoose(2);
  DialogAnswer(1);
  Run();
  EXPECT_FALSE(h.running());
  EXPECT_EQ(g_SystemMenu, nullptr);
  EXPECT_TRUE(h.boxes().boxes().empty());
}

TEST_F(SystemMenu, TheCursorGlidesOntoTheFirstItem) {
  g_SystemData.autoCursor = 1;
  Open();
  // OpenToInput cannot be used, as it asserts state 4: here the third skip ends in state 30, the
  // glide, with state 4 stored to follow it.
  Skip();
  Skip();
  Skip();
  CSystemMenu& m = *g_SystemMenu;
  ASSERT_EQ(m.state, 30);
  EXPECT_EQ(m.nextState, 4);
  EXPECT_EQ(m.glideTargetX, 747);
  EXPECT_EQ(m.glideTargetY, 217);
  Skip();
  EXPECT_EQ(m.state, 4);
  Run();
  EXPECT_EQ(m.hover, 1);
}

}  // namespace
}  // namespace velmora::test
