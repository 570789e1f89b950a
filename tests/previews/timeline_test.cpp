// The sequences' timeline helper: the step runner over a small table with 1 ms
// and 8 ms frames and a stalled frame, the 64-bit ramps, and the drawing and
// sound operations by exact pixels and channel state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/simd.h"
#include "platform/dsound.h"
#include "scenario/scenario.h"
#include "sequences/timeline.h"
#include "shell/system_data.h"
#include "sound/ogg_source.h"
#include "sound/sound_channel.h"
#include "sound/stream_buffer.h"
#include "tests/previews/preview_fixture.h"

namespace velmora::test {
namespace {

using timeline::StepKind;
using timeline::StepRow;
using timeline::StepTime;

// A made-up sequence: what its steps drew, and when each step began.
struct ToySequence {
  std::uint8_t phase = 1;
  std::uint8_t step = 0;
  DWORD stepStart = 0;
  DWORD musicStart = 0;
  int untilFrames = 0;
  std::vector<std::string> log;
};

void Log(ToySequence& s, const char* what, const StepTime& t) {
  s.log.push_back(std::string(what) + "@" + std::to_string(t.e) + "/" + std::to_string(t.p));
}

// Phase 1: step 0 (100 ms) -> step 2 (one frame; step 1 does not occur) ->
// step 3 (until music 500 ms) -> phase 2. Phase 2: step 0 runs three frames.
const StepRow<ToySequence> kPhase1[] = {
    {0, StepKind::kTimed, 100, [](ToySequence& s, const StepTime& t) { Log(s, "f0", t); },
     [](ToySequence& s, const StepTime& t) { Log(s, "end0", t); }, 2},
    {1, StepKind::kTimed, 5, [](ToySequence& s, const StepTime& t) { Log(s, "f1", t); }, nullptr, 2},
    {2, StepKind::kOneFrame, 0, [](ToySequence& s, const StepTime& t) { Log(s, "f2", t); },
     [](ToySequence& s, const StepTime& t) { Log(s, "end2", t); }, 3},
    {3, StepKind::kUntilMusic, 500, nullptr, nullptr, 0, 2},
};
const StepRow<ToySequence> kPhase2[] = {
    {0, StepKind::kUntil, 0, [](ToySequence& s, const StepTime&) { ++s.untilFrames; }, nullptr, 0, 3,
     [](const ToySequence& s) { return s.untilFrames >= 3; }},
};

struct Change {
  int phase, step;
  DWORD at;  // ms after the start
  bool operator==(const Change&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Change& c) {
  return o << "{" << c.phase << ", " << c.step << ", " << c.at << "}";
}

// Runs frames at T0 + times[i] (then every `frame` ms) until phase 3.
std::vector<Change> RunToy(ToySequence& s, DWORD frame, std::vector<DWORD> times = {}) {
  constexpr DWORD T0 = 0xFFFFFF00u;  // the clock wraps on the way
  s.stepStart = s.musicStart = T0;
  std::vector<Change> changes;
  DWORD t = 0;
  for (int k = 0; k < 2000 && s.phase != 3; ++k) {
    t = k < static_cast<int>(times.size()) ? times[k] : t + frame;
    const int phase = s.phase, step = s.step;
    timeline::RunStep(s, s.phase == 1 ? timeline::Table(kPhase1) : timeline::Table(kPhase2), T0 + t);
    if (s.phase != phase || s.step != step) changes.push_back({s.phase, s.step, t});
    EXPECT_EQ(s.stepStart, s.phase != phase || s.step != step ? T0 + t : s.stepStart);
  }
  return changes;
}

TEST(TimelineRunner, StepsEndInTheFirstFrameAtTheirLengthOrCue) {
  struct Case {
    DWORD frame;
    std::vector<Change> expected;
  } cases[] = {
      {1, {{1, 2, 100}, {1, 3, 101}, {2, 0, 500}, {3, 0, 503}}},
      {8, {{1, 2, 104}, {1, 3, 112}, {2, 0, 504}, {3, 0, 528}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    ToySequence s;
    EXPECT_EQ(RunToy(s, c.frame, {0}), c.expected);
    // the last frame of step 0 draws only its end state; step 1 never runs
    ASSERT_GE(s.log.size(), 3u);
    const std::size_t n = s.log.size();
    EXPECT_EQ(s.log[n - 3], "end0@" + std::to_string(c.expected[0].at) + "/255");
    EXPECT_EQ(s.log[n - 2], "f2@" + std::to_string(c.frame) + "/0");
    EXPECT_EQ(s.log[n - 1], "end2@" + std::to_string(c.frame) + "/0");
    EXPECT_EQ(s.untilFrames, 3);
  }
  ToySequence s;
  RunToy(s, 1, {0});
  EXPECT_EQ(s.log[50], "f0@50/127");  // p = e x 255 / 100
}

TEST(TimelineRunner, AStallSnapsTheRunningStepToItsEndAndLeavesTheMusicCuesOnTime) {
  ToySequence s;
  // 8 ms frames, then one frame 3 s late
  const std::vector<Change> changes = RunToy(s, 8, {0, 8, 16, 3016});
  const std::vector<Change> expected = {{1, 2, 3016}, {1, 3, 3024}, {2, 0, 3032}, {3, 0, 3056}};
  EXPECT_EQ(changes, expected);
  ASSERT_EQ(s.log.size(), 6u);
  EXPECT_EQ(s.log[2], "f0@16/40");
  EXPECT_EQ(s.log[3], "end0@3016/255") << "the stalled frame draws the end state, not a wrapped level";
}

TEST(TimelineRunner, RampsAreSixtyFourBitProducts) {
  InitTrigTables();
  EXPECT_EQ(timeline::Ramp(750, 24, 1500), 12);
  EXPECT_EQ(timeline::Ramp(1499, 24, 1500), 23);
  EXPECT_EQ(timeline::Ramp(0xFFFFFFFFu, 255, 1000), 255);
  EXPECT_EQ(timeline::Scale(3000000000u, 200, 5000), 120000000);  // 6e11 does not fit 32 bits
  EXPECT_EQ(timeline::Ramp(3000000000u, 200, 5000), 200);
  EXPECT_EQ(timeline::SineLevel(0), 0);
  EXPECT_EQ(timeline::SineLevel(90), 255);
  EXPECT_EQ(timeline::SineLevel(30), 127);
  EXPECT_EQ(timeline::SineLevel(180), 0);
}

class TimelineDrawing : public PreviewTest {};

TEST_F(TimelineDrawing, CrossFadeWindowStartsFromTheBandOfItsFirstPicture) {
  timeline::CreateSlot(0, 0x102030);
  MakePhoto(3, 1000, 750, 0);
  Back()->FillRect(0, 0, 800, 600, 0x777777);
  timeline::CrossFadeWindow(0, 3, 150, 220, 100);
  for (auto [x, y] : {std::pair{0, 75}, {799, 75}, {400, 300}, {17, 524}}) {
    EXPECT_EQ(ScreenPixel(x, y), Mix(PhotoPixel(0, x + 150, y - 75 + 220), 0x102030, 100)) << x << "," << y;
  }
  EXPECT_EQ(ScreenPixel(5, 74), 0x777777u) << "outside the band nothing changes";
  EXPECT_EQ(ScreenPixel(5, 525), 0x777777u);
  // level 0 draws nothing at all, not even the starting picture
  Back()->FillRect(0, 0, 800, 600, 0x777777);
  timeline::CrossFadeWindow(0, 3, 150, 220, 0);
  EXPECT_EQ(ScreenPixel(400, 300), 0x777777u);
}

TEST_F(TimelineDrawing, CrossFadeWindowOverTheScreenAccumulatesWithoutSmearing) {
  MakePhoto(2, 1000, 750, 2);
  MakePhoto(3, 1000, 750, 3);
  // a screen patterned like a photograph shows any read of the wrong window
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) Back()->SetPixel(x, y, PhotoPixel(2, x, y));
  timeline::CrossFadeWindow(CDIB_SCREEN, 3, 200, 100, 90);
  EXPECT_EQ(ScreenPixel(0, 75), Mix(PhotoPixel(3, 200, 100), PhotoPixel(2, 0, 75), 90));
  EXPECT_EQ(ScreenPixel(0, 74), PhotoPixel(2, 0, 74));
  timeline::CrossFadeWindow(CDIB_SCREEN, 2, 30, 40, 60);
  for (auto [x, y] : {std::pair{0, 75}, {650, 200}, {799, 524}}) {
    const std::uint32_t first = Mix(PhotoPixel(3, x + 200, y - 75 + 100), PhotoPixel(2, x, y), 90);
    EXPECT_EQ(ScreenPixel(x, y), Mix(PhotoPixel(2, x + 30, y - 75 + 40), first, 60)) << x << "," << y;
  }
}

TEST_F(TimelineDrawing, ADissolvedBandIsTheCopyAndTheBlendsOneAfterAnother) {
  MakePhoto(0, 800, 600, 0);
  MakePhoto(2, 1000, 650, 2);
  MakePhoto(3, 1000, 750, 3);
  MakePhoto(4, 900, 600, 4);  // too small for its window: no part of it is drawn
  const timeline::BandLayer layers[] = {{2, 180, 190, 60}, {3, 0, 300, 0}, {3, 20, 280, 250}, {4, 150, 220, 90}, {2, 3, 7, 130}};
  CDib expected;
  ASSERT_TRUE(expected.Create(nullptr, 800, 600, 32));
#if VELMORA_SIMD_AVX2
  for (bool avx2 : {false, true}) {
    SCOPED_TRACE(avx2 ? "eight pixels at a time" : "four at a time");
    simd::g_UseAvx2 = avx2;
#else
  {
#endif
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) Back()->SetPixel(x, y, PhotoPixel(9, x, y));
  CopyDib(&expected, 0, 0, Back(), 0, 0, 800, 600);
  timeline::DissolveBand(0, layers, 5);
  // the same by the passes one after another, on the copy
  CDib* back = cdib[CDIB_SCREEN];
  cdib[CDIB_SCREEN] = &expected;
  timeline::BandFromSlot(0);
  for (const timeline::BandLayer& l : layers) timeline::CrossFadeWindow(CDIB_SCREEN, l.slot, l.sx, l.sy, l.level);
  cdib[CDIB_SCREEN] = back;
  int differ = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) differ += Back()->GetPixel(x, y) != expected.GetPixel(x, y);
  EXPECT_EQ(differ, 0);
  }
#if VELMORA_SIMD_AVX2
  simd::g_UseAvx2 = true;
#endif
  EXPECT_EQ(ScreenPixel(0, 74), PhotoPixel(9, 0, 74));
  const std::uint32_t first = Mix(PhotoPixel(2, 180, 190), PhotoPixel(0, 0, 75), 60);
  const std::uint32_t second = Mix(PhotoPixel(3, 20, 280), first, 250);
  EXPECT_EQ(ScreenPixel(0, 75), Mix(PhotoPixel(2, 3, 7), second, 130));
}

TEST_F(TimelineDrawing, APhotographSmallerThanItsWindowBlendsNothing) {
  timeline::CreateSlot(0, 0x102030);
  MakePhoto(3, 900, 600, 0);  // the window (150, 220) reaches to 950 x 670
  Back()->FillRect(0, 0, 800, 600, 0x777777);
  timeline::CrossFadeWindow(0, 3, 150, 220, 100);
  EXPECT_EQ(ScreenPixel(400, 300), 0x102030u);
  timeline::BandFromSlot(3, 150, 220);
  EXPECT_EQ(ScreenPixel(400, 300), 0x102030u);
}

TEST_F(TimelineDrawing, PiecesPartlyOffScreenAreClipped) {
  WriteSheet("system/sheet.bmp", 300, 200, {{0, 0, 120, 60, 0xC04010}});
  timeline::LoadSlot(2, "system\\sheet.bmp");
  for (int level : {128, 255}) {
    Back()->FillRect(0, 0, 800, 600, 0x202020);
    timeline::Piece(2, 0, 0, 120, 60, -75, 580, level);
    EXPECT_EQ(ScreenPixel(0, 580), Mix(0xC04010, 0x202020, level));
    EXPECT_EQ(ScreenPixel(44, 599), Mix(0xC04010, 0x202020, level));
    EXPECT_EQ(ScreenPixel(45, 590), 0x202020u) << "the piece's right edge is at x 45";
    EXPECT_EQ(ScreenPixel(10, 579), 0x202020u);
    timeline::Piece(2, 0, 0, 120, 60, 760, -30, level);
    EXPECT_EQ(ScreenPixel(799, 0), Mix(0xC04010, 0x202020, level));
    EXPECT_EQ(ScreenPixel(799, 30), 0x202020u);
  }
}

TEST_F(TimelineDrawing, FlashAddAndCrossFadesByTheirFormulas) {
  timeline::CreateSlot(0, 0x403020);
  timeline::CreateLetterboxSlot(1);
  Back()->FillRect(0, 0, 800, 600, 0x102030);
  timeline::FlashAdd(100);
  auto add = [](std::uint32_t d, std::uint32_t a, std::uint32_t b, int l) {
    std::uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      const unsigned v = ((d >> (8 * c)) & 0xFF) + ((l * ((b >> (8 * c)) & 0xFF)) >> 8) +
                         ((l * ((a >> (8 * c)) & 0xFF)) >> 8);
      out |= std::min(v, 255u) << (8 * c);
    }
    return out;
  };
  EXPECT_EQ(ScreenPixel(400, 75), add(0x102030, 0x403020, 0xFFFFFF, 100));
  EXPECT_EQ(ScreenPixel(400, 74), 0x102030u) << "the flash stays in the band";
  timeline::FlashAdd(100, true);
  EXPECT_EQ(ScreenPixel(400, 74), add(0x102030, 0x403020, 0x000000, 100));

