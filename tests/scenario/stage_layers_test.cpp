// The stage layers through the real program: the motion tween and the level
// pulse on the fake clock, the layer wait, every drawing row of a layer by
// exact pixels, the compositor's restore per mode, golden screens of the
// masked dissolve, turned layers and the turning shake, and the commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include <cstring>
#include <string>

#include "graphics/dib.h"
#include "graphics/quad_map.h"
#include "graphics/transition.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "tests/scenario/picture_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kBase = 0x285078;      // R 40, G 80, B 120
constexpr std::uint32_t kSource = 0xFFC86432;  // opaque R 200, G 100, B 50

class StageLayers : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    g_SystemData.skipMotion = 0;
    for (int slot : {0, 1, CDIB_SCREEN}) {
      if (!cdib[slot]) cdib[slot] = new CDib();
      if (cdib[slot]->GetWidth() != 800) cdib[slot]->Create(nullptr, 800, 600, 32);
      cdib[slot]->Fill(kBase, nullptr);
    }
  }
  std::uint32_t now() { return h_.clock().Now(); }
  void At(std::uint32_t t) { h_.clock().Set(t); }

  // A picture of one colour in a layer slot, as if loaded from a BMP of that depth.
  static CDib* Give(int layer, int w, int hgt, std::uint32_t colour, int bits) {
    delete g_LayerDib[layer];
    CDib* d = new CDib();
    d->Create(nullptr, w, hgt, 32);
    d->Fill(colour, nullptr);
    d->bitCount = static_cast<DWORD>(bits);
    g_LayerDib[layer] = d;
    return d;
  }
  // A started layer resting at (x, y, w, h) over the whole w x h picture.
  static StageLayer& Rest(int layer, int x, int y, int w, int hgt, int level) {
    StageLayer& l = s().stageLayers[layer];
    l = StageLayer{};
    l.cur = l.from = l.to = LayerRect{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                      static_cast<std::int16_t>(w), static_cast<std::int16_t>(hgt), 0, 0,
                                      static_cast<std::int16_t>(w), static_cast<std::int16_t>(hgt)};
    l.started = 1;
    l.level = static_cast<std::int16_t>(level);
    return l;
  }
  static std::uint32_t Screen(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & kRgb; }
};

// ---- The tween -------------------------------------------------------------

TEST_F(StageLayers, TweenGivesEachKindItsCurveWithClampsAndTheUntouchedFrame) {
  struct Case {
    int kind, s, e, easeEnd;
    std::uint32_t motionTime, elapsed;
    int x, y;  // dstX (and dstY, which goes from s to e too; for kinds 10 and 11 from 0 to 100)
  };
  constexpr int kUntouched = 777;
  const Case cases[] = {
      {1, 0, 100, 90, 1000, 500, 69, 69},     // T 44
      {1, 0, 100, 90, 1000, 990, 99, 99},     // T 89
      {1, 0, 100, 90, 1000, 1001, 100, 100},  // T 90
      {1, 0, 100, 90, 1000, 5, kUntouched, kUntouched},  // T 0: the frame changes nothing
      {0, 100, 0, 0, 999, 500, 50, 50},
      {0, 100, 0, 0, 999, 2000, 0, 0},        // clamped at e
      {0, 100, 0, 0, 999, 5, 100, 100},       // linear kinds skip no frame
      {0, 0, 30000, 0, 1000, 3000000000u, 30000, 30000},  // a rest of days: the product in 64 bits
      {2, 0, 100, 90, 1000, 500, 28, 28},     // 100 - 100 sin 46
      {3, 0, 100, 90, 1000, 500, 86, 86},     // 100 log10(9 sin 44 + 1)
      {3, 0, 100, 90, 1000, 1001, 100, 100},
      {4, 0, 100, 90, 1000, 500, 12, 12},     // 100 - 100 log10(9 sin 134 + 1)
      {5, 200, 180, 360, 1000, 100, 181, 181},  // U 8, W 35
      {5, 200, 180, 360, 1000, 300, 210, 210},  // swings past s
      {5, 200, 180, 360, 1000, 1001, 200, 200}, // ends at s
      {5, 200, 180, 360, 1000, 5, kUntouched, kUntouched},  // U 0
      {6, 0, 100, 90, 1000, 500, 69, 69},
      {6, 0, 100, 180, 1000, 750, -91, -91},  // past s on the far side of e
      {10, 0, 100, 90, 1000, 500, 70, 49},    // dstX as kind 1 over motionTime (T 45); dstY linear
      {11, 0, 100, 90, 1000, 500, 49, 69},    // dstY as kind 1 (T 44); dstX linear
      {1, 0, 100, -90, 1000, 500, -69, -69},  // a negative easeEnd reads the table by magnitude
      {0, 0, 100, 0, 0xFFFFFFFFu, 500, 0, 0}, // motionTime + 1 wraps: no division by zero
      {1, 0, 100, 90, 0, 500, kUntouched, kUntouched},  // no motion at all
      {10, 0, 100, 90, 0, 500, kUntouched, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " " << c.s << "->" << c.e << " ease " << c.easeEnd
                                      << " time " << c.motionTime << " after " << c.elapsed);
    StageLayer& l = Rest(0, 0, 0, 0, 0, 0);
    const bool split = c.kind == 10 || c.kind == 11;
    l.from.dstX = static_cast<std::int16_t>(c.s);
    l.to.dstX = static_cast<std::int16_t>(c.e);
    l.from.dstY = static_cast<std::int16_t>(split ? 0 : c.s);
    l.to.dstY = static_cast<std::int16_t>(split ? 100 : c.e);
    l.from.srcW = l.to.srcW = 5;  // s = e: never written
    l.cur = LayerRect{kUntouched, kUntouched, 0, 0, 0, 0, 99, 0};
    l.motionKind = static_cast<std::uint8_t>(c.kind);
    l.easeEnd = c.easeEnd;
    l.motionTime = c.motionTime;
    l.motionStart = 1000;
    l.pulseStart = 1000;
    At(1000 + c.elapsed);
    EXPECT_TRUE(s().TweenLayer(0));
    EXPECT_EQ(l.cur.dstX, c.x);
    EXPECT_EQ(l.cur.dstY, c.y);
    EXPECT_EQ(l.cur.srcW, 99);
  }
}

