/*
 * Plays sources through CStreamSoundBuffer and CStaticSoundBuffer with the mixer driven by hand,
 * and compares both the ring and the mixed output with a computed ramp. Play fills 15 of the 16
 * ring segments; after that each segment played raises a notification, on which the buffer's
 * worker thread refills one segment. A test therefore mixes first, then waits for the worker to go
 * idle, and reads the ring after that. FakeSource supplies the ramp and can run dry or refuse
 * seeks, and Expectation says which sample belongs at each frame.
 */
#include "sound/stream_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "sound_test_util.h"

namespace velmora::test {
namespace {

// The expected values are the bytes of 3/16 second cut to a whole number, then rounded up to a
// whole frame. Stereo at 44100 Hz gives 176400 * 3 / 16 = 33075, rounded up to 33076; mono gives
// 16537, rounded up to 16538. Sixteen segments hold about three seconds.
TEST(StreamSegmentBytesTest, ThreeSixteenthsOfASecondInWholeFrames) {
  EXPECT_EQ(StreamSegmentBytes(4, 44100), 33076u);
  EXPECT_EQ(StreamSegmentBytes(4, 44100) * 16, 529216u);
  EXPECT_EQ(StreamSegmentBytes(2, 22050), 8268u);
  EXPECT_EQ(StreamSegmentBytes(2, 22050) * 16, 132288u);
  EXPECT_EQ(StreamSegmentBytes(2, 44100), 16538u);
  EXPECT_EQ(StreamSegmentBytes(2, 44100) * 16, 264608u);
}

// What a playback must deliver, frame by frame: passes copies of passLen ramp
// frames (passes < 0: endlessly), then silence.
struct Expectation {
  int channels;
  std::int64_t passLen;
  int passes;
  std::int16_t Sample(std::int64_t frame, int c) const {
    // An empty pass has no frame to repeat, and the modulo below would divide by zero.
    if (passLen == 0) return 0;
    // With a pass of 1000 frames and passes 1, frame 1000 is silence; with passes -1 the check is
    // skipped and frame 1000 is frame 0 again.
    if (passes >= 0 && frame >= passLen * passes) return 0;
    return RampSample(static_cast<std::uint32_t>(frame % passLen), channels, c);
  }
};

struct RingCase {
  const char* name;
  int channels;
  int rate;
  std::int32_t total;      // frames announced
  std::int32_t available;  // frames the source really has
  std::int32_t loopCount;
  int passes;              // passes of available frames that are heard
  int notifications;       // segments to play
  // This is the number of segments that contain sound, rounded up and at least 1: 15 full segments
  // stop at 15, 20 segments and 5 frames stop at 21, and an empty sound stops at 1.
  int stopAt;              // the notification after which it has stopped; 0: never
  bool refuseSeek = false;
  bool dryAfterSeek = false;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

class StreamRingTest : public ::testing::TestWithParam<RingCase> {
 protected:
  void SetUp() override { EnsureSoundDevice(); }
};

// Compares ring segment `segment` with fill number `fill` of the expected stream.
void ExpectSegment(const std::vector<std::uint8_t>& ring, DWORD segBytes, int segment, std::int64_t fill,
                   const Expectation& e, const char* when) {
  int block = e.channels * 2;
  std::int64_t segFrames = segBytes / block;
  const auto* samples = reinterpret_cast<const std::int16_t*>(ring.data() + static_cast<std::size_t>(segment) * segBytes);
  for (std::int64_t f = 0; f < segFrames; ++f) {
    for (int c = 0; c < e.channels; ++c) {
      // Fill counts the segments written since Play and does not wrap, while segment is the place
      // in the ring. Fill 16 lies in segment 0 but starts at frame 16 * segFrames of the stream.
      std::int16_t want = e.Sample(fill * segFrames + f, c);
      std::int16_t got = samples[f * e.channels + c];
      if (want != got) {
        ADD_FAILURE() << when << ": segment " << segment << " (fill " << fill << ") frame " << f << " channel " << c
                      << ": want " << want << " got " << got;
        // One wrong sample usually means a shifted segment, so the first mismatch is reported and
        // the thousands after it are not.
        return;
      }
    }
  }
}

TEST_P(StreamRingTest, RingHoldsTheSoundAndStopsAfterItsLastSegment) {
  const RingCase& rc = GetParam();
  FakeSource source(rc.channels, rc.rate, rc.total, rc.loopCount);
  source.SetAvailable(rc.available);
  source.SetRefuseSeek(rc.refuseSeek);
  source.SetDryAfterSeek(rc.dryAfterSeek);
  // A pass is as long as the data the source really has. The announced total can be larger, and
  // the sound must then loop or end where the data does.
  Expectation e{rc.channels, rc.available, rc.passes};

  auto buffer = std::make_unique<CStreamSoundBuffer>();
  ASSERT_TRUE(buffer->Create(&g_SoundDevice.device, &source));
  const DWORD segBytes = buffer->segmentBytes;
  EXPECT_EQ(segBytes, StreamSegmentBytes(rc.channels * 2, rc.rate));
  EXPECT_EQ(buffer->bufferBytes, segBytes * 16);
  ASSERT_TRUE(buffer->Play());
  EXPECT_TRUE(buffer->IsPlaying());

  std::vector<std::uint8_t> ring = RingBytes(buffer->buffer);
  ASSERT_EQ(ring.size(), segBytes * 16);
  for (int s = 0; s < 15; ++s) ExpectSegment(ring, segBytes, s, s, e, "after Play");
  for (std::size_t i = 15 * segBytes; i < ring.size(); ++i) ASSERT_EQ(ring[i], 0) << "segment 15 is filled later";

  // Output frames that play one segment of the source.
  const int segFrames = static_cast<int>(segBytes / (rc.channels * 2));
  // At half the mixer's rate one source frame fills two output frames, so a mono segment of 4134
  // frames at 22050 Hz needs twice as many output frames.
  const int outFrames = static_cast<int>(static_cast<std::int64_t>(segFrames) * platform::kMixRate / rc.rate);
  std::vector<std::int16_t> out(static_cast<std::size_t>(outFrames) * 2);
  for (int k = 1; k <= rc.notifications; ++k) {
    bool wasPlaying = buffer->IsPlaying();
    // Looks at the first notification and at the one that ends the first lap of the ring. A case
    // that has already stopped by then skips the second look.
    if (wasPlaying && (k == 1 || k == 16)) {
      // The notification comes when the play cursor reaches its offset, not a
      // frame before: until then the segment to refill stays as it was.
      const int factor = platform::kMixRate / rc.rate;
      const int first = k == 1 ? outFrames - 1 : outFrames - 1 - factor;
      const std::size_t at = static_cast<std::size_t>((14 + k) % 16) * segBytes;
      std::vector<std::uint8_t> before = RingBytes(buffer->buffer);
      platform::MixForTest(out.data(), first);
      // Gives the worker time to act on a notification that came too early; without the pause the
      // comparison could pass just because the thread had not run yet.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::vector<std::uint8_t> early = RingBytes(buffer->buffer);
      ASSERT_TRUE(std::equal(early.begin() + at, early.begin() + at + segBytes, before.begin() + at))
          << "refilled before notification " << k;
      // Mixes the rest of the segment behind the part already taken, two samples per output frame,
      // so that out holds the whole segment for the checks below.
      platform::MixForTest(out.data() + 2 * first, outFrames - first);
    } else {
      platform::MixForTest(out.data(), outFrames);
    }
    if (wasPlaying) {
      // The refill runs on the worker thread. Reading the ring or the playing state before the
      // worker waits again would race with it.
      ASSERT_TRUE(platform::WaitForEventIdle(buffer->notifyEvent, 5000)) << "notification " << k;
    }
    if (wasPlaying && rc.rate == platform::kMixRate) {
      // At full volume and the mixer's own rate the output is the ring itself.
      for (int f = 0; f < outFrames; ++f) {
        std::int64_t frame = static_cast<std::int64_t>(k - 1) * segFrames + f;
        ASSERT_EQ(out[2 * f], e.Sample(frame, 0)) << "notification " << k << " frame " << f;
        // A mono source is heard on both sides, so the right side is compared with channel 0 there
        // and with channel 1 for stereo.
        ASSERT_EQ(out[2 * f + 1], e.Sample(frame, rc.channels - 1)) << "notification " << k << " frame " << f;
      }
    } else if (!wasPlaying) {
      for (std::int16_t s : out) ASSERT_EQ(s, 0) << "a stopped buffer is silent";
    }
    if (wasPlaying) {
      ring = RingBytes(buffer->buffer);
      // Notification 1 refills segment 15 with fill 15, and notification 2 refills segment 0 with
      // fill 16. The write stays one segment behind the one just played.
      ExpectSegment(ring, segBytes, (14 + k) % 16, 14 + k, e, "after a notification");
    }
    bool shouldPlay = rc.stopAt == 0 || k < rc.stopAt;
    ASSERT_EQ(buffer->IsPlaying(), shouldPlay) << "after notification " << k;
  }
  // Restarting a 1000-frame loop takes about 8 seeks per segment of 8269 frames, well below the 32
  // allowed per notification. A source without data gets a limit of 2 per notification, which a
  // fill loop that keeps seeking for data would soon pass.
  EXPECT_LT(source.seeks(), 4 + 2 * rc.notifications * (rc.available > 0 ? 16 : 1)) << "the fill loop must not spin";
}

constexpr int kSeg44s = 8269;  // frames of a segment at 44,100 Hz

// Loop count is the number of repeats, so 2 gives three passes. In that case 3 * 16638 = 49914
// frames fill six segments of 8269 and 300 frames of a seventh, hence the stop at 7. When the loop
// seek is refused, the first pass is still heard and playback ends like a one-shot.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamRingTest,
    ::testing::Values(
        RingCase{"ShortOneShot", 2, 44100, 1000, 1000, 0, 1, 3, 1},
        RingCase{"ExactlyFifteenSegments", 2, 44100, 15 * kSeg44s, 15 * kSeg44s, 0, 1, 17, 15},
        RingCase{"EndlessShortLoopRepeatsInEverySegment", 2, 44100, 1000, 1000, -1, -1, 20, 0},
        RingCase{"LoopCountTwoPlaysThreeTimes", 2, 44100, 2 * kSeg44s + 100, 2 * kSeg44s + 100, 2, 3, 9, 7},
        RingCase{"ZeroFramesOneShot", 2, 44100, 0, 0, 0, 1, 3, 1},
        RingCase{"ZeroFramesEndlessIsSilenceUntilStopped", 2, 44100, 0, 0, -1, -1, 5, 0},
        RingCase{"MonoHalfRateLoopOnce", 1, 22050, 5000, 5000, 1, 2, 5, 3},
        RingCase{"MonoLongerThanTheRing", 1, 44100, 20 * 8269 + 5, 20 * 8269 + 5, 0, 1, 23, 21},
        RingCase{"DataEndsEarly", 2, 44100, 10 * kSeg44s, 3 * kSeg44s + 10, 0, 1, 6, 4},
        RingCase{"EndlessLoopOfDataThatEndsEarly", 2, 44100, 10 * kSeg44s, 3000, -1, -1, 6, 0},
        RingCase{"RefusedLoopSeekEndsThePlayback", 2, 44100, 1000, 1000, -1, 1, 3, 1, true},
        RingCase{"SourceDryAfterEverySeekDoesNotSpin", 2, 44100, 1000, 0, -1, 0, 3, 1, false, true}),
    [](const ::testing::TestParamInfo<RingCase>& info) { return std::string(info.param.name); });

class StreamBufferTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureSoundDevice(); }
  // A fault left set by a test that returned early would make the next test's Create fail.
  void TearDown() override { platform::ClearSoundFaults(); }
};

