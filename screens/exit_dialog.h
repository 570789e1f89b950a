// The return-to-title and quit dialog: a box over the dimmed game screen with
// three items, and a Yes/No box for the first two. Cancel fades back to the
// game; Yes goes to the title (or the scene replay list during a replay) or
// ends the program. The system menu runs the same dialog with fields and
// state numbers of its own, through ExitDialogRun.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The fields of whoever runs the dialog.
struct ExitDialogFields {
  std::uint8_t& state;
  std::uint8_t& nextState;
  std::uint8_t& answer;      // Yes/No under the mouse, then the one chosen: 0 none, 1 Yes, 2 No
  std::uint8_t& prevAnswer;
  std::uint8_t& choice;      // item under the mouse, then the one chosen: 1 title, 2 quit, 3 cancel
  std::uint8_t& prevChoice;
  std::uint32_t& startTime;
  RECT* itemRect;            // [3]
  RECT* confirmRect;         // [2]
  std::int16_t& glideTargetX;
  std::int16_t& glideTargetY;
  std::int16_t& glideStartX;
  std::int16_t& glideStartY;
};

// The dialog's own steps; a host maps each to a state number of its own.
enum class ExitStep : std::uint8_t {
  kSetup, kFadeIn, kSlideIn, kInput, kPulse, kSecond, kClose, kConfirm, kAnswerPulse, kFinal, kGlide, kCount
};

struct ExitDialogHost {
  std::uint8_t stateOf[static_cast<int>(ExitStep::kCount)];  // host state of each step
  bool inMenu;              // the system menu: its own sheet and ways out
  std::uint8_t menuInput;   // the menu state cancel goes back to
};

// The five rectangles of the dialog.
void ExitDialogSetRects(RECT* itemRect, RECT* confirmRect);
// Runs the dialog step of the host's current state; false when the state is
// none of the dialog's. After a quit the host object no longer exists: the
// caller must return at once when quit is set.
bool ExitDialogRun(const ExitDialogFields& f, const ExitDialogHost& host, HWND hwnd, bool* quit);

class CExitDialog {
 public:
  CExitDialog();
  ~CExitDialog();
  CExitDialog(const CExitDialog&) = delete;
  CExitDialog& operator=(const CExitDialog&) = delete;

  bool Step(HWND window);

  std::uint8_t state = 0;
  std::uint8_t nextState = 0;
  std::uint8_t noticeKind = 0;
  std::uint8_t answer = 0;
  std::uint8_t prevAnswer = 0;
  std::uint8_t choice = 0;
  std::uint8_t prevChoice = 0;
  std::uint32_t startTime = 0;
  RECT itemRect[3] = {};
  RECT confirmRect[2] = {};
  RECT noticeRect[2] = {};  // the notice box's buttons: never set, never hit
  std::int16_t glideTargetX = 0;
  std::int16_t glideTargetY = 0;
  std::int16_t glideStartX = 0;
  std::int16_t glideStartY = 0;
};

extern CExitDialog* g_ExitDialog;