TEST_F(StageLayers, KindFiveSwingsBetweenItsBoundsAndEndsAtItsStart) {
  StageLayer& l = Rest(0, 0, 0, 0, 0, 0);
  l.from.dstX = 200;
  l.to.dstX = 180;
  l.motionKind = 5;
  l.easeEnd = 360;
  l.motionTime = 1000;
  l.motionStart = 5000;
  l.cur.dstX = 200;
  int low = 1000, high = -1000;
  for (std::uint32_t e = 1; e <= 1100; ++e) {
    At(5000 + e);
    s().TweenLayer(0);
    low = std::min<int>(low, l.cur.dstX);
    high = std::max<int>(high, l.cur.dstX);
  }
  EXPECT_EQ(low, 180);
  EXPECT_GT(high, 210);
  EXPECT_LE(high, 220);
  EXPECT_EQ(l.cur.dstX, 200);
}

TEST_F(StageLayers, StartDelayHoldsTheLayerAndItsFirstUpdateChangesNothingElse) {
  Give(0, 4, 4, kSource, 24);
  Load("SCR_LAYER_SETUP layer=0 dst_x=10 dst_y=20 dst_w=4 dst_h=4 src_w=4 src_h=4 delay=500\n"
       "SCR_LAYER_MOTION layer=0 kind=0 dst_x=110 dst_y=20 dst_w=4 dst_h=4 src_w=4 src_h=4 ms=999\n"
       "SCR_LAYER_PARAM layer=0 pulse_to=90 peak=256 ms=0\n"
       "SCR_LAYER_RESTART layer=0\n");
  ASSERT_EQ(RunWhileScript(4), 4);
  const std::uint32_t t = s().stageLayers[0].restartTime;
  StageLayer& l = s().stageLayers[0];
  At(t + 499);
  s().TweenLayer(0);
  EXPECT_EQ(l.started, 0);
  At(t + 500);
  s().TweenLayer(0);
  EXPECT_EQ(l.started, 1);
  EXPECT_EQ(l.motionStart, t + 500);
  EXPECT_EQ(l.pulseStart, t + 500);
  EXPECT_EQ(l.cur.dstX, 10);  // first drawn at the start values
  EXPECT_EQ(l.level, 0);
  At(t + 1000);
  s().TweenLayer(0);
  EXPECT_EQ(l.cur.dstX, 60);
  EXPECT_EQ(l.level, 256);
}

TEST_F(StageLayers, PulseRisesToNinetyOrBackAtOneEightyAndStandsOnItsFloor) {
  struct Case {
    int from, to, floor, peak;
    std::uint32_t time, p;
    int level;
  };
  const Case cases[] = {
      {0, 90, 0, 200, 1000, 500, 138},   // 200 sin 44
      {0, 90, 0, 200, 1000, 1000, 199},  // step 89
      {0, 90, 0, 200, 1000, 1001, 200},  // past the pulse: sin(to + from) x peak
      {0, 180, 0, 200, 1000, 500, 199},  // 200 sin 89
      {0, 180, 0, 200, 1000, 1001, 0},
      {0, 90, 50, 200, 1000, 500, 154},  // 150 sin 44 + 50
      {0, 90, 50, 200, 1000, 2000, 200}, // the floor is not added after the pulse
      {90, 0, 0, 200, 1000, 500, 143},   // falling, signed: 200 sin(90 - 44)
      {0, 90, 0, 200, 0xFFFFFFFFu, 500, 0},  // pulseTime + 1 wraps: no division by zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << "->" << c.to << " floor " << c.floor << " after " << c.p);
    StageLayer& l = Rest(0, 0, 0, 0, 0, 0);
    l.pulseFrom = c.from;
    l.pulseTo = c.to;
    l.pulseFloor = static_cast<std::int16_t>(c.floor);
    l.pulsePeak = static_cast<std::int16_t>(c.peak);
    l.pulseTime = c.time;
    l.pulseOn = 1;
    l.pulseStart = 3000;
    l.motionStart = 3000;
    At(3000 + c.p);
    s().TweenLayer(0);
    EXPECT_EQ(l.level, c.level);
  }
}

TEST_F(StageLayers, AngleRunsOnThePulseClockPastTheMotionKeptWithinATurn) {
  struct Case {
    int from, to, hold;
    std::uint32_t motionTime, p;
    int angle;
  };
  const Case cases[] = {
      {0, 90, 0, 1000, 500, 45},   {0, 90, 0, 1000, 2000, 180}, {0, 90, 0, 1000, 5000, 90},  // 450 kept modulo 360
      {30, -30, 0, 1000, 500, 0},  {0, -90, 0, 1000, 1500, -135},                           // backward, signed
      {0, 90, 45, 1000, 500, 45},  {10, 90, 0, 0, 500, 10},                                  // held; no motion: no turn
      {0, 2000000000, 0, 1, 4000000000u, 80},  // the product in 64 bits: 8e18 % 360 = 80
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << "->" << c.to << " after " << c.p);
    StageLayer& l = Rest(0, 0, 0, 0, 0, 0);
    l.angleFrom = l.angle = c.from;
    l.angleTo = c.to;
    l.angleHold = c.hold;
    l.motionTime = c.motionTime;
    l.pulseStart = 100;
    l.motionStart = 100 + 400;  // the angle does not use the motion's time base
    At(100 + c.p);
    s().TweenLayer(0);
    EXPECT_EQ(l.angle, c.angle);
  }
}

