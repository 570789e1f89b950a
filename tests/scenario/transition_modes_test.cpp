// The transition and screen-effect modes run from assembled scripts on the
// fake clock: progress, the finish by effect and window style, the masks, and
// each screen effect's pictures, offsets and amplitudes by exact pixels.
#include <cmath>

#include "graphics/transition.h"
#include "shell/input.h"
#include "tests/scenario/picture_fixture.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t Code(int x, int y) { return static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 12; }
constexpr std::uint32_t kScene = 0x204060;
constexpr std::uint32_t kNew = 0x806040;
constexpr std::uint32_t kMarker = 0x777777;

CDib* NewSurface(std::uint32_t colour) {
  CDib* d = new CDib;
  d->Create(nullptr, 800, 600, 32);
  d->FillRect(0, 0, 800, 600, colour);
  return d;
}

void SetSlot(int slot, CDib* d) {
  delete cdib[slot];
  cdib[slot] = d;
}

class EffectModeTest : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    SetSlot(0, NewSurface(kScene));
    SetSlot(1, NewSurface(kNew));
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kMarker);
    s().windowStyle = 0;
    s().keepWindow = 0;
  }
  static void CodedScene() {
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) *cdib[0]->PixelAt(x, y) = Code(x, y);
  }
  void At(std::uint32_t t) {
    h_.clock().Set(start_ + t);
    Step();
  }
  void Enter(const std::string& command) {
    h_.clock().Set(start_);
    Run(command, 1);
  }
  static std::uint32_t Back(int x, int y) { return Rgb(cdib[CDIB_SCREEN], x, y); }
  std::uint32_t start_ = 300000;
};

using TransitionTest = EffectModeTest;

TEST_F(TransitionTest, ProgressPerFrameAndTheFinish) {
  Enter("SCR_TRANSITION effect=0 ms=1000");
  ASSERT_EQ(mode(), MODE_TRANSITION);
  At(0);  // start: the old scene on the back surface, then progress 0
  EXPECT_EQ(s().fadeLevel, 0);
  EXPECT_EQ(s().subState, 1);
  At(500);
  EXPECT_EQ(s().fadeLevel, 127);
  At(999);
  EXPECT_EQ(s().fadeLevel, 254);
  EXPECT_EQ(mode(), MODE_TRANSITION);
  At(1000);
  EXPECT_EQ(s().fadeLevel, 255);
  EXPECT_EQ(Rgb(cdib[0], 1, 1), kNew);
  EXPECT_EQ(Back(1, 1), kNew);
  EXPECT_EQ(cdib[1], nullptr);
  At(1000);
  EXPECT_EQ(mode(), MODE_SCRIPT);
}

TEST_F(TransitionTest, CtrlSkipAndZeroDurationShowTheFinalPictureAtOnce) {
  for (int how = 0; how < 4; ++how) {
    SCOPED_TRACE(how);
    SetSlot(1, NewSurface(kNew));
    SetSlot(0, NewSurface(kScene));
    g_MouseState->ctrl = how == 0;
    s().skipMode = how == 1;
    s().skipEffects = how == 2;
    Enter(std::string("SCR_TRANSITION effect=1 ms=") + (how == 3 ? "0" : "1000"));
    At(0);
    EXPECT_EQ(Back(400, 300), kNew);
    EXPECT_EQ(Rgb(cdib[0], 400, 300), kNew);
    At(0);
    EXPECT_EQ(mode(), MODE_SCRIPT);
  }
  g_MouseState->ctrl = 0;
  s().skipMode = s().skipEffects = 0;
}

