// Fixture pictures for the logo and title screens: every cell of a sheet is
// one flat colour of its own, so a pixel of the screen names the cell drawn.
// Cells are opaque (alpha 255); the logo sheet is transparent around its
// opaque block, so the shadow shows beside it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "screens/title_screen.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "tests/support/harness.h"
#include "tests/support/level_mix.h"
#include "tools/lib/bmp_writer.h"

namespace velmora::test {

// Colours (0x00RRGGBB) of the fixture cells.
constexpr std::uint32_t kLogo01 = 0x2060A0;
constexpr std::uint32_t kLogo02 = 0xA06020;
constexpr std::uint32_t kLogo04 = 0x40C040;
constexpr std::uint32_t kTitleBg = 0x304050;
constexpr std::uint32_t kHBar = 0xE01010;    // pieces: 289x40 at (0, 0)
constexpr std::uint32_t kVBar = 0x10E010;    // 37x600 at (0, 40)
constexpr std::uint32_t kSquare = 0x1010E0;  // 210x210 at (37, 40)
constexpr std::uint32_t kBar2 = 0xE0E010;    // 130x28 at (37, 250)
constexpr std::uint32_t kStripA = 0x10E0E0;  // 65x600 at (247, 40)
constexpr std::uint32_t kStripB = 0xE010E0;  // 65x600 at (312, 40)
constexpr std::uint32_t kLogoInk = 0xF0F0F0;
constexpr std::uint32_t kShadow = 0x080808;
// The opaque block of the logo and of its shadow, in each 289x600 half.
constexpr int kInkX = 40, kInkY = 100, kInkW = 200, kInkH = 200;

// Cell colours of the three label sheets and the ambient strips, by item / index.
inline std::uint32_t LabelColour(int item) { return 0x800000u + static_cast<std::uint32_t>(item) * 0x001020u; }
inline std::uint32_t HoverColour(int item) { return 0x008000u + static_cast<std::uint32_t>(item) * 0x200010u; }
inline std::uint32_t LargeColour(int item) { return 0x000080u + static_cast<std::uint32_t>(item) * 0x201000u; }
inline std::uint32_t AmbientColour(int index) { return 0xC0C0C0u - static_cast<std::uint32_t>(index) * 0x101010u; }

// Writes every logo and title picture into the game folder of the harness.
void WriteTitleFixtures(const Harness& h);
// The screen surface's pixel without its fourth byte.
std::uint32_t ScreenPixel(int x, int y);
// The screen surface sampled every `step` pixels, fourth byte dropped, drawn
// into `strip` at (x, 0): the form the golden strips keep.
void SampleScreenInto(CDib& strip, int x, int step);

// A harness started on the fixtures, with the game on the title (set-up done)
// at clock time `T0`.
class TitleTest : public ::testing::Test {
 protected:
  static constexpr DWORD T0 = 100000;
  static constexpr std::uint32_t kStart = 0x603000;  // what the screen shows when the title is entered
  // Writes the fixtures and starts the game with the screen showing kStart;
  // the title is not entered yet.
  void SetUp() override;
  // One frame with the clock at t (the frame's sleep moves it on afterwards).
  void FrameAt(DWORD t) {
    h_.clock().Set(t);
    h_.RunFrames(1);
  }
  // Enters the title: one frame runs its set-up at T0.
  void EnterTitle();
  // Runs the opening with Ctrl held into the menu; returns the menu's start time.
  DWORD SkipToMenu();
  // Picks an item by a click on it, then runs the leaving animation with Ctrl
  // held through to the frame that applies the choice.
  void Choose(int item);
  // Leaves the title for a frame (so its object is deleted) and enters it again.
  void ReenterTitle();
  CTitleScreen& title() { return *g_TitleScreen; }
  static CMouseState& mouse() { return *g_MouseState; }
  static CKeyState& keys() { return *g_KeyState; }

  Harness h_;
};

}  // namespace velmora::test
