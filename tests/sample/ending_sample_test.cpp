// The sample game's voiced ending, played from the built game folder by its
// script ending01.s: every picture the ending reads is found at least as large
// as what it reads of it, both pieces of music and every voice open, and the
// script goes on after it, marking the ending seen and going on to the evening.
#include <cstring>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "platform/dsound.h"
#include "platform/sync.h"
#include "scenario/scenario.h"
#include "sequences/ending_lines_screen.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/ogg_source.h"
#include "sound/sound_channel.h"
#include "sound/stream_buffer.h"
#include "tests/support/harness.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

class SampleEnding : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetManualMixing(true);
    fs::copy(VELMORA_SAMPLE_GAME_DIR, h_.dir().path(), fs::copy_options::recursive);
    ASSERT_TRUE(h_.Start());
  }
  void TearDown() override {
    h_.Shutdown();
    platform::SetManualMixing(false);
  }
  // Frames 100 ms apart (the sound mixed along) until done() holds; a line
  // left waiting for a click is clicked on.
  template <class F>
  bool RunUntil(F done, int limit = 4000) {
    std::vector<std::int16_t> out(2 * 4410);
    for (int k = 0; k < limit; ++k) {
      if (done()) return true;
      h_.clock().Advance(100);
      platform::MixForTest(out.data(), 4410);
      for (CVoiceChannel* v : g_VoiceChannel)
        if (v && v->buffer && v->buffer->notifyEvent) platform::WaitForEventIdle(v->buffer->notifyEvent, 5000);
      if (g_GameMain->mode == MODE_MESSAGE) g_MouseState->lButton = 1;
      if (h_.RunFrames(1) != 1) return false;
    }
    return done();
  }
  static bool Opened(CSoundChannel* c) { return c && c->source && c->source->IsOpen(); }
  static void ExpectAtLeast(int slot, int w, int h) {
    ASSERT_NE(cdib[slot], nullptr) << slot;
    EXPECT_GE(cdib[slot]->GetWidth(), w) << slot;
    EXPECT_GE(cdib[slot]->GetHeight(), h) << slot;
  }

  Harness h_;
};

TEST_F(SampleEnding, PlaysWithItsPicturesMusicAndVoicesAndTheScriptGoesOn) {
  g_SystemData.endingSeen[1] = 0;
  g_Scenario->LoadScript("ending01.s");
  g_GameMain->mode = MODE_SCRIPT;
  ASSERT_TRUE(RunUntil([] { return g_EndingLinesScreen != nullptr; }));
  auto at = [](int phase) { return g_EndingLinesScreen && g_EndingLinesScreen->phase == phase; };
  ASSERT_TRUE(RunUntil([&] { return at(12); }));
  EXPECT_TRUE(Opened(g_SeChannel[0])) << "the first music";
  std::set<int> voiced;
  bool pan = false, music = false;
  ASSERT_TRUE(RunUntil([&] {
    const CEndingLinesScreen* s = g_EndingLinesScreen;
    if (!s || s->phase != 12) return s != nullptr;
    if (s->lineStep == 1 && s->lineIndex < kEndingLineCount && g_EndingLineVoices[s->lineIndex] &&
        Opened(g_VoiceChannel[0]))
      voiced.insert(s->lineIndex);
    if (s->lineStep == 4) ExpectAtLeast(1, 800, 600);
    if (s->lineStep == 6 && !pan) {
      pan = true;
      ExpectAtLeast(1, 700, 380);  // the pan reads a 250x380 window from x 450
    }
    if (s->lineIndex == 15 && !music) {
      music = true;
      EXPECT_TRUE(Opened(g_BgmChannel)) << "the second music";
    }
    return false;
  }));
  EXPECT_EQ(voiced.size(), 13u) << "every voiced line's voice opened";
  EXPECT_TRUE(pan);
  EXPECT_TRUE(music);
  ASSERT_TRUE(RunUntil([&] { return at(2); }));
  ExpectAtLeast(2, 320, 3950);
  ExpectAtLeast(5, 8, 8);
  ExpectAtLeast(6, 16, 16);
  ExpectAtLeast(7, 24, 24);
  ASSERT_TRUE(RunUntil([] { return std::strcmp(g_GameMain->scriptName, "gallery01.s") == 0; }));
  EXPECT_EQ(g_SystemData.endingSeen[1], 1) << "the script went on after the ending";
}

}  // namespace
}  // namespace velmora::test
