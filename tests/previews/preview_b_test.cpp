// The second preview: its timeline with 1 ms and 8 ms frames (with the music
// off, without its files, with the left button held), the strips, a two-layer
// dissolve, the two-line build and the tall pan by exact pixels and golden
// pictures, skipping in any frame, and its channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "graphics/degree.h"
#include "graphics/dib.h"
#include "platform/dsound.h"
#include "platform/time.h"
#include "platform/window.h"
#include "scenario/scenario.h"
#include "sequences/preview_screen_b.h"
#include "shell/system_data.h"
#include "sound/ogg_source.h"
#include "sound/sound_channel.h"
#include "tests/previews/preview_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

using Events = std::vector<std::pair<std::string, DWORD>>;

// The screen at entry is patterned as photograph 15.
constexpr std::uint32_t Entry(int x, int y) { return PhotoPixel(15, x, y); }
constexpr std::uint32_t kTitle = 0xC01010, kStrip0 = 0xC02020, kStrip1 = 0xC03030, kWide = 0xC04040,
                        kLine0 = 0xC05050, kLine1 = 0xC06060, kShort = 0xC07070, kClosing = 0x5090C0,
                        kPiece0 = 0xC08080, kPiece1 = 0xC09090;

// Photograph ids by name: yokoku02_bNN is NN & 15, base09_1 is 9.
class PreviewBTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) Back()->SetPixel(x, y, PhotoPixel(15, x, y));
  }
  ScopedManualMixing mixing_;
  void WriteFiles() const {
    WriteSheet("system/yokoku02_p01.bmp", 620, 116,
               {{0, 0, 284, 64, kTitle}, {0, 64, 544, 26, kStrip0}, {0, 90, 620, 26, kStrip1}});
    WriteSheet("system/yokoku02_p02.bmp", 700, 66, {{0, 0, 700, 66, kWide}});
    WriteSheet("system/yokoku02_p03.bmp", 570, 88, {{0, 0, 570, 44, kLine0}, {0, 44, 570, 44, kLine1}});
    WriteSheet("system/yokoku02_p04.bmp", 524, 42, {{0, 0, 524, 42, kShort}});
    WriteSheet("system/yokoku_p06.bmp", 200, 520, {{0, 0, 200, 520, kClosing}});
    WriteSheet("system/yokoku02_p05.bmp", 296, 94, {{0, 0, 148, 94, kPiece0}, {148, 0, 148, 28, kPiece1}});
    const struct {
      int n, w, h;
    } photos[] = {{1, 1000, 750}, {2, 1000, 650}, {3, 1000, 750}, {4, 1000, 650}, {5, 1000, 700},
                  {6, 800, 1000}, {10, 1000, 650}, {11, 1000, 650}};
    for (const auto& p : photos) {
      char name[64];
      std::snprintf(name, sizeof name, "system/yokoku02_b%02d.bmp", p.n);
      WritePhoto(name, p.w, p.h, p.n & 15);
    }
    WritePhoto("system/base09_1.bmp", 800, 600, 9);
    WriteSound("bgm/bgm16.ogg", 22050);
    WriteSound("voice/kto0056a.ogg", 22050);
    WriteSound("voice/kto0754.ogg", 22050);
    WriteSound("voice/kto0810.ogg", 22050);
  }
  void StepAt(CPreviewScreenB& b, DWORD t) {
    h_.clock().Set(t);
    b.Step(nullptr);
  }
};

