// The pan, the waits, the colour fade and the crossfade run from assembled
// scripts on the fake clock, checked by exact pixels.
#include <cstring>

#include "shell/input.h"
#include "tests/scenario/picture_fixture.h"

namespace velmora::test {
namespace {

// The large picture's pixel at (x, y) names its own place.
constexpr std::uint32_t Code(int x, int y) { return static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 12; }

class WaitModeTest : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    cdib[0]->FillRect(0, 0, 800, 600, kScene);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0);
  }
  static void MakeLarge(int slot) {
    delete cdib[slot];
    cdib[slot] = new CDib;
    cdib[slot]->Create(nullptr, 1600, 1200, 32);
    for (int y = 0; y < 1200; ++y)
      for (int x = 0; x < 1600; ++x) *cdib[slot]->PixelAt(x, y) = Code(x, y);
  }
  // Runs one frame with the clock at start + t.
  void At(std::uint32_t t) {
    h_.clock().Set(start_ + t);
    Step();
  }
  static std::uint32_t Back(int x, int y) { return Rgb(cdib[CDIB_SCREEN], x, y); }
  // Enters the mode with the clock at start_ (the command's frame).
  void Enter(const std::string& command) {
    h_.clock().Set(start_);
    Run(command + "\nSCR_SET_VAR var=1 value=1\n", 1);
  }
  static constexpr std::uint32_t kScene = 0x204060;
  std::uint32_t start_ = 200000;
};

TEST_F(WaitModeTest, PanEasingsAtStartMiddleAndEnd) {
  // from x 0 to x 800 in 1000 ms; at 500 ms the angle is 45 degrees
  const struct {
    int easing;
    int start, middle;  // -1: nothing drawn
  } cases[] = {
      {0, 0, 400},   // linear
      {1, 0, 565},   // sin 45 x 800
      {2, 0, 234},   // 800 - sin 135 x 800
      {3, -1, 693},  // log10(9 sin 45 + 1) x 800; nothing while the angle is 0
      {4, -1, 106},  // 800 - log10(9 sin 135 + 1) x 800
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.easing);
    MakeLarge(3);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0x777777);
    Enter("SCR_SCROLL slot=3 easing=" + std::to_string(c.easing) +
          " blend=0 from_x=0 from_y=100 to_x=800 to_y=100 ms=1000");
    ASSERT_EQ(mode(), MODE_SCROLL);
    At(0);
    EXPECT_EQ(Back(0, 0), c.start < 0 ? 0x777777u : Code(c.start, 100));
    At(500);
    EXPECT_EQ(s().fadeLevel, 127);
    EXPECT_EQ(Back(0, 0), Code(c.middle, 100));
    EXPECT_EQ(Back(799, 599), Code(c.middle + 799, 699));
    At(1000);  // done: the finish follows
    At(1000);
    EXPECT_EQ(Back(0, 0), Code(800, 100));
    EXPECT_EQ(Rgb(cdib[0], 0, 0), Code(800, 100));
    EXPECT_EQ(cdib[3], nullptr);
    At(1000);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    Step();
    EXPECT_EQ(s().scriptVars[1], 1);
    cdib[0]->FillRect(0, 0, 800, 600, kScene);
  }
}

TEST_F(WaitModeTest, PanBlendsAtStartAndEndAndCtrl) {
  const struct {
    int blend;
    bool ctrl;
    std::uint32_t back, scene;  // back and slot 0 after the finish
  } cases[] = {
      {1, false, Code(800, 0), Code(800, 0)},  // fades in over the scene
      {2, false, kScene, kScene},              // fades out toward the scene
      {0, true, Code(800, 0), Code(800, 0)},   // Ctrl: the end window at once
      {2, true, kScene, kScene},               // Ctrl: the scene at once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.blend << (c.ctrl ? " ctrl" : ""));
    MakeLarge(5);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0);
    Enter("SCR_SCROLL slot=5 easing=0 blend=" + std::to_string(c.blend) + " to_x=800 ms=1000");
    g_MouseState->ctrl = c.ctrl;
    At(0);
    if (!c.ctrl) {
      At(500);
      EXPECT_EQ(s().fadeLevel, 127);
      At(1000);
    }
    At(1000);  // the finish
    EXPECT_EQ(Back(0, 0), c.back);
    EXPECT_EQ(Rgb(cdib[0], 0, 0), c.scene);
    EXPECT_EQ(cdib[5], nullptr);
    g_MouseState->ctrl = 0;
    At(1000);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    cdib[0]->FillRect(0, 0, 800, 600, kScene);
  }
}

TEST_F(WaitModeTest, PanBlendThreeKeepsWhatTheBackShowsAsTheScene) {
  MakeLarge(4);
  cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0x112233);
  Enter("SCR_SCROLL slot=4 easing=1 blend=3 to_x=800 ms=100");
  At(0);
  At(50);  // easing 1 with blend 3 draws nothing
  EXPECT_EQ(Back(0, 0), 0x112233u);
  EXPECT_EQ(mode(), MODE_SCROLL);
  EXPECT_EQ(s().subState, 1);
  At(100);
  EXPECT_EQ(s().subState, 2);
  At(100);
  EXPECT_EQ(s().subState, 3);
  EXPECT_EQ(Rgb(cdib[0], 0, 0), 0x112233u);
}