// ---- The layer wait --------------------------------------------------------

TEST_F(StageLayers, LayerWaitEndsByTimeSinceTheLastRestartOfAnyLayer) {
  Load("SCR_LAYER_RESTART layer=3\nSCR_WAIT_LAYERS ms=1000\nSCR_END\n");
  ASSERT_EQ(RunWhileScript(1), 1);
  const std::uint32_t restart = s().layerWaitStart;
  At(restart + 300);
  Step();
  ASSERT_EQ(mode(), MODE_LAYER_WAIT);
  At(restart + 999);
  Step();
  EXPECT_EQ(mode(), MODE_LAYER_WAIT);
  At(restart + 1000);
  Step();
  EXPECT_EQ(mode(), MODE_LAYER_WAIT);  // the time is up: the next frame returns
  Step();
  EXPECT_EQ(mode(), MODE_SCRIPT);
}

TEST_F(StageLayers, CtrlSkipMotionAndAClickSnapTheLayersAndTheClickIsConsumed) {
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(how);
    Give(1, 4, 4, kSource, 24);
    StageLayer& l = Rest(1, 10, 10, 4, 4, 0);
    l.to = LayerRect{300, 200, 8, 8, 0, 0, 4, 4};
    l.pulsePeak = 256;
    l.motionTime = 100000;
    l.motionKind = 0;
    l.motionStart = now();
    Load("SCR_LAYER_RESTART layer=1\nSCR_WAIT_LAYERS ms=60000\nSCR_END\n");
    ASSERT_EQ(RunWhileScript(2), 2);
    ASSERT_EQ(mode(), MODE_LAYER_WAIT);
    if (how == 0) g_MouseState->ctrl = 1;
    if (how == 1) g_SystemData.skipMotion = 1;
    if (how == 2) g_MouseState->lButton = 1;
    Step();
    g_MouseState->ctrl = 0;
    g_SystemData.skipMotion = 0;
    EXPECT_EQ(g_MouseState->lButton, 0);
    EXPECT_EQ(mode(), MODE_LAYER_WAIT);
    EXPECT_EQ(l.cur.dstX, 300);
    EXPECT_EQ(l.cur.dstW, 8);
    EXPECT_EQ(l.motionTime, 0u);
    EXPECT_EQ(l.level, 256);
    // composed in the same frame at the end values; the start place restored
    EXPECT_EQ(Screen(303, 203), 0xC86432u);
    EXPECT_EQ(Screen(11, 11), kBase);
    Step();
    EXPECT_EQ(mode(), MODE_SCRIPT);
    delete g_LayerDib[1];
    g_LayerDib[1] = nullptr;
  }
}

TEST_F(StageLayers, SnapRestoresTheUnionFromTheFirstPicturedLayerAndThePulseGoesOn) {
  // Layer 0 has no picture: the union starts at layer 2.
  Rest(0, 700, 500, 50, 50, 0);
  Give(2, 4, 4, kSource, 24);
  Give(5, 4, 4, kSource, 24);
  StageLayer& a = Rest(2, 100, 100, 20, 20, 256);
  StageLayer& b = Rest(5, -50, 150, 80, 20, 256);
  a.to = a.cur;
  b.to = b.cur;
  a.pulseOn = 1;  // a pulse of 180 that has run: the compose puts the level back to 0
  a.pulseTo = 180;
  a.pulsePeak = 256;
  a.pulseStart = now() - 5000;
  b.pulsePeak = 77;
  cdib[CDIB_SCREEN]->Fill(0x112233, nullptr);
  s().stageLayers[2].motionTime = 5;
  g_MouseState->lButton = 1;
  g_GameMain->mode = MODE_LAYER_WAIT;
  s().subState = 0;
  s().layerWaitStart = now();
  s().layerWaitTime = 100000;
  s().StepLayerWait();
  EXPECT_EQ(s().particleState.left, 100);
  EXPECT_EQ(s().particleState.right, 120);
  EXPECT_EQ(Screen(0, 150), kBase);     // union (0, 100) - (120, 170), clamped at the left
  EXPECT_EQ(Screen(119, 169), kBase);
  EXPECT_EQ(Screen(120, 100), 0x112233u);
  EXPECT_EQ(Screen(0, 99), 0x112233u);
  EXPECT_EQ(Screen(710, 510), 0x112233u);
  EXPECT_EQ(g_GameMain->dirtyRect.right, 800);
  EXPECT_EQ(b.level, 77);
  s().TweenLayer(2);
  EXPECT_EQ(a.level, 0);
}

TEST_F(StageLayers, SnapWithoutPicturedLayersRestoresNothing) {
  Rest(0, 0, 0, 800, 600, 100);
  cdib[CDIB_SCREEN]->Fill(0x112233, nullptr);
  g_GameMain->mode = MODE_LAYER_WAIT;
  s().subState = 0;
  s().layerWaitStart = now();
  s().layerWaitTime = 100000;
  g_MouseState->ctrl = 1;
  s().StepLayerWait();
  g_MouseState->ctrl = 0;
  EXPECT_EQ(Screen(5, 5), 0x112233u);
  EXPECT_EQ(s().stageLayers[0].level, 100);
  EXPECT_EQ(s().subState, 1);
}

// ---- Drawing one layer -----------------------------------------------------