  timeline::CrossFadeScreen(0, 1, 64);
  EXPECT_EQ(ScreenPixel(3, 3), Mix(0x000000, 0x403020, 64));
  EXPECT_EQ(ScreenPixel(3, 300), Mix(0xFFFFFF, 0x403020, 64));
  Back()->FillRect(0, 0, 800, 600, 0x777777);
  timeline::CrossFadeBand(0, 1, 64);
  EXPECT_EQ(ScreenPixel(3, 3), 0x777777u);
  EXPECT_EQ(ScreenPixel(3, 300), Mix(0xFFFFFF, 0x403020, 64));
}

class TimelineSound : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    WriteSound("bgm/track.ogg");
    WriteSound("voice/line.ogg");
    WriteSound("se/hit.ogg");
    g_SystemData.bgmVolume = 70;
    g_SystemData.seVolume = 40;
  }
  ScopedManualMixing mixing_;
};

TEST_F(TimelineSound, MusicPlaysOnceAndIsNamedWithTheMusicOffToo) {
  for (std::uint8_t off : {0, 1}) {
    SCOPED_TRACE(off);
    g_SystemData.bgmOff = off;
    EXPECT_EQ(timeline::StartMusicOnce("track.ogg", 1234), 1234u);
    if (off) {
      EXPECT_EQ(g_BgmChannel, nullptr) << "no channel with the music off";
    } else {
      ASSERT_NE(g_BgmChannel, nullptr);
      EXPECT_TRUE(Playing(g_BgmChannel));
      EXPECT_EQ(g_BgmChannel->source->GetLoopCount(), 0) << "played once";
      EXPECT_EQ(VolumeOf(g_BgmChannel), PercentToDecibels(70));
    }
    ASSERT_NE(g_Scenario->bgmNameCopy, nullptr);
    EXPECT_STREQ(g_Scenario->bgmNameCopy, "track.ogg");
    timeline::StopMusic(false);
    EXPECT_EQ(g_BgmChannel, nullptr);
    EXPECT_STREQ(g_Scenario->bgmNameCopy, "track.ogg") << "kept when not asked to forget";
    timeline::StopMusic(true);
    EXPECT_EQ(g_Scenario->bgmNameCopy, nullptr);
  }
}

