// The first preview: its timeline with 1 ms and 8 ms frames (with the music
// off, without its files, with a stalled frame, with the left button held),
// frames at fixed points by exact pixels and golden pictures, skipping in any
// frame, and its channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "graphics/dib.h"
#include "platform/dsound.h"
#include "platform/time.h"
#include "platform/window.h"
#include "scenario/scenario.h"
#include "sequences/preview_screen_a.h"
#include "shell/system_data.h"
#include "sound/ogg_source.h"
#include "sound/sound_channel.h"
#include "tests/previews/preview_a_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

using Events = std::vector<std::pair<std::string, DWORD>>;

struct TimelineCase {
  const char* name;
  DWORD frame;
  bool files = true;
  std::uint8_t bgmOff = 0;
  std::pair<DWORD, DWORD> jump{0, 0};  // frames between these times do not happen
  bool leftHeld = false;
  Events expected;
};

class PreviewATimeline : public PreviewATest {
 protected:
  ScopedManualMixing mixing_;
  // Runs a whole sequence; the events with their times after entry.
  Events Run(const TimelineCase& c) {
    Events events;
    ScopedSmallScreen small;
    g_SystemData.bgmOff = c.bgmOff;
    g_GameMain->mode = MODE_PREVIEW_A;
    CPreviewScreenA a;
    int phase = -1, step = -1;
    bool music = false, named = false, stopped = false, voice = false;
    DWORD t = 0;
    for (int k = 0; k < 200000; ++k, t += c.frame) {
      if (t > c.jump.first && t < c.jump.second) t = c.jump.second;
      g_MouseState->lButton = c.leftHeld ? 1 : 0;
      StepAt(a, T0 + t);
      if (g_GameMain->mode != MODE_PREVIEW_A) {
        events.push_back({"script", t});
        break;
      }
      if (a.phase != phase) events.push_back({"phase " + std::to_string(a.phase), t});
      if (a.phase == 5 && a.step != step && (a.step == 15 || a.step == 25 || a.step == 35))
        events.push_back({"block " + std::to_string(a.step), t});
      if (!music && a.musicStart != 0) {
        music = true;
        events.push_back({"music", a.musicStart - T0});
      }
      if (!named && g_Scenario->bgmNameCopy) named = true;
      if (named && !stopped && !g_Scenario->bgmNameCopy) {
        stopped = true;
        events.push_back({"stop", t});
      }
      if (!voice && g_VoiceChannel[0]) {
        voice = true;
        events.push_back({"voice", t});
      }
      phase = a.phase;
      step = a.step;
    }
    return events;
  }
};

// Hand-worked from the step lengths: with 1 ms frames every step ends exactly
// at its length (a one-frame step takes 1 ms); with 8 ms frames at the first
// frame at or past it, and every cue at the first frame at or past the music's
// start plus the cue.
const Events kOneMs = {{"phase 1", 0},         {"phase 2", 1500},       {"phase 3", 3250},   {"music", 9500},
                       {"phase 4", 27500},     {"phase 5", 45000},      {"block 15", 58000}, {"block 25", 65500},
                       {"block 35", 73000},    {"phase 6", 80500},      {"phase 7", 95000},  {"stop", 108000},
                       {"voice", 122300},      {"phase 8", 124300},     {"phase 9", 126300}, {"phase 10", 127300},
                       {"script", 127301}};
const Events kEightMs = {{"phase 1", 0},      {"phase 2", 1504},   {"phase 3", 3256},   {"music", 9520},
                         {"phase 4", 27520},  {"phase 5", 45024},  {"block 15", 58024}, {"block 25", 65520},
                         {"block 35", 73024}, {"phase 6", 80520},  {"phase 7", 95024},  {"stop", 108024},
                         {"voice", 122328},   {"phase 8", 124328}, {"phase 9", 126328}, {"phase 10", 127328},
                         {"script", 127336}};

Events WithLeftHeld(Events e) {
  // the closing hold ends in its first frame
  e[13 + 1] = {"phase 9", 124301};
  e[15] = {"phase 10", 125301};
  e[16] = {"script", 125302};
  return e;
}

