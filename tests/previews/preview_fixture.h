// Fixtures for the preview sequences and their timeline helper: the program
// started headless on the fake clock, flat-coloured lettering sheets (one
// colour per piece), photographs patterned so that a pixel names its picture
// and position, and short sounds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "sound/sound_channel.h"
#include "tests/support/harness.h"
#include "tests/support/level_mix.h"
#include "tests/support/sound_channels.h"

namespace velmora::test {

// Pixel (x, y) of photograph `id` (0..15, x and y below 1024): red and green
// are the low bytes of x and y, blue holds the id and the high bits.
constexpr std::uint32_t PhotoPixel(int id, int x, int y) {
  return (static_cast<std::uint32_t>(x & 0xFF) << 16) | (static_cast<std::uint32_t>(y & 0xFF) << 8) |
         static_cast<std::uint32_t>((id << 4) | ((x >> 8) << 2) | (y >> 8));
}

struct SheetCell {
  int x, y, w, h;
  std::uint32_t colour;
};

// The screen surface's pixel without its fourth byte.
std::uint32_t ScreenPixel(int x, int y);
CDib* Back();
// A photograph surface made straight into a slot.
void MakePhoto(int slot, int w, int h, int id);


// Replaces the screen by a 16x16 surface while it lives: a sequence's timeline
// does not depend on what is drawn, and a run of 127,000 frames of 1 ms stays quick.
class ScopedSmallScreen {
 public:
  ScopedSmallScreen() : saved_(cdib[CDIB_SCREEN]) {
    cdib[CDIB_SCREEN] = new CDib;
    cdib[CDIB_SCREEN]->Create(nullptr, 16, 16, 32);
  }
  ~ScopedSmallScreen() {
    delete cdib[CDIB_SCREEN];
    cdib[CDIB_SCREEN] = saved_;
  }
  ScopedSmallScreen(const ScopedSmallScreen&) = delete;
  ScopedSmallScreen& operator=(const ScopedSmallScreen&) = delete;

 private:
  CDib* saved_;
};

class PreviewTest : public ::testing::Test {
 protected:
  static constexpr DWORD T0 = 100000;
  void SetUp() override;
  void TearDown() override;

  // Files in the game folder (a relative path with '/').
  void WriteSheet(const std::string& path, int w, int h, const std::vector<SheetCell>& cells) const;
  void WritePhoto(const std::string& path, int w, int h, int id) const;
  void WriteSound(const std::string& path, int frames = 2205) const;
  // Music as the script leaves it playing: a looping channel named in the scenario.
  void StartScriptMusic(const char* name) const;

  // A skip case's start: the skip keys up, the script's "theme.ogg" playing
  // and the sequence's mode entered.
  void StartSkipCase(std::uint8_t mode);
  // The skip held in the next frame (how: 0 right button, 1 Ctrl, 2 Escape),
  // which runs 8 ms after now_.
  void SkipInNextFrame(int how);
  // The script's music name after a skip: `name`, or none for null.
  static void ExpectBgmName(const char* name);

  Harness h_;
  DWORD now_ = T0;  // the time of the last frame run
};

}  // namespace velmora::test
