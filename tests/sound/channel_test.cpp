/*
 * Drives the music, effect and voice channels through open, play, volume, mute and fade, then
 * checks the start-up of the DirectSound device they share. The fixture writes short generated
 * tones into a game folder, and the channels find them by kind and file name. Volumes, enable
 * flags and the device are process globals, so whatever a test changes has to be put back for the
 * next one. The FadeTest cases swap in a fake clock and pump the timers by hand, which makes the
 * volume at a given moment predictable; one further test races deletion against ticks on the real
 * clock.
 */
#include "sound/sound_channel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/mmtimer.h"
#include "platform/time.h"
#include "sound/ogg_source.h"
#include "sound/stream_buffer.h"
#include "sound_test_util.h"

namespace velmora::test {
namespace {

// The expected values are 2000 * log10(percent / 100) cut toward zero: 90% gives -91.5, so -91,
// and 50% gives -602. Zero has no logarithm and maps to -10000, the DirectSound floor. Input
// outside 0 to 100 is clamped first, so 150 acts as 100 and -20 as 0.
TEST(VolumeScaleTest, PercentToHundredthsOfADecibel) {
  struct Case {
    int percent;
    LONG decibels;
  } cases[] = {{100, 0},   {90, -91},     {75, -249},   {50, -602},    {40, -795},
               {25, -1204}, {5, -2602},   {1, -4000},   {0, -10000},  {150, 0},
               {-20, -10000}};
  for (const Case& c : cases) EXPECT_EQ(PercentToDecibels(c.percent), c.decibels) << c.percent << "%";
}

// Puts the class values back as they were at start.
void ResetClassValues() {
  g_BgmVolume = 50;
  g_BgmMaxVolume = 50;
  g_BgmEnabled = 1;
  g_SeVolume = 50;
  g_SeMaxVolume = 50;
  g_SeEnabled = 1;
  g_VoiceVolume = 50;
  g_VoiceEnabled = 1;
}

// Gives each test one tone per channel kind, default class values and a hook that answers message
// boxes with IDOK and records them, so a test can also prove that no box appeared.
class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureSoundDevice();
    ResetClassValues();
    bgm_ = game_.WriteOgg("bgm/theme.ogg", tools::MakeTone(20000, 2, 44100, 440, 0.5), 2, 44100);
    se_ = game_.WriteOgg("se/se054.ogg", tools::MakeTone(3000, 1, 22050, 800, 0.5), 1, 22050);
    voice_ = game_.WriteOgg("voice/v001.ogg", tools::MakeTone(5000, 1, 44100, 300, 0.5), 1, 44100);
  }
  void TearDown() override {
    // A fault left switched on would make buffer or device creation fail in later tests.
    platform::ClearSoundFaults();
    ResetClassValues();
  }

  static LONG VolumeOf(CSoundChannel& c) {
    // DirectSound volumes run from -10000 to 0, so a starting value of 1 cannot pass for a real
    // reading if GetVolume fails.
    LONG v = 1;
    EXPECT_TRUE(c.buffer && c.buffer->GetVolume(&v));
    return v;
  }

  GameFolder game_;
  std::string bgm_, se_, voice_;
  platform::ScopedMessageBoxHook boxes_{IDOK};
};

// The folder part of a name is dropped and the kind decides where to look: "anything\\v001.ogg"
// still opens the file written to voice/. The total time is frames over sample rate, 20000 / 44100
// or about 0.45 s.
TEST_F(ChannelTest, EachKindOpensTheFilePartOfTheNameInItsFolder) {
  CBgmChannel bgm;
  EXPECT_TRUE(bgm.Open("theme.ogg"));
  CSeChannel se;
  EXPECT_TRUE(se.Open("se\\se054.ogg"));
  EXPECT_TRUE(se.PostOpen());
  CVoiceChannel voice;
  EXPECT_TRUE(voice.Open("anything\\v001.ogg"));
  CBgmChannel other;
  EXPECT_TRUE(other.Open(TestWindow(), "bgm\\theme.ogg"));
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_NEAR(bgm.GetTotalTime(), 20000 / 44100.0, 1e-6);
  EXPECT_EQ(bgm.ReturnZero(3, 4), 0);
}