TEST_F(TransitionTest, TheFinishByEffectStyleAndWindow) {
  const struct {
    int effect, style;
    bool cut;
    std::uint32_t scene;  // slot 0 at (400, 50); 0 = the back surface as last drawn
  } cases[] = {
      {3, 0, false, kScene},  // the jitter out ends on the old scene
      {3, 0, true, kScene},
      {2, 0, false, 0},       // the jitter in keeps its last frame
      {34, 0, false, 0},
      {2, 0, true, kNew},     // cut short, both take the new picture whole
      {34, 0, true, kNew},
      {5, 0, false, kNew},
      {5, 2, false, 0x000000},  // letterbox bands over the new picture
      {5, 1, true, kNew},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << c.effect << " style " << c.style << (c.cut ? " cut" : ""));
    SetSlot(0, NewSurface(kScene));
    SetSlot(1, NewSurface(kNew));
    s().windowStyle = static_cast<std::uint8_t>(c.style);
    Enter("SCR_TRANSITION effect=" + std::to_string(c.effect) + " ms=1000");
    At(0);
    At(600);
    g_MouseState->ctrl = c.cut;
    At(c.cut ? 700 : 1000);
    g_MouseState->ctrl = 0;
    EXPECT_EQ(s().subState, 3);
    if (c.scene == 0) {
      for (int y = 0; y < 600; y += 37)
        for (int x = 0; x < 800; x += 41) ASSERT_EQ(Rgb(cdib[0], x, y), Back(x, y)) << x << "," << y;
    } else {
      EXPECT_EQ(Rgb(cdib[0], 400, 50), c.scene);
    }
    if (c.style == 2) {
      EXPECT_EQ(Rgb(cdib[0], 400, 300), kNew);
    }
    EXPECT_EQ(cdib[1], nullptr);
    EXPECT_EQ(cdib[31], nullptr);
    At(1000);
    EXPECT_EQ(mode(), MODE_SCRIPT);
  }
}

TEST_F(TransitionTest, AKeptWindowIsDrawnOnBothPicturesButNotOnTheNewScene) {
  delete g_WinMenuDib;
  g_WinMenuDib = new CDib;
  g_WinMenuDib->Create(nullptr, 80, 40, 32);
  g_WinMenuDib->FillRect(0, 0, 80, 40, 0xFF00FF00);  // opaque green
  for (int keep : {0, 1}) {
    SCOPED_TRACE(keep);
    SetSlot(0, NewSurface(kScene));
    SetSlot(1, NewSurface(kNew));
    s().keepWindow = static_cast<std::uint8_t>(keep);
    Enter("SCR_TRANSITION effect=0 ms=1000");
    At(0);
    EXPECT_EQ(Rgb(cdib[0], 730, 450), keep ? 0x00FF00u : kScene);
    EXPECT_EQ(Rgb(cdib[1], 730, 450), keep ? 0x00FF00u : kNew);
    At(1000);
    EXPECT_EQ(Rgb(cdib[0], 730, 450), kNew);
    EXPECT_EQ(Back(730, 450), kNew);
    At(1000);
  }
}

TEST_F(TransitionTest, VerticalStyleWithThePreDrawnWindowTakesTheFadeBase) {
  s().windowStyle = 1;
  for (bool base : {true, false}) {
    SCOPED_TRACE(base);
    SetSlot(1, NewSurface(kNew));
    delete g_FadeBaseDib;
    g_FadeBaseDib = base ? NewSurface(0x102030) : nullptr;
    s().windowPreDrawn = 1;
    Enter("SCR_TRANSITION effect=0 ms=100");
    At(0);
    At(100);
    // without the base the new picture is the scene, as for the other styles
    EXPECT_EQ(Rgb(cdib[0], 400, 300), base ? 0x102030u : kNew);
    At(100);
    EXPECT_EQ(s().windowPreDrawn, 0);
    EXPECT_EQ(mode(), MODE_SCRIPT);
  }
  delete g_FadeBaseDib;
  g_FadeBaseDib = nullptr;
}

TEST_F(TransitionTest, MaskEffectsLoadTheirRulePictures) {
  Picture("bmp/mask02.bmp", 800, 600, 0x808080);
  Picture("bmp/mask31.bmp", 400, 300, 0x808080);
  const struct {
    int effect, width;
  } cases[] = {{41, 800}, {70, 400}, {59, 0}};  // mask20 is missing: an empty surface
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    SetSlot(1, NewSurface(kNew));
    Enter("SCR_TRANSITION effect=" + std::to_string(c.effect) + " ms=1000");
    At(0);
    ASSERT_NE(g_TransMask, nullptr);
    EXPECT_EQ(g_TransMask->GetWidth(), c.width);
    At(500);
    EXPECT_EQ(mode(), MODE_TRANSITION);
    At(1000);
    EXPECT_EQ(g_TransMask, nullptr);
    At(1000);
  }
}

