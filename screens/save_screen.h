// The save slot screen.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CSaveScreen {
 public:
  CSaveScreen();
  ~CSaveScreen();
  CSaveScreen(const CSaveScreen&) = delete;
  CSaveScreen& operator=(const CSaveScreen&) = delete;

  bool Step(HWND window);
};

extern CSaveScreen* g_SaveScreen;