TEST_F(StageLayers, EachDrawingRowGivesItsPixels) {
  struct Case {
    const char* row;
    int bits, kind, angleFrom, shakeKind, mask, level;
    std::uint32_t screen, slot1;  // at the layer's centre (slot 1 starts as kBase)
  };
  const Case cases[] = {
      {"32 opacity level 0 is skipped", 32, 0, 0, 0, 0, 0, kBase, kBase},
      {"32 opacity level 1 draws at 0", 32, 0, 0, 0, 0, 1, kBase, kBase},
      {"32 opacity level 255 draws at 254", 32, 0, 0, 0, 0, 255, 0xC66331, kBase},
      {"32 opacity level 256 is whole", 32, 0, 0, 0, 0, 256, 0xC86432, kBase},
      {"32 opacity level 1000 is whole", 32, 0, 0, 0, 0, 1000, 0xC86432, kBase},
      {"32 multiply kind draws opacity", 32, 21, 0, 0, 0, 256, 0xC86432, kBase},
      {"32 additive by alpha", 32, 20, 0, 0, 0, 128, 0x8B8190, kBase},
      {"32 turned at 0 degrees, level 256", 32, 0, 90, 0, 0, 256, 0xC76331, kBase},
      {"32 shake 10 into slot 1", 32, 0, 0, 10, 0, 255, kBase, 0xC66331},
      {"32 shake 11 adds into slot 1", 32, 0, 0, 11, 0, 128, kBase, 0x8B8190},
      {"32 shake 12 adds onto the screen", 32, 0, 0, 12, 0, 128, 0x8B8190, kBase},
      {"32 masked mode into slot 1", 32, 0, 0, 0, 3, 256, kBase, 0xC86432},
      {"24 fade level 1", 24, 0, 0, 0, 0, 1, 0x274F77, kBase},
      {"24 fade level 255", 24, 0, 0, 0, 0, 255, 0xC76331, kBase},
      {"24 fade level 256 copies", 24, 0, 0, 0, 0, 256, 0xC86432, kBase},
      {"24 additive", 24, 20, 0, 0, 0, 5, 0xF0B4AA, kBase},
      {"24 multiply", 24, 21, 0, 0, 0, 128, 0x223646, kBase},
      {"24 turned at 0 degrees, level 256", 24, 0, 90, 0, 0, 256, 0xC76331, kBase},
      {"24 turned at 0 degrees, level 1", 24, 0, 90, 0, 0, 1, 0x274F77, kBase},
      {"8-bit counts as other", 8, 0, 0, 0, 0, 256, 0xC86432, kBase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    cdib[1]->Fill(kBase, nullptr);
    cdib[CDIB_SCREEN]->Fill(kBase, nullptr);
    Give(4, 4, 4, kSource, c.bits);
    StageLayer& l = Rest(4, 100, 100, 4, 4, c.level);
    l.motionKind = static_cast<std::uint8_t>(c.kind);
    l.angleFrom = c.angleFrom;
    l.angle = 0;
    if (c.angleFrom) l.cur.dstX = l.cur.dstY = 102;  // turned: (x, y) is the centre
    s().shakeKind = static_cast<std::uint8_t>(c.shakeKind);
    s().layerMask = static_cast<std::uint8_t>(c.mask);
    EXPECT_TRUE(s().DrawLayer(4));
    EXPECT_EQ(Screen(101, 101), c.screen);
    EXPECT_EQ(cdib[1]->GetPixel(101, 101) & kRgb, c.slot1);
    EXPECT_EQ(Screen(99, 99), kBase);
    EXPECT_EQ(cdib[1]->GetPixel(110, 110) & kRgb, kBase);
  }
  s().shakeKind = 0;
  s().layerMask = 0;
}

TEST_F(StageLayers, MultiplyIsNotStretchedAndATurnWithoutSourceIsNotDrawn) {
  Give(4, 4, 4, kSource, 24);
  StageLayer& l = Rest(4, 100, 100, 20, 20, 128);
  l.motionKind = 21;
  s().DrawLayer(4);
  EXPECT_EQ(Screen(103, 103), 0x223646u);
  EXPECT_EQ(Screen(105, 103), kBase);
  for (int bits : {24, 32}) {
    cdib[CDIB_SCREEN]->Fill(kBase, nullptr);
    Give(4, 4, 4, kSource, bits);
    StageLayer& t = Rest(4, 100, 100, 4, 4, 256);
    t.angleFrom = t.angle = 30;
    t.cur.srcW = 0;
    s().DrawLayer(4);
    EXPECT_EQ(Screen(100, 100), kBase);
    EXPECT_EQ(Screen(0, 0), kBase);
  }
}

TEST_F(StageLayers, AMissingSlotOneDrawsNothingInTheMaskedOrTurningModes) {
  Give(0, 4, 4, kSource, 32);
  Rest(0, 10, 10, 4, 4, 256);
  delete cdib[1];
  cdib[1] = nullptr;
  for (int mask : {0, 5}) {
    s().layerMask = static_cast<std::uint8_t>(mask);
    s().shakeKind = mask ? 0 : 10;
    s().shakeActive = 1;
    g_GameMain->mode = MODE_PAGE_WAIT;
    EXPECT_TRUE(s().ComposeStage());
    EXPECT_EQ(Screen(11, 11), kBase);
  }
  s().layerMask = 0;
  s().shakeKind = 0;
  s().shakeActive = 0;
}

// ---- The compose -----------------------------------------------------------

TEST_F(StageLayers, ComposeRestoresTheBaseByMode) {
  // The screen holds a stale frame; layer 3 stands at (100, 100) 10x10.
  Give(3, 10, 10, kSource, 24);
  Rest(3, 100, 100, 10, 10, 256);
  struct Case {
    std::uint8_t mode;
    std::uint32_t far, nearUnion;  // (700, 500), and (50, 50) inside the union with layer 0's rect
  };
  const Case cases[] = {
      {MODE_MESSAGE, 0x112233, 0x112233},
      {MODE_LAYER_WAIT, 0x112233, kBase},
      {MODE_PAGE_WAIT, kBase, kBase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.mode});
    Rest(0, 40, 40, 20, 20, 0);  // no picture, yet the compose's union starts at it
    cdib[CDIB_SCREEN]->Fill(0x112233, nullptr);
    g_GameMain->mode = c.mode;
    g_GameMain->dirtyRect = RECT{1, 2, 3, 4};
    s().ComposeStage();
    EXPECT_EQ(Screen(700, 500), c.far);
    EXPECT_EQ(Screen(50, 50), c.nearUnion);
    EXPECT_EQ(Screen(105, 105), 0xC86432u);
    EXPECT_EQ(g_GameMain->dirtyRect.right, c.mode == MODE_MESSAGE ? 3 : 800);
    if (c.mode != MODE_MESSAGE) {
      EXPECT_EQ(s().particleState.left, 40);
    }
  }
}

