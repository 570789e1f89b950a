// The load slot screen.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CLoadScreen {
 public:
  CLoadScreen();
  ~CLoadScreen();
  CLoadScreen(const CLoadScreen&) = delete;
  CLoadScreen& operator=(const CLoadScreen&) = delete;

  bool Step(HWND window);
};

extern CLoadScreen* g_LoadScreen;
