/*
 * Runs the program with time and sound under the test's control, so that voices end at frames
 * known beforehand. SetUp starts it on the fake clock and a test writes the voices and pictures it
 * needs; Frame then advances clock, mixer and screen together. TearDown undoes this in reverse,
 * channels first and manual mixing last.
 */
#include "tests/ending/ending_fixture.h"

#include <vector>

#include "platform/dsound.h"
#include "platform/sync.h"
#include "shell/game_main.h"
#include "sound/sound_channel.h"
#include "sound/stream_buffer.h"
#include "tools/lib/bmp_writer.h"
#include "tools/lib/ogg_writer.h"

namespace velmora::test {

// A mono 16-bit frame takes two bytes, hence the division.
int VoiceSegmentFrames() { return static_cast<int>(StreamSegmentBytes(2, 44100) / 2); }

std::uint32_t ScreenRgb(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0x00FFFFFFu; }

// The real screen is set aside, not copied, and the destructor puts it back; pointers to the small
// one must not outlive this object.
ScopedSmallBack::ScopedSmallBack() : saved_(cdib[CDIB_SCREEN]) {
  cdib[CDIB_SCREEN] = new CDib;
  cdib[CDIB_SCREEN]->Create(nullptr, 16, 16, 32);
}

ScopedSmallBack::~ScopedSmallBack() {
  delete cdib[CDIB_SCREEN];
  cdib[CDIB_SCREEN] = saved_;
}

namespace {

void WriteFlat(const Harness& h, const std::string& path, int w, int hgt, std::uint32_t colour, int bits = 24) {
  // Alpha is set to full, which matters for the 32-bit pictures that keep it.
  tools::BmpImage img{w, hgt, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * hgt, 0xFF000000u | colour)};
  tools::BmpOptions o;
  o.bitCount = bits;
  h.dir().Write(path, tools::EncodeBmp(img, o));
}

}  // namespace

void EndingTest::SetUp() {
  platform::SetManualMixing(true);
  h_.clock().Set(T0);
  ASSERT_TRUE(h_.Start());
  g_GameMain->mode = MODE_ENDING_LINES;
  // Slot 0 may already be filled after the start; either way it gets the entry colour.
  if (!cdib[0]) {
    cdib[0] = new CDib;
    cdib[0]->Create(nullptr, 800, 600, 32);
  }
  cdib[0]->FillRect(0, 0, 800, 600, kEntryColour);
}

void EndingTest::TearDown() {
  ClearChannels();
  h_.Shutdown();
  platform::SetManualMixing(false);
}

void EndingTest::WriteVoice(const std::string& path, int segments) const {
  const int frames = segments * VoiceSegmentFrames();
  h_.dir().Write(path, tools::EncodeOgg(tools::MakeTone(frames, 1, 44100, 330, 0.3), 1, 44100));
}

void EndingTest::WriteVoices(int segments) const {
  // Lines without a voice have a null entry.
  for (const char* v : g_EndingLineVoices)
    if (v) WriteVoice(std::string("voice/") + v, segments);
}

void EndingTest::WritePictures() const {
  WriteFlat(h_, "bmp/e075a.bmp", 800, 600, kEventColour);
  WriteFlat(h_, "bmp/f027a.bmp", 700, 380, kPanColour);
  WriteFlat(h_, "system/tama_03.bmp", 8, 8, kSmallColour, 32);
  WriteFlat(h_, "system/tama_02.bmp", 16, 16, kMediumColour, 32);
  WriteFlat(h_, "system/tama_01.bmp", 24, 24, kLargeColour, 32);
  // the roll: row r has red r / 16, green r % 256 and full alpha, except every
  // fourth band of 8 rows, drawn at half alpha
  tools::BmpImage roll{320, 3950, std::vector<std::uint32_t>(320u * 3950u)};
  // The colours let a test tell the row from a pixel: row 1435 has red 89, green 155 and, as 1435
  // / 8 = 179 leaves 3 modulo 4, half alpha.
  for (int y = 0; y < 3950; ++y) {
    const std::uint32_t alpha = (y / 8) % 4 == 3 ? 0x80u : 0xFFu;
    const std::uint32_t rgb = (static_cast<std::uint32_t>(y / 16) << 16) | (static_cast<std::uint32_t>(y % 256) << 8) | 0x20;
    for (int x = 0; x < 320; ++x) roll.pixels[static_cast<std::size_t>(y) * 320 + x] = alpha << 24 | rgb;
  }
  tools::BmpOptions o;
  o.bitCount = 32;
  h_.dir().Write("system/s_r_font03.bmp", tools::EncodeBmp(roll, o));
}

void EndingTest::Mix(DWORD ms) {
  // 44.1 stereo frames a millisecond, rounded down: 10 ms give 441 frames, or 882 samples.
  std::vector<std::int16_t> out(2 * static_cast<std::size_t>(ms) * 441 / 10);
  platform::MixForTest(out.data(), static_cast<int>(ms * 441 / 10));
  // Waits until each voice's thread has dealt with its notifications; otherwise the result would
  // depend on thread timing.
  for (CVoiceChannel* v : g_VoiceChannel)
    if (v && v->buffer && v->buffer->notifyEvent) ASSERT_TRUE(platform::WaitForEventIdle(v->buffer->notifyEvent, 5000));
}

void EndingTest::Frame(CEndingLinesScreen& s, DWORD ms) {
  now_ += ms;
  h_.clock().Set(now_);
  // Mixed before the step, so a voice that ends within these milliseconds has ended when the
  // screen looks.
  Mix(ms);
  s.Step(nullptr);
}

CVoiceChannel* EndingTest::PlayScriptVoice(const char* name) {
  // The slot owns the channel: the old one is deleted here, and the returned pointer is merely
  // borrowed.
  delete g_VoiceChannel[0];
  auto* voice = g_VoiceChannel[0] = new CVoiceChannel;
  EXPECT_TRUE(voice->Open(name));
  voice->PostOpen();
  EXPECT_TRUE(voice->Play(false));
  return voice;
}

}  // namespace velmora::test