TEST_F(TransitionTest, WithoutANewPictureNothingIsDrawnAndTheSceneStays) {
  SetSlot(1, nullptr);
  Enter("SCR_TRANSITION effect=0 ms=1000");
  At(0);
  At(10);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(Rgb(cdib[0], 400, 300), kScene);
  EXPECT_EQ(Back(400, 300), kMarker);
}

// ---- Screen effects ------------------------------------------------------------

using ScreenEffectTest = EffectModeTest;

TEST_F(ScreenEffectTest, ShakesStepTheOffsetAndKeepWhatACopyMisses) {
  const struct {
    int kind;
    std::uint32_t t;
    int x, y;             // a pixel of the back surface
    std::uint32_t pixel;  // what it shows
  } cases[] = {
      {0, 50, 0, 0, Code(16, 16)},          // counter 0: at (-16, -16)
      {0, 50, 790, 590, kMarker},           // not covered: kept
      {0, 97, 16, 16, Code(0, 0)},          // counter 1: at (+16, +16)
      {0, 97, 0, 0, Code(16, 16)},          // kept from the frame before
      {0, 194, 16, 0, Code(0, 16)},         // counter 2: at (+16, -16)
      {1, 50, 0, 300, Code(16, 300)},       // counter 0: at (-16, 0)
      {1, 97, 0, 300, Code(0, 300)},        // counter 1: unshifted
      {1, 194, 16, 300, Code(0, 300)},      // counter 2: at (+16, 0)
      {2, 50, 5, 0, Code(5, 16)},           // counter 0: at (0, -16)
      {2, 194, 5, 16, Code(5, 0)},          // counter 2: at (0, +16)
      {3, 50, 9, 9, 0xFFFFFF},              // white flash: even counter
      {3, 161, 9, 9, Code(9, 9)},           // odd: the scene
      {4, 50, 9, 9, 0xAE0000},
      {5, 50, 9, 9, 0x00C0FF},
      {10, 50, 9, 9, ~Code(9, 9) & kRgb},   // inversion flash
      {10, 121, 9, 9, Code(9, 9)},
      {12, 50, 9, 9, Code(9, 9)},           // the second filter leaves the picture as it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.t);
    CodedScene();
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kMarker);
    Enter("SCR_SCREEN_EFFECT kind=" + std::to_string(c.kind) + " ms=1000");
    ASSERT_EQ(mode(), MODE_SCREEN_EFFECT);
    At(0);
    for (std::uint32_t t : {50u, 97u, 121u, 161u, 194u}) {
      if (t > c.t) break;
      At(t);
    }
    EXPECT_EQ(Back(c.x, c.y), c.pixel) << std::hex << Back(c.x, c.y);
    At(1001);  // over: the finish
    EXPECT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(cdib[1], nullptr);
    EXPECT_EQ(Back(c.x, c.y), Code(c.x, c.y));  // the finish shows the scene
  }
}

TEST_F(ScreenEffectTest, WavesRampUpOverAFifthOfTheTimeAndShiftBothWays) {
  // duration 1000: A = min(32, 32 t / 201); the phase starts at 0
  const struct {
    int kind;
    std::uint32_t t;
    int amplitude, x, y;
    std::uint32_t pixel;
  } cases[] = {
      {7, 100, 15, 15, 90, Code(0, 90)},     // sin 90 x 15: right by 15
      {7, 100, 15, 0, 270, Code(15, 270)},   // sin 270 x 15: left by 15
      {7, 500, 32, 32, 90, Code(0, 90)},     // full amplitude
      {8, 100, 15, 7, 90, Code(7, 105)},     // rows taken 15 further down
      {8, 100, 15, 7, 270, Code(7, 255)},    // and up
      {8, 100, 15, 7, 0, Code(7, 0)},        // row 0 is its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.t << " row " << c.y);
    CodedScene();
    Enter("SCR_SCREEN_EFFECT kind=" + std::to_string(c.kind) + " ms=1000");
    At(0);
    At(c.t);
    EXPECT_EQ(s().waveAmpX, c.amplitude);
    EXPECT_EQ(Back(c.x, c.y), c.pixel) << std::hex << Back(c.x, c.y);
    At(1001);
    EXPECT_EQ(Back(c.x, c.y), Code(c.x, c.y));
  }
  // the double wave's vertical amplitude: min(24, 24 t / 201)
  CodedScene();
  Enter("SCR_SCREEN_EFFECT kind=9 ms=1000");
  At(0);
  At(100);
  EXPECT_EQ(s().waveAmpX, 15);
  EXPECT_EQ(s().waveAmpY, 11);
  At(1001);
}

