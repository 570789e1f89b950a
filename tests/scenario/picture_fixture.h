// The real program started headless in a fresh game folder, with small
// pictures written by our BMP writer and scripts in the assembler's text run
// through the real interpreter, one command a frame (tests/scenario/cmd_test_fixture.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "tests/scenario/cmd_test_fixture.h"
#include "tests/support/harness.h"
#include "tools/lib/bmp_writer.h"

namespace velmora::test {

constexpr std::uint32_t kRgb = 0x00FFFFFF;

// The script fixture with small pictures written by our BMP writer.
class PictureFixture : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    h_.boxes().Clear();  // the start-up's own boxes (missing system pictures)
  }

  // A picture of one colour (0xAARRGGBB; the fourth byte counts at 32 bits).
  void Picture(const std::string& relative, int w, int hgt, std::uint32_t colour, int bits = 24) {
    Picture(relative, w, hgt, std::vector<std::uint32_t>(static_cast<std::size_t>(w * hgt), colour), bits);
  }
  void Picture(const std::string& relative, int w, int hgt, std::vector<std::uint32_t> pixels, int bits = 24) {
    tools::BmpImage image{w, hgt, std::move(pixels)};
    tools::BmpOptions options;
    options.bitCount = bits;
    h_.dir().Write(relative, tools::EncodeBmp(image, options));
  }

  // Loads the script and runs `frames` frames of the script mode.
  void Run(const std::string& text, int frames) {
    Load(text);
    ASSERT_EQ(ScriptTest::Run(frames), frames);
  }
  // Runs the next `frames` commands of the loaded script.
  void Step(int frames = 1) { ASSERT_EQ(ScriptTest::Run(frames), frames); }

  static std::uint32_t Rgb(CDib* dib, int x, int y) { return dib ? dib->GetPixel(x, y) & kRgb : 0xDEADu; }

};

// One channel of an opaque source pixel drawn at a level over a destination
// (the level blend's rule: the source weight is the level, the destination's
// the rest of 255).
inline std::uint32_t Mix(std::uint32_t s, std::uint32_t d, int level) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    std::uint32_t v = ((sc * level) >> 8) + ((dc * (255 - level)) >> 8);
    if (v > 255) v = 255;
    out |= v << shift;
  }
  return out;
}

}  // namespace velmora::test
