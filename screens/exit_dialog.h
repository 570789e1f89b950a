// The return-to-title and quit dialog.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CExitDialog {
 public:
  CExitDialog();
  ~CExitDialog();
  CExitDialog(const CExitDialog&) = delete;
  CExitDialog& operator=(const CExitDialog&) = delete;

  bool Step(HWND window);
};

extern CExitDialog* g_ExitDialog;
