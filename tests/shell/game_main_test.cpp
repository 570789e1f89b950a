// The mode machine: screen objects made, stepped and deleted in order, the
// per-mode sleeps, the skip rule of the text modes, and a step that ends it all.
#include <gtest/gtest.h>

#include <set>

#include "investigation/notebook_screen.h"
#include "platform/time.h"
#include "platform/window.h"
#include "scenario/scenario.h"
#include "screens/backlog_screen.h"
#include "screens/logo_screen.h"
#include "screens/title_screen.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/movie_player.h"
#include "tests/support/harness.h"

namespace {

// Sets up the game's globals on a test window and a fake clock. Tests may replace handlers in
// g_ModeTable, which outlives them, so the table is saved in SetUp and put back in TearDown.
class GameMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = velmora::test::MakeTestWindow();
    ASSERT_NE(window, nullptr);
    ResetSystemData();
    g_GameMain = new CGameMain(window, nullptr);
    g_Scenario = new CScenario(window);
    std::copy(std::begin(g_ModeTable), std::end(g_ModeTable), saved);
  }
  void TearDown() override {
    std::copy(std::begin(saved), std::end(saved), g_ModeTable);
    // Deletes the scenario and the open screens along with it, which is why g_Scenario is not
    // deleted here. Tests that have already ended the game leave a null pointer, and deleting null
    // does nothing.
    delete g_GameMain;
    g_GameMain = nullptr;
    delete g_MouseState;
    g_MouseState = nullptr;
    platform::ResetWindowSystem();
  }
  // Runs one frame in the given mode and returns the fake milliseconds slept during it. The
  // counter is reset right before the frame, so earlier sleeps do not count. It also works after a
  // test has deleted the scenario.
  DWORD SleptInOneFrame(std::uint8_t mode) {
    g_GameMain->mode = mode;
    if (g_Scenario) g_Scenario->subState = 0;  // each mode's first frame, as it is entered
    clock.clock().ResetSlept();
    g_GameMain->RunFrame();
    return clock.clock().slept();
  }
  platform::ScopedFakeClock clock{1000};
  HWND window = nullptr;
  ModeEntry saved[kModeCount];
};

TEST_F(GameMainTest, EachModeSleepsAsTabled) {
  const std::set<int> noSleep = {2, 4, 18, 25, 36, 38, 39, 40};
  const std::set<int> oneMs = {24, 50};
  // the movie steps sleep on their own while they start and stop a movie
  for (int mode : oneMs) g_ModeTable[mode].run = [](HWND) { return true; };
  // Covers every value the 8-bit mode can hold, with or without a handler. The counter is an int
  // because a std::uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int mode = 0; mode <= 255; ++mode) {
    DWORD expected = noSleep.count(mode) ? 0 : oneMs.count(mode) ? 1 : 8;
    EXPECT_EQ(SleptInOneFrame(static_cast<std::uint8_t>(mode)), expected) << "mode " << mode;
  }
}

TEST_F(GameMainTest, TextModesSkipTheSleepOnlyWhileSkipping) {
  g_MouseState = new CMouseState;
  g_Scenario->messageId = 123;
  // The sleep is dropped when Ctrl or forceSkip is set, or when skipMode is set and the message
  // has been read. The ids -1 and 60000 count as unread, so those cases sleep 8 ms even though the
  // flag of message 123 is set.
  struct Case {
    std::uint8_t ctrl, forceSkip, skipMode, read;
    std::int32_t id;
    DWORD slept;
  } cases[] = {
      {0, 0, 0, 0, 123, 8},     {1, 0, 0, 0, 123, 0},        {0, 1, 0, 0, 123, 0},
      {0, 0, 1, 1, 123, 0},     {0, 0, 1, 0, 123, 8},        {0, 0, 0, 1, 123, 8},
      {0, 0, 1, 1, -1, 8},      {0, 0, 1, 1, 60000, 8},
  };
  for (std::uint8_t mode : {MODE_MESSAGE, MODE_PAGE_WAIT}) {
    for (const Case& c : cases) {
      g_MouseState->ctrl = c.ctrl;
      g_Scenario->forceSkip = c.forceSkip;
      g_Scenario->skipMode = c.skipMode;
      g_Scenario->messageId = c.id;
      // Uses the fixed index 123 and not c.id, since -1 and 60000 are not usable as indexes here.
      g_SystemData.readFlags[123] = c.read;
      EXPECT_EQ(SleptInOneFrame(mode), c.slept)
          << "mode " << int(mode) << " ctrl " << int(c.ctrl) << " force " << int(c.forceSkip) << " skip "
          << int(c.skipMode) << " read " << int(c.read) << " id " << c.id;
    }
  }
}

TEST_F(GameMainTest, ScreenOfANewModeIsMadeTheFrameAfterTheChange) {
  // Static because the handler is a lambda without captures and cannot reach a local variable. It
  // is set to 0 separately since a static keeps its value if the test is repeated in one process.
  static int logoSteps;
  logoSteps = 0;
  g_ModeTable[MODE_LOGO].run = [](HWND) {
    ++logoSteps;
    EXPECT_NE(g_LogoScreen, nullptr);  // made before its step
    g_GameMain->mode = MODE_TITLE;
    return true;
  };
  g_GameMain->mode = MODE_LOGO;
  g_GameMain->RunFrame();
  EXPECT_EQ(logoSteps, 1);
  EXPECT_EQ(g_LogoScreen, nullptr);  // deleted at the end of the frame that left its mode
  // The frame that changes the mode does not yet make the new screen; the next RunFrame does that
  // before its step.
  EXPECT_EQ(g_TitleScreen, nullptr);
  g_GameMain->RunFrame();
  EXPECT_NE(g_TitleScreen, nullptr);
  // Here the mode changes between two frames, so a single RunFrame has to delete the title screen
  // and make the backlog screen.
  g_GameMain->mode = MODE_BACKLOG;
  g_GameMain->RunFrame();
  EXPECT_EQ(g_TitleScreen, nullptr);
  EXPECT_NE(g_BacklogScreen, nullptr);
}

