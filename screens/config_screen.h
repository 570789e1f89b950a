// The options screen.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CConfigScreen {
 public:
  CConfigScreen();
  ~CConfigScreen();
  CConfigScreen(const CConfigScreen&) = delete;
  CConfigScreen& operator=(const CConfigScreen&) = delete;

  bool Step(HWND window);
};

extern CConfigScreen* g_ConfigScreen;
