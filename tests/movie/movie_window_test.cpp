// The movie window over movies made at build time: the counter movie shows its
// frame number as eight blocks (bit 0 first) over grey, with red from row 144
// down, and carries a 1000 Hz tone; the silent one has the same picture only.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "movie_test_util.h"
#include "platform/dsound.h"
#include "platform/gdi.h"
#include "platform/movie_window.h"
#include "platform/time.h"
#include "sound/sound_device.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace velmora::test {
namespace {

// Includes the MCIWNDF_NOTIFYMODE bit; the notification test clears just that bit for its second
// round.
constexpr DWORD kStyle = 0x4000410A;

// Each test gets its own parent window, fake clock and manual mixing. A movie with sound is moved
// on by MixUntil, a silent one by advancing the clock. Either is then painted into the parent's
// framebuffer and read back there with Pixel or ShownCounter.
class MovieWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetManualMixing(true);
    window = MakeTestWindow();
    ASSERT_NE(window, nullptr);
  }
  // The windows go first, and any movie with them, so no movie is still open when manual mixing is
  // switched off.
  void TearDown() override {
    platform::ResetWindowSystem();
    platform::SetManualMixing(false);
  }

  // The movie becomes a child of the fixture's window and stands at its start; a test begins
  // playback itself with MCIWNDM_PLAYFROM.
  HWND Open(const std::string& path) { return MCIWndCreateA(window, nullptr, kStyle, WindowsPath(path).c_str()); }

  // Mixes until the playing time reaches ms, letting the decoding thread read
  // ahead between small steps; returns what was mixed.
  std::vector<std::int16_t> MixUntil(HWND movie, int ms) {
    // ms counts from when mixed was last zero, not from this call, so a second call mixes and
    // returns just the part between the two times.
    std::vector<std::int16_t> out;
    while (static_cast<int>(mixed * 1000 / platform::kMixRate) < ms) {
      EXPECT_TRUE(platform::WaitMovieBuffered(movie));
      // At most 4410 frames a step, so the decoder is waited for often. The extra frame makes up
      // for both divisions rounding down: at 44100 frames a second, 31 ms gives 1367 frames, which
      // count back as 30 ms. Without it the next step would be 0 frames and the loop would never
      // end.
      int frames = std::min<long>(4410, static_cast<long>(ms) * platform::kMixRate / 1000 - mixed + 1);
      // Two samples a frame, left and right interleaved.
      std::vector<std::int16_t> chunk(static_cast<std::size_t>(frames) * 2);
      platform::MixForTest(chunk.data(), frames);
      out.insert(out.end(), chunk.begin(), chunk.end());
      mixed += frames;
    }
    // Waits once more after the last step, so the picture due at ms is ready when the caller
    // paints.
    EXPECT_TRUE(platform::WaitMovieBuffered(movie));
    return out;
  }

  // Coordinates are the parent's: the movie's own (0, 0) is at (240, 180) here, since the child
  // draws into the parent's framebuffer.
  std::uint32_t Pixel(int x, int y) {
    platform::FramebufferView fb = platform::WindowFramebuffer(window);
    return fb.pixels[static_cast<std::size_t>(y) * fb.width + x];
  }

  // UpdateWindow paints at once but does nothing when no area is invalid, so the whole movie
  // window is marked first.
  void Paint(HWND movie) {
    InvalidateRect(movie, nullptr, FALSE);
    UpdateWindow(movie);
  }

  // Starts at 5000 rather than 0, so a position that was really the raw clock time could not pass
  // for a playing time.
  platform::ScopedFakeClock clock{5000};
  HWND window = nullptr;
  // Frames mixed so far, from which MixUntil derives the playing time. A test that plays several
  // movies must set it back to 0 for each, or MixUntil takes the time as already reached and mixes
  // nothing.
  long mixed = 0;
};

