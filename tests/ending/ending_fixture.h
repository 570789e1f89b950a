// The voiced ending under test: the real program started headless on the fake
// clock with the mixer run by hand, voices of a known length made by our Ogg
// writer, flat-coloured pictures, and the ending's screen object stepped one
// frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graphics/dib.h"
#include "sound/sound_channel.h"
#include "sequences/ending_lines_screen.h"
#include "tests/support/harness.h"
#include "tests/support/sound_channels.h"

namespace velmora::test {

// Mixed frames (at 44100 a second) of one stream segment of a 44100 Hz mono
// voice; a voice is heard to its end at the end of its last segment.
int VoiceSegmentFrames();

// Colours of the fixture's pictures.
constexpr std::uint32_t kEntryColour = 0x405060;    // the scene's slot 0
constexpr std::uint32_t kEventColour = 0x806040;    // bmp\e075a.bmp
constexpr std::uint32_t kPanColour = 0x3070A0;      // bmp\f027a.bmp
constexpr std::uint32_t kSmallColour = 0xFF0000;    // system\tama_03.bmp
constexpr std::uint32_t kMediumColour = 0x00FF00;   // system\tama_02.bmp
constexpr std::uint32_t kLargeColour = 0x0000FF;    // system\tama_01.bmp

std::uint32_t ScreenRgb(int x, int y);

// The screen is 16x16 while it lives: the timeline does not depend on what is
// drawn, and 24,000 frames stay quick.
class ScopedSmallBack {
 public:
  ScopedSmallBack();
  ~ScopedSmallBack();
  ScopedSmallBack(const ScopedSmallBack&) = delete;
  ScopedSmallBack& operator=(const ScopedSmallBack&) = delete;

 private:
  CDib* saved_;
};

class EndingTest : public ::testing::Test {
 protected:
  static constexpr DWORD T0 = 100000;
  void SetUp() override;
  void TearDown() override;

  // A 44100 Hz mono tone of `segments` stream segments.
  void WriteVoice(const std::string& path, int segments) const;
  // Every voice of the ending, each `segments` long.
  void WriteVoices(int segments) const;
  void WritePictures() const;
  // One frame of `ms`: the clock moves on, the mixer mixes that much, the
  // voices' threads catch up, then the screen steps.
  void Frame(CEndingLinesScreen& s, DWORD ms = 10);
  void Mix(DWORD ms);
  // Plays a voice in voice slot 0 as the script would leave it.
  CVoiceChannel* PlayScriptVoice(const char* name);

  DWORD now_ = T0;
  Harness h_;
};

}  // namespace velmora::test
