// The map and search screens run from assembled scripts on the real program,
// with fixture sheets of one flat colour per cell, the side panel and the
// quick-menu cells of the message window, and the click sound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "tests/scenario/picture_fixture.h"
#include "tools/lib/ogg_writer.h"

namespace velmora::test {

// The side panel: the tab's 15 columns and the rest in two colours; the
// highlight cells of the items and the indicator icon of window_p.
constexpr std::uint32_t kTab = 0x606000, kPanel = 0x909000;
inline std::uint32_t ItemCell(int i) { return 0x300000u + 0x100000u * static_cast<std::uint32_t>(i); }
constexpr std::uint32_t kIcon = 0x404040;

// The additive glow of an opaque source pixel: each channel gains
// level x (src x 255 / 256) / 256, saturating.
inline std::uint32_t Glow(std::uint32_t d, std::uint32_t src, int level) {
  std::uint32_t out = 0;
  for (int sh = 0; sh < 24; sh += 8) {
    const std::uint32_t add = static_cast<std::uint32_t>(level) * (((src >> sh) & 0xFF) * 255 / 256) / 256;
    const std::uint32_t v = ((d >> sh) & 0xFF) + add;
    out |= (v > 255 ? 255 : v) << sh;
  }
  return out;
}

class HostFixture : public PictureFixture {
 protected:
  void SetUp() override {
    // the effect folder is looked up at start-up
    h_.dir().Write("se/sys_010.ogg", tools::EncodeOgg(tools::MakeTone(2205, 1, 22050, 880, 0.2), 1, 22050));
    PictureFixture::SetUp();
    std::vector<std::uint32_t> panel(80 * 141);
    for (int y = 0; y < 141; ++y)
      for (int x = 0; x < 80; ++x) panel[y * 80 + x] = 0xFF000000u | (x < 15 ? kTab : kPanel);
    Picture("system/map_win.bmp", 80, 141, panel, 32);
    std::vector<std::uint32_t> cells(600 * 62, 0);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 408; ++x) cells[y * 600 + x] = 0xFF000000u | ItemCell(x / 68);
    for (int y = 30; y < 62; ++y)
      for (int x = 0; x < 32; ++x) cells[y * 600 + x] = 0xFF000000u | kIcon;
    Picture("system/window_p.bmp", 600, 62, cells, 32);
    delete g_WindowPDib;
    g_WindowPDib = new CDib;
    g_WindowPDib->LoadFile(nullptr, "system\\window_p.bmp");
    g_SystemData.seOff = 0;
    g_SystemData.seVolume = 37;
    g_SystemData.skipEffects = 0;
    s().skipEffects = 0;
  }

  void Move(int x, int y) {
    h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    h_.Pump();
  }
  // Latches as the window procedure sets them; the screen clears what it takes.
  static void Left() { g_MouseState->lButton = 1; }
  static void Right() { g_MouseState->rButton = 1; }
  // Moves the fake clock to ms after t0.
  void At(std::uint32_t t0, std::uint32_t ms) { h_.clock().Set(t0 + ms); }
  static CDib* Screen() { return cdib[CDIB_SCREEN]; }
  static std::uint32_t Px(int x, int y) { return Rgb(cdib[CDIB_SCREEN], x, y); }

  // The side panel slid open: the tab pointed at, then 300 ms of slide.
  void OpenPanel() {
    Move(790, 500);
    Step();
    ASSERT_EQ(s().sideMenuState, 1);
    At(s().stepStart, 300);
    Step();
    ASSERT_EQ(s().sideMenuState, 2);
  }
};

}  // namespace velmora::test
