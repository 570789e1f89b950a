// Display-mode emulation: the game may ask for 800x600 full screen, but the
// real display keeps its mode; the emulated screen size changes instead, and a
// window that covers the emulated screen is shown in desktop full screen.
#include "platform/display_mode.h"

#include "platform/window_hooks.h"
#include "platform/window_internal.h"

namespace platform {
namespace {

// Until the native display says otherwise.
constexpr int kDefaultDesktopWidth = 1024;
// Together with the width above, this is the desktop size in force until SetDesktopSize is called.
constexpr int kDefaultDesktopHeight = 768;
// The one mode offered besides the desktop's.
constexpr int kGameModeWidth = 800;
constexpr int kGameModeHeight = 600;
// Reported for each mode and compared when a mode is requested, so asking for 16 bits is refused.
constexpr DWORD kBitsPerPixel = 32;
constexpr DWORD kRefreshRate = 60;

// The mode's size has meaning only while modeChanged is true; going back to the desktop clears the
// flag and leaves the numbers.
struct DisplayState {
  int desktopWidth = kDefaultDesktopWidth;
  int desktopHeight = kDefaultDesktopHeight;
  bool modeChanged = false;
  int modeWidth = 0;
  int modeHeight = 0;
};

DisplayState& Display() {
  static DisplayState display;
  return display;
}

}  // namespace

// While a mode is set, the emulated screen keeps that mode's size, and the new desktop size shows
// after the mode is dropped.
void SetDesktopSize(int width, int height) {
  Display().desktopWidth = width;
  Display().desktopHeight = height;
}

int ScreenWidth() { return Display().modeChanged ? Display().modeWidth : Display().desktopWidth; }
int ScreenHeight() { return Display().modeChanged ? Display().modeHeight : Display().desktopHeight; }

// The match must be exact. In the 800x600 mode the window has to be without a caption and span (0,
// 0) to (800, 600); one pixel more or less and it stays an ordinary window.
bool CoversChangedMode(const WindowRecord& w) {
  return Display().modeChanged && !HasCaption(w) && w.rect.left == 0 && w.rect.top == 0 &&
         w.rect.right == ScreenWidth() && w.rect.bottom == ScreenHeight();
}

// Drops the mode without synchronising the windows, unlike ChangeDisplaySettingsA with a null
// mode.
void ResetDisplayMode() { Display().modeChanged = false; }

POINT DisplayModeSize() { return POINT{ScreenWidth(), ScreenHeight()}; }

}  // namespace platform

BOOL EnumDisplaySettingsA(const char*, DWORD modeNumber, DEVMODEA* mode) {
  if (!mode) return FALSE;
  platform::InitNative();
  const platform::DisplayState& d = platform::Display();
  int w, h;
  if (modeNumber == ENUM_CURRENT_SETTINGS) {
    w = platform::ScreenWidth();
    h = platform::ScreenHeight();
  } else if (modeNumber == 0) {
    // Mode 0 gives the desktop's own size even while another mode is in force.
    w = d.desktopWidth;
    h = d.desktopHeight;
  } else if (modeNumber == 1 && !(d.desktopWidth == platform::kGameModeWidth && d.desktopHeight == platform::kGameModeHeight)) {
    w = platform::kGameModeWidth;
    h = platform::kGameModeHeight;
  } else {
    // On an 800x600 desktop mode 1 ends up here as well, so the list never offers the same size
    // twice.
    return FALSE;
  }
  mode->dmSize = sizeof(DEVMODEA);
  mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  mode->dmBitsPerPel = platform::kBitsPerPixel;
  mode->dmPelsWidth = static_cast<DWORD>(w);
  mode->dmPelsHeight = static_cast<DWORD>(h);
  mode->dmDisplayFrequency = platform::kRefreshRate;
  return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
  platform::InitNative();
  platform::DisplayState& d = platform::Display();
  if (!mode) {
    d.modeChanged = false;
  } else {
    bool found = false;
    DEVMODEA m;
    // Walks the list until FALSE comes back, so whatever is enumerated is also accepted. Only size
    // and depth are compared; the refresh rate has no say.
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &m); ++i)
      if (m.dmPelsWidth == mode->dmPelsWidth && m.dmPelsHeight == mode->dmPelsHeight &&
          m.dmBitsPerPel == mode->dmBitsPerPel)
        found = true;
    // Returns before any state is touched, so a refused request leaves the present mode in force.
    if (!found) return DISP_CHANGE_BADMODE;
    d.modeChanged = true;
    d.modeWidth = static_cast<int>(mode->dmPelsWidth);
    d.modeHeight = static_cast<int>(mode->dmPelsHeight);
  }
  // The screen size decides which windows count as covering it, so each one is synchronised after
  // the state has changed, in both directions.
  for (auto& [number, w] : platform::Sys().windows) platform::SyncWindow(*w);
  return DISP_CHANGE_SUCCESSFUL;
}
