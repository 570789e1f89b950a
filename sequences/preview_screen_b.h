// The second preview sequence.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CPreviewScreenB {
 public:
  CPreviewScreenB();
  ~CPreviewScreenB();
  CPreviewScreenB(const CPreviewScreenB&) = delete;
  CPreviewScreenB& operator=(const CPreviewScreenB&) = delete;

  bool Step(HWND window);
};

extern CPreviewScreenB* g_PreviewScreenB;
