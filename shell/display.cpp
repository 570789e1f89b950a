/*
 * Switches a window between a framed, centred 800x600 client area and a borderless 800x600 popup,
 * keeping the replaced styles in CDisplay for the way back.
 */
#include "shell/display.h"

#include "platform/display_mode.h"
#include "platform/gdi.h"
#include "platform/window.h"

CDisplay* g_Display = nullptr;

RECT CenteredWindowRect() {
  RECT r{0, 0, 800, 600};
  AdjustWindowRectEx(&r, kMainWindowStyle, FALSE, 0);
  int w = r.right - r.left, h = r.bottom - r.top;
  // signed division, rounding toward zero
  int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
  // If the framed window is 806x625 on a 1920x1080 screen, x is 557 and y is 455 / 2 = 227.
  int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  return RECT{x, y, x + w, y + h};
}

bool CDisplay::ToggleFullScreen(HWND window) {
  if (!fullScreen) {
    // SetWindowLongA returns the value it replaces, so the old style must be taken here, before
    // WS_POPUP is written.
    savedStyle = SetWindowLongA(window, GWL_STYLE, 0);
    savedExStyle = SetWindowLongA(window, GWL_EXSTYLE, WS_EX_TOPMOST);
    SetWindowLongA(window, GWL_STYLE, WS_POPUP);
    HDC dc = GetDC(window);
    DWORD bits = static_cast<DWORD>(GetDeviceCaps(dc, BITSPIXEL));
    DEVMODEA mode{};
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i) {
      // Without a match at the current colour depth the display mode stays unchanged, yet the
      // window still becomes a popup.
      if (mode.dmPelsWidth == 800 && mode.dmPelsHeight == 600 && mode.dmBitsPerPel == bits) {
        ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
        break;
      }
    }
    ReleaseDC(window, dc);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 800, 600, SWP_SHOWWINDOW);
    fullScreen = 1;
  } else {
    ChangeDisplaySettingsA(nullptr, 0);
    SetWindowLongA(window, GWL_STYLE, savedStyle);
    SetWindowLongA(window, GWL_EXSTYLE, savedExStyle);
    RECT r = CenteredWindowRect();
    SetWindowPos(window, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
    fullScreen = 0;
  }
  return true;
}
