// Fixture pictures and scripts for the scene replay list and the
// script-select screen: every cell of a sheet is one flat colour of its own,
// so a pixel of the screen names the cell drawn there; the hover frames are
// opaque rims around a transparent middle.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "screens/scene_replay_screen.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "tests/support/harness.h"
#include "tests/support/level_mix.h"

namespace velmora::test {

constexpr std::uint32_t kEntry = 0x603000;  // the screen when the list is entered
constexpr std::uint32_t kBase = 0x203040;   // system\scene_base.bmp
constexpr std::uint32_t kBackLit = 0x40A0F0;
constexpr std::uint32_t kTabLit = 0xF0D020;
constexpr std::uint32_t kTabFrame = 0xE0E0E0;
constexpr std::uint32_t kSlotFrame = 0xFF8000;
constexpr std::uint32_t kLocked = 0x505050;
inline std::uint32_t TabColour(int tab) { return 0x101080u + static_cast<std::uint32_t>(tab) * 0x100000u; }
inline std::uint32_t ThumbColour(int scene) { return 0x000080u + static_cast<std::uint32_t>(scene + 1) * 0x100800u; }
// Frames of the rims are this thick.
constexpr int kRim = 2;

// Lengths in samples of the click sounds, so the sound on channel 0 tells
// which file it plays.
constexpr int kSceneSeLength = 1000;
constexpr int kTabSeLength = 2000;
constexpr int kBackSeLength = 3000;

// The screen surface's pixel without its fourth byte.
std::uint32_t ScreenPixel(int x, int y);
// Length of the sound on effect channel 0, or -1 without one.
int ClickLength();

// A harness started on the fixtures with the screen showing kEntry; the list
// is not entered yet.
class ReplayTest : public ::testing::Test {
 protected:
  static constexpr DWORD T0 = 100000;
  void SetUp() override;
  void FrameAt(DWORD t) {
    h_.clock().Set(t);
    h_.RunFrames(1);
  }
  void NextFrame() { FrameAt(h_.clock().Now() + 1); }
  // Enters the list: one frame runs its set-up at T0.
  void EnterList();
  // The fade in run with Ctrl held: the list waits for input afterwards.
  void SkipFade();
  // The cursor at (x, y) for the next frame, and that frame.
  void HoverAt(int x, int y);
  // A left click at (x, y) in the next frame.
  void ClickAt(int x, int y);
  static CSceneReplayScreen& list() { return *g_SceneReplayScreen; }
  static CMouseState& mouse() { return *g_MouseState; }

  Harness h_;
};

}  // namespace velmora::test