class PreviewBTimeline : public PreviewBTest {
 protected:
  Events Run(DWORD frame, bool leftHeld) {
    Events events;
    ScopedSmallScreen small;
    g_GameMain->mode = MODE_PREVIEW_B;
    CPreviewScreenB b;
    int phase = -1;
    bool music = false, playing = false, strip = false;
    int voices = 0;
    std::uint8_t active[3] = {};
    DWORD t = 0;
    for (int k = 0; k < 200000; ++k, t += frame) {
      g_MouseState->lButton = leftHeld ? 1 : 0;
      const int oldStep = b.step;
      StepAt(b, T0 + t);
      if (g_GameMain->mode != MODE_PREVIEW_B) {
        events.push_back({"script", t});
        break;
      }
      if (b.phase != phase) events.push_back({"phase " + std::to_string(b.phase), t});
      // the voice lines start as steps 6, 20 and 23 end
      if (b.step != oldStep && ((phase == 1 && b.step == 9) || (phase == 2 && (b.step == 21 || b.step == 24)))) {
        events.push_back({"voice " + std::to_string(++voices), t});
        EXPECT_NE(g_VoiceChannel[0], nullptr);
      }
      phase = b.phase;
      if (!music && b.musicStart != 0) {
        music = true;
        events.push_back({"music", b.musicStart - T0});
      }
      if (g_BgmChannel) playing = true;
      if (playing && !g_BgmChannel) {
        playing = false;
        events.push_back({"music stopped", t});
      }
      if (b.phase == 1 && !strip && b.layerActive[1]) {
        strip = true;
        events.push_back({"strip 1", t});
      }
      if (b.phase == 2 && (b.step == 6 || b.step == 13 || b.step == 8 || b.step == 32)) {
        for (int j = 1; j < 3; ++j)
          if (b.layerActive[j] && !active[j]) events.push_back({"layer " + std::to_string(j), t});
      }
      for (int j = 0; j < 3; ++j) active[j] = b.layerActive[j];
    }
    return events;
  }
};

// Hand-worked from the rules: strip 1 starts when strip 0's offset
// t x 128 / 8500 reaches 52 (t 3454), a layer when the one before it is
// half-way (2500 ms), the second line when the first's level passes 197
// (1553 ms), the second piece past 163 (1608 ms).
const Events kOneMs = {
    {"phase 1", 0},        {"music", 8001},         {"strip 1", 11955},       {"voice 1", 20455},
    {"phase 2", 23501},    {"layer 1", 38001},      {"layer 2", 40501},       {"layer 1", 47554},
    {"layer 1", 56556},    {"layer 2", 59056},      {"voice 2", 83558},       {"music stopped", 83558},
    {"voice 3", 91558},    {"layer 1", 108268},     {"phase 3", 110768},      {"phase 4", 115768},
    {"phase 5", 117768},   {"script", 117769}};
const Events kEightMs = {
    {"phase 1", 0},        {"music", 8008},         {"strip 1", 11968},       {"voice 1", 20472},
    {"phase 2", 23512},    {"layer 1", 38016},      {"layer 2", 40520},       {"layer 1", 47584},
    {"layer 1", 56608},    {"layer 2", 59112},      {"voice 2", 83640},       {"music stopped", 83640},
    {"voice 3", 91640},    {"layer 1", 108368},     {"phase 3", 110872},      {"phase 4", 115872},
    {"phase 5", 117872},   {"script", 117880}};

Events Without(Events e, const std::string& what) {
  e.erase(std::remove_if(e.begin(), e.end(), [&](const auto& x) { return x.first == what; }), e.end());
  return e;
}

TEST_F(PreviewBTimeline, CutsFallOnTheirTimesWithAnyFrameRate) {
  WriteFiles();
  EXPECT_EQ(Run(1, false), kOneMs);
  ClearChannels();
  EXPECT_EQ(Run(8, false), kEightMs);
  ClearChannels();
  g_SystemData.bgmOff = 1;
  EXPECT_EQ(Run(8, false), Without(kEightMs, "music stopped")) << "music off";
  g_SystemData.bgmOff = 0;
  ClearChannels();
  // the left button ends the closing hold in its first frame
  Events held = kEightMs;
  held[15] = {"phase 4", 110880};
  held[16] = {"phase 5", 112880};
  held[17] = {"script", 112888};
  EXPECT_EQ(Run(8, true), held);
  ClearChannels();
  std::filesystem::remove_all(h_.dir().path() / "system");
  std::filesystem::remove_all(h_.dir().path() / "voice");
  std::filesystem::remove_all(h_.dir().path() / "bgm");
  EXPECT_EQ(Run(8, false), kEightMs) << "without pictures or sounds";
}

