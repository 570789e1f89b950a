// The program through its real entry path: start-up and shutdown, the close
// question, Alt+Enter, key and wheel routing, and the paint handler's shake copies.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/time.h"
#include "platform/window.h"
#include "scenario/scenario.h"
#include "screens/backlog_screen.h"
#include "shell/display.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "shell/winmain.h"
#include "sound/sound_channel.h"
#include "sound/sound_device.h"
#include "tests/support/harness.h"

namespace {

using velmora::test::Harness;

// "終了します、よろしいですか？"
const char kQuitQuestion[] =
    "\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x81\x41\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";

void ExpectEveryGlobalNull() {
  EXPECT_EQ(g_GameMain, nullptr);
  EXPECT_EQ(g_Scenario, nullptr);
  EXPECT_EQ(g_Display, nullptr);
  EXPECT_EQ(g_MouseState, nullptr);
  EXPECT_EQ(g_KeyState, nullptr);
  EXPECT_EQ(g_GlyphRenderer, nullptr);
  EXPECT_EQ(g_BgmChannel, nullptr);
  EXPECT_EQ(g_InstanceMutex, nullptr);
  EXPECT_EQ(g_ScreenSnapshot, nullptr);
  for (int i = 0; i < CDIB_COUNT; ++i) EXPECT_EQ(cdib[i], nullptr) << "cdib " << i;
  for (CSeChannel* c : g_SeChannel) EXPECT_EQ(c, nullptr);
  for (CVoiceChannel* c : g_VoiceChannel) EXPECT_EQ(c, nullptr);
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Shell, StartsInTheLogoModeWithEveryObjectAndEndsWithNone) {
  Harness h;
  ASSERT_TRUE(h.Start());
  ASSERT_NE(h.window(), nullptr);
  ASSERT_NE(g_GameMain, nullptr);
  EXPECT_EQ(g_GameMain->mode, MODE_LOGO);
  EXPECT_EQ(g_GameMain->hwnd, h.window());
  EXPECT_NE(g_Scenario, nullptr);
  EXPECT_NE(g_Display, nullptr);
  EXPECT_NE(g_MouseState, nullptr);
  EXPECT_NE(g_KeyState, nullptr);
  ASSERT_NE(g_GlyphRenderer, nullptr);
  EXPECT_EQ(g_GlyphRenderer->height, 24);
  EXPECT_EQ(g_SoundHwnd, h.window());  // the sound device was started with the window
  ASSERT_NE(cdib[CDIB_SCREEN], nullptr);
  ASSERT_NE(cdib[0], nullptr);
  EXPECT_EQ(cdib[CDIB_SCREEN]->GetWidth(), 800);
  EXPECT_NE(cdib[CDIB_SCREEN]->GetDC(), nullptr);  // the back surface is a DIB section
  EXPECT_EQ(cdib[0]->GetHeight(), 600);
  EXPECT_TRUE(std::filesystem::is_directory(h.dir().path() / "save"));
  RECT c;
  GetClientRect(h.window(), &c);
  EXPECT_EQ(c.right, 800);
  EXPECT_EQ(c.bottom, 600);
  EXPECT_EQ(h.RunFrames(5), 5);
  EXPECT_NE(platform::TimerPeriodRequests(), 0);
  EXPECT_EQ(h.Shutdown(), 0);
  ExpectEveryGlobalNull();
  EXPECT_EQ(platform::TimerPeriodRequests(), 0);
  // the settings were written on the way out
  EXPECT_EQ(ReadFile(h.dir().path() / "save" / "Config.dat").size(), sizeof(SystemData));
}

TEST(Shell, SecondInstanceGivesWayWithZero) {
  Harness h;
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 0);
  EXPECT_EQ(platform::WindowCount(), 1);
  EXPECT_TRUE(h.running());
}

TEST(Shell, SettingsAreReadIntoTheScenarioAndFullScreenAtStart) {
  Harness h;
  SystemData d;
  std::memset(&d, 0, sizeof d);
  d.fullScreen = 1;
  d.skipEffects = 1;
  d.autoMode = 1;
  h.dir().Write("save/Config.dat", std::string(reinterpret_cast<const char*>(&d), 52));
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(g_Scenario->skipEffects, 1);
  EXPECT_EQ(g_Scenario->autoMode, 1);
  EXPECT_EQ(g_SystemData.fullScreen, 1);
  EXPECT_EQ(g_Display->fullScreen, 1);
  EXPECT_TRUE(platform::IsNativeFullScreen(h.window()));
  h.Shutdown();
  // leaving restores the display mode
  EXPECT_NE(platform::DisplayModeSize().x, 800);
}

