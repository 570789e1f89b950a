// The message voice with the mixer run by hand: auto mode waits for it to end,
// and a voice tag waits for the line's own voice unless a click stops it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dsound.h"
#include "platform/sync.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "sound/stream_buffer.h"
#include "tests/message/message_fixture.h"
#include "tools/lib/ogg_writer.h"

namespace velmora::test {
namespace {

constexpr int kVoiceFrames = 5000;  // at 44100 Hz, mono

class MessageVoice : public MessageTest {
 protected:
  void SetUp() override {
    platform::SetManualMixing(true);
    const std::string ogg = tools::EncodeOgg(tools::MakeTone(kVoiceFrames, 1, 44100, 300, 0.5), 1, 44100);
    h.dir().Write("voice/v001.ogg", ogg);
    h.dir().Write("voice/v002.ogg", ogg);
    MessageTest::SetUp();
  }
  void TearDown() override {
    MessageTest::TearDown();
    platform::SetManualMixing(false);
  }
  // The line's voice, playing in voice slot 0.
  CVoiceChannel* PlayVoice() {
    auto* voice = new CVoiceChannel;
    g_VoiceChannel[0] = voice;
    EXPECT_TRUE(voice->Open("v001.ogg"));
    voice->PostOpen();
    EXPECT_TRUE(voice->Play(false));
    return voice;
  }
  // Mixes past the end of the voice and lets its buffer see it.
  static void PlayOut(CVoiceChannel* voice) {
    std::vector<std::int16_t> out(2 * (kVoiceFrames * 2));
    platform::MixForTest(out.data(), kVoiceFrames * 2);
    ASSERT_TRUE(platform::WaitForEventIdle(voice->buffer->notifyEvent, 5000));
    ASSERT_TRUE(voice->IsStopped());
  }
};

TEST_F(MessageVoice, AutoModePassesTheFrameAfterTheVoiceEnds) {
  CVoiceChannel* voice = PlayVoice();
  g_Scenario->autoMode = 1;
  Show(Sjis("あ"));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  Frames(400);  // far past the 1500 ms of a line without voice
  EXPECT_EQ(Mode(), MODE_MESSAGE);
  PlayOut(voice);
  Frames(1);
  EXPECT_EQ(Mode(), MODE_SCRIPT);
  EXPECT_EQ(g_VoiceChannel[0], nullptr);
}

TEST_F(MessageVoice, AVoiceTagWaitsForTheLinesVoice) {
  CVoiceChannel* first = PlayVoice();
  Show(Sjis("あ#v(1)v002#い"));
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_INLINE_VOICE; }, 10));
  Frames(20);
  EXPECT_EQ(Mode(), MODE_INLINE_VOICE);
  EXPECT_EQ(g_VoiceChannel[0], first);
  PlayOut(first);
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_MESSAGE; }, 5));
  ASSERT_NE(g_VoiceChannel[0], nullptr);
  EXPECT_NE(g_VoiceChannel[0]->source, nullptr);  // v002 opened
  EXPECT_FALSE(g_VoiceChannel[0]->IsStopped());
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
}

TEST_F(MessageVoice, AClickStartsTheTagsVoiceAtOnce) {
  PlayVoice();
  Show(Sjis("あ#v(1)v002#い"));
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_INLINE_VOICE; }, 10));
  g_MouseState->lButton = 1;
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_MESSAGE; }, 5));
  ASSERT_NE(g_VoiceChannel[0], nullptr);
  EXPECT_FALSE(g_VoiceChannel[0]->IsStopped());
  EXPECT_EQ(g_MouseState->lButton, 0);  // the click does not also complete the line
}

}  // namespace
}  // namespace velmora::test
