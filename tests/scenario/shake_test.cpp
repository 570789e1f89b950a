// The shake and weather commands run through the interpreter, the shake
// offset over time, and what the window shows while a shake runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/degree.h"
#include "graphics/dib.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/window.h"
#include "scenario/scenario.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "tests/scenario/picture_fixture.h"

namespace velmora::test {
namespace {

// The sine of whole degrees the offsets are made of (the degree table, both halves).
double Sine(int deg) { return deg % 360 < 180 ? SinDeg(deg % 180) : -SinDeg(deg % 180); }

class ShakeTest : public PictureFixture {
 protected:
  void TearDown() override {
    g_SystemData.skipMotion = 0;
    if (g_Scenario) g_Scenario->shakeActive = 0;
  }
  // Runs one SCR_SHAKE and puts the clock at its start.
  void Shake(int kind, int repeat, int amplitude, int period) {
    Run("SCR_SHAKE kind=" + std::to_string(kind) + " repeat=" + std::to_string(repeat) +
            " amplitude=" + std::to_string(amplitude) + " period=" + std::to_string(period) + "\nSCR_END\n",
        1);
    t0_ = s().shakeStart;
  }
  void At(DWORD ms) { h_.clock().Set(t0_ + ms); }
  void Ctrl(bool held) {
    h_.Key(VK_CONTROL, held);
    h_.Pump();
    ASSERT_EQ(g_MouseState->ctrl, held ? 1 : 0);
  }
  // Fills the back surface with a pattern and has the window painted.
  void Paint() {
    InvalidateRect(h_.window(), nullptr, FALSE);
    h_.Pump();
  }
  static std::uint32_t Stripe(int x, int y) { return static_cast<std::uint32_t>((y & 0xFF) << 8 | (x & 0xFF)); }
  static void FillBack(std::uint32_t (*f)(int, int)) {
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) cdib[CDIB_SCREEN]->SetPixel(x, y, f(x, y));
  }
  DWORD t0_ = 0;
};

TEST_F(ShakeTest, StoresItsOperandsAndStartsByKind) {
  struct Case {
    int kind;
    std::int32_t direction;  // after the command, from a direction of 7
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 2}, {6, 0}, {7, 0}, {9, 0}, {10, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    s().shakeDirection = 7;
    s().shakeActive = 0;
    Shake(c.kind, 1, -12, 345);
    EXPECT_EQ(s().shakeKind, c.kind);
    EXPECT_EQ(s().shakeRepeat, 1);
    EXPECT_EQ(s().shakeAmplitude, -12);
    EXPECT_EQ(s().shakePeriod, 345);
    EXPECT_EQ(s().shakeActive, 1);
    EXPECT_EQ(s().shakeDirection, c.direction);
    EXPECT_EQ(mode(), MODE_SCRIPT);
  }
}

// With Ctrl held or motion skipped only the rotation starts; the other kinds
// keep their parameters and the active flag they had.
TEST_F(ShakeTest, SkippingStartsOnlyTheRotation) {
  struct Case {
    bool ctrl, skipMotion;
    int kind;
    std::uint8_t activeBefore, activeAfter;
  } cases[] = {
      {true, false, 3, 0, 0},  {true, false, 3, 1, 1},  {false, true, 0, 0, 0},
      {true, true, 6, 0, 0},   {true, false, 10, 0, 1}, {false, true, 10, 0, 1},
      {false, false, 3, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ctrl " + std::to_string(c.ctrl) + " skipMotion " + std::to_string(c.skipMotion) + " kind " +
                 std::to_string(c.kind));
    Ctrl(c.ctrl);
    g_SystemData.skipMotion = c.skipMotion;
    s().shakeActive = c.activeBefore;
    s().shakeStart = 5;
    s().shakeDirection = 0;
    delete cdib[1];
    cdib[1] = nullptr;
    Shake(c.kind, 0, 4, 100);
    EXPECT_EQ(s().shakeKind, c.kind);
    EXPECT_EQ(s().shakeActive, c.activeAfter);
    const bool started = (c.ctrl || c.skipMotion) ? c.kind == 10 : true;
    EXPECT_EQ(s().shakeStart != 5, started);
    if (c.kind == 10) {
      ASSERT_NE(cdib[1], nullptr);
      EXPECT_EQ(cdib[1]->GetWidth(), 800);
      EXPECT_EQ(cdib[1]->GetHeight(), 600);
      EXPECT_EQ(cdib[1]->GetPixel(399, 299) & kRgb, 0u);
    }
    // kind 3 held back over a stopped kind-0 state: direction 0
    if (!started) {
      EXPECT_EQ(s().shakeDirection, 0);
    }
  }
  Ctrl(false);
}

TEST_F(ShakeTest, SineKindsSwingOncePerPeriod) {
  Shake(0, 0, 10, 400);
  const struct {
    DWORD ms;
    int offset;
  } swing[] = {{0, 0}, {50, 7}, {100, 10}, {200, 0}, {300, -10}, {399, 0}};
  for (auto p : swing) {
    At(p.ms);
    EXPECT_EQ(s().GetShakeOffset(0), p.offset) << p.ms << " ms";
    EXPECT_EQ(s().shakeActive, 1);
  }
  At(400);
  EXPECT_EQ(s().GetShakeOffset(0), 0);
  EXPECT_EQ(s().shakeActive, 0);
}

TEST_F(ShakeTest, RepeatRestartsAndAlternatesTheDiagonal) {
  Shake(2, 1, 10, 400);
  EXPECT_EQ(s().shakeDirection, 1);
  At(100);
  EXPECT_EQ(s().GetShakeOffset(0), 10);
  At(450);  // past the period: a new one starts now, at offset 0
  EXPECT_EQ(s().GetShakeOffset(0), 0);
  EXPECT_EQ(s().shakeDirection, 2);
  EXPECT_EQ(s().shakeStart, t0_ + 450);
  At(550);
  EXPECT_EQ(s().GetShakeOffset(0), 10);
  At(850);
  s().GetShakeOffset(0);
  EXPECT_EQ(s().shakeDirection, 1);
  EXPECT_EQ(s().shakeActive, 1);
  // kind 0 repeats without a direction
  Shake(0, 1, 10, 400);
  At(400);
  s().GetShakeOffset(0);
  EXPECT_EQ(s().shakeDirection, 0);
  EXPECT_EQ(s().shakeActive, 1);
}

TEST_F(ShakeTest, PeriodOfZeroEndsTheShake) {
  for (int period : {0, -5}) {
    Shake(1, 1, 10, period);
    At(3);
    EXPECT_EQ(s().GetShakeOffset(0), 0);
    EXPECT_EQ(s().shakeActive, 0);
  }
}

TEST_F(ShakeTest, LongPeriodsDoNotOverflow) {
  // 2^31 - 1 ms: (elapsed x 360) overflows 32 bits long before the period ends
  Shake(0, 0, 100, 0x7FFFFFFF);
  At(0x7FFFFFFFu / 4 + 1);
  EXPECT_EQ(s().GetShakeOffset(0), 100);
  EXPECT_EQ(s().shakeActive, 1);
}

TEST_F(ShakeTest, RasterWaveSwellsThenHoldsAndMovesPerPaint) {
  Shake(6, 0, 8, 1000);
  EXPECT_EQ(s().shakeDirection, 0);
  // line 0 turns the phase by 4 degrees; the other lines read it
  At(500);
  EXPECT_EQ(s().GetShakeOffset(0), static_cast<int>(std::sin(4 * M_PI / 180) * 8));  // 0
  EXPECT_EQ(s().shakeDirection, 4);
  EXPECT_EQ(s().GetShakeOffset(86), 8);  // sin 90 x amplitude 8
  EXPECT_EQ(s().GetShakeOffset(266), -8);
  EXPECT_EQ(s().shakeDirection, 4);
  s().shakeDirection = 86;  // line 0 then reads 90 degrees
  At(999);                  // trunc(8 x sin 179) = 0
  EXPECT_EQ(s().GetShakeOffset(0), 0);
  s().shakeDirection = 86;
  At(1000);
  EXPECT_EQ(s().GetShakeOffset(0), 8);
  s().shakeDirection = 86;
  At(250);  // a quarter in: trunc(8 x sin 45) = 5
  EXPECT_EQ(s().GetShakeOffset(0), 5);
  s().shakeDirection = 358;  // wraps to 2
  At(60000);
  s().GetShakeOffset(0);
  EXPECT_EQ(s().shakeDirection, 2);
  EXPECT_EQ(s().shakeActive, 1);  // never ends by itself
}

TEST_F(ShakeTest, RotationOffsetIsZeroAndNeverEnds) {
  Shake(10, 0, 50, 30);
  At(100000);
  EXPECT_EQ(s().GetShakeOffset(0), 0);
  EXPECT_EQ(s().shakeActive, 1);
}

// The window over a shake of kind 0: shifted by the offset, the uncovered
// columns keep the picture they showed; SCR_SHAKE_STOP paints unshifted at once.
TEST_F(ShakeTest, WindowShowsTheShiftAndStopsAtOnce) {
  FillBack([](int x, int y) { return Stripe(x, y) | 0x100000u; });
  Paint();
  Load("SCR_SHAKE kind=0 repeat=1 amplitude=6 period=400\nSCR_SHAKE_STOP\nSCR_END\n");
  ASSERT_EQ(ScriptTest::Run(1), 1);
  t0_ = s().shakeStart;
  FillBack(Stripe);
  At(100);
  Paint();
  for (int y : {0, 300, 599}) {
    for (int x : {0, 5}) EXPECT_EQ(h_.WindowPixel(x, y), Stripe(x, y) | 0x100000u) << x << "," << y;
    for (int x : {6, 400, 799}) EXPECT_EQ(h_.WindowPixel(x, y), Stripe(x - 6, y)) << x << "," << y;
  }
  ASSERT_EQ(ScriptTest::Run(1), 1);
  EXPECT_EQ(s().shakeActive, 0);
  EXPECT_EQ(s().shakeKind, 0);
  Paint();
  for (int x : {0, 5, 6, 799}) EXPECT_EQ(h_.WindowPixel(x, 10), Stripe(x, 10));
}

// Kinds 6 and 7 on a striped picture: each window line is its own line
// shifted sideways (6), or is filled from the line its offset names (7).
TEST_F(ShakeTest, RasterWavesShiftLineByLine) {
  for (int kind : {6, 7}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    FillBack([](int, int) { return 0x00ABCDEFu; });
    s().shakeActive = 0;
    Paint();
    Shake(kind, 0, 20, 100);
    FillBack(Stripe);
    At(5000);
    s().shakeDirection = 356;  // line 0 turns it to 0: line i is shifted by trunc(20 sin i)
    Paint();
    EXPECT_EQ(s().shakeDirection, 0);
    int bad = 0;
    for (int y = 0; y < 600; ++y) {
      const int d = static_cast<int>(Sine(y) * 20);
      for (int x = 0; x < 800; ++x) {
        int sx = kind == 6 ? x - d : x, sy = kind == 7 ? y + d : y;
        std::uint32_t want = sx < 0 || sx >= 800 || sy < 0 || sy >= 600 ? 0x00ABCDEFu : Stripe(sx, sy);
        if (h_.WindowPixel(x, y) != want) ++bad;
      }
    }
    EXPECT_EQ(bad, 0);
  }
}

TEST_F(ShakeTest, WeatherLoadsKeepsAndDropsItsPicture) {
  Picture("bmp/noise.bmp", 800, 600, 0x112233);
  Picture("bmp/cloud.bmp", 800, 600, 0x445566);
  Load("SCR_WEATHER kind=2\nSCR_WEATHER kind=1\nSCR_WEATHER kind=3\nSCR_WEATHER_STOP\nSCR_END\n");
  const DWORD start = timeGetTime();
  Step();
  EXPECT_EQ(s().weatherKind, 2);
  EXPECT_EQ(Rgb(g_OverlayDib, 3, 3), 0x445566u);
  EXPECT_GE(s().overlayStepTime, start);
  s().overlayScroll = 77;
  Step();
  EXPECT_EQ(s().weatherKind, 1);
  EXPECT_EQ(s().overlayScroll, 0);
  EXPECT_EQ(Rgb(g_OverlayDib, 3, 3), 0x112233u);  // the noise replaces the cloud
  s().overlayScroll = 77;
  Step();
  EXPECT_EQ(s().weatherKind, 3);
  EXPECT_EQ(s().overlayScroll, 0);
  EXPECT_EQ(Rgb(g_OverlayDib, 3, 3), 0x112233u);  // kept
  Step();
  EXPECT_EQ(s().weatherKind, 0);
  EXPECT_EQ(s().overlayStepTime, 0u);
  EXPECT_EQ(g_OverlayDib, nullptr);
  EXPECT_EQ(mode(), MODE_SCRIPT);
}


// ---- The band and particle drawers, called directly -------------------------

// An opaque 32-bit surface of a pattern.
CDib* Surface(int w, int hgt, std::uint32_t (*f)(int, int)) {
  CDib* d = new CDib;
  d->Create(nullptr, w, hgt, 32);
  for (int y = 0; y < hgt; ++y)
    for (int x = 0; x < w; ++x) d->SetPixel(x, y, 0xFF000000u | f(x, y));
  return d;
}

class DrawerTest : public ShakeTest {
 protected:
  void SetUp() override {
    ShakeTest::SetUp();
    FillBack([](int, int) { return 0x00204060u; });
  }
  void TearDown() override {
    DeleteDib(g_OverlayDib);
    DeleteDib(g_ParticleDib);
    ShakeTest::TearDown();
  }
  static std::uint32_t Back(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & kRgb; }
  static void DeleteDib(CDib*& d) {
    delete d;
    d = nullptr;
  }
  // A level blend repeated n times over a destination.
  static std::uint32_t MixTimes(std::uint32_t src, std::uint32_t dst, int level, int n) {
    for (int i = 0; i < n; ++i) dst = Mix(src, dst, level);
    return dst;
  }
};

std::uint32_t OverlayPattern(int x, int y) { return static_cast<std::uint32_t>(0x800000 | (y & 0x1FF) << 10 | x); }
std::uint32_t BasePattern(int x, int y) { return static_cast<std::uint32_t>(0x400000 | (y & 0x1FF) << 10 | x); }

TEST_F(DrawerTest, OverlayBandWrapsAndScrollsSixTimesASecond) {
  delete cdib[0];
  cdib[0] = Surface(800, 600, BasePattern);
  g_OverlayDib = Surface(800, 600, OverlayPattern);
  s().overlayScroll = 5;
  const DWORD now = timeGetTime();
  s().overlayStepTime = now - 166;
  ASSERT_TRUE(s().DrawOverlayBand());
  EXPECT_EQ(s().overlayScroll, 5);  // not more than 166 ms yet
  for (int y : {0, 109, 490, 599}) EXPECT_EQ(Back(300, y), 0x00204060u) << y;
  for (int y : {110, 300, 489}) {
    EXPECT_EQ(Back(0, y), OverlayPattern(795, y - 35)) << y;
    EXPECT_EQ(Back(4, y), OverlayPattern(799, y - 35)) << y;
    EXPECT_EQ(Back(5, y), OverlayPattern(0, y - 35)) << y;
    EXPECT_EQ(Back(799, y), OverlayPattern(794, y - 35)) << y;
  }
  h_.clock().Set(now + 1);
  s().DrawOverlayBand();
  EXPECT_EQ(s().overlayScroll, 6);
  EXPECT_EQ(s().overlayStepTime, now + 1);
  s().overlayScroll = 799;
  s().overlayStepTime = now - 500;
  s().DrawOverlayBand();
  EXPECT_EQ(s().overlayScroll, 0);
  EXPECT_EQ(Back(0, 200), OverlayPattern(1, 165));
  EXPECT_EQ(Back(798, 200), OverlayPattern(799, 165));
  EXPECT_EQ(Back(799, 200), OverlayPattern(0, 165));
}

TEST_F(DrawerTest, NothingIsDrawnWithoutTheirPictures) {
  delete cdib[0];
  cdib[0] = Surface(800, 600, BasePattern);
  s().overlayStepTime = timeGetTime() - 1000;
  s().DrawOverlayBand();
  s().particlesOn = 1;
  s().DrawParticles(true);
  s().DrawRandomParticles(cdib[CDIB_SCREEN]);
  int changed = 0;
  for (int y = 0; y < 600; y += 3)
    for (int x = 0; x < 800; x += 3) changed += Back(x, y) != 0x00204060u;
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(s().overlayScroll, 0);
}

TEST_F(DrawerTest, ParticlesFallAndStartAgainAtTheTop) {
  g_ParticleDib = Surface(16, 16, [](int, int) { return 0x00FFFFFFu; });
  s().particleState = RECT{100, 100, 300, 300};
  for (int set = 0; set < 3; ++set)
    for (Particle& p : s().particleSet[set]) p = Particle{150, 150, 1, set == 2 ? 4 : 3, 0};
  s().particleSet[0][0] = Particle{120, 130, 0, 3, 0};  // falls 2
  s().particleSet[0][1] = Particle{200, 291, 0, 3, 0};  // leaves below 300 - 8
  s().particleSet[2][0] = Particle{240, 180, -1, 4, 0}; // falls 2, drifts left
  platform::srand(11);
  const int r1 = platform::rand(), r2 = platform::rand();
  platform::srand(11);
  s().particleTime = timeGetTime() - 21;
  s().DrawParticles(true);
  EXPECT_EQ(s().particleSet[0][0].y, 132);
  EXPECT_EQ(s().particleSet[0][1].x, 100 + r1 % 200);
  EXPECT_EQ(s().particleSet[0][1].y, 100);
  EXPECT_EQ(s().particleSet[0][1].sizeClass, 1 + r2 % 2 + 1);
  EXPECT_EQ(s().particleSet[2][0].x, 239);
  EXPECT_EQ(s().particleSet[2][0].y, 182);
  EXPECT_EQ(s().particleSet[1][5].y, 152);
  // the small particle lies at 8x8 level 160, the large one unstretched at 240
  EXPECT_EQ(Back(120, 132), Mix(0xFFFFFF, 0x204060, 160));
  EXPECT_EQ(Back(127, 139), Mix(0xFFFFFF, 0x204060, 160));
  EXPECT_EQ(Back(128, 132), 0x00204060u);
  EXPECT_EQ(Back(239, 182), Mix(0xFFFFFF, 0x204060, 240));
  EXPECT_EQ(Back(254, 197), Mix(0xFFFFFF, 0x204060, 240));
  EXPECT_EQ(Back(255, 197), 0x00204060u);
  // within 20 ms nothing moves
  s().DrawParticles(true);
  EXPECT_EQ(s().particleSet[0][0].y, 132);
  // an empty or inverted rectangle stops them, without a remainder by 0
  for (RECT r : {RECT{100, 100, 100, 300}, RECT{300, 100, 100, 300}, RECT{0, 50, 800, 40}}) {
    s().particleState = r;
    s().particleTime = timeGetTime() - 100;
    s().DrawParticles(true);
    EXPECT_EQ(s().particleSet[0][0].y, 132);
    s().DrawRandomParticles(cdib[CDIB_SCREEN]);
  }
}

TEST_F(DrawerTest, RandomParticlesByLevel) {
  g_ParticleDib = Surface(16, 16, [](int, int) { return 0x00FFFFFFu; });
  s().particlesOn = 1;
  struct Case {
    std::uint8_t level;
    int small, medium, large;  // 0: nothing drawn
  } cases[] = {{0, 240, 254, 254}, {1, 128, 180, 200}, {2, 100, 120, 160}, {3, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    FillBack([](int, int) { return 0x00204060u; });
    s().particleLevel = c.level;
    s().particleState = RECT{50, 60, 51, 61};  // one point: every particle lands on it
    s().DrawRandomParticles(cdib[CDIB_SCREEN]);
    if (c.small == 0) {
      EXPECT_EQ(Back(50, 60), 0x00204060u);
      continue;
    }
    const std::uint32_t bg = 0x204060;
    EXPECT_EQ(Back(50, 60), MixTimes(0xFFFFFF, MixTimes(0xFFFFFF, MixTimes(0xFFFFFF, bg, c.small, 32), c.medium, 32),
                                     c.large, 4));
    EXPECT_EQ(Back(60, 70), MixTimes(0xFFFFFF, MixTimes(0xFFFFFF, bg, c.medium, 32), c.large, 4));
    EXPECT_EQ(Back(64, 74), MixTimes(0xFFFFFF, bg, c.large, 4));
    EXPECT_EQ(Back(66, 76), bg);
  }
  // scattered over a rectangle from the seeded generator
  s().particleLevel = 1;
  s().particleState = RECT{100, 200, 300, 250};
  platform::srand(5);
  const int rx = platform::rand(), ry = platform::rand();
  platform::srand(5);
  s().DrawRandomParticles(cdib[CDIB_SCREEN]);
  EXPECT_EQ(s().particleSet[0][0].x, 100 + rx % 200);
  EXPECT_EQ(s().particleSet[0][0].y, 200 + ry % 50);
  for (int set = 0; set < 3; ++set)
    for (int i = 0; i < 32; ++i) {
      const Particle& p = s().particleSet[set][i];
      EXPECT_TRUE(p.x >= 100 && p.x < 300 && p.y >= 200 && p.y < 250 && p.drift >= -1 && p.drift <= 1);
    }
  // with the star field on they are not drawn
  s().starFieldOn = 1;
  FillBack([](int, int) { return 0x00204060u; });
  s().DrawRandomParticles(cdib[CDIB_SCREEN]);
  EXPECT_EQ(Back(s().particleSet[0][0].x, s().particleSet[0][0].y), 0x00204060u);
  s().starFieldOn = 0;
}

TEST_F(DrawerTest, StarsGrowWithNearnessAndOneAtTheEyeIsSkipped) {
  g_ParticleDib = Surface(16, 16, [](int, int) { return 0x00FFFFFFu; });
  s().particlesOn = 1;
  s().starFieldOn = 1;
  // every star behind the eye (z 800 on the sphere of radius 800) but two
  for (Particle& p : s().particleSet[2]) p = Particle{0, 0, 900, 0, 0};
  s().particleSet[2][0] = Particle{0, 0, 800, 0, 0};  // in the eye's plane
  s().particleSet[2][1] = Particle{0, 0, 0, 0, 0};    // depth 1: half near, 9 pixels at weight 127
  s().particleTime = timeGetTime();
  s().DrawParticles(false);
  EXPECT_EQ(Back(396, 296), Mix(0xFFFFFF, 0x204060, 127));
  EXPECT_EQ(Back(404, 304), Mix(0xFFFFFF, 0x204060, 127));
  EXPECT_EQ(Back(395, 300), 0x00204060u);
  EXPECT_EQ(Back(405, 300), 0x00204060u);
  // a step moves each star 2 nearer; one beyond 800 goes back to -800
  s().particleTime = timeGetTime() - 17;
  s().DrawParticles(false);
  EXPECT_EQ(s().particleSet[2][1].drift, 2);
  EXPECT_EQ(s().particleSet[2][0].drift, -800);
  EXPECT_GE(s().particleSet[2][0].x, -800);
  EXPECT_LT(s().particleSet[2][0].x, 800);
}

}  // namespace
}  // namespace velmora::test
