// The second preview sequence: a trailer of about two minutes on its own
// music. Lettering fades over the screen as it was at entry, two strips of
// text drift apart, photographs dissolve into each other in overlapping layers
// inside a letterbox band, two voice lines play over a closing picture, and
// the script resumes. Right button or Ctrl ends it in any frame.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CPreviewScreenB {
 public:
  CPreviewScreenB();
  ~CPreviewScreenB();
  CPreviewScreenB(const CPreviewScreenB&) = delete;
  CPreviewScreenB& operator=(const CPreviewScreenB&) = delete;

  bool Step(HWND window);
  // Right button or Ctrl: both cleared and the clean-up phase next; true then.
  bool TestSkip();
  // The fade to black after the closing hold.
  bool StepFadeOut();

  std::uint8_t phase = 0;  // 0..5
  std::uint8_t step = 0;
  std::uint8_t spare = 0;  // never read
  // The layers of the dissolves and the builds, and the two drifting strips
  // (entries 0..2 are used).
  std::uint8_t layerActive[5] = {};
  std::int32_t layerOffsetX[5] = {};  // travel so far
  std::int32_t layerOffsetY[5] = {};
  DWORD layerStart[5] = {};
  RECT stripRect[2] = {};  // x, y, width, height of each strip
  std::uint16_t layerAlpha[5] = {};
  std::int32_t layerAngle[5] = {};  // degrees 0..180 along its sine
  DWORD stepStart = 0;
  DWORD musicStart = 0;
  DWORD lastElapsed = 0;  // never read
};

extern CPreviewScreenB* g_PreviewScreenB;