class PreviewBFrames : public PreviewBTest {
 protected:
  void SetUp() override {
    PreviewBTest::SetUp();
    WriteFiles();
    g_GameMain->mode = MODE_PREVIEW_B;
  }
  void RunInto(CPreviewScreenB& b, int phase, int step, DWORD e) {
    for (int k = 0; k < 2000 && !(b.phase == phase && b.step == step); ++k) {
      now_ += 500;
      StepAt(b, now_);
    }
    ASSERT_EQ(b.phase, phase);
    ASSERT_EQ(b.step, step);
    now_ = b.stepStart + e;
    StepAt(b, now_);
  }
};

TEST_F(PreviewBFrames, TheStripsTheDissolveTheLinesAndThePan) {
  CPreviewScreenB b;
  // the strips 6000 ms after strip 0 started: it is 90 left of its start at
  // level 255 sin 127; strip 1 (started 2500 ms ago) is 37 right at 255 sin 52
  RunInto(b, 1, 6, 0);
  const DWORD start0 = b.layerStart[0];
  for (DWORD e = 500; e <= 6000; e += 500) StepAt(b, now_ = start0 + e);
  ASSERT_TRUE(b.layerActive[1]);
  EXPECT_EQ(now_ - b.layerStart[1], 6000u - 3500u) << "strip 1 started in the 500 ms frame at 3500";
  const int l0 = static_cast<int>(255 * SinDeg(127)), l1 = static_cast<int>(255 * SinDeg(52));
  EXPECT_EQ(b.layerAlpha[0], l0);
  EXPECT_EQ(b.layerAlpha[1], l1);
  EXPECT_EQ(ScreenPixel(90, 264), Mix(kStrip0, Entry(90, 264), l0)) << "strip 0 at x 116 + 64 - 90";
  EXPECT_EQ(ScreenPixel(89, 264), Entry(89, 264));
  EXPECT_EQ(ScreenPixel(633, 289), Mix(kStrip0, Entry(633, 289), l0));
  EXPECT_EQ(ScreenPixel(63, 298), Mix(kStrip1, Entry(63, 298), l1)) << "strip 1 at x 90 - 64 + 37";
  EXPECT_EQ(ScreenPixel(682, 323), Mix(kStrip1, Entry(682, 323), l1));
  EXPECT_EQ(ScreenPixel(683, 323), Entry(683, 323));
  EXPECT_EQ(ScreenPixel(5, 200), Entry(5, 200)) << "the entry screen stays around the strips";
  EXPECT_TRUE(MatchesGoldenScreen("preview_b_strips", 0));

  // the first layered dissolve, 3000 ms after layer 0 started (window (120,
  // 120), 255 sin 108) with layer 1 started at 2500 (window (20, 280), 255 sin 18)
  RunInto(b, 2, 6, 2500);
  ASSERT_TRUE(b.layerActive[1]);
  now_ = b.stepStart + 3000;
  StepAt(b, now_);
  EXPECT_EQ(b.layerAlpha[0], 242);
  EXPECT_EQ(b.layerAlpha[1], 78);
  for (auto [x, y] : {std::pair{0, 75}, {400, 300}, {799, 524}}) {
    const std::uint32_t first = Mix(PhotoPixel(2, x + 120, y - 75 + 120), 0, 242);
    EXPECT_EQ(ScreenPixel(x, y), Mix(PhotoPixel(3, x + 20, y - 75 + 280), first, 78)) << x << "," << y;
  }
  EXPECT_EQ(ScreenPixel(5, 10), Entry(5, 10)) << "the rows outside the band keep the entry screen";
  EXPECT_EQ(ScreenPixel(795, 599), Entry(795, 599));
  EXPECT_TRUE(MatchesGoldenScreen("preview_b_dissolve", 0));

  // the two-line build: line 1 started at 1600 (past 197 at 1553), now 1800
  RunInto(b, 2, 8, 1600);
  ASSERT_TRUE(b.layerActive[1]);
  now_ = b.stepStart + 1800;
  StepAt(b, now_);
  EXPECT_EQ(ScreenPixel(116, 258), Mix(kLine0, 0, 229));
  EXPECT_EQ(ScreenPixel(685, 301), Mix(kLine0, 0, 229));
  EXPECT_EQ(ScreenPixel(116, 302), Mix(kLine1, 0, 25));
  EXPECT_EQ(ScreenPixel(685, 345), Mix(kLine1, 0, 25));
  EXPECT_EQ(ScreenPixel(115, 300), 0u);
  EXPECT_TRUE(MatchesGoldenScreen("preview_b_lines", 0));

  // the tall pan 5000 ms into its 12500: source y 550 - 160, level 255 sin 72
  RunInto(b, 2, 20, 5000);
  for (auto [x, y] : {std::pair{0, 75}, {400, 300}, {799, 524}})
    EXPECT_EQ(ScreenPixel(x, y), Mix(PhotoPixel(6, x, y - 75 + 390), 0, 242)) << x << "," << y;
  EXPECT_EQ(ScreenPixel(5, 10), Entry(5, 10));
  EXPECT_TRUE(MatchesGoldenScreen("preview_b_pan", 0));

  // the first voice line after the pan, with the music stopped
  RunInto(b, 2, 21, 100);
  EXPECT_EQ(g_BgmChannel, nullptr);
  EXPECT_EQ(g_Scenario->bgmNameCopy, nullptr);
  ASSERT_NE(g_VoiceChannel[0], nullptr);
  EXPECT_TRUE(Playing(g_VoiceChannel[0]));
  EXPECT_EQ(VolumeOf(g_VoiceChannel[0]), PercentToDecibels(g_SystemData.voiceVolume[0]));
}