TEST_F(WaitModeTest, PanOfTheSceneOrTheBackSurfaceOnlyGoesOn) {
  for (int slot : {0, 64}) {
    Run("SCR_SCROLL slot=" + std::to_string(slot) + " to_x=10 ms=100\nSCR_SET_VAR var=2 value=7", 2);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(s().scriptVars[2], 7);
    EXPECT_NE(cdib[slot], nullptr);
  }
}

TEST_F(WaitModeTest, TimedWaitProgressSkipAndZeroDuration) {
  Enter("SCR_WAIT ms=1000");
  ASSERT_EQ(mode(), MODE_TIMED_WAIT);
  At(0);
  At(500);
  EXPECT_EQ(s().waveAmpY, 127);
  At(999);
  EXPECT_EQ(mode(), MODE_TIMED_WAIT);
  At(1000);
  EXPECT_EQ(s().waveAmpY, 0);
  At(1000);
  EXPECT_EQ(mode(), MODE_SCRIPT);

  for (const char* how : {"skip", "zero"}) {
    SCOPED_TRACE(how);
    const bool skip = std::strcmp(how, "skip") == 0;
    Enter(skip ? "SCR_WAIT ms=100000" : "SCR_WAIT ms=0");
    s().skipMode = skip;
    At(0);
    At(1);
    At(2);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    s().skipMode = 0;
  }
}

TEST_F(WaitModeTest, ClickWaitIgnoresCtrlAndSkip) {
  Enter("SCR_WAIT_CLICK");
  ASSERT_EQ(mode(), MODE_CLICK_WAIT);
  s().skipMode = 1;
  g_MouseState->ctrl = 1;
  At(0);
  At(100000);
  EXPECT_EQ(mode(), MODE_CLICK_WAIT);
  s().skipMode = 0;
  g_MouseState->ctrl = 0;
  g_MouseState->lButton = 1;
  At(100001);
  EXPECT_EQ(g_MouseState->lButton, 0);
  At(100002);
  EXPECT_EQ(mode(), MODE_SCRIPT);
}

TEST_F(WaitModeTest, IdleNeverEndsByItself) {
  Enter("SCR_IDLE layer=2 kind=3 ms=40");
  At(1000000);
  At(2000000);
  EXPECT_EQ(mode(), MODE_IDLE);
  EXPECT_EQ(s().currentLayer, 2);
  EXPECT_EQ(s().waitKind, 3);
  EXPECT_EQ(s().waitDuration, 40);
}

TEST_F(WaitModeTest, ColourFadeTintsTheSceneByItsLevel) {
  CDib fresh;
  const struct {
    const char* operands;
    std::uint32_t tinted;
  } cases[] = {
      {"level=128 red=255 green=0 blue=0", Mix(0xFF0000, kScene, 128)},
      {"level=0 red=255 green=255 blue=255", kScene},
      // the whole word goes to the fill: all ones is the surface's fill colour
      {"level=255 red=255 green=255 blue=255", Mix(fresh.GetFillColor() & kRgb, kScene, 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operands);
    cdib[0]->FillRect(0, 0, 800, 600, kScene);
    Enter(std::string("SCR_FADE_COLOR ms=1000 ") + c.operands);
    ASSERT_EQ(mode(), MODE_FADE_COLOR);
    At(0);
    EXPECT_EQ(Rgb(cdib[1], 400, 300), c.tinted);
    At(1000);
    EXPECT_EQ(Back(400, 300), c.tinted);
    At(1000);
    EXPECT_EQ(Rgb(cdib[0], 400, 300), c.tinted);
    EXPECT_EQ(Rgb(cdib[65], 400, 300), c.tinted);
    EXPECT_EQ(cdib[1], nullptr);
    At(1000);
    EXPECT_EQ(mode(), MODE_SCRIPT);
  }
}

TEST_F(WaitModeTest, CrossfadeEndsOnTheNewPictureAndWithoutOneKeepsTheScene) {
  for (bool withPicture : {true, false}) {
    SCOPED_TRACE(withPicture);
    cdib[0]->FillRect(0, 0, 800, 600, kScene);
    delete cdib[1];
    cdib[1] = nullptr;
    if (withPicture) {
      cdib[1] = new CDib;
      cdib[1]->Create(nullptr, 800, 600, 32);
      cdib[1]->FillRect(0, 0, 800, 600, 0x806040);
    }
    h_.clock().Set(start_);
    s().waitDuration = 400;
    s().subState = 0;
    g_GameMain->mode = MODE_CROSSFADE;
    At(0);
    g_MouseState->ctrl = 1;  // cut short: the new picture at once
    At(10);
    g_MouseState->ctrl = 0;
    At(10);
    At(10);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(Rgb(cdib[0], 5, 5), withPicture ? 0x806040u : kScene);
    if (withPicture) {
      EXPECT_EQ(Back(5, 5), 0x806040u);
    }
  }
}

}  // namespace
}  // namespace velmora::test