// The 320 by 240 picture is centred in an 800 by 600 parent: (800 - 320) / 2 = 240 and (600 - 240)
// / 2 = 180. At zoom 50 the width is 160, so the left edge moves to (800 - 160) / 2 = 320.
TEST_F(MovieWindowTest, AChildSizedToTheMovieCentredInTheParent) {
  HWND movie = Open(MovieFile("counter.mpg"));
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(platform::MovieWindowCount(), 1);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETLENGTH, 0, 0), 3004);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0), 0);
  RECT r;
  ASSERT_TRUE(GetWindowRect(movie, &r));
  EXPECT_EQ(r.left, 240);
  EXPECT_EQ(r.top, 180);
  EXPECT_EQ(r.right, 560);
  EXPECT_EQ(r.bottom, 420);
  SendMessageA(movie, MCIWNDM_SETZOOM, 0, 50);
  ASSERT_TRUE(GetWindowRect(movie, &r));
  EXPECT_EQ(r.left, 320);
  EXPECT_EQ(r.right, 480);
  // closing the parent closes the movie window with it
  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(movie));
  EXPECT_EQ(platform::MovieWindowCount(), 0);
}

TEST_F(MovieWindowTest, ThePictureDueByTheSoundPlayedIsDrawnAtTheWindowsPlace) {
  HWND movie = Open(MovieFile("counter.mpg"));
  ASSERT_NE(movie, nullptr);
  SendMessageA(movie, MCIWNDM_PLAYFROM, 0, 0);
  // frame n is due from 11 + 40 n ms (the picture starts 11 ms after the sound)
  for (int frame : {0, 25, 37, 70}) {
    // The 20 ms put the check in the middle of the frame's 40 ms, away from both changes of
    // picture. Frame 25 is due from 1011 to 1051 ms and is looked at near 1031.
    int ms = 11 + 40 * frame + 20;
    MixUntil(movie, ms);
    EXPECT_NEAR(SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0), ms, 1);
    Paint(movie);
    EXPECT_EQ(ShownCounter(platform::WindowFramebuffer(window), 240, 180), frame) << "at " << ms << " ms";
    ExpectNear(Pixel(240 + 160, 180 + 100), 0x828282, "grey middle");
    ExpectNear(Pixel(240 + 160, 180 + 200), 0xFF0000, "red bottom");
  }
  // the game picture around the movie is left alone
  EXPECT_EQ(Pixel(239, 300), 0u);
  // Columns 239 and 560 are the first ones outside the movie, whose pixels run from 240 to 559.
  EXPECT_EQ(Pixel(560, 300), 0u);
}

TEST_F(MovieWindowTest, TheMixedSoundCarriesTheTone) {
  HWND movie = Open(MovieFile("counter.mpg"));
  ASSERT_NE(movie, nullptr);
  SendMessageA(movie, MCIWNDM_PLAYFROM, 0, 0);
  std::vector<std::int16_t> out = MixUntil(movie, 1200);
  ExpectTone(out, 1000.0);
}

// The same checks with other codecs. The picture is read at 6 + 1200 + 20 = 1226 ms, halfway
// through frame 30, which is due from 1206 to 1246 ms.
TEST_F(MovieWindowTest, AnMpeg2MovieWithAc3SoundPlaysAlike) {
  HWND movie = Open(MovieFile("mpeg2_ac3.mpg"));
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETLENGTH, 0, 0), 2005);
  SendMessageA(movie, MCIWNDM_PLAYFROM, 0, 0);
  // here the picture starts 6 ms after the sound
  std::vector<std::int16_t> out = MixUntil(movie, 6 + 40 * 30 + 20);
  Paint(movie);
  EXPECT_EQ(ShownCounter(platform::WindowFramebuffer(window), 240, 180), 30);
  ExpectNear(Pixel(240 + 160, 180 + 200), 0xFF0000, "red bottom");
  ExpectTone(out, 1000.0);
}

