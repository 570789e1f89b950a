// Switches the window between an 800x600 window and full screen.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CDisplay {
 public:
  CDisplay() = default;
  ~CDisplay() = default;

  bool ToggleFullScreen(HWND window);

  std::uint8_t fullScreen = 0;
  std::int32_t savedStyle = 0;
  std::int32_t savedExStyle = 0;
};

extern CDisplay* g_Display;

// The window style of the game window and its place centred on the screen.
constexpr LONG kMainWindowStyle = 0xCA0000;
RECT CenteredWindowRect();
