// The in-game system menu.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CSystemMenu {
 public:
  CSystemMenu();
  ~CSystemMenu();
  CSystemMenu(const CSystemMenu&) = delete;
  CSystemMenu& operator=(const CSystemMenu&) = delete;

  bool Step(HWND window);
};

extern CSystemMenu* g_SystemMenu;