TEST(Shell, CloseAsksAndCancelKeepsRunning) {
  Harness h;
  ASSERT_TRUE(h.Start());
  h.boxes().Clear();  // whatever start-up had to report
  h.boxes().SetAnswer(IDCANCEL);
  PostMessageA(h.window(), WM_CLOSE, 0, 0);
  h.AltKey(VK_F4);
  h.RunFrames(2);
  ASSERT_EQ(h.boxes().boxes().size(), 2u);
  for (const platform::MessageBoxRecord& b : h.boxes().boxes()) {
    EXPECT_EQ(b.owner, h.window());
    EXPECT_EQ(b.text, kQuitQuestion);
    EXPECT_EQ(b.caption, "Velmora Ver.1.01");
    EXPECT_EQ(b.flags, MB_OKCANCEL | MB_ICONQUESTION);
  }
  EXPECT_TRUE(h.running());
  EXPECT_NE(g_GameMain, nullptr);
  h.boxes().SetAnswer(IDOK);
  h.AltKey(VK_F4);
  h.RunFrames(10);
  ASSERT_TRUE(h.exitCode().has_value());
  EXPECT_EQ(*h.exitCode(), 0);
  ExpectEveryGlobalNull();
}

TEST(Shell, StepThatDestroysTheWindowEndsTheLoopCleanly) {
  Harness h;
  ASSERT_TRUE(h.Start());
  ModeEntry saved = g_ModeTable[MODE_LOGO];
  g_ModeTable[MODE_LOGO].run = [](HWND w) {
    DestroyWindow(w);
    return true;
  };
  h.RunFrames(3);
  g_ModeTable[MODE_LOGO] = saved;
  EXPECT_TRUE(h.exitCode().has_value());
  ExpectEveryGlobalNull();
}

TEST(Shell, AltEnterTogglesFullScreenAndTheSettingExceptDuringTheOpeningMovie) {
  Harness h;
  ASSERT_TRUE(h.Start());
  h.AltKey(VK_RETURN);
  h.RunFrames(1);
  EXPECT_EQ(g_Display->fullScreen, 1);
  EXPECT_EQ(g_SystemData.fullScreen, 1);
  EXPECT_TRUE(platform::IsNativeFullScreen(h.window()));
  g_GameMain->mode = MODE_OPENING_MOVIE;
  h.AltKey(VK_RETURN);
  h.RunFrames(1);
  EXPECT_EQ(g_Display->fullScreen, 1);
  EXPECT_EQ(g_SystemData.fullScreen, 1);
  g_GameMain->mode = MODE_LOGO;
  h.AltKey(VK_RETURN);
  h.AltKey(VK_RETURN);
  h.RunFrames(1);
  EXPECT_EQ(g_SystemData.fullScreen, 1);
  h.Shutdown();
  // the next start uses the same display mode
  Harness next;
  next.dir().Write("save/Config.dat", ReadFile(h.dir().path() / "save" / "Config.dat"));
  ASSERT_TRUE(next.Start());
  EXPECT_EQ(g_Display->fullScreen, 1);
}

TEST(Shell, KeysReachTheInputStateOnlyThroughTheRoutedKeys) {
  Harness h;
  ASSERT_TRUE(h.Start());
  h.Key(VK_F1, true);
  h.Pump();
  EXPECT_EQ(g_KeyState->f1, 0);  // F1 alone is not routed
  h.Key(VK_SPACE, false);
  h.Pump();
  EXPECT_EQ(g_KeyState->f1, 1);  // read by the poll of the next routed key
  h.Key(VK_CONTROL, true);
  h.Pump();
  EXPECT_EQ(g_MouseState->ctrl, 1);
  h.Input(WM_RBUTTONDOWN);
  h.Pump();
  EXPECT_EQ(g_MouseState->rButton, 1);
  h.Input(WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
  h.Pump();
  EXPECT_EQ(g_MouseState->x, 300);
  EXPECT_EQ(g_MouseState->y, 200);
  EXPECT_EQ(h.Send(WM_ACTIVATE, WA_ACTIVE), 0);
}

class WheelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.RunFrames(1);
  }
  void Turn(int delta) {
    h.Wheel(delta);
    h.Pump();
  }
  Harness h;
};