TEST_F(StreamBufferTest, PlayAgainStartsFromTheFirstFrame) {
  FakeSource source(2, 44100, 3 * kSeg44s, 0);
  CStreamSoundBuffer buffer;
  ASSERT_TRUE(buffer.Create(&g_SoundDevice.device, &source));
  ASSERT_TRUE(buffer.Play());
  std::vector<std::int16_t> out(2 * kSeg44s);
  platform::MixForTest(out.data(), kSeg44s);
  ASSERT_TRUE(platform::WaitForEventIdle(buffer.notifyEvent, 5000));
  EXPECT_TRUE(buffer.Stop());
  EXPECT_FALSE(buffer.IsPlaying());
  // The 15-segment prefill has already read the 3-segment source to its end, so Play has to rewind
  // the source as well as the ring. Index 7 is the right channel of frame 3.
  ASSERT_TRUE(buffer.Play());
  platform::MixForTest(out.data(), 4);
  EXPECT_EQ(out[0], RampSample(0, 2, 0));
  EXPECT_EQ(out[7], RampSample(3, 2, 1));
}

// The worker starts in Create, not in Play, so a buffer that was never played also has a thread to
// end. Waiting for idle first means that the destructor has to wake a blocked thread.
TEST_F(StreamBufferTest, DestroyingEndsTheWorkerPromptly) {
  for (bool play : {false, true}) {
    FakeSource source(2, 44100, 1000, -1);
    auto buffer = std::make_unique<CStreamSoundBuffer>();
    ASSERT_TRUE(buffer->Create(&g_SoundDevice.device, &source));
    ASSERT_NE(buffer->threadHandle, nullptr);
    if (play) {
      ASSERT_TRUE(buffer->Play());
    }
    ASSERT_TRUE(platform::WaitForEventIdle(buffer->notifyEvent, 5000)) << "the worker waits";
    int before = platform::SoundBufferCount();
    auto start = std::chrono::steady_clock::now();
    buffer.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(platform::SoundBufferCount(), before - 1);
  }
}

