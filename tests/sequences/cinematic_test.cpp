// The cinematic, entered by SCR_SET_MODE from a script and run by the mode
// machine on the fake clock, over flat-colour pictures and a coded panel.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/sequences/sequence_fixture.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kScene = 0x335577, kEvent = 0x806040, kOpening = 0x408060;
constexpr std::uint32_t kFrame = 0xE0E0E0, kLine = 0xF0C000, kLineB = 0x00C0F0, kUpper = 0xC02060, kLower = 0x2060C0;
constexpr std::uint32_t kOpaque = 0xFF000000u;
// Panel a's picture names its own coordinates.
std::uint32_t PanelPixel(int x, int y) {
  return static_cast<std::uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | (x >> 8) << 4 | (y >> 8));
}

// One pixel of the pan's fading draw at a level over a colour.
std::uint32_t PanFade(std::uint32_t picture, std::uint32_t under, int level) {
  CDib dst, src;
  dst.Create(nullptr, 1, 1, 32);
  src.Create(nullptr, 1, 1, 32);
  dst.SetPixel(0, 0, under);
  src.SetPixel(0, 0, picture);
  StretchFadeDib(&dst, 0, 0, 1, 1, &src, 0, 0, 0, 1, 1, level);
  return dst.GetPixel(0, 0) & kRgb;
}

class CinematicTest : public SequenceFixture {
 protected:
  void SetUp() override {
    SequenceFixture::SetUp();
    Sound("bgm/bgm046b.ogg");
    g_SystemData.bgmOff = 0;
    std::memset(g_SystemData.cgSeen, 0, sizeof g_SystemData.cgSeen);
  }
  void Pictures() {
    Picture("bmp/e001a.bmp", 800, 600, kEvent);
    Picture("bmp/f002n.bmp", 800, 600, kOpening);
    std::vector<std::uint32_t> panel(1100 * 900);
    for (int y = 0; y < 900; ++y)
      for (int x = 0; x < 1100; ++x) panel[static_cast<std::size_t>(y) * 1100 + x] = PanelPixel(x, y);
    Picture("bmp/f002a.bmp", 1100, 900, std::move(panel));
    Sheet("bmp/f002a_1.bmp", 720, 250, 0,
          {{0, 0, 720, 4, kOpaque | kFrame}, {0, 246, 720, 4, kOpaque | kFrame}});
    Picture("bmp/f002a_2.bmp", 520, 6, kOpaque | kLine, 32);
    Picture("bmp/f002a_3.bmp", 128, 44, kOpaque | kUpper, 32);
    Picture("bmp/f002a_4.bmp", 128, 44, kOpaque | kLower, 32);
    Picture("bmp/f002b.bmp", 700, 600, 0x101080);
    Picture("bmp/f002b_2.bmp", 420, 6, kOpaque | kLineB, 32);
    Picture("bmp/f002b_3.bmp", 138, 45, kOpaque | kUpper, 32);
    Picture("bmp/f002b_4.bmp", 138, 45, kOpaque | kLower, 32);
    Picture("bmp/f002c.bmp", 800, 600, 0x108010);
  }
  // Runs the script up to the cinematic; the next frame, at t0, is step 0.
  void Enter() {
    Run("SCR_SET_MODE mode=26\nSCR_SET_VAR var=5 value=77\nSCR_END\n", 1);
    ASSERT_EQ(mode(), MODE_CINEMATIC);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kScene);
    Mark();
    FrameAt(0);
    ASSERT_EQ(s().subState, 100);
  }
  // Jumps to a step, with the black slot 0 the steps before it would leave.
  void StartAt(int step) {
    cdib[0] = new CDib();
    cdib[0]->Create(nullptr, 800, 600, 32);
    cdib[0]->FillRect(0, 0, 800, 600, 0);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0);
    s().subState = static_cast<std::uint8_t>(step);
  }
  // The steps from 1 on, with their times: loads take one frame and no time.
  static std::vector<std::pair<int, DWORD>> Timeline() {
    std::vector<std::pair<int, DWORD>> t = {{1, 0}, {2, 1000}, {3, 4200}, {4, 1000},
                                            {5, 0}, {6, 1500}, {7, 4500}, {8, 1500}};
    auto panel = [&](int at) {
      for (auto [n, ms] : {std::pair<int, DWORD>{0, 0}, {1, 6000}, {2, 300}, {3, 550}, {4, 4500}, {5, 1000}})
        t.push_back({at + n, ms});
    };
    auto interlude = [&](int at) {
      for (auto [n, ms] : {std::pair<int, DWORD>{0, 0}, {1, 1000}, {2, 5000}, {3, 1000}}) t.push_back({at + n, ms});
    };
    panel(10), panel(16), interlude(22), panel(26), panel(32), interlude(38), panel(42), panel(48), interlude(54);
    panel(58), panel(64);
    for (auto [n, ms] : {std::pair<int, DWORD>{70, 0}, {71, 1000}, {72, 4500}, {73, 3000}}) t.push_back({n, ms});
    return t;
  }
};