TEST_F(ChannelTest, PlayAppliesTheClassVolumeAndStopsOnRequest) {
  CBgmChannel bgm;
  ASSERT_TRUE(bgm.Open("theme.ogg"));
  EXPECT_FALSE(bgm.buffer->IsPlaying());
  // Changed after Open and before Play, so the -91 below shows that Play reads the class volume at
  // the moment it starts.
  g_BgmVolume = 90;
  ASSERT_TRUE(bgm.Play(true));
  EXPECT_TRUE(bgm.buffer->IsPlaying());
  EXPECT_EQ(VolumeOf(bgm), -91);
  // A loop count of -1 goes with Play(true); Play(false) gives 0, as the voice below shows.
  EXPECT_EQ(bgm.source->GetLoopCount(), -1);
  bgm.SetMasterVolume(25);
  EXPECT_EQ(g_BgmVolume.load(), 25);
  EXPECT_EQ(VolumeOf(bgm), -1204);
  bgm.SetMasterVolume(400);
  EXPECT_EQ(g_BgmVolume.load(), 100) << "percentages are clamped";
  // SetVolume clamps as well: -3 becomes 0 percent, which is -10000 on the buffer.
  EXPECT_TRUE(bgm.SetVolume(-3));
  EXPECT_EQ(VolumeOf(bgm), -10000);
  EXPECT_EQ(g_BgmVolume.load(), 100) << "SetVolume leaves the class volume";
  EXPECT_TRUE(bgm.Stop());
  EXPECT_FALSE(bgm.buffer->IsPlaying());
  EXPECT_TRUE(bgm.Stop()) << "nothing to stop is success";

  CVoiceChannel voice;
  ASSERT_TRUE(voice.Open("v001.ogg"));
  CVoiceChannel::StoreMasterVolume(75);
  ASSERT_TRUE(voice.Play(false));
  EXPECT_EQ(VolumeOf(voice), -249);
  EXPECT_EQ(voice.source->GetLoopCount(), 0);
}

TEST_F(ChannelTest, AVoicePlaysOnceAndThenCountsAsStopped) {
  CVoiceChannel voice;
  ASSERT_TRUE(voice.Open("v001.ogg"));
  ASSERT_TRUE(voice.Play(false));
  // Two samples per stereo frame. The request for 8269 frames is longer than the 5000-frame voice,
  // so one mix carries the play cursor past the end of the sound.
  std::vector<std::int16_t> out(2 * 8269);
  platform::MixForTest(out.data(), 8269);
  // The end of the sound is handled in response to the buffer's notify event, outside this
  // thread's mix call, so the test waits for that event to go idle before asking whether the voice
  // has stopped.
  ASSERT_TRUE(platform::WaitForEventIdle(voice.buffer->notifyEvent, 5000));
  EXPECT_TRUE(voice.IsStopped());
}

// A second open is refused through both Open and OggOpen, even with a different file, and the
// refusal must leave the first source and buffer usable.
TEST_F(ChannelTest, AChannelOpensOnlyOnce) {
  CSeChannel se;
  ASSERT_TRUE(se.Open("se054.ogg"));
  EXPECT_FALSE(se.Open("se054.ogg"));
  EXPECT_FALSE(se.OggOpen(bgm_.c_str()));
  EXPECT_TRUE(se.Play(false)) << "the first file still plays";
}