TEST_F(StageLayers, LayerWaitRestoresTheWholeBaseUnderATurnedLayerButAPairThatSumsToZeroLeavesTrails) {
  g_GameMain->mode = MODE_LAYER_WAIT;
  Give(0, 40, 40, kSource, 24);
  Give(1, 40, 40, kSource, 24);
  StageLayer& a = Rest(0, 200, 200, 40, 40, 256);
  StageLayer& b = Rest(1, 400, 200, 40, 40, 256);
  b.to = b.cur;
  // One frame at 30 degrees, the next at 60: with only layer 0 turned the
  // whole base comes back and the second frame is as if drawn alone.
  const auto twoFrames = [&](int otherAngle) {
    b.angleFrom = b.angle = otherAngle;
    cdib[CDIB_SCREEN]->Fill(0x112233, nullptr);
    a.angleFrom = a.angle = 30;
    s().ComposeStage();
    a.angle = 60;
    s().ComposeStage();
  };
  twoFrames(0);
  int stale = 0;
  for (int y = 160; y < 260; ++y)
    for (int x = 160; x < 260; ++x) stale += Screen(x, y) == 0x112233u;
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(Screen(700, 500), kBase);
  // 30 and -30 add up to 0: only the union (200, 200) - (440, 240) is restored.
  twoFrames(-30);
  EXPECT_EQ(Screen(700, 500), 0x112233u);
  EXPECT_EQ(Screen(300, 220), kBase);
  // the corner (-20, -20) about (200, 200) at 30 degrees lies at (193, 173); at 60 the layer has left it
  EXPECT_EQ(Screen(194, 176), 0xC76331u);  // the turned picture at source weight 255
}

// A large turned 32-bit layer with clear and see-through pixels, at angles
// whose edges run every way and partly off the screen: the screen is, pixel
// for pixel, the picture mapped onto a clear canvas and that whole canvas
// blended over it, and the canvas is left clear.
TEST_F(StageLayers, ATurnedLayerIsTheWholeClearCanvasBlendedAndLeavesItClear) {
  ASSERT_NE(g_RotateDib, nullptr);
  CDib* picture = Give(2, 300, 200, 0, 32);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      *picture->PixelAt(x, y) = static_cast<std::uint32_t>((x * 7 + y * 13) % 4 == 0 ? 0 : 0x40 + (x + y) % 0xC0) << 24 |
                                static_cast<std::uint32_t>(0x10203 + x * 0x10101 + y * 0x30105) % 0xFFFFFF;
  struct Case {
    int angle, x, y;
  } cases[] = {{30, 400, 300}, {75, 400, 300}, {200, 120, 80}, {330, 760, 560}, {90, 400, 300}, {1, 10, 590}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.angle << " at " << c.x << "," << c.y);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) *cdib[CDIB_SCREEN]->PixelAt(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x * 5 + y * 0x300);
    CDib expected;
    expected.Create(nullptr, 800, 600, 32);
    CopyDib(&expected, 0, 0, cdib[CDIB_SCREEN], 0, 0, 800, 600);
    StageLayer& l = Rest(2, c.x, c.y, 300, 200, 200);
    l.angleFrom = l.angle = c.angle;
    ASSERT_TRUE(s().DrawLayer(2));

    // the layer turned about its centre, (x, y) where the centre lands
    const POINT src[4] = {{0, 0}, {300, 0}, {0, 200}, {300, 200}};
    POINT dst[4];
    const double co = std::cos(c.angle * 3.14159265358979323846 / 180), si = std::sin(c.angle * 3.14159265358979323846 / 180);
    for (int i = 0; i < 4; ++i) {
      const double dx = src[i].x - 150, dy = src[i].y - 100;
      dst[i] = POINT{static_cast<LONG>(std::trunc(dx * co - dy * si)) + c.x, static_cast<LONG>(std::trunc(dx * si + dy * co)) + c.y};
    }
    CDib canvas;
    canvas.Create(nullptr, 800, 600, 32);
    canvas.Fill(0, nullptr);
    canvas.QuadBlt(picture, src, dst, nullptr, QUADMODE_SRCRECT);
    expected.BltAlphaBlend(&canvas, 0, 0, 56 * 0x010101u, 200 * 0x010101u, nullptr, nullptr, nullptr);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        ASSERT_EQ(cdib[CDIB_SCREEN]->GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
        ASSERT_EQ(g_RotateDib->GetPixel(x, y), 0u) << x << "," << y;
      }
  }
}

TEST_F(StageLayers, AShownWindowPaintsTheBaseOverTheLayersUntilTheyAreBaked) {
  Give(0, 10, 10, kSource, 24);
  Rest(0, 100, 100, 10, 10, 256);
  s().windowShown = 1;
  s().windowStyle = 0;
  g_GameMain->mode = MODE_MESSAGE;
  s().ComposeStage();
  EXPECT_EQ(Screen(105, 105), 0xC86432u);
  s().DrawMessageWindow();
  EXPECT_EQ(Screen(105, 105), kBase);  // the painter starts from slot 0
  Load("SCR_LAYER_DRAW flags=0\n");
  s().stageLayers[0].pulsePeak = 256;
  s().stageLayers[0].pulseTo = 90;
  ASSERT_EQ(RunWhileScript(1), 1);
  g_GameMain->mode = MODE_MESSAGE;
  s().ComposeStage();
  s().DrawMessageWindow();
  EXPECT_EQ(Screen(105, 105), 0xC86432u);
}

