// The voiced ending.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CEndingLinesScreen {
 public:
  CEndingLinesScreen();
  ~CEndingLinesScreen();
  CEndingLinesScreen(const CEndingLinesScreen&) = delete;
  CEndingLinesScreen& operator=(const CEndingLinesScreen&) = delete;

  bool Step(HWND window);
};

extern CEndingLinesScreen* g_EndingLinesScreen;
