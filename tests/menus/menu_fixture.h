// The backlog, the exit dialog and the system menu under test: the real
// program started headless in a game folder whose pictures are flat colour
// cells made here (a pixel of the screen names the cell drawn), with the
// fixed-advance glyph source, and the game standing still in a mode without a
// step, so that whatever a screen returns to does nothing of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/dib.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "tests/support/fixed_glyphs.h"
#include "tests/support/harness.h"

namespace velmora::test {

constexpr std::uint8_t kStill = 7;  // a mode without a step

// What the screen showed when the screen under test was opened, the scene in
// work slot 0, and the snapshot the openers leave.
constexpr std::uint32_t kScreenColour = 0x204060;
constexpr std::uint32_t kSceneColour = 0x405060;
constexpr std::uint32_t kSnapshotColour = 0x605040;
// A glyph's pixel after the renderer's white blend.
constexpr std::uint32_t kInk = 0xFEFEFE;

// One flat cell of a picture sheet (colour with its alpha in the top byte;
// 0xFF draws exactly).
struct Cell {
  int x, y, w, h;
  std::uint32_t argb;
};

// Writes a 32-bit picture of w x h, transparent black where no cell lies.
void WriteSheet(const Harness& h, const std::string& path, int w, int hgt, const std::vector<Cell>& cells);

// Every pixel of the colour (RGB) in the surface, inside the rectangle.
Points PixelsOf(const CDib* surface, std::uint32_t rgb, int left = 0, int top = 0, int right = 800, int bottom = 600);
std::uint32_t Rgb(const CDib* surface, int x, int y);
// Converts UTF-8 text to the game's Shift-JIS bytes.
std::string Sjis(const std::string& utf8);

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The pictures of the screen under test.
  virtual void WritePictures() {}

  static CMouseState& mouse() { return *g_MouseState; }
  static CDib* Screen() { return cdib[CDIB_SCREEN]; }
  static std::uint8_t Mode() { return g_GameMain ? g_GameMain->mode : 0xFF; }
  int Run(int n = 1) { return h.RunFrames(n); }
  // One frame with Ctrl held: every timed phase ends.
  void Skip();
  // The cursor as a mouse move puts it, taken by the next frame.
  void At(int x, int y);
  // A frame with the cursor there (hover), then a frame with the left button.
  void ClickAt(int x, int y);
  void RightClick();
  // Opens the screen of the mode from kStill, as an opener from play does.
  void OpenFrom(std::uint8_t mode);

  Harness h;
};

}  // namespace velmora::test
