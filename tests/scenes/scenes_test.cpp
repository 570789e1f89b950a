// The test scenes called directly, as a mode step would call them: the
// transition bench's stepping, titles, rule pictures, durations, frame
// counter and its effect-34 end; the point field's first points and title;
// the sway's offsets and picture; the rain per frame; the drawing-mode
// toggles on the press edge; the effect sequence to its end and its restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/dsound.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "sequences/test_scenes.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "sound/sound_channel.h"
#include "tests/support/harness.h"
#include "tools/lib/bmp_writer.h"

namespace velmora::test {
namespace {

constexpr DWORD T0 = 50000;

// Pixel (x, y) of a patterned picture: red and green the low bytes of x and
// y, blue the picture's id and the high bits.
constexpr std::uint32_t Pattern(int id, int x, int y) {
  return (static_cast<std::uint32_t>(x & 0xFF) << 16) | (static_cast<std::uint32_t>(y & 0xFF) << 8) |
         static_cast<std::uint32_t>((id << 4) | ((x >> 8) << 1) | (y >> 9));
}

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetManualMixing(true);
    h_.clock().Set(T0);
    ASSERT_TRUE(h_.Start());
    ResetTestScenes();
    if (!cdib[0]) cdib[0] = new CDib;
    cdib[0]->Create(nullptr, 800, 600, 32);
    cdib[0]->FillRect(0, 0, 800, 600, 0x000000);
  }
  void TearDown() override {
    for (CSeChannel*& c : g_SeChannel) {
      if (c) c->KillFadeTimer();
      delete c;
      c = nullptr;
    }
    ResetTestScenes();
    h_.Shutdown();
    platform::SetManualMixing(false);
  }
  void WritePicture(const std::string& path, int w, int h, int id) const {
    tools::BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.pixels[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | Pattern(id, x, y);
    tools::BmpOptions o;
    o.bitCount = 32;
    h_.dir().Write(path, tools::EncodeBmp(img, o));
  }
  void At(DWORD t) { h_.clock().Set(T0 + t); }
  static std::uint32_t Screen(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFFu; }
  Harness h_;
};

// The screen is 16x16 while it lives: a run of thousands of frames stays
// quick, and what a scene puts there is still read back.
class SmallScreen {
 public:
  SmallScreen() : saved_(cdib[CDIB_SCREEN]) {
    cdib[CDIB_SCREEN] = new CDib;
    cdib[CDIB_SCREEN]->Create(nullptr, 16, 16, 32);
  }
  ~SmallScreen() {
    delete cdib[CDIB_SCREEN];
    cdib[CDIB_SCREEN] = saved_;
  }
  SmallScreen(const SmallScreen&) = delete;
  SmallScreen& operator=(const SmallScreen&) = delete;

