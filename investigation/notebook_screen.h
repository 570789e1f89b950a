// The notebook.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CDib;

class CNotebookScreen {
 public:
  CNotebookScreen();
  ~CNotebookScreen();
  CNotebookScreen(const CNotebookScreen&) = delete;
  CNotebookScreen& operator=(const CNotebookScreen&) = delete;

  bool Step(HWND window);

  // The text page beside the selected entry: read into noteText (the previous
  // one freed first) and drawn into the box with its first line at y.
  char* LoadTx(const char* name);
  bool DrawTx(CDib* dst, int y);

  char* noteText = nullptr;  // heap; freed with the screen
};

extern CNotebookScreen* g_NotebookScreen;