TEST_F(PreviewATimeline, CutsFallOnTheirTimesWithAnyFrameRate) {
  const TimelineCase cases[] = {
      {"1 ms frames", 1, true, 0, {0, 0}, false, kOneMs},
      {"8 ms frames", 8, true, 0, {0, 0}, false, kEightMs},
      {"music off", 8, true, 1, {0, 0}, false, kEightMs},
      {"no pictures or sounds", 8, false, 0, {0, 0}, false, kEightMs},
      // 28.0 s to 31.0 s lost: the plate's steps run late, the cue at music
      // 30.5 s has passed and ends its wait at once, and the cue at 35.5 s is met on time
      {"a 3 s stall", 8, true, 0, {28000, 31000}, false, kEightMs},
      {"left button held", 1, true, 0, {0, 0}, true, WithLeftHeld(kOneMs)},
  };
  bool written = false;
  for (const TimelineCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.files && !written) {
      WritePictures();
      WriteSounds();
      written = true;
    }
    if (!c.files) {
      ASSERT_TRUE(written);  // the folder is emptied of them for this case
      std::filesystem::remove_all(h_.dir().path() / "system");
      std::filesystem::remove_all(h_.dir().path() / "bgm");
      std::filesystem::remove_all(h_.dir().path() / "voice");
      std::filesystem::remove_all(h_.dir().path() / "se");
      written = false;
    }
    ClearChannels();
    delete[] g_Scenario->bgmNameCopy;
    g_Scenario->bgmNameCopy = nullptr;
    EXPECT_EQ(Run(c), c.expected);
    EXPECT_EQ(g_BgmChannel, nullptr);
    EXPECT_EQ(g_VoiceChannel[0], nullptr);
  }
}

TEST_F(PreviewATimeline, TheStalledPlateEndsItsWaitForMusicAtOnce) {
  WritePictures();
  ScopedSmallScreen small;
  CPreviewScreenA a;
  g_GameMain->mode = MODE_PREVIEW_A;
  DWORD t = 0;
  std::vector<std::pair<int, DWORD>> phase4;
  for (; t < 46000; t += 8) {
    if (t > 28000 && t < 31000) t = 31000;
    const int phase = a.phase, step = a.step;
    StepAt(a, T0 + t);
    if (phase == 4 && (a.phase != phase || a.step != step)) phase4.push_back({a.step, t});
  }
  // step 0 snaps to its end in the late frame; 1..5 are late; 6 waits no more
  const std::vector<std::pair<int, DWORD>> expected = {{1, 31000},  {2, 32000},  {3, 33000},  {4, 34504},
                                                       {5, 37808},  {6, 41112},  {7, 41120},  {8, 41128},
                                                       {9, 41184},  {10, 43184}, {11, 43688}, {12, 44688},
                                                       {13, 44696}, {0, 45024}};
  EXPECT_EQ(phase4, expected);
}

class PreviewAFrames : public PreviewATest {
 protected:
  void SetUp() override {
    PreviewATest::SetUp();
    WritePictures();
    WriteSounds();
    g_GameMain->mode = MODE_PREVIEW_A;
  }
  // Runs 1 s frames until the step begins, then one frame e ms into it.
  void RunInto(CPreviewScreenA& a, int phase, int step, DWORD e) {
    now_ = RunUntil(a, now_ + 1000, 1000, [&] { return a.phase == phase && a.step == step; });
    ASSERT_EQ(a.phase, phase);
    ASSERT_EQ(a.step, step);
    now_ = a.stepStart + e;
    StepAt(a, now_);
  }
  ScopedManualMixing mixing_;
};

TEST_F(PreviewAFrames, ThePlateMidSlide) {
  CPreviewScreenA a;
  RunInto(a, 4, 0, 750);  // level 127; A 12 rows down, B 16 pixels left
  EXPECT_EQ(ScreenPixel(25, 98), Mix(kPieceA, 0, 127));
  EXPECT_EQ(ScreenPixel(25, 97), 0u);
  EXPECT_EQ(ScreenPixel(144, 341), Mix(kPieceA, 0, 127));
  EXPECT_EQ(ScreenPixel(161, 350), Mix(kPieceB, 0, 127));
  EXPECT_EQ(ScreenPixel(160, 350), 0u);
  EXPECT_EQ(ScreenPixel(406, 469), Mix(kPieceB, 0, 127));
  EXPECT_EQ(ScreenPixel(407, 469), 0u);
  EXPECT_TRUE(MatchesGoldenScreen("preview_a_plate", 0));
  // C enters from x -75 under D: half-way it covers x 0..24 left of D
  RunInto(a, 4, 1, 500);
  EXPECT_EQ(ScreenPixel(0, 356), kPieceC);
  EXPECT_EQ(ScreenPixel(24, 467), kPieceC);
  EXPECT_EQ(ScreenPixel(25, 356), kPieceD);
  EXPECT_EQ(ScreenPixel(0, 355), 0u);
  EXPECT_EQ(ScreenPixel(30, 120), kPieceA);
  EXPECT_EQ(ScreenPixel(150, 360), kPieceB);
}

