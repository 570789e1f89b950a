// The start-up logo sequence.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CLogoScreen {
 public:
  CLogoScreen();
  ~CLogoScreen();
  CLogoScreen(const CLogoScreen&) = delete;
  CLogoScreen& operator=(const CLogoScreen&) = delete;

  bool Step(HWND window);
};

extern CLogoScreen* g_LogoScreen;