// With no buffer, starting fails but stopping, setting a volume and fading are harmless no-ops.
// FadeOut returns 0 here, unlike the -1 of a disabled kind.
TEST_F(ChannelTest, AMissingFileGivesASilentChannelWithoutAMessage) {
  CSeChannel se;
  EXPECT_FALSE(se.Open("nothing.ogg"));
  EXPECT_FALSE(se.Start(0));
  EXPECT_FALSE(se.Play(false));
  EXPECT_TRUE(se.Stop());
  EXPECT_TRUE(se.IsStopped());
  EXPECT_TRUE(se.SetVolume(50));
  EXPECT_EQ(se.FadeOut(500), 0);
  se.KillFadeTimer();
  EXPECT_EQ(se.GetTotalTime(), 0.0);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(ChannelTest, ABufferThatCannotBeMadeIsReportedWithThePath) {
  // The error box is owned by this global window, which is compared below.
  g_SoundHwnd = TestWindow();
  platform::SetSoundFault(platform::SoundFault::SecondaryBuffer, true);
  CBgmChannel bgm;
  EXPECT_FALSE(bgm.Open("theme.ogg"));
  // Fatal on purpose, since the next line indexes the first record.
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  const platform::MessageBoxRecord& box = boxes_.boxes()[0];
  // The text is the quoted full path followed by fixed bytes, and it is compared byte for byte.
  std::string expected = "\"";
  expected += g_ResFolder.GetResPath(FOLDER_BGM);
  expected += "theme.ogg\"\x82\xcc" "SoundBuffer\x82\xf0\x8d\xec\x82\xea\x82\xc8\x82\xa9\x82\xc1\x82\xbd";
  EXPECT_EQ(box.text, expected);
  EXPECT_EQ(box.caption, "Error:OggOpen");
  EXPECT_EQ(box.owner, TestWindow());
  EXPECT_EQ(box.flags, MB_OK);
  EXPECT_FALSE(bgm.Play(true));
  EXPECT_TRUE(bgm.Stop());
}

TEST_F(ChannelTest, WithoutADeviceEveryChannelIsSilentAndQuiet) {
  // The checks up to the restore are EXPECT, not ASSERT: a fatal failure would return early and
  // leave later tests without a device.
  IDirectSound* saved = g_SoundDevice.device;
  g_SoundDevice.device = nullptr;
  CBgmChannel bgm;
  EXPECT_FALSE(bgm.Open("theme.ogg"));
  EXPECT_EQ(bgm.buffer, nullptr);
  EXPECT_FALSE(bgm.Play(false));
  EXPECT_TRUE(bgm.Stop());
  g_SoundDevice.device = saved;
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(ChannelTest, ADisabledKindReportsSuccessAndPlaysNothing) {
  CSeChannel se;
  ASSERT_TRUE(se.Open("se054.ogg"));
  CSeChannel::SetMute(true);
  // A muted kind still reports success, so callers need not treat mute as an error. Fades tell it
  // apart by returning -1 where a started fade returns 0.
  EXPECT_TRUE(se.Play(true));
  EXPECT_TRUE(se.IsStopped());
  EXPECT_EQ(se.FadeIn(500), -1);
  EXPECT_EQ(se.FadeOut(500), -1);
  CSeChannel::SetMute(false);
  EXPECT_TRUE(se.Play(true));
  EXPECT_FALSE(se.IsStopped());
}

// Adds a fake clock to the channel fixture. Time stands still until Run moves it, so fades advance
// in known steps however slow the machine is.
class FadeTest : public ChannelTest {
 protected:
  // Moves the fake clock in 10 ms steps, pumping the timers at each.
  void Run(DWORD ms) {
    // Time moves in whole steps, so a length that is not a multiple of 10 is rounded up: Run(25)
    // advances 30 ms.
    for (DWORD t = 0; t < ms; t += 10) {
      fake_.clock().Advance(10);
      platform::PumpTimers();
    }
  }
  platform::ScopedFakeClock fake_{5000};
};

TEST_F(FadeTest, FadeInFollowsTheClockAndStoresItsTarget) {
  CBgmChannel bgm;
  ASSERT_TRUE(bgm.Open("theme.ogg"));
  g_BgmMaxVolume = 80;
  bgm.SetMasterVolume(0);
  int timers = platform::ActiveTimerCount();
  // The fade is set up before Play, so the sound starts at the fade's silent level and not at the
  // target.
  ASSERT_EQ(bgm.FadeIn(1000), 0);
  ASSERT_TRUE(bgm.Play(true));
  EXPECT_EQ(VolumeOf(bgm), -10000);
  EXPECT_EQ(platform::ActiveTimerCount(), timers + 1);
  Run(500);
  // Linear in percent, not in decibels: 80 * 500 / 1000 = 40.
  EXPECT_EQ(VolumeOf(bgm), PercentToDecibels(40));
  EXPECT_TRUE(bgm.IsFading());
  Run(500);
  EXPECT_EQ(VolumeOf(bgm), PercentToDecibels(80));
  EXPECT_EQ(g_BgmVolume.load(), 0) << "not past the target yet";
  // A fade ends when the elapsed time is beyond its length, not equal to it. At 1000 ms the buffer
  // is already at 80 percent, but the fade is still marked as running and the class volume is
  // untouched until a later tick.
  Run(20);
  EXPECT_FALSE(bgm.IsFading());
  EXPECT_EQ(g_BgmVolume.load(), 80) << "the target becomes the class volume";
  Run(10);
  EXPECT_EQ(bgm.fadeTimerId.load(), 0u) << "the tick after the end kills the timer";
  EXPECT_EQ(platform::ActiveTimerCount(), timers);
}

TEST_F(FadeTest, FadeOutEndsSilentStillPlayingWithTheClassVolumeKept) {
  CSeChannel se;
  ASSERT_TRUE(se.Open("se054.ogg"));
  se.SetMasterVolume(60);
  ASSERT_TRUE(se.Play(true));
  ASSERT_EQ(se.FadeOut(800), 0);
  EXPECT_EQ(VolumeOf(se), PercentToDecibels(60));
  Run(200);
  // 60 * (800 - 200) / 800 = 45 percent.
  EXPECT_EQ(VolumeOf(se), PercentToDecibels(45));
  Run(700);
  EXPECT_EQ(VolumeOf(se), -10000);
  EXPECT_FALSE(se.IsFading());
  // Fading out changes loudness alone. The buffer keeps looping silently until someone calls Stop,
  // and the class volume of 60 stays for the next Play.
  EXPECT_FALSE(se.IsStopped());
  EXPECT_EQ(g_SeVolume.load(), 60);
  Run(20);
  EXPECT_EQ(se.fadeTimerId.load(), 0u);
}

// A fade-in whose target is 0 stays active ten times past its 300 ms, so its timer has to be
// removed with KillFadeTimer.
TEST_F(FadeTest, AFadeToZeroNeverEndsByItself) {
  CBgmChannel bgm;
  ASSERT_TRUE(bgm.Open("theme.ogg"));
  g_BgmMaxVolume = 0;
  ASSERT_EQ(bgm.FadeIn(300), 0);
  Run(3000);
  EXPECT_TRUE(bgm.IsFading());
  EXPECT_NE(bgm.fadeTimerId.load(), 0u);
  EXPECT_EQ(bgm.KillFadeTimer(), 0);
  EXPECT_EQ(bgm.fadeTimerId.load(), 0u);
}

TEST_F(FadeTest, ZeroAndShortFadesFinish) {
  CBgmChannel bgm;
  ASSERT_TRUE(bgm.Open("theme.ogg"));
  g_BgmMaxVolume = 70;
  ASSERT_EQ(bgm.FadeIn(0), 0);
  // FadeIn(0) completes inside the call, before a timer tick has run. The timer it created still
  // exists and is removed on the next tick.
  EXPECT_FALSE(bgm.IsFading()) << "a fade of 0 ms is over at once";
  EXPECT_EQ(g_BgmVolume.load(), 70);
  EXPECT_EQ(VolumeOf(bgm), PercentToDecibels(70));
  Run(10);
  EXPECT_EQ(bgm.fadeTimerId.load(), 0u);

  ASSERT_EQ(bgm.FadeOut(40), 0);
  EXPECT_TRUE(bgm.IsFading());
  // 60 ms takes the clock past the 40 ms length, which the end of a fade requires.
  Run(60);
  EXPECT_FALSE(bgm.IsFading());
  EXPECT_EQ(VolumeOf(bgm), -10000);
}

TEST_F(FadeTest, ANewFadeReplacesTheRunningOne) {
  CBgmChannel bgm;
  ASSERT_TRUE(bgm.Open("theme.ogg"));
  int timers = platform::ActiveTimerCount();
  bgm.FadeIn(1000);
  UINT first = bgm.fadeTimerId;
  bgm.FadeOut(1000);
  EXPECT_NE(bgm.fadeTimerId.load(), first);
  // Still one timer more than before the fades: the second fade kills the first timer instead of
  // running beside it.
  EXPECT_EQ(platform::ActiveTimerCount(), timers + 1);
  EXPECT_EQ(timeKillEvent(first), MMSYSERR_INVALPARAM) << "the first timer was killed";
}

TEST_F(ChannelTest, DeletingChannelsWhileTheirFadesTickIsSafe) {
  // The real clock: the timer thread runs the fade ticks while the channels go.
  for (int i = 0; i < 20; ++i) {
    auto* bgm = new CBgmChannel;
    ASSERT_TRUE(bgm->Open("theme.ogg"));
    bgm->Play(true);
    bgm->FadeOut(100);  // a tick every millisecond
    auto* se = new CSeChannel;
    ASSERT_TRUE(se->Open("se054.ogg"));
    se->FadeIn(50);
    // Waits of 0 to 4 ms let the deletion fall at different points of the tick cycle.
    std::this_thread::sleep_for(std::chrono::milliseconds(i % 5));
    delete bgm;
    delete se;
  }
  // Both fades are unfinished when the channels go, so a count of 0 shows that the destructors
  // remove their timers.
  EXPECT_EQ(platform::ActiveTimerCount(), 0);
}

// Channels built by earlier tests in the same process must not show up in these tables.
TEST_F(ChannelTest, TheGlobalTablesStartEmpty) {
  EXPECT_EQ(g_BgmChannel, nullptr);
  for (CSeChannel* c : g_SeChannel) EXPECT_EQ(c, nullptr);
  for (CVoiceChannel* c : g_VoiceChannel) EXPECT_EQ(c, nullptr);
  EXPECT_EQ(std::size(g_SeChannel), 10u);
  EXPECT_EQ(std::size(g_VoiceChannel), 20u);
}

class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureSoundDevice(); }
  void TearDown() override { platform::ClearSoundFaults(); }
  platform::ScopedMessageBoxHook boxes_{IDOK};
};