TEST_F(CinematicTest, RunsItsTimelineToTheEnd) {
  Enter();
  // the start: every work slot released, the music started and named
  for (int slot = 0; slot < 64; ++slot) {
    EXPECT_EQ(cdib[slot], nullptr);
  }
  EXPECT_TRUE(Playing(g_BgmChannel));
  EXPECT_STREQ(s().bgmNameCopy, "bgm046b.ogg");
  FrameAt(1999);
  EXPECT_EQ(s().subState, 100);
  DWORD t = 2000;
  // where the sequence stands at the times of its timeline (ms from entry)
  const std::pair<int, DWORD> marks[] = {{5, 8200},   {10, 15700}, {16, 28050}, {22, 40400},  {26, 47400},
                                         {32, 59750}, {38, 72100}, {42, 79100}, {48, 91450},  {54, 103800},
                                         {58, 110800}, {64, 123150}, {70, 135500}, {73, 141000}};
  for (auto [step, ms] : Timeline()) {
    SCOPED_TRACE(step);
    FrameAt(t);  // ends the step before on time
    ASSERT_EQ(s().subState, step);
    for (auto [m, at] : marks) {
      if (m == step) {
        EXPECT_EQ(t, at);
      }
    }
    if (step == 72) {
      EXPECT_FALSE(g_BgmChannel->fadingOut);
    }
    if (step == 73) {
      EXPECT_TRUE(g_BgmChannel->fadingOut);  // 3000 ms of fade from the end of the hold
      EXPECT_EQ(s().bgmActive, 0);
    }
    if (ms > 0) {
      FrameAt(t + ms - 1);
      EXPECT_EQ(s().subState, step);
    }
    t += ms;
  }
  EXPECT_EQ(t, 144000u);
  FrameAt(t);
  EXPECT_EQ(s().subState, 74);  // the end takes a frame of its own
  EXPECT_EQ(mode(), MODE_CINEMATIC);
  FrameAt(t);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().subState, 0);
  for (int slot = 1; slot < 64; ++slot) {
    EXPECT_EQ(cdib[slot], nullptr);
  }
  ASSERT_NE(cdib[0], nullptr);
  EXPECT_EQ(Slot(0, 400, 300), 0u);
  EXPECT_EQ(g_BgmChannel, nullptr);
  EXPECT_STREQ(s().bgmNameCopy, "bgm046.ogg");  // not the track that played
  EXPECT_EQ(g_SystemData.cgSeen[0], 1);
  for (std::size_t i = 1; i < sizeof g_SystemData.cgSeen; ++i) {
    ASSERT_EQ(g_SystemData.cgSeen[i], 0) << i;
  }
  Step();
  EXPECT_EQ(s().scriptVars[5], 77);
}

TEST_F(CinematicTest, PanelAPansDrawsItsLineAndGrowsItsCaptions) {
  Pictures();
  Enter();
  StartAt(10);  // straight to the first panel
  FrameAt(100);
  ASSERT_EQ(s().subState, 11);
  EXPECT_EQ(Back(400, 300), 0u);
  // mid-pan: 3000 ms of 6000, the window at (348 x 1/2, 615 - 565 x 1/2), full opacity
  FrameAt(3100);
  EXPECT_EQ(Back(40, 50), kFrame);  // the overlay's edge over the panel
  EXPECT_EQ(Back(40, 54), PanFade(PanelPixel(174, 333 + 4), 0, 255));
  EXPECT_EQ(Back(759, 245), PanFade(PanelPixel(174 + 719, 333 + 195), 0, 255));
  EXPECT_EQ(Back(39, 100), 0u);
  EXPECT_EQ(Back(760, 100), 0u);
  EXPECT_TRUE(GoldenScreen("cinematic_panel_a_pan"));
  // a quarter in: level 191 over black, the window a quarter of its way (y rounds toward the start)
  FrameAt(100 + 1500);
  EXPECT_EQ(Back(41, 60), PanFade(PanelPixel(87 + 1, 615 - 141 + 10), 0, 191));
  FrameAt(100 + 6000);
  ASSERT_EQ(s().subState, 12);
  EXPECT_EQ(Slot(0, 40, 60), PanFade(PanelPixel(348, 50 + 10), 0, 255));
  // the line, 150 of 300 ms: its left 260 columns at full opacity
  FrameAt(6100 + 150);
  EXPECT_EQ(Back(140, 430), kLine);
  EXPECT_EQ(Back(399, 435), kLine);
  EXPECT_EQ(Back(400, 430), 0u);
  EXPECT_EQ(Back(139, 430), 0u);
  EXPECT_TRUE(GoldenScreen("cinematic_panel_a_line"));
  FrameAt(6100 + 300);
  ASSERT_EQ(s().subState, 13);
  EXPECT_EQ(Slot(0, 659, 435), kLine);
  // the captions, 275 of 550 ms: 22 rows each side of the line at level 233
  FrameAt(6400 + 275);
  EXPECT_EQ(Back(336, 407), 0u);
  EXPECT_EQ(Back(336, 408), Mix(kUpper, 0, 233));
  EXPECT_EQ(Back(463, 429), Mix(kUpper, 0, 233));
  EXPECT_EQ(Back(336, 430), kLine);
  EXPECT_EQ(Back(336, 436), Mix(kLower, 0, 233));
  EXPECT_EQ(Back(463, 457), Mix(kLower, 0, 233));
  EXPECT_EQ(Back(336, 458), 0u);
  EXPECT_TRUE(GoldenScreen("cinematic_panel_a_captions"));
  FrameAt(6400 + 550);
  ASSERT_EQ(s().subState, 14);
  EXPECT_EQ(Back(336, 386), kUpper);
  EXPECT_EQ(Back(336, 385), 0u);
  EXPECT_EQ(Back(336, 479), kLower);
  EXPECT_EQ(Back(336, 480), 0u);
}

