/*
 * Checks the software mixer behind the DirectSound interface sample by sample. A test makes a
 * secondary buffer, fills it through Lock and Unlock, starts it and pulls frames with Mix, then
 * compares them with hand-computed values. Mixing is manual, so play cursors move only when a test
 * asks for frames, and positions and notifications can be checked to the exact frame. Buffers made
 * through the fixture are released in TearDown, so they do not leak into the mix of the next test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/dsound.h"
#include "platform/sync.h"
#include "sound_test_util.h"

namespace velmora::test {
namespace {

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureSoundDevice(); }
  void TearDown() override {
    for (IDirectSoundBuffer* b : made_) b->Release();
    platform::ClearSoundFaults();
  }

  // Returns null when the device refuses the format or size, and such attempts are not recorded
  // for release. The default flags allow volume control and position notifications; passing 0
  // gives a buffer without them.
  IDirectSoundBuffer* Make(int channels, int rate, int bits, DWORD bytes, DWORD flags = DSBCAPS_CTRLVOLUME |
                                                                                      DSBCAPS_CTRLPOSITIONNOTIFY) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = static_cast<WORD>(channels);
    f.nSamplesPerSec = static_cast<DWORD>(rate);
    f.wBitsPerSample = static_cast<WORD>(bits);
    // Bytes per frame: 2 channels of 16 bits make 4, so 44100 Hz needs 176400 bytes a second.
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    DSBUFFERDESC d{};
    d.dwSize = sizeof(d);
    d.dwFlags = flags;
    d.dwBufferBytes = bytes;
    d.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    if (FAILED(g_SoundDevice.device->CreateSoundBuffer(&d, &b, nullptr))) return nullptr;
    made_.push_back(b);
    return b;
  }

  static void Write(IDirectSoundBuffer* b, DWORD offset, const void* data, DWORD bytes) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_TRUE(SUCCEEDED(b->Lock(offset, bytes, &p1, &n1, &p2, &n2, 0)));
    std::memcpy(p1, data, n1);
    // A region that runs past the end comes back in two pieces. The second continues n1 bytes into
    // the source and is null when there was no wrap.
    if (p2) std::memcpy(p2, static_cast<const char*>(data) + n1, n2);
    ASSERT_TRUE(SUCCEEDED(b->Unlock(p1, n1, p2, n2)));
  }

  static std::vector<std::int16_t> Mix(int frames) {
    // Output is interleaved stereo, two samples per frame, whatever the format of the buffers
    // being mixed.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    platform::MixForTest(out.data(), frames);
    return out;
  }

  std::vector<IDirectSoundBuffer*> made_;
};

TEST_F(MixerTest, StereoAtTheOutputRatePlaysItsBytesExactlyAndLoops) {
  std::vector<std::int16_t> pcm = {100, -100, 32767, -32768, 5, 6};
  IDirectSoundBuffer* b = Make(2, 44100, 16, 12);
  ASSERT_NE(b, nullptr);
  Write(b, 0, pcm.data(), 12);
  ASSERT_TRUE(SUCCEEDED(b->Play(0, 0, DSBPLAY_LOOPING)));
  DWORD status = 0;
  b->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  EXPECT_EQ(Mix(4), (std::vector<std::int16_t>{100, -100, 32767, -32768, 5, 6, 100, -100}));
  DWORD play = 0, write = 0;
  b->GetCurrentPosition(&play, &write);
  // Four frames are 16 bytes, and 16 modulo the 12-byte buffer leaves the cursor at 4.
  EXPECT_EQ(play, 4u);
}

TEST_F(MixerTest, OneShotStopsAtTheEnd) {
  std::vector<std::int16_t> pcm = {1, 2, 3, 4};
  IDirectSoundBuffer* b = Make(2, 44100, 16, 8);
  Write(b, 0, pcm.data(), 8);
  b->Play(0, 0, 0);
  // The buffer holds two frames, so the third comes out as silence instead of a repeat.
  EXPECT_EQ(Mix(3), (std::vector<std::int16_t>{1, 2, 3, 4, 0, 0}));
  // Starts non-zero so that the 0 below must have been written by GetStatus.
  DWORD status = 1;
  b->GetStatus(&status);
  EXPECT_EQ(status, 0u);
}

TEST_F(MixerTest, VolumeScalesAndTheSumSaturates) {
  std::vector<std::int16_t> loud = {30000, -30000};
  IDirectSoundBuffer* a = Make(2, 44100, 16, 4);
  IDirectSoundBuffer* b = Make(2, 44100, 16, 4);
  Write(a, 0, loud.data(), 4);
  Write(b, 0, loud.data(), 4);
  a->Play(0, 0, DSBPLAY_LOOPING);
  b->Play(0, 0, DSBPLAY_LOOPING);
  // The sums are 60000 and -60000, which must clamp to the 16-bit limits rather than wrap round.
  EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{32767, -32768}));
  b->SetVolume(-10000);
  EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{30000, -30000})) << "-10000 is silence";
  a->SetVolume(-602);  // half the amplitude
  std::vector<std::int16_t> half = Mix(1);
  EXPECT_NEAR(half[0], 15000, 10);
  EXPECT_NEAR(half[1], -15000, 10);
  LONG v = 0;
  a->GetVolume(&v);
  EXPECT_EQ(v, -602);
  // Volume can only attenuate, so anything above 0 is rejected.
  EXPECT_EQ(a->SetVolume(1), DSERR_INVALIDPARAM);
  IDirectSoundBuffer* fixed = Make(2, 44100, 16, 4, 0);
  EXPECT_EQ(fixed->SetVolume(-100), DSERR_CONTROLUNAVAIL);
}

TEST_F(MixerTest, MonoHalfRateIsInterpolatedIntoBothChannels) {
  std::vector<std::int16_t> pcm = {0, 1000, 2000, 4000};
  IDirectSoundBuffer* b = Make(1, 22050, 16, 8);
  Write(b, 0, pcm.data(), 8);
  b->Play(0, 0, DSBPLAY_LOOPING);
  // Each source frame covers two output frames, and the odd ones are midpoints: 2000 and 4000 give
  // 3000. The last midpoint mixes 4000 with the first sample, 0, because the buffer loops.
  EXPECT_EQ(Mix(8), (std::vector<std::int16_t>{0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 3000, 3000,
                                              4000, 4000, 2000, 2000}));
}

TEST_F(MixerTest, EightBitSamplesAreCentredOn128) {
  EXPECT_EQ(Make(2, 44100, 8, 2), nullptr) << "a buffer smaller than 4 bytes is refused";
  IDirectSoundBuffer* b = Make(2, 44100, 8, 4);
  std::uint8_t two[4] = {0x80, 0xFF, 0x00, 0x81};
  Write(b, 0, two, 4);
  b->Play(0, 0, DSBPLAY_LOOPING);
  // Samples are shifted to signed and scaled by 256: 0x80 gives 0, 0xFF gives 127 * 256 = 32512,
  // 0x00 gives -32768 and 0x81 gives 256.
  EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{0, 127 << 8, -32768, 1 << 8}));
}

TEST_F(MixerTest, NotificationsAreSetWhenThePlayCursorReachesTheirOffset) {
  IDirectSoundBuffer* b = Make(2, 44100, 16, 400);
  IDirectSoundNotify* n = nullptr;
  ASSERT_TRUE(SUCCEEDED(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&n))));
  // Auto-reset events: a successful wait clears them, so a later wait proves a new notification.
  HEVENT mid = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HEVENT last = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  // The offsets are deliberately out of order. Valid ones run from 0 to 399 in this 400-byte
  // buffer, so 400 is rejected below.
  DSBPOSITIONNOTIFY pos[2] = {{399, last}, {200, mid}};
  DSBPOSITIONNOTIFY outside[1] = {{400, mid}};
  EXPECT_EQ(n->SetNotificationPositions(1, outside), DSERR_INVALIDPARAM);
  ASSERT_TRUE(SUCCEEDED(n->SetNotificationPositions(2, pos)));
  // The positions belong to the buffer and stay active after the notify interface is released.
  n->Release();
  b->Play(0, 0, DSBPLAY_LOOPING);
  // 49 frames end at byte 196, one frame short of the offset.
  Mix(49);
  EXPECT_EQ(WaitForSingleObject(mid, 0), WAIT_TIMEOUT);
  Mix(1);  // the cursor reaches byte 200
  EXPECT_EQ(WaitForSingleObject(mid, 0), WAIT_OBJECT_0);
  Mix(48);
  EXPECT_EQ(WaitForSingleObject(last, 0), WAIT_TIMEOUT);
  // The cursor moves from 392 to 396, the start of the frame that contains byte 399. Entering that
  // frame is enough to set the event.
  Mix(1);  // frame 99 holds byte 399
  EXPECT_EQ(WaitForSingleObject(last, 0), WAIT_OBJECT_0);
  Mix(150);  // round again past 200
  EXPECT_EQ(WaitForSingleObject(mid, 0), WAIT_OBJECT_0);
  IDirectSoundNotify* n2 = nullptr;
  b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&n2));
  EXPECT_EQ(n2->SetNotificationPositions(2, pos), DSERR_INVALIDCALL) << "refused while playing";
  n2->Release();
  CloseHandle(mid);
  Mix(400);  // a closed event is simply not set
  CloseHandle(last);
}

TEST_F(MixerTest, LockOfARegionThatWrapsGivesTwoPieces) {
  IDirectSoundBuffer* b = Make(2, 44100, 16, 16);
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // From offset 12 just 4 bytes remain before the end of the 16-byte buffer, so the other 4 come
  // from its start.
  ASSERT_TRUE(SUCCEEDED(b->Lock(12, 8, &p1, &n1, &p2, &n2, 0)));
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 4u);
  ASSERT_NE(p2, nullptr);
  std::int16_t a[2] = {11, 12}, c[2] = {1, 2};
  std::memcpy(p1, a, 4);
  std::memcpy(p2, c, 4);
  b->Unlock(p1, n1, p2, n2);
  // An offset equal to the buffer size is already outside.
  EXPECT_EQ(b->Lock(16, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  // Playing from byte 12 reads the two pieces in the order they were locked, which shows that the
  // wrapped piece landed at the start.
  b->SetCurrentPosition(12);
  b->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{11, 12, 1, 2}));
}

TEST_F(MixerTest, ManualMixingKeepsTheDeviceFromAdvancingBuffers) {
  IDirectSoundBuffer* b = Make(2, 44100, 16, 4000);
  b->Play(0, 0, DSBPLAY_LOOPING);
  // Long enough for a device that was mixing by itself to have moved the cursor.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  DWORD play = 1;
  b->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 0u);
}

TEST_F(MixerTest, BadFormatsAndInjectedFaultsAreRefused) {
  // 600 bytes is a whole number of frames for 3 channels of 16 bits and for 2 of 24 bits, so the
  // size cannot be the reason for these refusals.
  EXPECT_EQ(Make(3, 44100, 16, 600), nullptr);
  EXPECT_EQ(Make(2, 44100, 24, 600), nullptr);
  EXPECT_EQ(Make(2, 44100, 16, 6), nullptr) << "not a whole number of frames";
  platform::SetSoundFault(platform::SoundFault::SecondaryBuffer, true);
  EXPECT_EQ(Make(2, 44100, 16, 400), nullptr);
  platform::ClearSoundFaults();
  platform::SetSoundFault(platform::SoundFault::CreateDevice, true);
  // Begins non-null to show that a failed creation clears the output pointer.
  void* ds = reinterpret_cast<void*>(1);
  EXPECT_TRUE(FAILED(CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectSound, &ds)));
  EXPECT_EQ(ds, nullptr);
}

}  // namespace
}  // namespace velmora::test
