// The sound commands and the voice wait modes, run as scripts through the
// interpreter with the mixer run by hand.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dsound.h"
#include "platform/mmtimer.h"
#include "platform/sync.h"
#include "shell/system_data.h"
#include "scenario/voice_tables.h"
#include "shell/input.h"
#include "sound/ogg_source.h"
#include "sound/sound_channel.h"
#include "sound/stream_buffer.h"
#include "tests/scenario/cmd_test_fixture.h"
#include "tests/support/sound_channels.h"
#include "tools/lib/ogg_writer.h"

namespace velmora::test {
namespace {

// Each test writes a short script, steps it frame by frame through the interpreter, and then looks
// at the channel tables, the recorded file names and the current mode. Sound goes to real channel
// objects fed with small generated Ogg tones, but nothing is mixed unless a test asks for it, so a
// voice stays "playing" until PlayOut runs it to its end. Volume fades move only when the fake
// clock is advanced and the timers are pumped. Tests share the global settings and channels, so
// those that loop over cases clear the channels first.
constexpr int kVoiceFrames = 4000;

// Prepares the tone files, manual mixing and known volumes for each test. Ctrl and PlayOut use
// fatal assertions, which leave only the helper itself: the calling test runs on after such a
// failure.
class SoundCommandTest : public ScriptTest {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver already chosen in the environment; the dummy one is only
    // the default.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a sound device on every machine, mixed by hand
    platform::SetManualMixing(true);
    // 4000 frames at 44100 Hz last about 91 ms, short enough for PlayOut to mix through in one
    // call.
    std::string voice = tools::EncodeOgg(tools::MakeTone(kVoiceFrames, 1, 44100, 300, 0.5), 1, 44100);
    for (const char* name : {"aya001", "hik001", "gor001", "fa1001", "ma1001", "zzz001"}) {
      h_.dir().Write(std::string("voice/") + name + ".ogg", voice);
    }
    std::string tone = tools::EncodeOgg(tools::MakeTone(20000, 1, 22050, 500, 0.5), 1, 22050);
    h_.dir().Write("bgm/theme.ogg", tone);
    h_.dir().Write("bgm/other.ogg", tone);
    h_.dir().Write("se/se01.ogg", tone);
    ScriptTest::SetUp();
    // Set after the base SetUp, so that every test starts from these values whatever the start of
    // the program left in them.
    g_BgmVolume = 50;
    g_BgmMaxVolume = 50;
    g_SeVolume = 50;
    g_SeMaxVolume = 50;
  }
  void TearDown() override {
    // The program shuts down while mixing is still manual; the mixing mode is a global switch and
    // is put back only afterwards.
    h_.Shutdown();
    platform::SetManualMixing(false);
  }

