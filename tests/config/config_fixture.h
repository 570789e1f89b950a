// The configuration screen through the mode machine, on fixture pictures in
// which every cell is one flat opaque colour of its own, so a pixel of the
// screen names the cell drawn there.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "screens/config_screen.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "tests/support/harness.h"

namespace velmora::test {

constexpr std::uint32_t kEntry = 0x102030;  // the screen when the configuration opens
constexpr std::uint32_t kSnap = 0x405060;   // the snapshot taken by the opener
constexpr std::uint32_t kBase = 0x204060;   // config_base.bmp, opaque
// config_p.bmp cells.
constexpr std::uint32_t kTitle = 0xE0E000, kSubtitle = 0xE000E0;
constexpr std::uint32_t kDefaultsGlow = 0x202020;
constexpr std::uint32_t kBoxHover = 0x30C030;
constexpr std::uint32_t kOkHover = 0xC03030, kOkGlow = 0x101010;
constexpr std::uint32_t kCancelHover = 0x3030C0, kCancelGlow = 0x080808;
constexpr std::uint32_t kVoicePageHover = 0xC0C030, kVoicePageGlow = 0x040404;
constexpr std::uint32_t kMark = 0xF0F0F0;
constexpr std::uint32_t kFill = 0x60A0E0, kFillHover = 0xE0A060;
// chara_v_base.bmp and chara_v_parts.bmp cells.
constexpr std::uint32_t kVoiceBase = 0x306030;
constexpr std::uint32_t kSample = 0xA0A0A0, kSampleHover = 0xA0A000;
constexpr std::uint32_t kVoiceFill = 0x00A0A0, kVoiceFillHover = 0xA000A0;
constexpr std::uint32_t kVoiceOkHover = 0x800000, kVoiceOkGlow = 0x0C0C0C;
constexpr std::uint32_t kVoiceCancelHover = 0x008000, kVoiceCancelGlow = 0x0A0A0A;
constexpr std::uint32_t kVoiceDefaultsGlow = 0x141414;
// The name plate of voice entry k at stage s (1 or 2) in voice_p.bmp.
inline std::uint32_t PlateColour(int k, int s) {
  return 0x400000u + static_cast<std::uint32_t>(k) * 0x000400u + static_cast<std::uint32_t>(s) * 0x40u;
}
// The window pictures of the vertical style.
constexpr std::uint32_t kScene = 0x506070;   // work surface 65
constexpr std::uint32_t kWindow = 0x00C0FF;  // window.bmp, opaque 100x100
constexpr std::uint32_t kText = 0xFF2000;    // window_w.bmp: one opaque 10x10 block at (20, 20)

// An additive glow of an opaque cell at level over d, per channel, saturating.
std::uint32_t Glowed(std::uint32_t cell, std::uint32_t d, int level);

// The top-left of option box `control` (6..24) and of slider `control` (1..5).
POINT OptionBox(int control);
POINT SliderTrack(int control);

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  static CMouseState& mouse() { return *g_MouseState; }
  static CConfigScreen& screen() { return *g_ConfigScreen; }
  static std::uint32_t Pixel(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF; }
  // One frame with the clock at t (the frame's sleep moves it on afterwards).
  void FrameAt(DWORD t) {
    h_.clock().Set(t);
    h_.RunFrames(1);
  }
  void Run(int n = 1) { h_.RunFrames(n); }
  // One frame with Ctrl held: a timed state ends.
  void Skip() {
    mouse().ctrl = 1;
    Run();
    mouse().ctrl = 0;
  }
  void At(int x, int y) {
    mouse().x = x;
    mouse().y = y;
  }
  void Click() {
    mouse().lButton = 1;
    Run();
    mouse().lButton = 0;
  }
  // Opens the screen (from play or from the title) and runs it into its input state.
  void Open(bool fromPlay);
  // Presses a push button (1..3) or the voice-page control (0) and runs its
  // animation through.
  void Press(int button);
  // Runs the fade-out and the leave.
  void Finish();
  // Opens the voice page from the input state and runs its crossfade.
  void OpenVoicePage();

  Harness h_;
};

}  // namespace velmora::test