TEST_F(PreviewAFrames, ABlockMidSpreadAndItsFlash) {
  CPreviewScreenA a;
  // block 1, 1250 ms into the pan: theta 45, E = log10(9 sin 45 + 1) = 0.8671,
  // k(150) = 130, k(90) = 78, k(30) = 26 around the centre 371
  RunInto(a, 5, 6, 1250);
  const int lefts[6] = {241, 293, 345, 397, 449, 501};
  for (int i = 0; i < 6; ++i) {
    // each letter lies over the one before it
    EXPECT_EQ(ScreenPixel(lefts[i], 274), LetterColour(0, i)) << i;
    EXPECT_EQ(ScreenPixel(lefts[i], 337), LetterColour(0, i)) << i;
  }
  EXPECT_EQ(ScreenPixel(lefts[5] + 59, 337), LetterColour(0, 5));
  EXPECT_EQ(ScreenPixel(240, 300), PhotoPixel(PhotoId(2, 1), 240 + 150, 300 - 75 + 225));
  EXPECT_EQ(ScreenPixel(561, 300), PhotoPixel(PhotoId(2, 1), 561 + 150, 300 - 75 + 225));
  EXPECT_EQ(ScreenPixel(0, 75), PhotoPixel(PhotoId(2, 1), 150, 225)) << "the pan is at (150, 225)";
  EXPECT_EQ(ScreenPixel(799, 524), PhotoPixel(PhotoId(2, 1), 949, 674));
  EXPECT_TRUE(MatchesGoldenScreen("preview_a_block_spread", 0));

  // the flash on the second photograph's window (0, 0), 90 ms into its 180
  RunInto(a, 5, 8, 90);
  auto flashed = [](std::uint32_t p, int l) {
    std::uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      // the band, plus white and the photograph again, each at l / 256
      const unsigned v = ((p >> (8 * c)) & 0xFF) + ((l * 255u) >> 8) + ((l * ((p >> (8 * c)) & 0xFFu)) >> 8);
      out |= std::min(v, 255u) << (8 * c);
    }
    return out;
  };
  for (auto [x, y] : {std::pair{0, 75}, {400, 300}, {799, 524}})
    EXPECT_EQ(ScreenPixel(x, y), flashed(PhotoPixel(PhotoId(2, 2), x, y - 75), 127)) << x << "," << y;
  EXPECT_TRUE(MatchesGoldenScreen("preview_a_block_flash", 0));
}

TEST_F(PreviewAFrames, TheWhiteBurstAfterTheMusicStops) {
  CPreviewScreenA a;
  RunInto(a, 7, 5, 1000);  // 255 - p = 128 of white and of the photograph added to it
  EXPECT_EQ(g_BgmChannel, nullptr);
  EXPECT_EQ(g_Scenario->bgmNameCopy, nullptr);
  ASSERT_NE(g_SeChannel[0], nullptr);
  EXPECT_TRUE(Playing(g_SeChannel[0]));
  EXPECT_EQ(g_SeChannel[0]->source->GetLoopCount(), 0);
  for (auto [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}}) {
    const std::uint32_t p = PhotoPixel(PhotoId(8, 1), x, y);
    std::uint32_t expected = 0;
    for (int c = 0; c < 3; ++c) {
      const unsigned v = ((p >> (8 * c)) & 0xFF) + 127u + ((128u * ((p >> (8 * c)) & 0xFF)) >> 8);
      expected |= std::min(v, 255u) << (8 * c);
    }
    EXPECT_EQ(ScreenPixel(x, y), expected) << x << "," << y;
  }
  EXPECT_TRUE(MatchesGoldenScreen("preview_a_burst", 0));
}