  // Runs one script line by line until it leaves MODE_SCRIPT or ends.
  void RunScript(const std::string& text, int frames) {
    Load(text);
    // A frame in MODE_SCRIPT runs one command, so a count below the number of lines stops in the
    // middle of the script. Tests use this to look at the state between two commands, and a later
    // Run goes on from there.
    Run(frames);
  }
  // Mixes until the voice in the slot has played out and its buffer noticed.
  static void PlayOut(int slot) {
    // Two samples per frame for stereo. The 8192 frames beyond the voice's own 4000 carry the mix
    // well past its end.
    std::vector<std::int16_t> out(2 * (kVoiceFrames + 8192));
    platform::MixForTest(out.data(), kVoiceFrames + 8192);
    ASSERT_TRUE(g_VoiceChannel[slot] && g_VoiceChannel[slot]->buffer);
    // Mixing past the end is not enough: the end must also have been handled through the notify
    // event, or the next frame could still find the voice playing.
    ASSERT_TRUE(platform::WaitForEventIdle(g_VoiceChannel[slot]->buffer->notifyEvent, 5000));
  }
  // Holds or lets go of the skip key, through the window as the keyboard would.
  void Ctrl(bool held) {
    h_.Key(VK_CONTROL, held);
    h_.Pump();
    ASSERT_EQ(g_MouseState->ctrl, held ? 1 : 0);
  }
};

// The table comes down to two rules. The voice is held back while Ctrl or skip mode is on, if
// skipAll is 1, or if it is 0 and the line is read; at 2 it plays in every row. The effect looks
// at Ctrl alone, not at skip mode: it is held back if skipAll is 0 or the line is read. So Ctrl
// with skipAll 1 on an unread line gives no voice but an effect.
TEST_F(SoundCommandTest, SkipTests) {
  // The voice skip test holds back SCR_VOICE (with the skip-mode test); the
  // music skip test holds back a one-shot SCR_PLAY_SE.
  struct Case {
    bool ctrl;
    std::uint8_t skipAll;
    bool read;
    bool skipMode;
    bool voicePlays, effectPlays;
  } cases[] = {
      {false, 0, false, false, true, true},  {true, 0, false, false, true, false},
      {true, 0, true, false, false, false},  {true, 1, false, false, false, true},
      {true, 1, true, false, false, false},  {true, 2, false, false, true, true},
      {true, 2, true, false, true, false},   {false, 0, false, true, true, true},
      {false, 0, true, true, false, true},   {false, 1, false, true, false, true},
      {false, 2, false, true, true, true},
  };
  for (const Case& c : cases) {
    ClearChannels();
    g_SystemData.skipAll = c.skipAll;
    g_SystemData.readFlags[1234] = c.read ? 1 : 0;
    s().skipMode = c.skipMode;
    RunScript("SCR_SET_MESSAGE_ID id=1234\nSCR_VOICE name=\"aya001\"\nSCR_PLAY_SE channel=0 name=\"se01\"\n", 1);
    // The first frame has only set the message id, which selects read flag 1234. The key changes
    // before the two frames that run the voice and the effect.
    Ctrl(c.ctrl);
    Run(2);
    std::string what = "ctrl " + std::to_string(c.ctrl) + " skipAll " + std::to_string(c.skipAll) + " read " +
                       std::to_string(c.read) + " skipMode " + std::to_string(c.skipMode);
    EXPECT_EQ(Playing(g_VoiceChannel[0]), c.voicePlays) << what;
    EXPECT_EQ(Playing(g_SeChannel[1]), c.effectPlays) << what;
  }

  // skipping, only the looping ambient effect of channel 1 still starts
  ClearChannels();
  g_SystemData.skipAll = 0;
  Ctrl(true);
  RunScript("SCR_PLAY_SE channel=1 loop=1 name=\"se01\"\nSCR_PLAY_SE channel=2 loop=1 name=\"se01\"\n", 2);
  // Script channel n sits in slot n + 1 of g_SeChannel, so channel 1 is looked up in slot 2 and
  // channel 2 in slot 3.
  EXPECT_TRUE(Playing(g_SeChannel[2]));
  EXPECT_EQ(g_SeChannel[3], nullptr);
  Ctrl(false);
}

TEST_F(SoundCommandTest, ALineIdOutsideTheReadFlagsCountsAsUnread) {
  Ctrl(true);
  // With Ctrl held and skipAll 0, a read line would lose its voice, so a playing voice shows that
  // the id was taken as unread.
  s().messageId = 70000;
  RunScript("SCR_VOICE name=\"aya001\"\n", 1);
  EXPECT_TRUE(Playing(g_VoiceChannel[0]));
  Ctrl(false);
}

// Expected volumes are hundredths of a decibel, 2000 * log10(v / 100) cut toward zero: 90 gives
// -91 and 25 gives -1204. Entry 27 is the common volume, used until the speaker has been met.
TEST_F(SoundCommandTest, VoiceVolumesAndMuteGroups) {
  std::uint8_t* volumes = g_SystemData.voiceVolume;
  volumes[0] = 90;  // aya, person 6
  // The own volume of code 14 would give -249, yet the hik001 row expects -1204: only aya's person
  // is marked as met here.
  volumes[14] = 75;
  volumes[27] = 25;
  struct Case {
    const char* voice;
    int group1, group2;
    std::uint8_t met;  // speakerStage of aya's person
    LONG volume;       // 1: not played
  } cases[] = {
      {"aya001", 0, 0, 1, -91},          {"aya001", 0, 0, 0, -1204},  // not met: the common volume
      {"aya001", 1, 0, 1, 1},            {"aya001", 0, 1, 1, -91},
      {"hik001", 1, 0, 0, 1},            {"hik001", 0, 1, 0, -1204},  // code 14: first group
      {"gor001", 1, 0, 0, -1204},        {"gor001", 0, 1, 0, 1},      // code 15: second group
      {"fa1001", 1, 0, 0, 1},            {"fa1001", 0, 1, 0, -1204},
      {"ma1001", 0, 1, 0, 1},            {"ma1001", 1, 0, 0, -1204},
      {"zzz001", 1, 1, 0, -1204},        {"AYA001", 0, 0, 1, -91},    // codes ignore case
  };
  for (const Case& c : cases) {
    ClearChannels();
    g_SystemData.voiceOffGroup1 = static_cast<std::uint8_t>(c.group1);
    g_SystemData.voiceOffGroup2 = static_cast<std::uint8_t>(c.group2);
    // Only aya's person is changed, so the met column has no effect on the other voices' rows.
    s().speakerStage[g_VoiceSpeakerPerson[0]] = c.met;
    // The name is given with a folder and a .wav ending; the recorded name checked below has
    // neither, only the bare name with .ogg, in the script's own case.
    RunScript(std::string("SCR_VOICE name=\"voice\\\\") + c.voice + ".wav\"\n", 1);
    std::string what = std::string(c.voice) + " groups " + std::to_string(c.group1) + std::to_string(c.group2);
    if (c.volume == 1) {
      EXPECT_EQ(g_VoiceChannel[0], nullptr) << what;
    } else {
      ASSERT_TRUE(Playing(g_VoiceChannel[0])) << what;
      EXPECT_EQ(VolumeOf(g_VoiceChannel[0]), c.volume) << what;
    }
    EXPECT_EQ(std::string(s().lineVoice), std::string(c.voice) + ".ogg") << "recorded, with an empty history too";
  }
}

// The voice name is recorded before or apart from the decision to play, so a muted line still has
// a voice on record. With windowStyle 2 it is the other way round: the voice plays and the
// recorded name is left empty.
TEST_F(SoundCommandTest, AHeldBackVoiceLeavesThePlayingOneAndCaptionsKeepNoVoice) {
  RunScript("SCR_VOICE name=\"aya001\"\n", 1);
  CVoiceChannel* first = g_VoiceChannel[0];
  ASSERT_TRUE(Playing(first));
  g_SystemData.voiceOff = 1;
  RunScript("SCR_VOICE name=\"hik001\"\n", 1);
  EXPECT_EQ(g_VoiceChannel[0], first);
  EXPECT_STREQ(s().lineVoice, "hik001.ogg");
  g_SystemData.voiceOff = 0;
  s().windowStyle = 2;
  RunScript("SCR_VOICE name=\"hik001\"\n", 1);
  EXPECT_NE(g_VoiceChannel[0], first);
  EXPECT_EQ(s().lineVoice[0], 0);
  EXPECT_EQ(mode(), MODE_SCRIPT);
}

TEST_F(SoundCommandTest, MusicIsNotRestartedForTheSameName) {
  RunScript("SCR_PLAY_BGM loop=1 name=\"theme\"\nSCR_PLAY_BGM loop=1 name=\"BGM\\\\Theme.wav\"\n", 1);
  // Kept so that comparing pointers can tell a channel that plays on from one that was made anew.
  CBgmChannel* first = g_BgmChannel;
  ASSERT_TRUE(Playing(first));
  EXPECT_STREQ(g_GameMain->bgmName, "theme.ogg");
  EXPECT_STREQ(s().bgmNameCopy, "theme.ogg");
  EXPECT_EQ(s().bgmActive, 1);
  EXPECT_EQ(first->source->GetLoopCount(), -1);
  // Runs the second command. The channel stays, but the stored name takes the new spelling, which
  // shows that the command was carried out and not skipped.
  Run(1);
  EXPECT_EQ(g_BgmChannel, first) << "the same track in another case, folder or extension goes on";
  EXPECT_STREQ(g_GameMain->bgmName, "Theme.ogg");

  // The fade-out empties the stored name at once, while the channel still sounds. The next play
  // command therefore finds no match and starts the same track again, this time with loop count 0
  // instead of the endless -1.
  RunScript("SCR_FADE_OUT_BGM ms=500\nSCR_PLAY_BGM loop=0 name=\"theme\"\n", 1);
  EXPECT_EQ(g_BgmChannel, first) << "the fading channel plays on";
  EXPECT_EQ(g_GameMain->bgmName[0], 0);
  EXPECT_EQ(s().bgmNameCopy, nullptr);
  EXPECT_EQ(s().bgmActive, 0);
  Run(1);
  EXPECT_NE(g_BgmChannel, first) << "a forgotten name starts again";
  EXPECT_EQ(g_BgmChannel->source->GetLoopCount(), 0);

  RunScript("SCR_STOP_BGM\n", 1);
  EXPECT_EQ(g_BgmChannel, nullptr);
  EXPECT_EQ(s().bgmActive, 0);
  EXPECT_EQ(s().bgmNameCopy, nullptr);
  EXPECT_EQ(g_GameMain->bgmName[0], 0);
}

TEST_F(SoundCommandTest, MusicFadesIn) {
  g_SystemData.bgmVolume = 40;
  RunScript("SCR_FADE_IN_BGM loop=1 ms=1000 name=\"theme\"\n", 1);
  ASSERT_TRUE(Playing(g_BgmChannel));
  EXPECT_EQ(g_BgmVolume.load(), 0) << "starts silent";
  EXPECT_EQ(VolumeOf(g_BgmChannel), -10000);
  EXPECT_EQ(g_BgmMaxVolume.load(), 40);
  // 1100 ms is past the 1000 ms fade. Advancing the clock changes nothing by itself; PumpTimers
  // lets the fade catch up.
  h_.clock().Advance(1100);
  platform::PumpTimers();
  EXPECT_EQ(g_BgmVolume.load(), 40) << "the setting again at the end";
  // 2000 * log10(0.40) is -795.9, cut to -795.
  EXPECT_EQ(VolumeOf(g_BgmChannel), -795);

  // a fade of 0 ms (or less) ends at once
  for (const char* ms : {"0", "-5"}) {
    ClearChannels();
    RunScript(std::string("SCR_FADE_IN_BGM loop=1 ms=") + ms + " name=\"other\"\n", 1);
    EXPECT_EQ(g_BgmVolume.load(), 40) << ms;
    EXPECT_EQ(VolumeOf(g_BgmChannel), -795) << ms;
    // The copy is an array on the heap; the pointer is cleared along with it so that the next
    // command does not meet freed memory.
    delete[] s().bgmNameCopy;
    s().bgmNameCopy = nullptr;
  }

  // with the volume setting at 0 the music starts at once, looping whatever the flag
  ClearChannels();
  g_SystemData.bgmVolume = 0;
  RunScript("SCR_FADE_IN_BGM loop=0 ms=1000 name=\"theme\"\n", 1);
  ASSERT_TRUE(Playing(g_BgmChannel));
  EXPECT_EQ(g_BgmChannel->source->GetLoopCount(), -1);
  EXPECT_EQ(g_BgmChannel->fadingIn.load(), 0);
}

TEST_F(SoundCommandTest, EffectsByChannel) {
  RunScript(R"(
    SCR_PLAY_SE channel=1 loop=1 name="se\\se01.wav"
    SCR_PLAY_SE channel=9 name="se01"
    SCR_PLAY_SE channel=-1 name="se01"
    SCR_FADE_IN_SE channel=4 loop=0 ms=100 name="se01"
    SCR_LOAD_SE channel=5 name="se01"
    SCR_LOAD_SE channel=6 name="missing"
    SCR_PLAY_LOADED_SE channel=5 loop=1
  )", 7);
  EXPECT_STREQ(g_GameMain->loopSeName, "se01.ogg");
  EXPECT_EQ(s().loopSeActive, 1);
  ASSERT_TRUE(Playing(g_SeChannel[2]));
  EXPECT_EQ(g_SeChannel[0], nullptr) << "channel -1 is not the interface slot";
  EXPECT_EQ(g_SeChannel[5], nullptr) << "a fade-in that does not loop does nothing";
  ASSERT_NE(g_SeChannel[6], nullptr);
  EXPECT_TRUE(Playing(g_SeChannel[6]));
  EXPECT_EQ(g_SeChannel[6]->source->GetLoopCount(), -1);
  EXPECT_EQ(g_SeChannel[7], nullptr) << "a load that fails leaves the slot empty";
  for (int slot : {1, 3, 4, 8, 9}) EXPECT_EQ(g_SeChannel[slot], nullptr) << slot;

  CSeChannel* ambient = g_SeChannel[2];
  // One frame runs only the fade-out. The name and the active flag are cleared right away, while
  // the slot empties only when SCR_STOP_SE runs in the two later frames.
  RunScript("SCR_FADE_OUT_SE channel=1 ms=300\nSCR_STOP_SE channel=5\nSCR_STOP_SE channel=1\n", 1);
  EXPECT_EQ(g_SeChannel[2], ambient) << "a fading effect plays on";
  EXPECT_EQ(g_GameMain->loopSeName[0], 0);
  EXPECT_EQ(s().loopSeActive, 0);
  Run(2);
  EXPECT_EQ(g_SeChannel[6], nullptr);
  EXPECT_EQ(g_SeChannel[2], nullptr);

  g_SystemData.seVolume = 30;
  // Looping on channel 0 is recorded in loopSeName as well, so the record is not tied to channel
  // 1.
  RunScript("SCR_FADE_IN_SE channel=0 loop=1 ms=0 name=\"se01\"\n", 1);
  ASSERT_TRUE(Playing(g_SeChannel[1]));
  EXPECT_EQ(g_SeVolume.load(), 30) << "a fade of 0 ms ends at once";
  EXPECT_STREQ(g_GameMain->loopSeName, "se01.ogg");
  EXPECT_EQ(s().loopSeActive, 1);
}

TEST_F(SoundCommandTest, LoadedVoices) {
  std::uint8_t* volumes = g_SystemData.voiceVolume;
  volumes[14] = 90;
  volumes[15] = 75;
  RunScript(R"(
    SCR_LOAD_VOICE slot=19 name="hik001"
    SCR_LOAD_VOICE slot=20 name="hik001"
    SCR_LOAD_VOICE slot=-1 name="hik001"
    SCR_LOAD_VOICE_ALWAYS slot=3 name="gor001"
    SCR_LOAD_VOICE_ALWAYS slot=4 name="missing"
  )", 5);
  // The voice table takes slots 0 to 19: 19 is filled, while 20 and -1 are refused.
  EXPECT_NE(g_VoiceChannel[19], nullptr);
  EXPECT_FALSE(Playing(g_VoiceChannel[19])) << "loaded, not played";
  EXPECT_NE(g_VoiceChannel[3], nullptr);
  EXPECT_EQ(g_VoiceChannel[4], nullptr);
  EXPECT_EQ(g_VoiceChannel[0], nullptr);
  EXPECT_STREQ(s().lineVoice, "hik001.ogg") << "only SCR_LOAD_VOICE records the name";

  g_SystemData.voiceOffGroup1 = 1;
  RunScript(R"(
    SCR_PLAY_LOADED_VOICE slot=19 speaker=14
    SCR_PLAY_LOADED_VOICE slot=3 speaker=28
    SCR_PLAY_LOADED_VOICE slot=3 speaker=15
  )", 2);
  EXPECT_FALSE(Playing(g_VoiceChannel[19])) << "speaker 14 belongs to the first group";
  EXPECT_FALSE(Playing(g_VoiceChannel[3])) << "there is no speaker 28";
  // The two commands for slot 3 need a look in between: speaker 28 must leave it silent before
  // speaker 15 starts it. Speaker 15 has volume 75, hence -249, and is not in the muted first
  // group.
  Run(1);
  ASSERT_TRUE(Playing(g_VoiceChannel[3]));
  EXPECT_EQ(VolumeOf(g_VoiceChannel[3]), -249) << "the speaker's own volume, met or not";

  // a voice held back by the skip tests is not even loaded
  g_SystemData.voiceOff = 1;
  RunScript("SCR_LOAD_VOICE slot=5 name=\"aya001\"\n", 1);
  EXPECT_EQ(g_VoiceChannel[5], nullptr);
}

TEST_F(SoundCommandTest, AVoiceWaitLastsUntilTheVoiceEndsThenEmptiesEverySlot) {
  RunScript(R"(
    SCR_LOAD_VOICE_ALWAYS slot=7 name="gor001"
    SCR_VOICE name="aya001"
    SCR_WAIT_VOICE slot=0
    @after: SCR_END
  )", 3);
  EXPECT_EQ(mode(), MODE_VOICE_WAIT);
  EXPECT_EQ(pc(), label("after"));
  Run(5);
  EXPECT_EQ(mode(), MODE_VOICE_WAIT) << "the voice still plays";
  PlayOut(0);
  Run(1);
  EXPECT_EQ(mode(), MODE_VOICE_WAIT) << "state 1 noticed the end";
  Run(1);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  // Slot 7 was only loaded and never waited for, yet it is emptied too. A script must load its
  // voices again after a wait.
  for (CVoiceChannel* c : g_VoiceChannel) EXPECT_EQ(c, nullptr);
  EXPECT_EQ(s().subState, 0);
}

TEST_F(SoundCommandTest, VoiceWaitEndsOnCtrlOrAnEmptySlot) {
  struct Case {
    const char* script;
    bool ctrl;
  } cases[] = {
      {"SCR_VOICE name=\"aya001\"\nSCR_WAIT_VOICE slot=0\n", true},
      {"SCR_WAIT_VOICE slot=12\n", false},
  };
  for (const Case& c : cases) {
    ClearChannels();
    Load(c.script);
    Ctrl(c.ctrl);
    // The 5 is an upper limit: the run stops once the wait command leaves MODE_SCRIPT, after two
    // commands in the first case and one in the second.
    RunWhileScript(5);
    ASSERT_EQ(mode(), MODE_VOICE_WAIT);
    Run(3);
    EXPECT_EQ(mode(), MODE_SCRIPT) << "states 0, 1, 2: " << c.script;
    EXPECT_EQ(s().voiceChannel, 0);
    Ctrl(false);
  }
}

TEST_F(SoundCommandTest, VoiceStopEmptiesOneSlotAndSlotsOutsideTheTableAreRefused) {
  RunScript(R"(
    SCR_LOAD_VOICE_ALWAYS slot=3 name="gor001"
    SCR_LOAD_VOICE_ALWAYS slot=4 name="gor001"
    SCR_WAIT_VOICE slot=20
    SCR_STOP_VOICE slot=-1
    SCR_STOP_VOICE slot=3
  )", 5);
  // Reaching the fifth command in five frames proves that the wait on slot 20 and the stop on slot
  // -1 left the mode alone; either one taking effect would have used up frames.
  EXPECT_EQ(mode(), MODE_VOICE_STOP);
  EXPECT_EQ(s().voiceChannel, 3);
  Run(2);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(g_VoiceChannel[3], nullptr);
  EXPECT_NE(g_VoiceChannel[4], nullptr);
  EXPECT_EQ(s().voiceChannel, 0);
}

TEST_F(SoundCommandTest, TheNotebookTimerStartsOutsideReplays) {
  h_.clock().Set(123456);
  s().timerValue = 9;
  RunScript("SCR_START_TIMER\n", 1);
  EXPECT_EQ(s().timerActive, 1);
  EXPECT_EQ(s().timerStart, 123456u);
  EXPECT_EQ(s().timerValue, 0u);
  // Cleared by hand, so that a 1 after the second run could only come from the command itself.
  s().timerActive = 0;
  s().replayMode = 1;
  RunScript("SCR_START_TIMER\n", 1);
  EXPECT_EQ(s().timerActive, 0);
  EXPECT_EQ(mode(), MODE_SCRIPT);
}

}  // namespace
}  // namespace velmora::test