 private:
  CDib* saved_;
};

TEST_F(Scenes, TheBenchStepsOverTheNumbersWithoutAnEffect) {
  const struct {
    int from;
    bool up;
    int to;
  } cases[] = {{31, true, 33}, {35, true, 38}, {67, true, 69}, {79, true, 0}, {0, true, 1},
               {0, false, 79}, {38, false, 35}, {33, false, 31}, {69, false, 67}, {1, false, 0}};
  for (const auto& c : cases) EXPECT_EQ(NextBenchEffect(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
}

TEST_F(Scenes, TheBenchRunsAnEffectAndCountsItsFrames) {
  WritePicture("bmp/e035.bmp", 800, 600, 1);
  WritePicture("bmp/e037.bmp", 800, 600, 2);
  WritePicture("bmp/mask02.bmp", 800, 600, 3);
  WritePicture("bmp/mask30.bmp", 800, 600, 4);
  HWND w = h_.window();
  SmallScreen small;
  // a soft wipe over its rule picture runs 2000 ms
  g_TransitionTest.effect = 41;
  At(0);
  RunTransitionTest(w);
  EXPECT_EQ(h_.WindowTitle(), "41");
  ASSERT_NE(g_TransMask, nullptr);
  EXPECT_EQ(g_TransMask->GetPixel(0, 0) & 0xFFFFFF, Pattern(3, 0, 0)) << "mask02 for effect 41";
  for (DWORD t = 1; t < 2000; ++t) {
    At(t);
    RunTransitionTest(w);
  }
  EXPECT_EQ(g_TransitionTest.state, 1);
  At(2000);
  RunTransitionTest(w);
  EXPECT_EQ(g_TransitionTest.state, 3);
  // 2000 frames drawn (t 0 to 1999), counted in eight bits
  EXPECT_EQ(h_.WindowTitle(), "41:" + std::to_string(2000 % 256));
  EXPECT_EQ(Screen(10, 12), Pattern(1, 10, 12)) << "the new picture on screen";
  EXPECT_EQ(cdib[1], nullptr);
  EXPECT_EQ(cdib[0]->GetPixel(10, 20) & 0xFFFFFF, Pattern(1, 10, 20));

  // the buttons step the number and retitle; a click starts the next run
  g_MouseState->rButton = 1;
  RunTransitionTest(w);
  EXPECT_EQ(h_.WindowTitle(), "42:208");
  g_MouseState->mButton = 1;
  RunTransitionTest(w);
  g_MouseState->mButton = 1;
  RunTransitionTest(w);
  EXPECT_EQ(h_.WindowTitle(), "40:208");
  for (int k = 0; k < 6; ++k) {
    g_MouseState->rButton = 1;
    RunTransitionTest(w);
  }
  EXPECT_EQ(g_TransitionTest.effect, 46);
  g_TransitionTest.effect = 69;
  g_MouseState->lButton = 1;
  RunTransitionTest(w);
  EXPECT_EQ(g_TransitionTest.runs, 1);
  EXPECT_EQ(g_MouseState->lButton, 0);
  At(3000);
  RunTransitionTest(w);
  EXPECT_EQ(h_.WindowTitle(), "69");
  EXPECT_EQ(g_TransMask->GetPixel(0, 0) & 0xFFFFFF, Pattern(4, 0, 0)) << "mask30 for effect 69";
  // the other effects run 1000 ms; Ctrl ends a run at once
  At(3999);
  RunTransitionTest(w);
  EXPECT_EQ(g_TransitionTest.state, 1);
  g_MouseState->ctrl = 1;
  RunTransitionTest(w);
  EXPECT_EQ(g_TransitionTest.state, 3);
  EXPECT_EQ(g_MouseState->ctrl, 0);
  EXPECT_EQ(h_.WindowTitle(), "69:2");
  EXPECT_EQ(Screen(10, 12), Pattern(2, 10, 12)) << "the other picture, e037";

  // after effect 34 the screen keeps its last frame
  g_TransitionTest.effect = 34;
  g_MouseState->lButton = 1;
  RunTransitionTest(w);
  At(4000);
  RunTransitionTest(w);
  At(4500);
  RunTransitionTest(w);
  const std::uint32_t mid = Screen(8, 8);
  At(5000);
  RunTransitionTest(w);
  EXPECT_EQ(g_TransitionTest.state, 3);
  EXPECT_EQ(Screen(8, 8), mid);
  EXPECT_EQ(cdib[0]->GetPixel(400, 300) & 0xFFFFFF, Pattern(1, 400, 300)) << "slot 0 has the picture";
  EXPECT_EQ(g_TransMask->GetPixel(0, 0) & 0xFFFFFF, Pattern(4, 0, 0)) << "no rule picture of its own";
}

TEST_F(Scenes, ThePointFieldStartsTheSameEveryRun) {
  HWND w = h_.window();
  for (int run = 0; run < 2; ++run) {
    ResetTestScenes();
    RunPointFieldTest(w);
    const Point3D* p = g_PointFieldTest.points.get();
    // seeded with 0: (value x index) mod 1600 - 800, then one frame's fall of 2
    EXPECT_EQ(p[0].x, -800);
    EXPECT_EQ(p[0].y, -798);
    EXPECT_EQ(p[0].z, -800);
    EXPECT_EQ(p[1].x, 37);
    EXPECT_EQ(p[1].y, 57);
    EXPECT_EQ(p[1].z, -203);
    EXPECT_EQ(p[2].x, -70);
    EXPECT_EQ(p[2].y, -228);
    EXPECT_EQ(p[2].z, -700);
    // seen from (0, 0, 400): depth 1200 / 400, screen (800 / 3, -798 / 3)
    EXPECT_EQ(h_.WindowTitle(), "<0> [0.00] point[ 266:-266][3.00]");
  }
  g_MouseState->lButton = 1;
  RunPointFieldTest(w);
  g_MouseState->lButton = 0;
  EXPECT_EQ(h_.WindowTitle().substr(0, 11), "<0> [0.01] ") << "the pitch step of the frame";
}

TEST_F(Scenes, TheSwaySwingsToBothSidesAndComesToRest) {
  // a = 300 - 300 sin(d / 4), g = a sin d, d = ms x 360 / 2500
  const struct {
    DWORD ms;
    int g;
  } cases[] = {{0, 0}, {625, 187}, {1250, 0}, {1875, -23}, {2499, 0}};
  for (const auto& c : cases) EXPECT_EQ(SwayOffset(c.ms), c.g) << c.ms;
  WritePicture("bmp/e027.bmp", 1700, 1400, 6);
  HWND w = h_.window();
  At(0);
  RunSwayTest(w);
  EXPECT_EQ(Screen(0, 0), Pattern(6, 400, 400));
  At(625);
  RunSwayTest(w);
  EXPECT_EQ(Screen(0, 0), Pattern(6, 587, 213));
  At(1875);
  RunSwayTest(w);
  EXPECT_EQ(Screen(0, 0), Pattern(6, 377, 423));
  At(2500);
  RunSwayTest(w);
  EXPECT_EQ(g_SwayTest.state, 2) << "at rest";
  At(2600);
  g_MouseState->lButton = 1;
  RunSwayTest(w);
  EXPECT_EQ(g_MouseState->lButton, 0);
  EXPECT_EQ(g_SwayTest.state, 1);
  At(2600 + 625);
  RunSwayTest(w);
  EXPECT_EQ(Screen(0, 0), Pattern(6, 587, 213)) << "again from its start";
}

TEST_F(Scenes, TheRainFallsByTheFrame) {
  HWND w = h_.window();
  RunRainTest(w);
  for (const TestParticle& p : g_TestParticles) {
    EXPECT_GE(p.z, 0);
    EXPECT_LE(p.z, 127);
    EXPECT_EQ(p.ground, p.z / 2 + 240);
  }
  TestParticle& far = g_TestParticles[3];
  TestParticle& near = g_TestParticles[70];
  far = TestParticle{};
  far.x = 100, far.y = 0, far.z = 64, far.length = far.ground = 272;
  near = far;
  // however long a frame takes, a far drop falls 48 and a near one 64
  for (DWORD t : {5000u, 5001u, 9000u}) {
    At(t);
    RunRainTest(w);
  }
  EXPECT_EQ(far.y, 144);
  EXPECT_EQ(near.y, 192);
  EXPECT_EQ(far.length, 272) << "above its ground line (y + 272 < 64 + 472)";
  // at its ground line (y 264 and below) it sinks 48 a frame and its splash is armed
  At(9001);
  RunRainTest(w);
  EXPECT_EQ(far.y, 192);
  EXPECT_EQ(far.length, 272);
  At(9002);
  RunRainTest(w);
  EXPECT_EQ(far.armed, 0);
  At(9003);
  RunRainTest(w);
  EXPECT_EQ(far.y, 288);
  EXPECT_EQ(far.length, 224);
  EXPECT_EQ(far.armed, 1);
  EXPECT_EQ(far.splashTime, T0 + 9003);
}

TEST_F(Scenes, TheCleanUpStatesLetTheirObjectsGo) {
  HWND w = h_.window();
  RunRainTest(w);
  ASSERT_NE(g_RainTest.blender, nullptr);
  g_RainTest.state = 2;
  RunRainTest(w);
  EXPECT_NE(g_RainTest.blender, nullptr) << "only a left click ends it";
  EXPECT_EQ(g_RainTest.state, 2);
  g_MouseState->lButton = 1;
  RunRainTest(w);
  EXPECT_EQ(g_RainTest.blender, nullptr);
  EXPECT_EQ(g_RainTest.state, 0);
  EXPECT_EQ(g_MouseState->lButton, 0);
  RunRainTest(w);
  EXPECT_NE(g_RainTest.blender, nullptr) << "the next call sets the scene up again";
  EXPECT_EQ(g_RainTest.state, 1);

  RunPointFieldTest(w);
  ASSERT_NE(g_PointFieldTest.camera, nullptr);
  g_PointFieldTest.state = 2;
  RunPointFieldTest(w);
  EXPECT_EQ(g_PointFieldTest.camera, nullptr);
  EXPECT_EQ(g_PointFieldTest.points, nullptr);
  RunPointFieldTest(w);
  EXPECT_EQ(g_PointFieldTest.state, 2) << "it stays there";
}

TEST_F(Scenes, TheSecondCharacterShowsOnlyAfterAClickAndOnlyOnTheLeft) {
  tools::BmpImage body{400, 600, std::vector<std::uint32_t>(400u * 600u, 0xFF804020u)};
  tools::BmpOptions o;
  o.bitCount = 32;
  h_.dir().Write("chara/hat100a.bmp", tools::EncodeBmp(body, o));
  WritePicture("bmp/bg01a.bmp", 800, 600, 7);
  HWND w = h_.window();
  RunRainTextTest(w);
  // body B centred on x 600: columns 400..799, beyond the 400 drawn
  body = tools::BmpImage{500, 600, std::vector<std::uint32_t>(500u * 600u, 0xFF804020u)};
  h_.dir().Write("chara/hat100a.bmp", tools::EncodeBmp(body, o));
  ResetTestScenes();
  RunRainTextTest(w);
  EXPECT_EQ(Screen(380, 20), Pattern(7, 380, 20)) << "B not composed yet";
  g_MouseState->rButton = 1;
  RunRainTextTest(w);
  EXPECT_EQ(g_MouseState->rButton, 0);
  EXPECT_EQ(g_RainTextTest.faceB, 1);
  EXPECT_EQ(Screen(380, 20), 0x804020u) << "B's left edge at x 350";
  EXPECT_EQ(Screen(420, 20), Pattern(7, 420, 20)) << "the right half of the screen never shows it";
}

TEST_F(Scenes, DrawModeTogglesFlipOnThePress) {
  HWND w = h_.window();
  RunDrawModeTest(w);
  g_MouseState->x = 15;
  g_MouseState->y = 20;
  g_MouseState->lButton = 1;
  RunDrawModeTest(w);
  RunDrawModeTest(w);  // held: no second flip
  EXPECT_FALSE(g_DrawModeTest.alpha);
  g_MouseState->lButton = 0;
  RunDrawModeTest(w);
  g_MouseState->y = 40;
  g_MouseState->lButton = 1;
  RunDrawModeTest(w);
  EXPECT_TRUE(g_DrawModeTest.blend);
  g_MouseState->lButton = 0;
  RunDrawModeTest(w);
  g_MouseState->x = 30;
  g_MouseState->lButton = 1;
  RunDrawModeTest(w);
  EXPECT_TRUE(g_DrawModeTest.blend) << "beside the labels";
  EXPECT_TRUE(g_DrawModeTest.opaque);
}

TEST_F(Scenes, TheEffectSequenceRunsToItsHoldAndStartsAgain) {
  // every picture it loads, large enough for the windows it reads
  const struct {
    const char* name;
    int w, h;
  } pictures[] = {{"f036bk3", 800, 600},      {"01f", 800, 600},         {"f036bk3-1", 800, 600},
                  {"f036bk2-1", 800, 600},    {"sample003", 908, 1020},  {"sample004", 800, 600},
                  {"test001", 800, 600},      {"test002", 800, 600},     {"test003", 800, 600},
                  {"test004", 800, 600},      {"test005", 800, 600},     {"test006", 1006, 600},
                  {"test007", 1006, 600},     {"test008", 1006, 600},    {"red_eye", 64, 64},
                  {"f003b", 800, 600},        {"f003b01-1", 800, 600},   {"f003b01", 800, 600},
                  {"f003b02", 800, 600},      {"f003b03", 800, 600},     {"f003b04", 800, 600},
                  {"f003b05", 800, 600},      {"f003c01-01", 832, 1000}, {"f003c01-02", 832, 1000},
                  {"f003c01", 800, 600},      {"f003c02", 800, 600},     {"f003c03", 832, 700},
                  {"f003c04", 800, 600},      {"sample0007", 800, 600},  {"sample0006", 800, 600}};
  int id = 0;
  for (const auto& p : pictures) WritePicture(std::string("bmp/") + p.name + ".bmp", p.w, p.h, ++id & 15);
  for (const char* m : {"mask32", "mask34", "mask33", "Mask35", "Mask02", "Mask03", "Mask17", "Mask36"})
    WritePicture(std::string("bmp/") + m + ".bmp", 800, 600, 0);
  HWND w = h_.window();
  DWORD t = 0;
  RunEffectSequenceTest(w);
  EXPECT_EQ(g_EffectSequenceTest.step, 1);
  EXPECT_NE(g_SeChannel[3], nullptr) << "the four effect channels";
  int at19 = -1;
  // 50 ms frames: every step keeps its time, the trail starts one sprite a frame
  for (int k = 0; k < 10000 && g_EffectSequenceTest.step != 43; ++k) {
    t += 50;
    At(t);
    RunEffectSequenceTest(w);
    if (g_EffectSequenceTest.step == 19 && at19 < 0) at19 = static_cast<int>(t);
  }
  ASSERT_EQ(g_EffectSequenceTest.step, 43);
  EXPECT_EQ(g_EffectSequenceTest.trailCount, 64) << "the whole glint trail ran";
  ASSERT_GT(at19, 0);
  for (int k = 0; k < 10; ++k) {
    t += 50;
    At(t);
    RunEffectSequenceTest(w);
  }
  EXPECT_EQ(g_EffectSequenceTest.step, 43) << "it holds until a click";
  EXPECT_EQ(Screen(400, 300), 0xFFFFFFu) << "zoomed into white";
  g_MouseState->lButton = 1;
  RunEffectSequenceTest(w);
  EXPECT_EQ(g_EffectSequenceTest.step, 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(g_SeChannel[k], nullptr);
  EXPECT_EQ(g_MouseState->lButton, 1) << "the click is not taken";
  RunEffectSequenceTest(w);
  EXPECT_EQ(g_EffectSequenceTest.step, 1) << "set up again";
  EXPECT_NE(g_SeChannel[3], nullptr);
}

}  // namespace
}  // namespace velmora::test
