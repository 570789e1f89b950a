// The four staff rolls: one design over a table of parameters. The picture
// that was on screen holds while the roll's music starts, cross-fades to a
// base picture, the credits scroll up through a column of the screen, the
// music fades and the screen fades to the end colour; a player who has reached
// the matching ending may skip the roll at any moment.
#pragma once

#include <cstdint>

#include "platform/types.h"

enum StaffRollKind : int { kStaffRollA, kStaffRollB, kStaffRollC, kStaffRollD };

// What tells the four rolls apart.
struct StaffRollParams {
  std::uint8_t skipEndings;  // bit e: skipping is allowed once SystemData::endingSeen[e] is set
  const char* base;          // the base picture; null: a black fill
  const char* roll;          // the credits
  const char* closing;       // the closing picture (A only), or null
  const char* music;
  std::uint32_t fadeIn;      // ms
  int columnX, columnW;
  std::uint32_t rows;        // H: rows of the roll shown
  std::uint32_t duration;    // D: ms of the roll
  std::uint32_t rest;        // R: the end of the roll comes to rest from here; 0: it leaves the screen
  std::uint32_t musicFade;   // ms
  std::uint32_t endColour;   // 0x00RRGGBB
};

extern const StaffRollParams g_StaffRollParams[4];

// The states of a roll, in the order they run.
enum StaffRollState : std::uint8_t {
  STAFF_OPEN = 0,
  STAFF_FADE_IN = 1,
  STAFF_ROLL = 2,
  STAFF_CLOSING_WAIT = 3,
  STAFF_FADE_OUT = 4,
  STAFF_SKIP = 5,
  STAFF_HOLD_LONG = 6,
  STAFF_HOLD_SHORT = 7,
  STAFF_CLOSING_PICTURE = 10,
};

// The state both fields of every roll screen make up, and the work of each state.
class CStaffRollScreen {
 public:
  std::uint8_t state = 0;
  std::uint32_t phaseStart = 0;  // timeGetTime at the start of the state

 protected:
  CStaffRollScreen() = default;
  ~CStaffRollScreen() = default;
  CStaffRollScreen(const CStaffRollScreen&) = delete;
  CStaffRollScreen& operator=(const CStaffRollScreen&) = delete;

  bool StepKind(HWND window, int kind);
  // The skip key alone: clears the right button and Ctrl and sets the skip
  // state when either was set, whatever the ending flags say.
  bool TestSkipKeyKind();
  bool HoldLongKind();
  bool HoldShortKind();
  bool FadeInKind(int kind);

 private:
  void Open(HWND window, const StaffRollParams& p);
  void Roll(const StaffRollParams& p);
  void ClosingWait(HWND window, const StaffRollParams& p);
  void FadeOut(HWND window, const StaffRollParams& p);
  void Skip(const StaffRollParams& p);
  void Next(std::uint8_t next);
};

// One roll screen: the step and the four operations the step does not call.
template <int Kind>
class CStaffRollScreenOf : public CStaffRollScreen {
 public:
  bool Step(HWND window) { return StepKind(window, Kind); }
  bool TestSkipKey() { return TestSkipKeyKind(); }
  bool HoldLong() { return HoldLongKind(); }
  bool HoldShort() { return HoldShortKind(); }
  bool FadeIn() { return FadeInKind(Kind); }
};