TEST_F(PreviewAFrames, TheClosingPictureAndItsVoice) {
  g_SystemData.voiceVolume[0] = 35;
  g_SystemData.voiceVolume[27] = 90;
  CPreviewScreenA a;
  RunInto(a, 7, 14, 100);
  ASSERT_NE(g_VoiceChannel[0], nullptr);
  EXPECT_TRUE(Playing(g_VoiceChannel[0]));
  EXPECT_EQ(VolumeOf(g_VoiceChannel[0]), PercentToDecibels(35));
  EXPECT_EQ(ScreenPixel(300, 40), kClosingColour);
  EXPECT_EQ(ScreenPixel(499, 559), kClosingColour);
  EXPECT_EQ(ScreenPixel(299, 40), 0u);
  EXPECT_EQ(ScreenPixel(500, 559), 0u);
  // a left click in any earlier phase did nothing; held now, it ends the hold at once
  g_MouseState->lButton = 1;
  RunInto(a, 8, 0, 1);
  EXPECT_EQ(a.phase, 9);
  EXPECT_EQ(g_MouseState->lButton, 0);
  EXPECT_EQ(cdib[0]->GetPixel(300, 40) & 0xFFFFFF, kClosingColour) << "the picture is kept in slot 0 for the fade";
}

class PreviewASkip : public PreviewATest {
 protected:
  void SetUp() override {
    PreviewATest::SetUp();
    WritePictures();
    WriteSounds();
    WriteSound("bgm/theme.ogg", 22050);
    StartScriptMusic("theme.ogg");
    now_ = timeGetTime();
  }
  // Frames through the mode machine 1 s apart until `until` holds.
  template <class F>
  void FramesUntil(F until) {
    for (int k = 0; k < 400 && g_GameMain->mode == MODE_PREVIEW_A && !until(); ++k) {
      now_ += 1000;
      h_.clock().Set(now_);
      h_.RunFrames(1);
    }
    ASSERT_TRUE(until());
  }
  // The skip key in this frame: everything ends in it.
  void SkipFrame(int how) {
    SkipInNextFrame(how);
    EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
    EXPECT_EQ(g_PreviewScreenA, nullptr);
    EXPECT_EQ(g_MouseState->rButton, 0);
    EXPECT_EQ(g_MouseState->ctrl, 0);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(cdib[n], nullptr) << n;
    EXPECT_EQ(ScreenPixel(0, 0), 0u);
    EXPECT_EQ(ScreenPixel(400, 300), 0u);
    EXPECT_EQ(ScreenPixel(799, 599), 0u);
    EXPECT_EQ(g_BgmChannel, nullptr);
    EXPECT_EQ(g_VoiceChannel[0], nullptr);
  }
  ScopedManualMixing mixing_;
};

TEST_F(PreviewASkip, InTheFirstFrame) {
  CDib* slot0 = cdib[0];
  g_GameMain->mode = MODE_PREVIEW_A;
  SkipFrame(0);
  EXPECT_EQ(cdib[0], slot0) << "slot 0 keeps what it held";
  EXPECT_STREQ(g_Scenario->bgmNameCopy, "theme.ogg") << "the script's music stopped, its name kept";
}

TEST_F(PreviewASkip, BeforeAndAfterTheMusicStartAndMidVoice) {
  struct Case {
    const char* name;
    int phase, step, how;
    const char* bgmName;
  } cases[] = {
      {"before the music", 3, 2, 1, "theme.ogg"},
      {"after the music", 4, 1, 2, "bgm11b.ogg"},
      {"mid-voice", 7, 14, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartSkipCase(MODE_PREVIEW_A);
    FramesUntil([&] { return g_PreviewScreenA && g_PreviewScreenA->phase == c.phase && g_PreviewScreenA->step == c.step; });
    ASSERT_NE(cdib[2], nullptr);
    CDib* slot0 = cdib[0];
    const std::uint32_t held = cdib[0]->GetPixel(400, 300);
    if (c.phase == 7) {
      ASSERT_NE(g_VoiceChannel[0], nullptr);
      EXPECT_TRUE(Playing(g_VoiceChannel[0]));
    }
    SkipFrame(c.how);
    EXPECT_EQ(cdib[0], slot0);
    EXPECT_EQ(cdib[0]->GetPixel(400, 300), held);
    ExpectBgmName(c.bgmName);
  }
}

}  // namespace
}  // namespace velmora::test
