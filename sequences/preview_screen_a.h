// The first preview sequence.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CPreviewScreenA {
 public:
  CPreviewScreenA();
  ~CPreviewScreenA();
  CPreviewScreenA(const CPreviewScreenA&) = delete;
  CPreviewScreenA& operator=(const CPreviewScreenA&) = delete;

  bool Step(HWND window);
};

extern CPreviewScreenA* g_PreviewScreenA;