TEST_F(GameMainTest, ModeWithoutHandlerIdlesWithEveryScreenDeleted) {
  g_GameMain->mode = MODE_TITLE;
  g_GameMain->RunFrame();
  ASSERT_NE(g_TitleScreen, nullptr);
  // A mode without a handler still sleeps the default 8 ms, so the loop does not spin, and the
  // mode is left as it was.
  EXPECT_EQ(SleptInOneFrame(7), 8u);
  EXPECT_EQ(g_TitleScreen, nullptr);
  EXPECT_EQ(g_GameMain->mode, 7);
}

TEST_F(GameMainTest, MoviePlayersGetTheirFiles) {
  // Treats a null path as empty. The length is compared first because the unsigned subtraction
  // would wrap for a path shorter than the name.
  auto endsWith = [](const char* path, const std::string& name) {
    std::string p = path ? path : "";
    return p.size() >= name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0;
  };
  g_GameMain->mode = MODE_OPENING_MOVIE;
  // Called directly rather than through RunFrame, so the player is made without its step running.
  g_GameMain->CreateModeScreen();
  ASSERT_NE(g_OpeningMovie, nullptr);
  EXPECT_TRUE(endsWith(g_OpeningMovie->path, "\\pp_op.mpg"));
  g_GameMain->mode = MODE_STAFFROLL_MOVIE;
  // Goes by the current mode, so the mode has to be changed first; otherwise the opening movie
  // would still belong to it and stay.
  g_GameMain->DeleteOtherScreens();
  g_GameMain->CreateModeScreen();
  EXPECT_EQ(g_OpeningMovie, nullptr);
  ASSERT_NE(g_StaffRollMovie, nullptr);
  EXPECT_TRUE(endsWith(g_StaffRollMovie->path, "\\staffroll.mpg"));
}

TEST_F(GameMainTest, StepThatEndsTheGameLeavesNothingDangling) {
  g_ModeTable[MODE_TITLE].run = [](HWND) {
    // The object is deleted while its own RunFrame is on the stack. After the step returns,
    // RunFrame must notice this and touch no members.
    delete g_GameMain;
    g_GameMain = nullptr;
    return true;
  };
  g_GameMain->mode = MODE_TITLE;
  clock.clock().ResetSlept();
  g_GameMain->RunFrame();
  EXPECT_EQ(g_GameMain, nullptr);
  EXPECT_EQ(g_Scenario, nullptr);
  EXPECT_EQ(g_TitleScreen, nullptr);
  EXPECT_EQ(clock.clock().slept(), 0u);  // no present after the end
}

TEST_F(GameMainTest, PresentInvalidatesTheDirtyRectOnlyWithAScenario) {
  // Empties the update region first, so the rectangle BeginPaint reports comes from the frame
  // alone.
  ValidateRect(window, nullptr);
  g_GameMain->dirtyRect = RECT{5, 6, 70, 80};
  g_GameMain->mode = MODE_SCRIPT;
  g_GameMain->RunFrame();
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  EXPECT_EQ(ps.rcPaint.left, 5);
  EXPECT_EQ(ps.rcPaint.top, 6);
  EXPECT_EQ(ps.rcPaint.right, 70);
  EXPECT_EQ(ps.rcPaint.bottom, 80);
  EndPaint(window, &ps);
  // The scenario is cleared by hand, leaving g_GameMain alive without one: such a frame neither
  // sleeps nor invalidates the window.
  delete g_Scenario;
  g_Scenario = nullptr;
  g_GameMain->mode = MODE_LOGO;
  EXPECT_EQ(SleptInOneFrame(MODE_LOGO), 0u);
  MSG m;
  // An invalidated window would yield a paint message here, so an empty queue shows that nothing
  // was marked for painting.
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(GameMainTest, DestructorClearsScenarioAndScreens) {
  g_GameMain->mode = MODE_NOTEBOOK;
  g_GameMain->RunFrame();
  ASSERT_NE(g_NotebookScreen, nullptr);
  // screens of other modes too, as a step that ends the game might leave them
  g_LogoScreen = new CLogoScreen;
  g_StaffRollMovie = new CMoviePlayer(window, nullptr, "staffroll.mpg", 0);
  // Read while the game object still exists. Its destructor must give back exactly one timer
  // period request, so the count ends one lower.
  int before = platform::TimerPeriodRequests();
  delete g_GameMain;
  g_GameMain = nullptr;
  EXPECT_EQ(g_Scenario, nullptr);
  EXPECT_EQ(g_NotebookScreen, nullptr);
  EXPECT_EQ(g_LogoScreen, nullptr);
  EXPECT_EQ(g_StaffRollMovie, nullptr);
  EXPECT_EQ(platform::TimerPeriodRequests(), before - 1);
}

}  // namespace