// ---- Golden screens --------------------------------------------------------

// A source pixel at weight 255 (the level weights' byte).
std::uint32_t Scaled255(std::uint32_t s) {
  std::uint32_t out = 0;
  for (int c = 0; c < 24; c += 8) out |= (((s >> c & 0xFF) * 255) >> 8) << c;
  return out;
}
// The part of the screen a golden image keeps.
::testing::AssertionResult ScreenMatches(const std::string& name, int x, int y, int w, int h) {
  CDib part;
  part.Create(nullptr, w, h, 32);
  CopyDib(&part, 0, 0, cdib[CDIB_SCREEN], x, y, w, h);
  return MatchesGolden(part, name);
}

// The rule dissolve's step of 255: 1/256 of from, 255/256 of to.
std::uint32_t Soft255(std::uint32_t from, std::uint32_t to) {
  std::uint32_t out = 0;
  for (int c = 0; c < 24; c += 8) out |= (((from >> c & 0xFF) + (to >> c & 0xFF) * 255) >> 8) << c;
  return out;
}
// A source pixel over d by its alpha at full level: the alpha a weighs the
// source (a * 255 / 256) and the rest the destination (255 minus that).
std::uint32_t AlphaOver(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24, as = a == 255 ? 256 : a, ws = (as * 255) >> 8, wd = 255 - ws;
  std::uint32_t out = 0;
  for (int c = 0; c < 24; c += 8) out |= ((((s >> c & 0xFF) * ws) >> 8) + (((d >> c & 0xFF) * wd) >> 8)) << c;
  return out;
}

std::vector<std::uint32_t> Gradient(int w, int h, bool alpha) {
  std::vector<std::uint32_t> p(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t a = alpha ? static_cast<std::uint32_t>(x * 255 / (w - 1)) : 0xFF;
      p[static_cast<std::size_t>(y * w + x)] =
          a << 24 | static_cast<std::uint32_t>(x * 255 / (w - 1)) << 16 | static_cast<std::uint32_t>(y * 255 / (h - 1)) << 8 | 0x40;
    }
  return p;
}

TEST_F(StageLayers, GoldenMaskedDissolveAtHalfWay) {
  // The rule picture: blue 255 on the left half (goes first), then falling to 0 at the right edge.
  std::vector<std::uint32_t> rule(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) rule[static_cast<std::size_t>(y * 800 + x)] = x < 400 ? 0xFF : static_cast<std::uint32_t>((799 - x) * 255 / 399);
  Picture("bmp/mask03.bmp", 800, 600, rule);
  Load("SCR_LAYER_SETUP layer=0 mask=3 dst_x=200 dst_y=150 dst_w=400 dst_h=300 src_w=40 src_h=30\n");
  ASSERT_EQ(RunWhileScript(1), 1);
  ASSERT_EQ(s().layerMask, 3);
  ASSERT_EQ(cdib[1]->GetPixel(5, 5), 0u);  // the new slot 1 starts black
  CDib* p = Give(0, 40, 30, 0, 24);
  const std::vector<std::uint32_t> g = Gradient(40, 30, false);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) p->SetPixel(x, y, g[static_cast<std::size_t>(y * 40 + x)]);
  s().stageLayers[0].started = 1;
  g_GameMain->mode = MODE_PAGE_WAIT;
  for (int level : {0, 128, 256}) {
    SCOPED_TRACE(level);
    s().stageLayers[0].level = static_cast<std::int16_t>(level);
    cdib[1]->Fill(0, nullptr);
    s().ComposeStage();
    // the rule's first half shows the layers from half way on, the second half only at the end
    const std::uint32_t layers = cdib[1]->GetPixel(300, 200) & kRgb;
    EXPECT_EQ(Screen(300, 200), level >= 128 ? Soft255(kBase, layers) : kBase);
    EXPECT_EQ(Screen(100, 100), level >= 128 ? Soft255(kBase, 0) : kBase);
    EXPECT_EQ(Screen(700, 100), level == 256 ? Soft255(kBase, 0) : kBase);
    if (level == 128) {
      EXPECT_EQ(layers, Mix(g[4 * 40 + 9], 0, 128));
      EXPECT_TRUE(ScreenMatches("layers_masked_dissolve", 180, 130, 480, 340));
    }
    if (level == 256) {
      EXPECT_EQ(Screen(210, 160), Soft255(kBase, g[10 * 40 + 10]));  // a level of 256 copies unstretched
    }
  }
  Load("SCR_LAYER_SETUP layer=0 mask=0\n");
  CDib* rulePicture = g_TransMask;
  ASSERT_EQ(RunWhileScript(1), 1);
  EXPECT_EQ(s().layerMask, 0);
  EXPECT_EQ(g_TransMask, rulePicture);  // mask 0 leaves the rule picture and slot 1
}

TEST_F(StageLayers, GoldenTurnedLayersAtZeroAndThirtyDegrees) {
  g_GameMain->mode = MODE_PAGE_WAIT;
  for (int bits : {24, 32}) {
    for (int angle : {0, 30}) {
      SCOPED_TRACE(::testing::Message() << bits << " bits, " << angle << " degrees");
      CDib* p = Give(2, 60, 40, 0, bits);
      const std::vector<std::uint32_t> g = Gradient(60, 40, bits == 32);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) p->SetPixel(x, y, g[static_cast<std::size_t>(y * 60 + x)]);
      StageLayer& l = Rest(2, 400, 300, 240, 160, 256);
      l.cur.srcW = 60;
      l.cur.srcH = 40;
      l.angleFrom = 90;  // turned drawing; the angle drawn is the current one
      l.angle = angle;
      s().ComposeStage();
      // the centre of the source (30, 20) lands at (x, y)
      const std::uint32_t centre = g[20 * 60 + 30];
      EXPECT_EQ(Screen(400, 300), bits == 32 ? AlphaOver(centre, kBase) : Scaled255(centre));
      if (bits == 32 || angle != 0) {
        EXPECT_TRUE(ScreenMatches("layers_turned_" + std::to_string(bits) + "_" + std::to_string(angle), 250, 150, 300, 300));
      }
    }
  }
}