TEST_F(ScreenEffectTest, FiltersChangeTheNewPictureOnceAndStay) {
  for (int kind : {11, 13}) {
    SCOPED_TRACE(kind);
    SetSlot(1, NewSurface(kNew));
    Enter("SCR_SCREEN_EFFECT kind=" + std::to_string(kind) + " ms=1000");
    At(0);
    At(10);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(s().screenFilter, kind == 11 ? 1 : 2);
    EXPECT_EQ(Rgb(cdib[1], 3, 3), kind == 11 ? (~kNew & kRgb) : kNew);
    EXPECT_NE(cdib[31], nullptr);
    EXPECT_EQ(Back(3, 3), kMarker);  // the screen is not redrawn
  }
  // without a new picture the filter draws nothing and the scene stays
  SetSlot(1, nullptr);
  s().screenFilter = 0;
  Enter("SCR_SCREEN_EFFECT kind=11 ms=1000");
  At(0);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().screenFilter, 0);
  EXPECT_EQ(Rgb(cdib[0], 3, 3), kScene);
}

TEST_F(ScreenEffectTest, WindowShakesMoveTheWindowOverTheRestoredBand) {
  delete g_WindowDib;
  g_WindowDib = new CDib;
  g_WindowDib->Create(nullptr, 800, 120, 32);
  g_WindowDib->FillRect(0, 0, 800, 120, 0xFF00FF00);
  const struct {
    int kind;
    std::uint32_t t;
    int x, y;
    std::uint32_t pixel;
  } cases[] = {
      {6, 50, 5, 472, 0x00FF00},   // counter 0: window at y 472
      {6, 97, 5, 472, kScene},     // counter 1: at 480, the band above restored
      {6, 97, 5, 480, 0x00FF00},
      {14, 50, 795, 500, kScene},  // counter 0: at x -8, the right edge uncovered
      {14, 97, 795, 500, 0x00FF00},
      {15, 50, 795, 475, kScene},  // counter 0: at (-8, 472)
      {15, 97, 5, 475, kScene},    // counter 1: at (+8, 488)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.t);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kScene);
    Enter("SCR_SCREEN_EFFECT kind=" + std::to_string(c.kind) + " ms=1000");
    At(0);
    At(50);
    if (c.t > 50) At(c.t);
    EXPECT_EQ(Back(c.x, c.y), c.pixel) << std::hex << Back(c.x, c.y);
    At(1001);
    EXPECT_EQ(Back(5, 500), 0x00FF00u);  // the window back at (0, 480)
    EXPECT_EQ(Back(5, 475), kScene);
  }
  delete g_WindowDib;
  g_WindowDib = nullptr;
}

TEST_F(ScreenEffectTest, CtrlSkipAndZeroDurationGoStraightToTheFinish) {
  for (int how = 0; how < 4; ++how) {
    SCOPED_TRACE(how);
    CodedScene();
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kMarker);
    g_MouseState->ctrl = how == 0;
    s().skipMode = how == 1;
    s().skipEffects = how == 2;
    Enter(std::string("SCR_SCREEN_EFFECT kind=0 ms=") + (how == 3 ? "0" : "1000"));
    At(0);
    At(1);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(Back(0, 0), Code(0, 0));  // the finish: the unshifted copy
  }
  g_MouseState->ctrl = 0;
  s().skipMode = s().skipEffects = 0;
}

}  // namespace
}  // namespace velmora::test
