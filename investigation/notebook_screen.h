// The notebook.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CNotebookScreen {
 public:
  CNotebookScreen();
  ~CNotebookScreen();
  CNotebookScreen(const CNotebookScreen&) = delete;
  CNotebookScreen& operator=(const CNotebookScreen&) = delete;

  bool Step(HWND window);
};

extern CNotebookScreen* g_NotebookScreen;