TEST_F(StageLayers, GoldenTurningShakeEnlargesTheLayersAboutTheirCentreToThreeFiftyThreeFifty) {
  CDib* p = Give(0, 40, 30, 0, 24);
  const std::vector<std::uint32_t> g = Gradient(40, 30, false);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) p->SetPixel(x, y, g[static_cast<std::size_t>(y * 40 + x)]);
  StageLayer& l = Rest(0, 200, 150, 400, 300, 255);
  l.cur.srcW = 40;
  l.cur.srcH = 30;
  cdib[1]->Fill(0, nullptr);
  s().shakeActive = 1;
  s().shakeKind = 10;
  g_GameMain->mode = MODE_PAGE_WAIT;
  for (int period : {0, 20}) {
    SCOPED_TRACE(period);
    s().shakePeriod = period;
    s().ComposeStage();
    // the screen centre (400, 300) of slot 1 lies at (350, 350): source pixel (20, 15)
    // (350, 350) takes slot 1's pixel (399, 299), the layer's (19, 14); drawn at 255, turned at 255
    EXPECT_EQ(Screen(350, 350), Scaled255(Scaled255(g[14 * 40 + 19])));
    EXPECT_EQ(cdib[1]->GetPixel(400, 300), 0u);  // slot 1 is cleared after the turn
    if (period == 0) {
      // 1.2 times: the layer's left edge x = 200 lies at 350 - 240 = 110
      EXPECT_EQ(Screen(109, 350), 0u);
      EXPECT_EQ(Screen(111, 350), Scaled255(Scaled255(g[14 * 40 + 0])));
    }
    if (period != 0) {
      EXPECT_TRUE(ScreenMatches("layers_turning_shake_" + std::to_string(period), 150, 200, 400, 300));
    }
  }
  s().shakeActive = 0;
  s().shakeKind = 0;
}

// ---- The commands ----------------------------------------------------------