class PreviewBSkip : public PreviewBTest {
 protected:
  void SetUp() override {
    PreviewBTest::SetUp();
    WriteFiles();
    WriteSound("bgm/theme.ogg", 22050);
    now_ = timeGetTime();
  }
};

TEST_F(PreviewBSkip, InAnyFrameTheScreenIsKeptInSlotZeroAndTurnsBlack) {
  struct Case {
    const char* name;
    int phase, step, how;  // how: 0 right button, 1 Ctrl, 2 Escape
    const char* bgmName;
  } cases[] = {
      {"first frame", 0, 0, 0, "theme.ogg"},
      {"during the strips", 1, 6, 1, "bgm16.ogg"},
      {"mid-voice", 2, 21, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartSkipCase(MODE_PREVIEW_B);
    for (int k = 0; k < 400 && c.phase != 0 &&
                    !(g_PreviewScreenB && g_PreviewScreenB->phase == c.phase && g_PreviewScreenB->step == c.step);
         ++k) {
      now_ += 1000;
      h_.clock().Set(now_);
      h_.RunFrames(1);
    }
    if (c.phase == 2) {
      ASSERT_NE(g_VoiceChannel[0], nullptr);
      EXPECT_TRUE(Playing(g_VoiceChannel[0]));
    }
    const std::uint32_t shown = ScreenPixel(400, 300), corner = ScreenPixel(10, 10);
    SkipInNextFrame(c.how);
    EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
    EXPECT_EQ(g_PreviewScreenB, nullptr);
    ASSERT_NE(cdib[0], nullptr);
    EXPECT_EQ(cdib[0]->GetPixel(400, 300) & 0xFFFFFF, shown) << "slot 0 holds the screen as it was";
    EXPECT_EQ(cdib[0]->GetPixel(10, 10) & 0xFFFFFF, corner);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(cdib[n], nullptr) << n;
    EXPECT_EQ(ScreenPixel(400, 300), 0u);
    EXPECT_EQ(ScreenPixel(799, 599), 0u);
    EXPECT_EQ(g_BgmChannel, nullptr);
    EXPECT_EQ(g_VoiceChannel[0], nullptr);
    ExpectBgmName(c.bgmName);
  }
}


}  // namespace
}  // namespace velmora::test