TEST_F(StreamBufferTest, CreateFailuresLeaveNoBufferBehind) {
  FakeSource source(2, 44100, 1000, 0);
  IDirectSound* none = nullptr;
  CStreamSoundBuffer noDevice;
  EXPECT_FALSE(noDevice.Create(&none, &source));
  EXPECT_FALSE(noDevice.IsValid());
  for (auto fault : {platform::SoundFault::SecondaryBuffer, platform::SoundFault::NotifyInterface,
                     platform::SoundFault::NotificationPositions}) {
    int before = platform::SoundBufferCount();
    platform::SetSoundFault(fault, true);
    {
      // The inner scope destroys the buffer before the count is compared. Each fault strikes at a
      // different step of Create, and what the earlier steps made must be gone by then.
      CStreamSoundBuffer buffer;
      EXPECT_FALSE(buffer.Create(&g_SoundDevice.device, &source));
      EXPECT_FALSE(buffer.IsValid());
      EXPECT_EQ(buffer.threadHandle, nullptr);
    }
    platform::SetSoundFault(fault, false);
    EXPECT_EQ(platform::SoundBufferCount(), before);
  }
}

TEST_F(StreamBufferTest, VolumePassesThroughInHundredthsOfADecibel) {
  FakeSource source(2, 44100, 1000, 0);
  CStreamSoundBuffer buffer;
  ASSERT_TRUE(buffer.Create(&g_SoundDevice.device, &source));
  EXPECT_TRUE(buffer.SetVolume(-602));
  LONG v = 1;
  EXPECT_TRUE(buffer.GetVolume(&v));
  EXPECT_EQ(v, -602);
  // -10000 is the lowest volume DirectSound accepts, so one step below it is refused.
  EXPECT_FALSE(buffer.SetVolume(-10001));
}

TEST_F(StreamBufferTest, StaticBufferPlaysTheWholeSoundOnceOrLooping) {
  for (int loop : {0, -1}) {
    FakeSource source(2, 44100, 300, loop);
    CStaticSoundBuffer buffer;
    ASSERT_TRUE(buffer.Create(&g_SoundDevice.device, &source));
    EXPECT_EQ(buffer.looping, loop < 0);
    ASSERT_TRUE(buffer.Play());
    std::vector<std::int16_t> out(2 * 700);
    // 700 frames cover two passes of 300 and a third of 100 when looping. A one-shot gives 300
    // frames of sound and 400 of silence, and has stopped by the end.
    platform::MixForTest(out.data(), 700);
    for (int f = 0; f < 700; ++f) {
      std::int16_t want = (loop < 0 || f < 300) ? RampSample(f % 300, 2, 1) : 0;
      ASSERT_EQ(out[2 * f + 1], want) << "loop " << loop << " frame " << f;
    }
    EXPECT_EQ(buffer.IsPlaying(), loop < 0);
  }
}

}  // namespace
}  // namespace velmora::test