// With no sound to mix, the position follows the fake clock exactly, so positions are compared
// without a tolerance. Pictures start at 0 here: 500 / 40 gives frame 12, and 1020 / 40 gives
// frame 25.
TEST_F(MovieWindowTest, WithoutSoundTheTimeIsTheClocksAndStopHoldsIt) {
  HWND movie = Open(MovieFile("silent.mpg"));
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETLENGTH, 0, 0), 2000);
  SendMessageA(movie, MCIWNDM_PLAYFROM, 0, 0);
  clock.clock().Advance(500);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0), 500);
  // Moving the fake clock takes no real time, so the decoding thread has to be waited for before
  // the picture is painted.
  ASSERT_TRUE(platform::WaitMovieBuffered(movie));
  Paint(movie);
  EXPECT_EQ(ShownCounter(platform::WindowFramebuffer(window), 240, 180), 12);  // 480 ms
  SendMessageA(movie, MCI_STOP, 0, 0);
  clock.clock().Advance(300);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0), 500);
  // playing from where it stands goes on from there
  SendMessageA(movie, MCIWNDM_PLAYFROM, 0, 500);
  clock.clock().Advance(100);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0), 600);
  // past the end the position stays at the length
  clock.clock().Advance(5000);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0), 2000);
  // playing from another point reads from there
  SendMessageA(movie, MCIWNDM_PLAYFROM, 0, 1000);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0), 1000);
  clock.clock().Advance(20);
  ASSERT_TRUE(platform::WaitMovieBuffered(movie));
  Paint(movie);
  EXPECT_EQ(ShownCounter(platform::WindowFramebuffer(window), 240, 180), 25);  // 1020 ms
  // MCI_CLOSE gives up the movie but keeps the window, which then answers 0 for length and
  // position; WM_CLOSE is what removes the window.
  SendMessageA(movie, MCI_CLOSE, 0, 0);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETLENGTH, 0, 0), 0);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0), 0);
  SendMessageA(movie, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(movie));
}

// A global because a window procedure is a plain function and cannot reach the fixture; each round
// clears it first.
std::vector<LPARAM> g_modes;

LRESULT RecordModes(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == MCIWNDM_NOTIFYMODE) g_modes.push_back(lp);
  return DefWindowProcA(w, m, wp, lp);
}

TEST_F(MovieWindowTest, TheParentHearsPlayAndStopOnlyWhenTheStyleAsks) {
  window = MakeTestWindow(RecordModes);
  for (DWORD style : {kStyle, kStyle & ~MCIWNDF_NOTIFYMODE}) {
    g_modes.clear();
    HWND movie = MCIWndCreateA(window, nullptr, style, WindowsPath(MovieFile("silent.mpg")).c_str());
    ASSERT_NE(movie, nullptr);
    SendMessageA(movie, MCIWNDM_PLAYFROM, 0, 0);
    SendMessageA(movie, MCI_STOP, 0, 0);
    SendMessageA(movie, WM_CLOSE, 0, 0);
    // Compared after WM_CLOSE, so a further mode message sent while closing would fail the test as
    // well.
    if (style & MCIWNDF_NOTIFYMODE)
      EXPECT_EQ(g_modes, (std::vector<LPARAM>{MCI_MODE_PLAY, MCI_MODE_STOP}));
    else
      EXPECT_TRUE(g_modes.empty());
  }
}

TEST_F(MovieWindowTest, AFileThatDoesNotOpenGivesAWindowWithoutADevice) {
  TempDir dir;
  std::vector<std::string> files = {
      (dir.path() / "missing.mpg").string(),
      dir.Write("empty.mpg", "").string(),
      dir.Write("text.mpg", std::string(5000, 'x')).string(),
  };
  for (const std::string& f : files) {
    HWND movie = Open(f);
    ASSERT_NE(movie, nullptr) << f;
    EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETLENGTH, 0, 0), 0) << f;
    SendMessageA(movie, MCIWNDM_PLAYFROM, 0, 0);
    EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0), 0) << f;
    Paint(movie);
    SendMessageA(movie, WM_CLOSE, 0, 0);
  }
  // The middle of the parent, where a movie would be, is still 0: painting a window without a
  // device drew nothing.
  EXPECT_EQ(Pixel(400, 300), 0u);
  // only a window that cannot be made is a failure
  EXPECT_EQ(MCIWndCreateA(nullptr, nullptr, kStyle, files[0].c_str()), nullptr);
  // The movie itself is a good one, so the null result comes from the forced fault alone.
  platform::SetMovieWindowFault(true);
  EXPECT_EQ(MCIWndCreateA(window, nullptr, kStyle, WindowsPath(MovieFile("counter.mpg")).c_str()), nullptr);
  platform::SetMovieWindowFault(false);
  EXPECT_EQ(platform::MovieWindowCount(), 0);
}