TEST_F(SoundDeviceTest, ASecondStartOnlyReplacesTheWindow) {
  // A made-up handle is enough, because it is only stored and compared here.
  HWND other = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0xBEEF));
  IDirectSound* device = g_SoundDevice.device;
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(InitDirectSound(other));
  EXPECT_EQ(g_SoundHwnd, other);
  EXPECT_EQ(g_SoundDevice.device, device);
  // A null window is refused and leaves the current window in place.
  EXPECT_FALSE(InitDirectSound(nullptr));
  EXPECT_EQ(g_SoundHwnd, other);
  EXPECT_TRUE(boxes_.boxes().empty());
  InitDirectSound(TestWindow());
}

TEST_F(SoundDeviceTest, AFailedStartTellsThePlayerOnce) {
  IDirectSound* saved = g_SoundDevice.device;
  IDirectSoundBuffer* savedPrimary = g_SoundDevice.primary;
  // With a device present, InitDirectSound would just replace the window, so both pointers are set
  // aside to force a real start.
  g_SoundDevice.device = nullptr;
  g_SoundDevice.primary = nullptr;
  for (auto fault : {platform::SoundFault::CreateDevice, platform::SoundFault::Initialize,
                     platform::SoundFault::CooperativeLevel}) {
    // Each pass counts its own boxes, so exactly one is expected per failed start.
    boxes_.Clear();
    platform::SetSoundFault(fault, true);
    EXPECT_FALSE(InitDirectSound(TestWindow()));
    platform::SetSoundFault(fault, false);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, "DirectSound\x8f\x89\x8a\xfa\x89\xbb\x8e\xb8\x94\x73");
    EXPECT_EQ(boxes_.boxes()[0].caption, "error");
    EXPECT_EQ(boxes_.boxes()[0].owner, TestWindow());
    EXPECT_EQ(boxes_.boxes()[0].flags, MB_OK);
    // A failed start must leave the pointer null, or the next pass would take the already-started
    // path.
    EXPECT_EQ(g_SoundDevice.device, nullptr);
  }
  g_SoundDevice.device = saved;
  g_SoundDevice.primary = savedPrimary;
}

