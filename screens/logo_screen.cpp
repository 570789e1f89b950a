/*
 * Plays the start-up pictures as a state machine that Step advances once a call. Open fills the
 * picture slots and starts the clock, StepLogo walks the step table by phase, StepWhiteToTitle
 * fades white into the title background, and Close frees the slots and hands the program to the
 * title mode. Each timed step measures from startTime and resets it on ending, so the next one
 * gets its full length.
 */
#include "screens/logo_screen.h"

#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "screens/screen_slots.h"
#include "shell/game_main.h"
#include "shell/input.h"

CLogoScreen* g_LogoScreen = nullptr;

namespace {

constexpr int kStepMs = 2500;
constexpr int kWhiteMs = 800;

// One step of the logo sequence: a cross-fade (from slot -> to slot) or a
// hold (from -1), the picture it ends on, and the phase after it.
struct LogoStep {
  int from;
  int to;
  // Phases run 0 to 5 and then 8: three fades, each followed by a hold, then the third logo to
  // white. Seven steps of 2500 ms make about 17.5 s before the last 800 ms fade.
  std::uint8_t next;
};

// Indexed by phase; phases 6 and 7 do not exist.
constexpr LogoStep kSteps[9] = {
    {0, 1, 1}, {-1, 1, 2}, {1, 2, 3}, {-1, 2, 4}, {2, 3, 5}, {-1, 3, 8}, {-1, 3, 8}, {-1, 3, 8}, {3, 5, 0},
};

bool SkipHeld() {
  return (g_MouseState && g_MouseState->ctrl) || (g_Scenario && g_Scenario->skipEffects);
}

CDib* Screen() { return cdib[CDIB_SCREEN]; }

void Crossfade(CDib* from, CDib* to, int progress) {
  if (Screen() && to) DrawTransition(TRANS_CROSSFADE, Screen(), to, from, 0, 0, 0, 0, 800, 600, progress, 0);
}

// The top-left that centres a picture of src over base.
void CentreOver(CDib* base, CDib* src, int* x, int* y) {
  *x = base && src ? (base->GetWidth() - src->GetWidth()) / 2 : 0;
  *y = base && src ? (base->GetHeight() - src->GetHeight()) / 2 : 0;
}

}  // namespace

CLogoScreen::CLogoScreen() {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
}

CLogoScreen::~CLogoScreen() = default;

bool CLogoScreen::Step(HWND window) {
  switch (state) {
    case 0: Open(window); break;
    case 1: StepLogo(); break;
    case 3: StepWhiteToTitle(); break;
    // State 4 only passes on to 6, so the title background stands for one more call before Close.
    case 4: state = 6; break;
    case 6: Close(); break;
    case 8: StepFadeSecondOut(); break;
    case 9: StepFadeInCentred(); break;
    case 10: StepHold(); break;
    case 11: StepFadeOutCentred(); break;
    default: break;
  }
  return true;
}

void CLogoScreen::Open(HWND window) {
  // the first cross-fade starts from whatever the screen shows now
  CopySlot(window, 0, Screen());
  LoadSlot(window, 1, "system\\logo01.bmp");
  LoadSlot(window, 2, "system\\logo02.bmp");
  LoadSlot(window, 3, "system\\logo04.bmp");
  LoadSlot(window, 6, "system\\title_bg.bmp");
  FillSlot(window, 5, 0xFFFFFF);
  // Taken after the loads, so their time does not shorten the first fade.
  startTime = timeGetTime();
  phase = 0;
  state = 1;
}

void CLogoScreen::StepLogo() {
  const DWORD now = timeGetTime();
  elapsed = static_cast<std::int32_t>(now - startTime);
  const LogoStep& s = kSteps[phase < 9 ? phase : 8];
  const int p = PhaseValue(elapsed, 255, kStepMs);
  if (p < 255 && !SkipHeld()) {
    // A hold draws nothing; the picture copied when the previous step ended is still on the
    // screen.
    if (s.from >= 0) Crossfade(SlotDib(s.from), SlotDib(s.to), p);
    return;
  }
  // The exact picture ends the step even when a skip cut the fade short, so the next fade starts
  // from what is showing. A held Ctrl ends one step a call, not the whole sequence.
  CopyWhole(Screen(), SlotDib(s.to));
  startTime = now;
  if (phase == 8) {
    state = 3;
    phase = 0;
  } else {
    phase = s.next;
  }
}

void CLogoScreen::StepWhiteToTitle() {
  const DWORD now = timeGetTime();
  elapsed = static_cast<std::int32_t>(now - startTime);
  const int p = PhaseValue(elapsed, 255, kWhiteMs);
  if (p < 255 && !SkipHeld()) {
    Crossfade(SlotDib(5), SlotDib(6), p);
    return;
  }
  CopyWhole(Screen(), SlotDib(6));
  startTime = now;
  state = 4;
}

void CLogoScreen::Close() {
  for (int i = 1; i <= 6; ++i) FreeSlot(i);
  // Back to 0, so a later Step would open the sequence afresh.
  state = 0;
  // the screen keeps the title background, which the title captures as its start
  if (g_GameMain) g_GameMain->mode = MODE_TITLE;
}

void CLogoScreen::StepFadeSecondOut() {
  const DWORD now = timeGetTime();
  elapsed = static_cast<std::int32_t>(now - startTime);
  const int p = PhaseValue(elapsed, 255, 1000);
  if (p < 255 && !SkipHeld()) {
    Crossfade(SlotDib(2), SlotDib(1), p);
    return;
  }
  CopyWhole(Screen(), SlotDib(1));
  startTime = now;
  state = 12;
}

void CLogoScreen::StepHold() {
  const DWORD now = timeGetTime();
  elapsed = static_cast<std::int32_t>(now - startTime);
  if (elapsed < 3000 && !SkipHeld()) return;
  startTime = now;
  state = 10;
}

void CLogoScreen::StepFadeInCentred() { FadeCentred(true); }

void CLogoScreen::StepFadeOutCentred() { FadeCentred(false); }

void CLogoScreen::FadeCentred(bool in) {
  const DWORD now = timeGetTime();
  elapsed = static_cast<std::int32_t>(now - startTime);
  CDib* base = SlotDib(1);
  CDib* pic = SlotDib(4);
  int x, y;
  CentreOver(base, pic, &x, &y);
  const int p = PhaseValue(elapsed, 255, 1000);
  const bool over = p >= 255 || SkipHeld();
  // Fading in stops at 254 and fading out runs from 255 to 0; a skip jumps straight to the end
  // value.
  const int level = in ? (over ? 254 : p) : (over ? 0 : 255 - p);
  CopyWhole(Screen(), base);
  if (pic && Screen()) BlendDibLevel(Screen(), x, y, pic, 0, 0, pic->GetWidth(), pic->GetHeight(), level);
  if (!over) return;
  // the faded-in picture stays in the logo's slot
  if (in && pic && SlotDib(3)) BlendDibLevel(SlotDib(3), x, y, pic, 0, 0, pic->GetWidth(), pic->GetHeight(), 254);
  startTime = now;
  state = 12;
}

