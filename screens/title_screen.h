// The title menu.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CTitleScreen {
 public:
  CTitleScreen();
  ~CTitleScreen();
  CTitleScreen(const CTitleScreen&) = delete;
  CTitleScreen& operator=(const CTitleScreen&) = delete;

  bool Step(HWND window);
};

extern CTitleScreen* g_TitleScreen;