TEST_F(MovieWindowTest, ADamagedOrCutMovieStillComesToItsEnd) {
  std::ifstream in(MovieFile("counter.mpg"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Damage starts at byte 6000 and one file keeps just the first 6000 bytes, so the movie must be
  // well longer than that.
  ASSERT_GT(bytes.size(), 20000u);
  std::string damaged = bytes;
  // A fixed seed gives the same damage on each run with the same C library.
  std::srand(7);
  for (std::size_t i = 6000; i < damaged.size(); i += 97) damaged[i] = static_cast<char>(std::rand());
  TempDir dir;
  std::vector<std::string> files = {
      dir.Write("cut.mpg", bytes.substr(0, bytes.size() / 2)).string(),
      dir.Write("damaged.mpg", damaged).string(),
      dir.Write("head.mpg", bytes.substr(0, 6000) + std::string(30000, '\x47')).string(),
  };
  for (const std::string& f : files) {
    HWND movie = Open(f);
    ASSERT_NE(movie, nullptr) << f;
    LRESULT length = SendMessageA(movie, MCIWNDM_GETLENGTH, 0, 0);
    SendMessageA(movie, MCIWNDM_PLAYFROM, 0, 0);
    // the time runs on with silence once the sound ends, so the end comes
    mixed = 0;
    // Steps of 250 ms up to 8000 allow 32 rounds, so a movie that never gets near its end fails
    // the check below instead of hanging. Painting at each step also sends the damaged pictures
    // through drawing.
    for (int ms = 250; ms <= 8000 && SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0) < length - 16; ms += 250) {
      MixUntil(movie, ms);
      Paint(movie);
    }
    EXPECT_GE(SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0), length - 16) << f;
    SendMessageA(movie, WM_CLOSE, 0, 0);
  }
}

// The real output: SDL's disk driver writes what the mixer plays to a file.
TEST(MovieDiskOutputTest, TheToneIsHeardThroughTheAudioDevice) {
  // the output opens afresh on the disk driver once no device holds it
  if (g_SoundDevice.primary) g_SoundDevice.primary->Release();
  if (g_SoundDevice.device) g_SoundDevice.device->Release();
  g_SoundDevice.primary = nullptr;
  g_SoundDevice.device = nullptr;
  TempDir dir;
  std::string capture = (dir.path() / "out.raw").string();
  // SDL reads both variables when the audio output opens, so they are set before the movie that
  // opens it.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  platform::SetManualMixing(false);
  {
    HWND window = MakeTestWindow();
    ASSERT_NE(window, nullptr);
    HWND movie = MCIWndCreateA(window, nullptr, kStyle, WindowsPath(MovieFile("counter.mpg")).c_str());
    ASSERT_NE(movie, nullptr);
    SendMessageA(movie, MCIWNDM_PLAYFROM, 0, 0);
    // This test runs in real time, without the fixture's fake clock; the ten-second limit turns a
    // stalled output into a failure.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0) < 1000 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(SendMessageA(movie, MCIWNDM_GETPOSITION, 0, 0), 1000);
    platform::ResetWindowSystem();  // closes the movie and with it the output
  }
  // Later outputs in this process go back to the dummy driver rather than to this test's file.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream f(capture, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(raw.size(), 4u) << "nothing was written (the output was open before the test)";
  // The file holds bare 16-bit samples; halving the size drops an odd last byte.
  std::vector<std::int16_t> out(raw.size() / 2);
  std::memcpy(out.data(), raw.data(), out.size() * 2);
  ExpectTone(out, 1000.0);
}

}  // namespace
}  // namespace velmora::test