TEST_F(TimelineSound, VoiceAndEffectPlayOnChannelZeroUnlessSwitchedOff) {
  for (std::uint8_t off : {0, 1}) {
    SCOPED_TRACE(off);
    g_SystemData.voiceOff = off;
    g_SystemData.seOff = off;
    EXPECT_TRUE(timeline::StartVoice("line.ogg", 55));
    ASSERT_NE(g_VoiceChannel[0], nullptr);
    EXPECT_EQ(Playing(g_VoiceChannel[0]), off == 0);
    EXPECT_EQ(VolumeOf(g_VoiceChannel[0]), PercentToDecibels(55));
    timeline::PlayEffect("se\\hit.ogg");
    ASSERT_NE(g_SeChannel[0], nullptr);
    EXPECT_EQ(Playing(g_SeChannel[0]), off == 0);
    EXPECT_EQ(VolumeOf(g_SeChannel[0]), PercentToDecibels(40));
    if (!off) {
      EXPECT_EQ(g_SeChannel[0]->source->GetLoopCount(), 0);
    }
  }
  EXPECT_FALSE(timeline::StartVoice("missing.ogg", 55));
  ASSERT_NE(g_VoiceChannel[0], nullptr) << "the new channel stays, silent";
  EXPECT_FALSE(Playing(g_VoiceChannel[0]));
  timeline::StopVoice();
  EXPECT_EQ(g_VoiceChannel[0], nullptr);
}

}  // namespace
}  // namespace velmora::test
