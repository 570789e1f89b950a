// The start-up logo sequence: three logo pictures cross-faded in turn from
// whatever the screen shows, then white, then the title background, after
// which the title takes over. Clicks and keys do nothing; Ctrl or the
// effects-off setting ends every step in the frame it starts.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CLogoScreen {
 public:
  CLogoScreen();
  ~CLogoScreen();
  CLogoScreen(const CLogoScreen&) = delete;
  CLogoScreen& operator=(const CLogoScreen&) = delete;

  bool Step(HWND window);

  // Entry points the class has that nothing calls: three that only answer
  // true and one that only starts the closing.
  bool StepIdleA() { return true; }
  bool StepIdleB() { return true; }
  bool StepIdleC() { return true; }
  bool BeginClose() {
    state = 6;
    return true;
  }

  std::uint8_t state = 0;  // 0 open, 1 logo steps, 3 white to title, 4 and 6 closing
  std::uint8_t phase = 0;  // 0..5, then 8
  std::uint32_t startTime = 0;
  std::int32_t elapsed = 0;

 private:
  void Open(HWND window);
  void StepLogo();
  void StepWhiteToTitle();
  void Close();
  // States no transition leads to, kept with the class.
  void StepFadeSecondOut();
  void StepFadeInCentred();
  void StepHold();
  void StepFadeOutCentred();
  void FadeCentred(bool in);
};

extern CLogoScreen* g_LogoScreen;