// The primary buffer is optional: Init succeeds when its format is refused, and also when it
// cannot be created and stays null. These devices are local, so the global one is not disturbed.
TEST_F(SoundDeviceTest, APrimaryBufferThatIsRefusedStillGivesADevice) {
  {
    platform::SetSoundFault(platform::SoundFault::PrimaryFormat, true);
    CSoundDevice d;
    EXPECT_TRUE(d.Init(TestWindow()));
    EXPECT_NE(d.primary, nullptr);
    EXPECT_FALSE(d.SetPrimaryFormat(2, 44100, 16));
    platform::SetSoundFault(platform::SoundFault::PrimaryFormat, false);
    EXPECT_TRUE(d.SetPrimaryFormat(1, 22050, 8));
  }
  {
    platform::SetSoundFault(platform::SoundFault::PrimaryBuffer, true);
    CSoundDevice d;
    EXPECT_TRUE(d.Init(TestWindow()));
    EXPECT_NE(d.device, nullptr);
    EXPECT_EQ(d.primary, nullptr);
    EXPECT_FALSE(d.CreatePrimary());
    EXPECT_FALSE(d.SetPrimaryFormat(2, 44100, 16));
  }
  EXPECT_TRUE(boxes_.boxes().empty());
  // Without Init there is no device to create a primary buffer from.
  CSoundDevice none;
  EXPECT_FALSE(none.CreatePrimary());
}

}  // namespace
}  // namespace velmora::test
