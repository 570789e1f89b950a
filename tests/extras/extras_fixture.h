// Fixture pictures and sounds of the CG gallery and the music room: every
// cell of a sheet is one flat colour of its own, so a pixel of the screen
// names the cell drawn there; hover frames are opaque rims around a
// transparent middle. Click sounds and music tracks differ in length, so the
// sound on a channel tells which file it plays.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "tests/support/cell_sheet.h"
#include "tests/support/harness.h"

namespace velmora::test {

constexpr std::uint32_t kEntry = 0x603000;  // the screen when an extras screen is entered
constexpr std::uint32_t kBase = 0x203040;   // the screens' base pictures
constexpr std::uint32_t kBackLit = 0x40A0F0;
constexpr std::uint32_t kTabLit = 0xF0D020;
constexpr std::uint32_t kTabFrame = 0xE0E0E0;
constexpr std::uint32_t kThumbFrame = 0xFF8000;
constexpr std::uint32_t kLocked = 0x505050;
constexpr std::uint32_t kPlate = 0x30C0C0;
constexpr std::uint32_t kSlash = 0xC0C0C0;
inline std::uint32_t TabColour(int tab) { return 0x101080u + static_cast<std::uint32_t>(tab) * 0x100000u; }
inline std::uint32_t MarkerColour(int page) { return 0x8000F0u + static_cast<std::uint32_t>(page) * 0x000C00u; }
inline std::uint32_t DigitColour(int d) { return 0x0000F0u + static_cast<std::uint32_t>(d) * 0x0C0000u; }
// Thumbnail s of page p's sheet.
inline std::uint32_t ThumbColour(int page, int s) {
  return 0x004000u + static_cast<std::uint32_t>(page) * 0x100000u + static_cast<std::uint32_t>(s) * 0x000C08u;
}
// Music room cells.
constexpr std::uint32_t kRowFrame = 0xFFFF00;
inline std::uint32_t LitColour(int track) { return 0x800000u + static_cast<std::uint32_t>(track) * 0x000404u; }
inline std::uint32_t ButtonColour(int cellX, bool hovered) {
  return 0x006000u + static_cast<std::uint32_t>(cellX) * 0x010000u / 5 + (hovered ? 0x80u : 0x20u);
}
constexpr int kRim = 2;

// Lengths in samples of the click sounds.
constexpr int kThumbSeLength = 1000;
constexpr int kTabSeLength = 2000;
constexpr int kBackSeLength = 3000;
// Length of track i of the music room (bgm14a.ogg is track 20).
inline int TrackLength(int track) { return 3000 + 100 * track; }

// The opaque rim of a w x h frame as four cells.
std::vector<SheetCell> RimCells(int x, int y, int w, int h, std::uint32_t colour);
std::string SheetFile(int w, int h, const std::vector<SheetCell>& cells);
// A 24-bit picture whose pixel at (x, y) is PictureColour(x, y).
std::string GradientPicture(int w, int h);
inline std::uint32_t PictureColour(int x, int y) {
  return (static_cast<std::uint32_t>(x) << 11 | static_cast<std::uint32_t>(y)) & 0xFFFFFF;
}
std::string Sound(int samples);

std::uint32_t ScreenPixel(int x, int y);
// Length of the sound on effect channel 0 (the music channel), or -1 without one.
int ClickLength();
int MusicLength();

// A harness started on the fixtures with the screen showing kEntry, the
// title's extras item taken (replay mode on); no extras screen entered yet.
class ExtrasTest : public ::testing::Test {
 protected:
  static constexpr DWORD T0 = 100000;
  void SetUp() override;
  void FrameAt(DWORD t) {
    h_.clock().Set(t);
    h_.RunFrames(1);
  }
  void NextFrame() { FrameAt(h_.clock().Now() + 1); }
  // Enters the mode: one frame runs the screen's set-up at T0.
  void Enter(std::uint8_t mode);
  // The fade in run with Ctrl held.
  void SkipFade();
  void HoverAt(int x, int y);
  void ClickAt(int x, int y);
  void RightClick();
  static CMouseState& mouse() { return *g_MouseState; }

  Harness h_;
};

}  // namespace velmora::test