TEST_F(CinematicTest, PanelBsCaptionsAndPanelCsBorrowedLine) {
  Pictures();
  Enter();
  StartAt(16);
  FrameAt(100);
  FrameAt(6100);
  ASSERT_EQ(s().subState, 18);
  FrameAt(6400);
  ASSERT_EQ(s().subState, 19);
  EXPECT_EQ(Back(380, 313), kLineB);
  FrameAt(6400 + 549);  // 44 of the 45 rows open
  EXPECT_EQ(Back(530, 268), 0u);
  EXPECT_EQ(Back(530, 269), kUpper);
  FrameAt(6400 + 550);
  // the final image draws both halves 44 rows high, the upper one at y 268
  EXPECT_EQ(Back(530, 268), kUpper);
  EXPECT_EQ(Back(530, 311), kUpper);
  EXPECT_EQ(Back(530, 312), 0u);
  EXPECT_EQ(Back(530, 362), kLower);
  EXPECT_EQ(Back(530, 363), Slot(0, 530, 363));
  // panel c draws panel b's line
  s().subState = 26;
  FrameAt(7000);
  FrameAt(13000);
  FrameAt(13300);
  ASSERT_EQ(s().subState, 29);
  EXPECT_EQ(Back(0, 313), kLineB);
}

TEST_F(CinematicTest, CtrlOrTheRightButtonEndsItInThatFrame) {
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    Pictures();
    Enter();
    FrameAt(2000);
    FrameAt(2500);  // the event picture half faded in
    ASSERT_EQ(s().subState, 2);
    const std::uint32_t shown = Back(400, 300);
    if (way == 0) Ctrl(true); else Right(true);
    FrameAt(2600);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(Back(400, 300), shown);  // not redrawn
    EXPECT_EQ(g_MouseState->ctrl, 0);
    EXPECT_EQ(g_MouseState->rButton, 0);
    EXPECT_EQ(g_BgmChannel, nullptr);
    EXPECT_STREQ(s().bgmNameCopy, "bgm046.ogg");
    EXPECT_EQ(g_SystemData.cgSeen[0], 1);
    Ctrl(false);
    Right(false);
  }
}

TEST_F(CinematicTest, TheLeftButtonNoEffectsAndSkipModeChangeNothing) {
  Enter();
  Left(true);
  s().skipEffects = 1;
  s().skipMode = 1;
  FrameAt(1999);
  EXPECT_EQ(s().subState, 100);
  FrameAt(2000);
  FrameAt(2000);
  FrameAt(2999);
  EXPECT_EQ(s().subState, 2);
  Left(false);
  s().skipEffects = 0;
  s().skipMode = 0;
}

TEST_F(CinematicTest, WithTheMusicOffNothingPlaysAndTheNameIsStillStored) {
  g_SystemData.bgmOff = 1;
  Enter();
  EXPECT_EQ(g_BgmChannel, nullptr);
  Ctrl(true);
  FrameAt(10);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_STREQ(s().bgmNameCopy, "bgm046.ogg");
  g_SystemData.bgmOff = 0;
}

// After the sequence the scene's slots are gone; the next line draws over
// them without reading a surface that is not there.
TEST_F(CinematicTest, ALineRightAfterItIsShownOverTheEmptySlots) {
  Run("SCR_SET_MODE mode=26\nSCR_MESSAGE \"終わりました。\"\nSCR_SET_VAR var=5 value=77\nSCR_END\n", 1);
  Ctrl(true);
  Step();
  ASSERT_EQ(mode(), MODE_SCRIPT);
  Ctrl(false);
  ClearButtons();
  Step(3);
  EXPECT_EQ(mode(), MODE_MESSAGE);
  Step(20);
  EXPECT_EQ(mode(), MODE_MESSAGE);
}

}  // namespace
}  // namespace velmora::test
