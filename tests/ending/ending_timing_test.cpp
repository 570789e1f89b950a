// The ending's timeline with 10 ms frames and the mixer run with the clock:
// lines with and without a voice, a voice the script left playing, a missing
// voice file, voices off, the two picture steps, the roll, the hold, the fade
// and the total; the music of both channels; the skip rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scenario/scenario.h"
#include "sequences/ending_lines_screen.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "sound/stream_buffer.h"
#include "graphics/glyph_renderer.h"
#include "tests/ending/ending_fixture.h"

namespace velmora::test {
namespace {

using Events = std::vector<std::pair<std::string, DWORD>>;

class EndingTimeline : public EndingTest {
 protected:
  // Runs the ending from its first frame (t 0) to the script, noting when each
  // line is drawn and when each phase begins.
  Events Run(const std::function<void(CEndingLinesScreen&, DWORD)>& each = nullptr) {
    Events events;
    ScopedSmallBack small;
    g_GameMain->mode = MODE_ENDING_LINES;
    CEndingLinesScreen s;
    int phase = 0;
    bool drawn = false;
    const DWORD start = now_;
    s.Step(nullptr);
    for (int k = 0; k < 40000 && g_GameMain->mode == MODE_ENDING_LINES; ++k) {
      const DWORD t = now_ - start;
      if (s.phase != phase) events.push_back({"phase " + std::to_string(s.phase), t});
      phase = s.phase;
      if (s.phase == 12 && s.typeStep == 3 && !drawn) events.push_back({"line " + std::to_string(s.lineIndex), t});
      drawn = s.phase == 12 && s.typeStep == 3;
      if (each) each(s, t);
      Frame(s);
    }
    events.push_back({"script", now_ - start});
    return events;
  }
};

// Hand-worked with 10 ms frames: the letterbox closes in 1500 ms; a line is
// drawn in the fourth frame of its loop (voice, then the three drawing steps);
// a line without a voice moves on once more than 5000 ms have passed (5060 ms
// from line to line); every voice here is four stream segments (4 x 8269
// frames), heard to its end when the 76th mix of 441 frames has passed it, so
// a voiced line takes 780 ms; after line 5 the picture fades for 2500 ms,
// after line 18 it darkens for 800 ms and the pan runs 7600 ms; then white in
// 1500 ms, the roll's set-up frame, the pauses of 1500 ms, the particles' 5000,
// the roll's 140,000, the hold's 3500 and the fade's 6000.
const Events kTimeline = {
    {"phase 11", 0},       {"phase 12", 1500},    {"line 0", 1540},      {"line 1", 6600},
    {"line 2", 11660},     {"line 3", 16720},     {"line 4", 21780},     {"line 5", 26840},
    {"line 6", 30120},     {"line 7", 30900},     {"line 8", 31680},     {"line 9", 36740},
    {"line 10", 37520},    {"line 11", 42580},    {"line 12", 43360},    {"line 13", 44140},
    {"line 14", 44920},    {"line 15", 49980},    {"line 16", 50760},    {"line 17", 51540},
    {"line 18", 52320},    {"line 19", 61500},    {"line 20", 62280},    {"line 21", 63060},
    {"line 22", 68120},    {"line 23", 73180},    {"phase 13", 78210},   {"phase 10", 79710},
    {"phase 6", 79720},    {"phase 7", 81220},    {"phase 1", 82720},    {"phase 2", 87720},
    {"phase 3", 227720},   {"phase 4", 231220},   {"script", 237220}};

// The timeline with every event from `from` on moved by `delta` ms.
Events Shifted(Events e, const std::string& from, int delta) {
  bool on = false;
  for (auto& [what, t] : e) {
    on = on || what == from;
    if (on) t = static_cast<DWORD>(static_cast<int>(t) + delta);
  }
  return e;
}

TEST_F(EndingTimeline, LinesVoicesPicturesRollHoldAndFade) {
  WriteVoices(4);
  WritePictures();
  bool music = false, first = false;
  EXPECT_EQ(Run([&](CEndingLinesScreen& s, DWORD) {
              first = first || g_SeChannel[0] != nullptr;
              music = music || g_BgmChannel != nullptr;
              if (s.phase == 12 && s.lineIndex <= 14) EXPECT_EQ(g_BgmChannel, nullptr) << "line " << int{s.lineIndex};
            }),
            kTimeline);
  EXPECT_TRUE(first);
  EXPECT_TRUE(music);
  EXPECT_EQ(g_BgmChannel, nullptr) << "the music is deleted at the end";
  EXPECT_EQ(g_Scenario->bgmNameCopy, nullptr);
}

TEST_F(EndingTimeline, VoicesOffOrMissingPassInAFewFrames) {
  WriteVoices(4);
  WritePictures();
  // a voiced line whose channel never plays moves on in the frame after it is
  // drawn: 60 ms from line to line instead of 780
  g_SystemData.voiceOff = 1;
  Events off = kTimeline;
  for (const char* from : {"line 6", "line 7", "line 8", "line 10", "line 12", "line 13", "line 14",
                           "line 16", "line 17", "line 18", "line 19", "line 20", "line 21"})
    off = Shifted(off, from, -720);
  EXPECT_EQ(Run(), off) << "voices off";
  g_SystemData.voiceOff = 0;
  ClearChannels();
  std::filesystem::remove(h_.dir().path() / "voice" / "mik0876.ogg");
  EXPECT_EQ(Run(), Shifted(kTimeline, "line 10", -720)) << "line 9's voice missing";
}

TEST_F(EndingTimeline, TheFirstLineWaitsForAVoiceTheScriptLeft) {
  WriteVoices(4);
  WriteVoice("voice/left.ogg", 12);
  WritePictures();
  // twelve segments are heard out by the 226th mix: line 0 moves on at 2260
  // instead of 6550, a line's 5000 ms never counting
  PlayScriptVoice("left.ogg");
  EXPECT_EQ(Run(), Shifted(kTimeline, "line 1", 2310 - 6600));
}

TEST_F(EndingTimeline, CtrlEndsOnlyTheLetterboxAndTheLastFade) {
  WriteVoices(4);
  WritePictures();
  const Events held = Run([](CEndingLinesScreen&, DWORD) { g_MouseState->ctrl = 1; });
  Events want = Shifted(kTimeline, "phase 12", 10 - 1500);
  want.back().second = want[want.size() - 2].second + 10;
  EXPECT_EQ(held, want);
}

TEST_F(EndingTimeline, TheLeftButtonEndsTheHoldAndTheMusicOffKeepsTheRoll) {
  WriteVoices(4);
  WritePictures();
  g_SystemData.bgmOff = 1;
  const Events events = Run([](CEndingLinesScreen& s, DWORD) {
    EXPECT_EQ(g_BgmChannel, nullptr);
    EXPECT_EQ(g_SeChannel[0], nullptr);
    if (s.phase == 3) g_MouseState->lButton = 1;
  });
  g_SystemData.bgmOff = 0;
  EXPECT_EQ(events, Shifted(kTimeline, "phase 4", 227730 - 231220)) << "the roll keeps its 140,000 ms";
}

// ---- skipping, music and voices ------------------------------------------------

class EndingSteps : public EndingTest {
 protected:
  void SetUp() override {
    EndingTest::SetUp();
    WriteVoices(4);
    WritePictures();
  }
  // Frames until the predicate holds (at most max).
  template <class P>
  bool Until(CEndingLinesScreen& s, P pred, int max = 30000) {
    for (int k = 0; k < max; ++k) {
      if (pred()) return true;
      Frame(s);
    }
    return pred();
  }
};

TEST_F(EndingSteps, SkipOnlyAfterTheSecondEnding) {
  for (std::uint8_t seen : {0, 1}) {
    SCOPED_TRACE(seen ? "second ending seen" : "not seen");
    ClearChannels();
    g_GameMain->mode = MODE_ENDING_LINES;
    g_SystemData.endingSeen[1] = seen;
    g_SystemData.endingSeen[0] = 1;  // the other endings do not count
    CEndingLinesScreen s;
    s.Step(nullptr);
    ASSERT_TRUE(Until(s, [&] { return s.phase == 12 && s.lineIndex == 6 && s.typeStep == 3; }));
    ASSERT_NE(g_VoiceChannel[0], nullptr);
    CSeChannel* first = g_SeChannel[0];
    g_MouseState->rButton = 1;
    Frame(s);
    if (!seen) {
      EXPECT_EQ(s.phase, 12);
      EXPECT_EQ(g_MouseState->rButton, 1) << "nothing takes the button";
      g_MouseState->rButton = 0;
      EXPECT_FALSE(s.TestSkip());
      g_MouseState->ctrl = 1;
      EXPECT_TRUE(s.TestSkip()) << "the test alone does not ask";
      EXPECT_EQ(s.phase, 5);
      EXPECT_EQ(g_MouseState->ctrl, 0);
      continue;
    }
    EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
    EXPECT_EQ(g_MouseState->rButton, 0);
    EXPECT_EQ(ScreenRgb(400, 300), 0x000000u);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(cdib[n], nullptr) << n;
    EXPECT_NE(cdib[0], nullptr);
    EXPECT_EQ(g_SeChannel[0], first) << "the first music plays on";
    ASSERT_NE(g_VoiceChannel[0], nullptr);
    EXPECT_FALSE(g_VoiceChannel[0]->IsStopped()) << "so does the voice";
  }
  g_SystemData.endingSeen[0] = g_SystemData.endingSeen[1] = 0;
}

TEST_F(EndingSteps, MusicVolumesAndSeenFlags) {
  g_SystemData.bgmVolume = 40;
  g_SystemData.seVolume = 70;
  g_SystemData.voiceVolume[1] = 30;
  g_SystemData.voiceVolume[2] = 90;
  g_SystemData.voiceOffGroup2 = 1;  // the first speaker silenced
  g_SystemData.cgSeen[750] = 0;
  ScopedSmallBack small;
  g_SystemData.readFlags[880] = 0;
  WriteVoice("bgm/bgm045.ogg", 2);
  WriteVoice("se/bgm047.ogg", 2);
  CEndingLinesScreen s;
  s.Step(nullptr);
  ASSERT_TRUE(Until(s, [&] { return s.phase == 12; }));
  ASSERT_NE(g_SeChannel[0], nullptr) << "the first music, as an effect";
  EXPECT_EQ(g_SeVolume.load(), 70) << "later effects keep their own volume";
  ASSERT_TRUE(Until(s, [&] { return s.lineIndex == 5 && s.typeStep == 3; }));
  EXPECT_EQ(g_VoiceVolume.load(), 90) << "line 5: the second speaker";
  ASSERT_TRUE(Until(s, [&] { return s.lineIndex == 6 && s.typeStep == 3; }));
  EXPECT_EQ(g_SystemData.cgSeen[750], 1);
  EXPECT_EQ(g_VoiceVolume.load(), 0) << "line 6: the first speaker, silenced";
  ASSERT_TRUE(Until(s, [&] { return s.lineIndex == 15; }));
  ASSERT_NE(g_BgmChannel, nullptr);
  EXPECT_STREQ(g_Scenario->bgmNameCopy, "bgm045.ogg");
  EXPECT_NE(g_SeChannel[0], nullptr) << "the first music is not stopped";
  ASSERT_TRUE(Until(s, [&] { return s.lineIndex == 19; }));
  EXPECT_EQ(g_SystemData.readFlags[880], 0) << "the byte past the gallery's flags is left alone";
  g_Scenario->bgmActive = 1;
  ASSERT_TRUE(Until(s, [&] { return s.phase == 3; }));
  EXPECT_TRUE(g_BgmChannel->IsFading()) << "the music fades at the roll's end";
  EXPECT_EQ(g_Scenario->bgmActive, 0);
  ASSERT_TRUE(Until(s, [&] { return g_GameMain->mode == MODE_SCRIPT; }));
  EXPECT_EQ(g_BgmChannel, nullptr);
  EXPECT_EQ(g_Scenario->bgmNameCopy, nullptr);
  g_SystemData.voiceOffGroup2 = 0;
}

TEST_F(EndingSteps, TheMessageFontComesBack) {
  for (int style : {0, 1, 2}) {
    SCOPED_TRACE(style);
    g_GameMain->mode = MODE_ENDING_LINES;
    g_Scenario->windowStyle = static_cast<std::uint8_t>(style);
    g_Scenario->fontHeight = 28;
    CEndingLinesScreen s;
    s.Step(nullptr);
    EXPECT_EQ(g_GlyphRenderer->height, 22);
    g_SystemData.endingSeen[1] = 1;
    g_MouseState->ctrl = 1;
    Frame(s);
    g_SystemData.endingSeen[1] = 0;
    EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
    EXPECT_EQ(g_GlyphRenderer->height, style == 0 ? 28 : 22);
  }
  g_Scenario->windowStyle = 0;
}

}  // namespace
}  // namespace velmora::test
