// The message window under test: the real program started headless in a game
// folder whose system pictures are plain colour fields made here, scripts in
// our assembler's text, and a glyph source of fixed advance whose every glyph
// is one fully covered pixel at its cell's top-left corner, so where each
// character went can be read back from the surfaces.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/dib.h"
#include "platform/font.h"
#include "platform/types.h"
#include "tests/support/fixed_glyphs.h"
#include "tests/support/harness.h"

namespace velmora::test {

// The colours of the fixture's pictures (0xAARRGGBB; alpha 255 draws exactly).
constexpr std::uint32_t kWindowColour = 0xFF203040;
constexpr std::uint32_t kSceneColour = 0xFF405060;
// Gaiji cell n is this colour plus n in green.
constexpr std::uint32_t kGaijiBase = 0xFF100010;
// Name cell k (column k / 10, row k % 10) is this colour plus k in blue.
constexpr std::uint32_t kNameBase = 0xFF300000;
// window_p.bmp: the notebook button's disabled, normal and lit looks.
constexpr std::uint32_t kButtonDisabled = 0xFF0000AA;
constexpr std::uint32_t kButtonNormal = 0xFF00AA00;
constexpr std::uint32_t kButtonLit = 0xFFAA0000;
// Place cell n (column n / 10, row n % 10) and day cell d are these plus n, d.
constexpr std::uint32_t kAreaBase = 0xFF500000;
constexpr std::uint32_t kDayBase = 0xFF600000;
// A glyph's pixel after the renderer's white blend.
constexpr std::uint32_t kInk = 0xFEFEFE;

// Writes the fixture's system pictures into the game folder.
void WriteSystemPictures(const Harness& h);
// A standing sprite of one colour as "chara\<name>".
void WriteChara(const Harness& h, const std::string& name, int w, int hgt, std::uint32_t colour);

// Every pixel of ink (RGB 0xFEFEFE) in the surface, inside the rectangle.
Points InkAt(const CDib* surface, int left = 0, int top = 0, int right = 1 << 20, int bottom = 1 << 20);
std::uint32_t Rgb(const CDib* surface, int x, int y);

// Converts UTF-8 text to the game's Shift-JIS bytes.
std::string Sjis(const std::string& utf8);

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the script text as "script\test.s" and runs it from its start.
  void RunScript(const std::string& text);
  // What the message command hands on: the line (UTF-8 here, with \x escapes
  // kept as bytes) shown in MODE_MESSAGE from state 0, with its read flag id.
  void Show(const std::string& sjisLine, std::int32_t id = 1);
  int Frames(int n) { return h.RunFrames(n); }
  // Frames until the predicate holds (at most max); true when it held.
  template <class P>
  bool RunUntil(P pred, int max = 2000) {
    for (int i = 0; i < max; ++i) {
      if (pred()) return true;
      if (h.RunFrames(1) != 1) return false;
    }
    return pred();
  }
  std::uint8_t Mode() const;
  CDib* Screen() const { return cdib[CDIB_SCREEN]; }

  Harness h;
};

}  // namespace velmora::test
