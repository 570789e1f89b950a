// The first preview sequence: a trailer of about two minutes whose cuts fall
// on fixed points of its music. Title lettering cut from prepared sheets
// slides and fades over a letterbox, photographs pan and cross-fade with white
// flashes between them, one sound effect and one voice line play near the
// end, and the script resumes. Right button or Ctrl ends it in any frame.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CPreviewScreenA {
 public:
  CPreviewScreenA();
  ~CPreviewScreenA();
  CPreviewScreenA(const CPreviewScreenA&) = delete;
  CPreviewScreenA& operator=(const CPreviewScreenA&) = delete;

  bool Step(HWND window);
  // Right button or Ctrl: both cleared and the clean-up phase next; true then.
  bool TestSkip();
  // The pause on the entry screen.
  bool StepWait();

  std::uint8_t phase = 0;  // 0..10
  std::uint8_t step = 0;   // inside the phase; 0 at every change of phase
  std::uint8_t spare = 0;  // nothing reads it
  DWORD stepStart = 0;     // clock at the start of the current step
  DWORD musicStart = 0;    // clock when the music was started; the cues are measured from it
  DWORD lastElapsed = 0;   // elapsed time of the closing hold; nothing reads it
};

extern CPreviewScreenA* g_PreviewScreenA;
