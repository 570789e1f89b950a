// The developer's script list: every script of the story on two pages of 254
// names; a left click on a name runs that script alone in the scene-replay
// state, a left click beside the names turns the page, a right click beside
// them leaves for the title. Names can be marked (right click) and cleared
// (middle click), each after a question; marks live in the system data.
//
// No game mode opens this screen and nothing points to it: whoever wants it
// constructs it and steps it once a frame.
#pragma once

#include <cstdint>

#include "platform/types.h"

constexpr int kDevScriptCount = 508;
constexpr int kDevScriptPageItems = 254;
// The selection that means "leave for the title".
constexpr std::int32_t kDevSelectLeave = 300;

// The script names, followed by an empty entry.
extern const char* const g_DevScriptTable[kDevScriptCount + 1];

class CScriptSelectScreen {
 public:
  CScriptSelectScreen();
  ~CScriptSelectScreen();
  CScriptSelectScreen(const CScriptSelectScreen&) = delete;
  CScriptSelectScreen& operator=(const CScriptSelectScreen&) = delete;

  bool Step(HWND window);

  bool Setup(HWND window);
  bool StepFadeIn();
  bool StepInput(HWND window);
  bool StepFadeOut();
  bool RunScript(HWND window);
  // The current page into slot 2.
  void DrawList();

  // Whether name n has a mark byte, and whether it is marked (names past the
  // 500 mark bytes are never marked).
  static bool HasMark(int n);
  static bool Marked(int n);

  std::uint8_t state = 0;  // 0 set-up, 1 fade in, 2 input, 3 fade out, 4 run
  std::int32_t selection = 0;  // item 1..254 of the page under the cursor, 0 none, kDevSelectLeave
  std::int32_t prevSelection = 0;
  std::uint32_t phaseStart = 0;
  std::int32_t elapsed = 0;
  RECT itemRect[kDevScriptPageItems] = {};

 private:
  // The marked item (1..254) of the current page asked about and changed.
  void AskMark(HWND window, std::int32_t item, bool on);
  // The page drawn again straight onto the screen after a mark changed.
  void RedrawPage();
};