TEST_F(WheelTest, MessageModeTurnDownClicksAndTurnUpOpensTheBacklog) {
  g_GameMain->mode = MODE_MESSAGE;
  g_GameMain->historyCount = 2;
  g_Scenario->subState = 1;
  Turn(-120);
  Turn(120);
  EXPECT_EQ(g_MouseState->lButton, 0);
  EXPECT_EQ(g_GameMain->mode, MODE_MESSAGE);
  g_Scenario->subState = 2;
  g_Scenario->quickMenuHover = 3;
  Turn(-120);
  EXPECT_EQ(g_MouseState->lButton, 0);  // the cursor is on a quick-menu button
  g_Scenario->quickMenuHover = 0;
  Turn(-120);
  EXPECT_EQ(g_MouseState->lButton, 1);
  g_Scenario->windowHidden = 1;
  Turn(120);
  EXPECT_EQ(g_GameMain->mode, MODE_MESSAGE);
  g_Scenario->windowHidden = 0;
  g_GameMain->historyCount = 1;
  Turn(120);
  EXPECT_EQ(g_GameMain->mode, MODE_MESSAGE);
  g_GameMain->historyCount = 2;
  cdib[CDIB_SCREEN]->SetPixel(7, 9, 0x00ABCDEF);
  Turn(0);  // a zero delta counts as up
  EXPECT_EQ(g_GameMain->mode, MODE_BACKLOG);
  EXPECT_EQ(g_GameMain->returnMode, MODE_MESSAGE);
  ASSERT_NE(g_ScreenSnapshot, nullptr);
  EXPECT_EQ(g_ScreenSnapshot->GetPixel(7, 9), 0x00ABCDEFu);
  EXPECT_EQ(g_BacklogScreen, nullptr);  // made by the next frame
  h.RunFrames(1);
  EXPECT_NE(g_BacklogScreen, nullptr);
}

TEST_F(WheelTest, PageWaitAndDeductionRouting) {
  g_GameMain->mode = MODE_PAGE_WAIT;
  Turn(120);
  EXPECT_EQ(g_MouseState->lButton, 0);
  Turn(-120);
  EXPECT_EQ(g_MouseState->lButton, 1);
  g_MouseState->lButton = 0;
  g_GameMain->mode = MODE_INFER_ANSWER;
  g_GameMain->historyCount = 3;
  g_Scenario->subState = 1;
  Turn(120);
  EXPECT_EQ(g_GameMain->mode, MODE_INFER_ANSWER) << "not before the answer screen is built";
  g_Scenario->subState = 2;
  Turn(-120);
  EXPECT_EQ(g_MouseState->lButton, 0);
  Turn(120);
  EXPECT_EQ(g_GameMain->mode, MODE_BACKLOG);
  EXPECT_EQ(g_GameMain->returnMode, MODE_INFER_ANSWER);
  g_GameMain->mode = MODE_CHOICE;
  Turn(-120);
  Turn(120);
  EXPECT_EQ(g_MouseState->lButton, 0);
  EXPECT_EQ(g_GameMain->mode, MODE_CHOICE);
}

TEST_F(WheelTest, BacklogTopLineStaysInRange) {
  g_GameMain->mode = MODE_BACKLOG;
  h.RunFrames(1);
  CBacklogScreen* b = g_BacklogScreen;
  ASSERT_NE(b, nullptr);
  b->state = 2;
  b->wheelCount = 4;
  b->maxTop = 0;
  Turn(-120);
  EXPECT_EQ(b->hover, 0);  // at most five entries: nothing happens
  b->wheelCount = 9;
  b->maxTop = 5;
  b->topEntry = 0;
  b->prevHover = 4;
  Turn(120);
  EXPECT_EQ(b->topEntry, 0);
  EXPECT_EQ(b->hover, 1);
  EXPECT_EQ(b->prevHover, 0);
  for (int i = 0; i < 8; ++i) Turn(-120);
  EXPECT_EQ(b->topEntry, 5);
  Turn(120);
  EXPECT_EQ(b->topEntry, 4);
  b->state = 1;
  Turn(120);
  EXPECT_EQ(b->topEntry, 4);
}

// Paint: the back surface holds pattern Q, the window showed pattern P; a case
// says where each window pixel comes from.
std::uint32_t P(int x, int y) { return static_cast<std::uint32_t>(y << 12 | x); }
std::uint32_t Q(int x, int y) { return P(x, y) | 0x800000u; }

struct ShakeCase {
  const char* name;
  std::uint8_t kind;
  std::int32_t direction;
  std::int16_t amplitude;  // the offset a quarter into the period
  int dx, dy;              // destination shift of the single copy
  bool lines;              // kinds 6 and 7: one copy per line
};

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Pump();
    Fill(P);
    Paint();
    Fill(Q);
  }
  void Fill(std::uint32_t (*f)(int, int)) {
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) cdib[CDIB_SCREEN]->SetPixel(x, y, f(x, y));
  }
  void Paint(const RECT* r = nullptr) {
    InvalidateRect(h.window(), r, FALSE);
    h.Pump();
  }
  // Counts window pixels that differ from what the rule expects.
  int Mismatches(const std::function<std::uint32_t(int, int)>& expected) {
    int bad = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (h.WindowPixel(x, y) != expected(x, y)) ++bad;
    return bad;
  }
  Harness h;
};

