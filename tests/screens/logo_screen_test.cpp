// The start-up logo sequence through the real program: its steps and their
// timing on the fake clock, the skip key, and the cross-fades' pixels.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/dib.h"
#include "platform/window.h"
#include "screens/logo_screen.h"
#include "tests/screens/title_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

constexpr DWORD T0 = 50000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// What the screen shows when the program starts: a pattern, so a pixel tells
// the copy taken at the start from any fixed colour.
std::uint32_t StartPixel(int x, int y) {
  return (static_cast<std::uint32_t>(x & 0xFF) << 16) | (static_cast<std::uint32_t>(y & 0xFF) << 8) | 0x40;
}

struct Change {
  int frame;
  int state;
  int phase;
  bool operator==(const Change&) const = default;
};

class LogoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTitleFixtures(h_);
    ASSERT_TRUE(h_.Start());
    CDib* screen = cdib[CDIB_SCREEN];
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) screen->SetPixel(x, y, StartPixel(x, y));
  }
  void FrameAt(DWORD t) {
    h_.clock().Set(t);
    h_.RunFrames(1);
  }
  // Leaves the logo for a frame so that the next frame opens a new one.
  void ReenterLogo() {
    g_GameMain->mode = MODE_MUSIC_ROOM;
    FrameAt(T0 - 10);
    ASSERT_EQ(g_LogoScreen, nullptr);
    g_GameMain->mode = MODE_LOGO;
  }
  // Frames 100 ms apart until the title is current; every change of the
  // logo's state or phase with the frame that made it. `poke` runs before
  // each frame.
  template <class Poke>
  std::vector<Change> RunToTitle(Poke poke, int* frames) {
    std::vector<Change> changes;
    int last = -1;
    int k = 0;
    for (; k < 400 && g_GameMain->mode == MODE_LOGO; ++k) {
      poke(k);
      FrameAt(T0 + 100 * static_cast<DWORD>(k));
      if (!g_LogoScreen) continue;
      const int now = g_LogoScreen->state * 100 + g_LogoScreen->phase;
      if (now != last) changes.push_back({k, g_LogoScreen->state, g_LogoScreen->phase});
      last = now;
    }
    *frames = k;
    return changes;
  }

  Harness h_;
};

TEST_F(LogoTest, StepsLastTwoAndAHalfSecondsEachThenWhiteFadesToTheTitleBackground) {
  int frames = 0;
  std::vector<Change> changes = RunToTitle([](int) {}, &frames);
  // every step ends at the first frame 2500 ms after its start; white to the
  // title background takes 800 ms; the closing takes two more frames
  const std::vector<Change> expected = {
      {0, 1, 0}, {25, 1, 1}, {50, 1, 2}, {75, 1, 3}, {100, 1, 4}, {125, 1, 5},
      {150, 1, 8}, {175, 3, 0}, {183, 4, 0}, {184, 6, 0},
  };
  EXPECT_EQ(changes, expected);
  // the frame after state 6 sets the title's mode and the logo is deleted
  EXPECT_EQ(frames, 186);
  EXPECT_EQ(g_LogoScreen, nullptr);
  EXPECT_EQ(g_GameMain->mode, MODE_TITLE);
  EXPECT_EQ(ScreenPixel(400, 300), kTitleBg) << "the title captures the title background";
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(cdib[i], nullptr) << "slot " << i;
}

TEST_F(LogoTest, ClicksReturnAndEscapeChangeNothing) {
  int frames = 0;
  std::vector<Change> changes = RunToTitle(
      [&](int k) {
        h_.Key(k % 2 ? VK_RETURN : VK_ESCAPE, true);
        h_.Input(WM_LBUTTONDOWN);
        h_.Pump();
        g_MouseState->lButton = 1;
        g_MouseState->rButton = 1;
      },
      &frames);
  EXPECT_EQ(frames, 186);
  ASSERT_EQ(changes.size(), 10u);
  EXPECT_EQ(changes[1], (Change{25, 1, 1}));
  EXPECT_EQ(changes[7], (Change{175, 3, 0}));
}

