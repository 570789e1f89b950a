// A generated Ogg inside a PACKDAT archive, played through SDL's disk audio
// driver, which writes the mixed output to a file as it plays.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "sound/sound_channel.h"
#include "sound/stream_buffer.h"
#include "sound_test_util.h"

namespace velmora::test {
namespace {

// Drops the process's device so the next start opens the output afresh.
void ReleaseDevice() {
  if (g_SoundDevice.primary) g_SoundDevice.primary->Release();
  if (g_SoundDevice.device) g_SoundDevice.device->Release();
  // Null pointers make the next InitDirectSound build a new device; otherwise it would keep the
  // old one and just replace the window.
  g_SoundDevice.primary = nullptr;
  g_SoundDevice.device = nullptr;
}

TEST(DiskOutputTest, AnArchivedOggIsHeardForItsLengthAtItsLevel) {
  constexpr int kFrames = 22050;  // half a second
  constexpr double kAmplitude = 0.5;
  GameFolder game;
  std::string ogg = tools::EncodeOgg(tools::MakeTone(kFrames, 2, 44100, 441, kAmplitude), 2, 44100);
  // The second entry puts other bytes right behind the Ogg, so a reader that ran past the end of
  // its entry would meet them.
  std::vector<tools::PackItem> items = {{"tone.ogg", ToBytes(ogg), 0}, {"next.bin", tools::Bytes(20000, 0x7F), 0}};
  std::string error;
  ASSERT_TRUE(tools::WritePackArchive((game.dir().path() / "bgm.dat").string(), items, &error)) << error;
  std::string capture = (game.dir().path() / "out.raw").string();

  ReleaseDevice();
  // SDL picks its driver and file when audio is opened, so both variables are set after the old
  // device is released and before the new one starts.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  // The device has to pull the mix itself here, since nothing calls MixForTest.
  platform::SetManualMixing(false);
  {
    platform::ScopedMessageBoxHook boxes(IDOK);
    ASSERT_TRUE(InitDirectSound(TestWindow()));
    auto* bgm = new CBgmChannel;
    ASSERT_TRUE(bgm->Open("tone.ogg"));
    // 100 percent is no attenuation, so the captured level can be compared directly with the
    // tone's amplitude.
    bgm->SetMasterVolume(100);
    ASSERT_TRUE(bgm->Play(false));
    // A deadline keeps a sound that fails to stop from hanging the run.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (bgm->buffer->IsPlaying() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(bgm->buffer->IsPlaying()) << "a one-shot stops by itself";
    bgm->KillFadeTimer();
    bgm->Stop();
    delete bgm;
    EXPECT_TRUE(boxes.boxes().empty());
  }
  ReleaseDevice();  // closes the capture file
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EnsureSoundDevice();

  std::ifstream f(capture, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Four bytes per frame, two channels of 16 bits: at least 88200 bytes.
  ASSERT_GE(raw.size(), static_cast<std::size_t>(kFrames) * 4) << "the output ran at least as long as the sound";
  std::vector<std::int16_t> pcm(raw.size() / 2);
  std::memcpy(pcm.data(), raw.data(), pcm.size() * 2);
  const std::size_t frames = pcm.size() / 2;
  // Starting at frames marks nothing found, which the assertion after the loop relies on.
  std::size_t first = frames, last = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    // The threshold skips silence and faint coding noise around the tone.
    if (std::abs(pcm[2 * i]) > 200) {
      first = std::min(first, i);
      last = i;
    }
  }
  ASSERT_LT(first, frames) << "something was heard";
  std::size_t heard = last - first + 1;
  // The tolerance of 100 frames is one period of the tone, 44100 / 441.
  EXPECT_NEAR(static_cast<double>(heard), kFrames, 100.0) << "heard once, for the sound's length";
  double sum = 0;
  for (std::size_t i = first; i <= last; ++i) sum += static_cast<double>(pcm[2 * i]) * pcm[2 * i];
  double rms = std::sqrt(sum / heard);
  // A sine's RMS is its peak over the square root of two: about 11585 here, give or take 819.
  EXPECT_NEAR(rms, kAmplitude * 32767 / std::sqrt(2.0), 0.05 * kAmplitude * 32767);
  for (std::size_t i = first; i <= last; ++i) ASSERT_EQ(pcm[2 * i], pcm[2 * i + 1]) << "both channels alike";
}

}  // namespace
}  // namespace velmora::test