// The shake runs a quarter of its 400 ms period in, where the offset is the
// whole amplitude; the raster waves have their full height after the first
// period and a phase that line 0 turns to 0, so line i is shifted by
// trunc(sin(i degrees) x amplitude).
TEST_F(PaintTest, CopiesFollowTheShakeTable) {
  const ShakeCase cases[] = {
      {"kind 0", 0, 0, 5, 5, 0, false},         {"kind 0 negative", 0, 0, -3, -3, 0, false},
      {"kind 1", 1, 0, 4, 0, 4, false},         {"kind 2 dir 1", 2, 1, 6, 6, 6, false},
      {"kind 3 dir 2", 3, 2, 6, -6, 6, false},  {"kind 4 dir 1", 4, 1, 2, -2, 2, false},
      {"kind 5 dir 2", 5, 2, 2, 2, 2, false},   {"kind 10", 10, 0, 9, 0, 0, false},
      // states the table gives no shift for paint unshifted
      {"kind 2 dir 0", 2, 0, 6, 0, 0, false},   {"kind 8", 8, 0, 9, 0, 0, false},
      {"kind 11", 11, 0, 9, 0, 0, false},       {"kind 6", 6, 0, 7, 0, 0, true},
      {"kind 7", 7, 0, 7, 0, 0, true},
  };
  for (const ShakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(P);
    g_Scenario->shakeActive = 0;
    Paint();
    Fill(Q);
    CScenario& s = *g_Scenario;
    s.shakeActive = 1;
    s.shakeRepeat = 1;
    s.shakeKind = c.kind;
    s.shakeDirection = c.lines ? 356 : c.direction;
    s.shakeAmplitude = c.amplitude;
    s.shakePeriod = 400;
    s.shakeStart = timeGetTime() - (c.lines ? 1000 : 100);
    int blits = platform::WindowBlitCount();
    Paint();
    EXPECT_EQ(platform::WindowBlitCount() - blits, c.lines ? 600 : 1);
    auto lineShift = [&](int y) { return static_cast<int>(SinDeg(y % 180) * (y % 360 < 180 ? 1 : -1) * c.amplitude); };
    EXPECT_EQ(Mismatches([&](int x, int y) -> std::uint32_t {
                int sx = x - c.dx, sy = y - c.dy;
                if (c.lines && c.kind == 6) sx = x - lineShift(y), sy = y;
                if (c.lines && c.kind == 7) sx = x, sy = y + lineShift(y);
                if (sx < 0 || sy < 0 || sx >= 800 || sy >= 600) return P(x, y);
                return Q(sx, sy);
              }),
              0);
  }
  g_Scenario->shakeActive = 0;
}

// A stopped shake paints at once without a shift, whatever its kind was.
TEST_F(PaintTest, StoppedShakePaintsUnshifted) {
  CScenario& s = *g_Scenario;
  s.shakeActive = 1;
  s.shakeRepeat = 1;
  s.shakeKind = 0;
  s.shakeAmplitude = 8;
  s.shakePeriod = 400;
  s.shakeStart = timeGetTime() - 100;
  Paint();
  EXPECT_EQ(h.WindowPixel(8, 0), Q(0, 0));
  s.shakeActive = 0;
  s.shakeKind = 0;
  Fill(P);
  Paint();
  EXPECT_EQ(Mismatches(P), 0);
}

TEST_F(PaintTest, OnlyTheInvalidRectangleIsCopied) {
  RECT r{100, 50, 180, 90};
  Paint(&r);
  EXPECT_EQ(Mismatches([&](int x, int y) {
              bool inside = x >= 100 && x < 180 && y >= 50 && y < 90;
              return inside ? Q(x, y) : P(x, y);
            }),
            0);
}

}  // namespace

namespace {

// A change of the client size repaints the whole window, as the class styles ask,
// so a round trip through full screen leaves no strip of the picture black even
// in a mode that invalidates nothing itself.
TEST(Shell, FullScreenRoundTripRepaintsTheWholeWindow) {
  Harness h;
  ASSERT_TRUE(h.Start());
  h.RunFrames(1);
  g_GameMain->dirtyRect = RECT{0, 0, 0, 0};
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) cdib[CDIB_SCREEN]->SetPixel(x, y, 0x00336699);
  InvalidateRect(h.window(), nullptr, FALSE);
  h.Pump();
  ASSERT_EQ(h.WindowPixel(799, 599), 0x00336699u);
  h.AltKey(VK_RETURN);
  h.Pump();
  h.AltKey(VK_RETURN);
  h.Pump();
  ASSERT_EQ(g_Display->fullScreen, 0);
  EXPECT_EQ(h.WindowPixel(799, 599), 0x00336699u);
  EXPECT_EQ(h.WindowPixel(0, 599), 0x00336699u);
  EXPECT_EQ(h.WindowPixel(799, 0), 0x00336699u);
}

}  // namespace