TEST_F(LogoTest, CtrlOrEffectsOffEndsEveryStepInTheFrameItStarts) {
  // the picture each frame ends on, from the open frame to the one that hands over
  const std::uint32_t shown[] = {0, kLogo01, kLogo01, kLogo02, kLogo02, kLogo04, kLogo04, kWhite,
                                 kTitleBg, kTitleBg, kTitleBg};
  for (bool ctrl : {true, false}) {
    SCOPED_TRACE(ctrl ? "Ctrl" : "effects off");
    if (!ctrl) {
      ReenterLogo();
      g_Scenario->skipEffects = 1;
    } else {
      g_MouseState->ctrl = 1;
    }
    int k = 0;
    for (; k < 20 && g_GameMain->mode == MODE_LOGO; ++k) {
      FrameAt(T0 + static_cast<DWORD>(k));
      if (k > 0) {
        EXPECT_EQ(ScreenPixel(10, 10), shown[k]) << "frame " << k;
      }
    }
    EXPECT_EQ(k, 11) << "the title takes over after eleven frames";
    g_MouseState->ctrl = 0;
    g_Scenario->skipEffects = 0;
  }
}

TEST_F(LogoTest, CrossfadesStartFromTheScreenCopyAndBlendByProgress) {
  CDib strip;
  ASSERT_TRUE(strip.Create(nullptr, 800, 150, 32));
  struct Case {
    int frame;  // 100 ms apart from T0
    std::uint32_t to;
    int from;  // -1: the start pattern
    std::uint32_t fromColour;
    int progress;
  } cases[] = {
      {12, kLogo01, -1, 0, 1200 * 255 / 2500},        // phase 0: start picture to logo01
      {62, kLogo02, 0, kLogo01, 1200 * 255 / 2500},   // phase 2
      {162, kWhite, 0, kLogo04, 1200 * 255 / 2500},   // phase 8: to white
      {179, kTitleBg, 0, kWhite, 400 * 255 / 800},    // white to the title background
  };
  int k = 0, stripX = 0;
  for (const Case& c : cases) {
    for (; k <= c.frame; ++k) FrameAt(T0 + 100 * static_cast<DWORD>(k));
    for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {123, 456}, {255, 255}, {600, 10}}) {
      const std::uint32_t from = c.from < 0 ? StartPixel(x, y) : c.fromColour;
      EXPECT_EQ(ScreenPixel(x, y), Mix(c.to, from, c.progress)) << "frame " << c.frame << " at " << x << "," << y;
    }
    SampleScreenInto(strip, stripX, 4);
    stripX += 200;
  }
  EXPECT_TRUE(MatchesGolden(strip, "logo_crossfades"));
}

// States no transition leads to: each runs its time and then leaves to a
// state that does nothing (or, the wait, starts over).
TEST_F(LogoTest, UnreachedStatesRunTheirTimeAndStop) {
  FrameAt(T0);  // open: the slots are loaded
  ASSERT_NE(g_LogoScreen, nullptr);
  CLogoScreen& logo = *g_LogoScreen;
  struct Case {
    int state;
    DWORD length;
    int after;
    std::uint32_t shown;  // 0: not checked
  } cases[] = {{8, 1000, 12, kLogo01}, {9, 1000, 12, kLogo01}, {10, 3000, 10, 0}, {11, 1000, 12, kLogo01}};
  DWORD t = T0;
  for (const Case& c : cases) {
    logo.state = static_cast<std::uint8_t>(c.state);
    logo.startTime = t;
    FrameAt(t + c.length - 1);
    EXPECT_EQ(logo.state, c.state);
    t += c.length;
    FrameAt(t);
    EXPECT_EQ(logo.state, c.after) << c.state;
    EXPECT_EQ(logo.startTime, t);
    if (c.shown) {
      EXPECT_EQ(ScreenPixel(5, 5), c.shown) << c.state;
    }
    FrameAt(++t);
    EXPECT_EQ(g_GameMain->mode, MODE_LOGO);
  }
  EXPECT_TRUE(logo.StepIdleA() && logo.StepIdleB() && logo.StepIdleC());
  logo.BeginClose();
  EXPECT_EQ(logo.state, 6);
}

}  // namespace
}  // namespace velmora::test