TEST_F(StageLayers, SetupLoadsTheMaskFileItsNumberNamesAndIgnoresNumbersAboveTwentyEight) {
  struct Case {
    int mask;
    const char* file;
  };
  const Case cases[] = {{1, "mask01"}, {20, "mask20"}, {21, "mask30"}, {28, "mask37"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Picture(std::string("bmp/") + c.file + ".bmp", 800, 600, static_cast<std::uint32_t>(c.mask));
    Load("SCR_LAYER_SETUP layer=2 mask=" + std::to_string(c.mask) + " dst_x=7\n");
    ASSERT_EQ(RunWhileScript(1), 1);
    ASSERT_NE(g_TransMask, nullptr);
    EXPECT_EQ(g_TransMask->GetPixel(0, 0) & 0xFF, static_cast<std::uint32_t>(c.mask));
    EXPECT_EQ(s().layerMask, c.mask);
    EXPECT_EQ(s().currentLayer, 2);
  }
  CDib* rule = g_TransMask;
  CDib* slot1 = cdib[1];
  for (const char* line : {"SCR_LAYER_SETUP layer=2 mask=29 dst_x=9", "SCR_LAYER_SETUP layer=10 mask=1 dst_x=9",
                           "SCR_LAYER_MOTION layer=255 dst_x=9", "SCR_LAYER_PARAM layer=10 peak=9",
                           "SCR_LAYER_SWAY layer=12 floor=9", "SCR_LAYER_RESTART layer=10",
                           "SCR_LAYER_CLEAR layer=-1"}) {
    SCOPED_TRACE(line);
    Load(std::string(line) + "\n@end: SCR_END\n");
    ASSERT_EQ(RunWhileScript(1), 1);
    EXPECT_EQ(pc(), label("end"));
    EXPECT_EQ(s().layerMask, 28);
    EXPECT_EQ(g_TransMask, rule);
    EXPECT_EQ(cdib[1], slot1);
    EXPECT_EQ(s().stageLayers[2].from.dstX, 7);
    EXPECT_EQ(s().currentLayer, 2);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(g_GameMain->stageLayerAttr[i][0], 0);
  }
}

TEST_F(StageLayers, MotionAndParamFillTheSaveMirrorAndSwayAndParamThePulse) {
  Load("SCR_LAYER_MOTION layer=6 kind=4 dst_x=1 dst_y=2 dst_w=3 dst_h=4 src_x=5 src_y=6 src_w=7 src_h=-8 "
       "ease_end=90 angle_to=45 ms=700\n"
       "SCR_LAYER_SWAY layer=6 pulse_from=10 floor=20\n"
       "SCR_LAYER_PARAM layer=6 pulse_to=80 peak=300 ms=900\n");
  const std::uint32_t restartBefore = s().layerWaitStart;
  ASSERT_EQ(RunWhileScript(3), 3);
  const StageLayer& l = s().stageLayers[6];
  for (int row = 0; row < 8; ++row) EXPECT_EQ(g_GameMain->stageLayerAttr[row][6], row == 7 ? -8 : row + 1);
  EXPECT_EQ(g_GameMain->stageLayerAttr[8][6], 300);
  EXPECT_EQ(l.motionKind, 4);
  EXPECT_EQ(l.to.srcH, -8);
  EXPECT_EQ(l.easeEnd, 90);
  EXPECT_EQ(l.angleTo, 45);
  EXPECT_EQ(l.motionTime, 700u);
  EXPECT_EQ(l.motionStart, 0u);  // no clock restarted
  EXPECT_EQ(s().layerWaitStart, restartBefore);
  EXPECT_EQ(l.pulseFrom, 10);
  EXPECT_EQ(l.pulseFloor, 20);
  EXPECT_EQ(l.pulseTo, 80);
  EXPECT_EQ(l.pulsePeak, 300);
  EXPECT_EQ(l.pulseTime, 900u);
  EXPECT_EQ(l.pulseOn, 1);
  EXPECT_NE(l.pulseStart, 0u);
  EXPECT_EQ(s().currentLayer, 6);
}

TEST_F(StageLayers, RestartStampsTheClocksAndAStartedLayerWithADelayKeepsItsMotion) {
  StageLayer& l = Rest(4, 0, 0, 0, 0, 0);
  l.startDelay = 300;
  l.motionStart = 55;
  Load("SCR_LAYER_RESTART layer=4\nSCR_LAYER_RESTART layer=4\n");
  ASSERT_EQ(RunWhileScript(1), 1);
  EXPECT_NE(l.restartTime, 0u);
  EXPECT_EQ(s().layerWaitStart, l.restartTime);
  EXPECT_EQ(l.motionStart, 55u);
  l.startDelay = 0;
  ASSERT_EQ(RunWhileScript(1), 1);
  EXPECT_EQ(l.motionStart, l.restartTime);
}

TEST_F(StageLayers, ResetClearAndDrawOnTheSlotsAndTheMirror) {
  for (int i = 0; i < 10; ++i) {
    Give(i, 4, 4, kSource, i == 1 ? 32 : 24);
    StageLayer& l = Rest(i, 10 * i, 0, 4, 4, 0);
    l.pulseTo = 90;
    l.pulsePeak = 256;
    l.pulseOn = 1;
  }
  s().stageLayers[2].pulsePeak = 128;
  s().stageLayers[3].pulseTo = 270;  // a settled level below 0 draws nothing
  s().stageLayers[4].started = 0;    // the bake looks at neither started nor level
  g_GameMain->stageLayerAttr[8][5] = 42;
  std::strcpy(g_GameMain->stageLayerName[5], "layer.bmp");
  cdib[0]->Fill(0x010203, nullptr);
  cdib[CDIB_SCREEN]->Fill(0x040506, nullptr);
  Load("SCR_LAYER_DRAW flags=3\nSCR_LAYER_CLEAR layer=1\nSCR_LAYER_DRAW flags=100\nSCR_LAYER_DRAW flags=-1\n"
       "SCR_LAYER_RESET\n");
  ASSERT_EQ(RunWhileScript(1), 1);  // n = 3: layers 0..3 into slot 0 and the screen
  for (CDib* target : {cdib[0], cdib[CDIB_SCREEN]}) {
    const std::uint32_t under = target == cdib[0] ? 0x010203u : 0x040506u;
    EXPECT_EQ(target->GetPixel(1, 1) & kRgb, 0xC86432u);
    EXPECT_EQ(target->GetPixel(11, 1) & kRgb, 0xC86432u);  // 32-bit at 256: whole
    EXPECT_EQ(target->GetPixel(21, 1) & kRgb, Mix(kSource, under, 128));
    EXPECT_EQ(target->GetPixel(31, 1) & kRgb, under);
    EXPECT_EQ(target->GetPixel(41, 1) & kRgb, under);
  }
  ASSERT_EQ(RunWhileScript(1), 1);  // clear layer 1
  EXPECT_EQ(g_LayerDib[1], nullptr);
  const auto zero = [](const void* p, std::size_t n) {
    const char* b = static_cast<const char*>(p);
    return std::all_of(b, b + n, [](char c) { return c == 0; });
  };
  EXPECT_TRUE(zero(&s().stageLayers[1], sizeof(StageLayer)));
  EXPECT_EQ(s().stageLayers[2].pulsePeak, 128);
  ASSERT_EQ(RunWhileScript(1), 1);  // a count above 9 draws up to layer 9
  EXPECT_EQ(cdib[0]->GetPixel(91, 1) & kRgb, 0xC86432u);
  EXPECT_EQ(cdib[0]->GetPixel(41, 1) & kRgb, 0xC86432u);
  cdib[0]->Fill(0x010203, nullptr);
  ASSERT_EQ(RunWhileScript(1), 1);  // a negative count draws nothing
  EXPECT_EQ(cdib[0]->GetPixel(1, 1) & kRgb, 0x010203u);
  s().layerMask = 4;
  s().windowShown = 1;
  s().layerWaitTime = 123;
  g_GameMain->dirtyRect = RECT{1, 1, 2, 2};
  cdib[CDIB_SCREEN]->Fill(0x040506, nullptr);
  ASSERT_EQ(RunWhileScript(1), 1);  // reset
  for (CDib* p : g_LayerDib) EXPECT_EQ(p, nullptr);
  EXPECT_TRUE(zero(s().stageLayers, sizeof s().stageLayers));
  EXPECT_EQ(s().layerMask, 0);
  EXPECT_EQ(s().windowShown, 0);
  EXPECT_EQ(s().layerWaitTime, 123u);
  EXPECT_EQ(g_GameMain->dirtyRect.right, 800);
  ASSERT_NE(cdib[2], nullptr);
  EXPECT_EQ(cdib[2]->GetPixel(500, 500) & kRgb, 0x010203u);
  EXPECT_EQ(g_GameMain->stageLayerAttr[8][5], 42);
  EXPECT_STREQ(g_GameMain->stageLayerName[5], "layer.bmp");
  EXPECT_EQ(cdib[CDIB_SCREEN]->GetPixel(500, 500) & kRgb, 0x040506u);  // not redrawn
}

}  // namespace
}  // namespace velmora::test
