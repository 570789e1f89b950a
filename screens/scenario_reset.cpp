/*
 * Puts shared game state back to a blank start for system screens: loaded message window pictures
 * are read in again, and arrays of the controller and the scenario are filled with zero bytes. The
 * two clearing functions do nothing while their global object is null, and none of the functions
 * relies on another having run.
 */
#include "screens/scenario_reset.h"

#include <cstring>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"

namespace {

// The pointer comes in by reference, so the global itself moves to the new surface; an address
// kept from before the call dangles.
void ReloadWindowPicture(HWND window, CDib*& dib, const char* path) {
  if (!dib) return;  // one that was never loaded stays unloaded
  delete dib;
  dib = new CDib;
  dib->LoadFile(window, path);
}

}  // namespace

void ReloadWindowPictures(HWND window) {
  ReloadWindowPicture(window, g_WindowDib, "system\\window.bmp");
  ReloadWindowPicture(window, g_WindowPDib, "system\\window_p.bmp");
  ReloadWindowPicture(window, g_WindowWDib, "system\\window_w.bmp");
}

void ClearStageLayerNames() {
  if (!g_GameMain) return;
  CGameMain& g = *g_GameMain;
  // sizeof covers a whole array only while these members are true arrays; for a pointer it would
  // give the pointer's own size.
  std::memset(g.stageLayerName, 0, sizeof g.stageLayerName);
  std::memset(g.stageLayerAttr, 0, sizeof g.stageLayerAttr);
  std::memset(g.stageLayerWordA, 0, sizeof g.stageLayerWordA);
  std::memset(g.stageLayerWordB, 0, sizeof g.stageLayerWordB);
}

void ClearIconAndMotionSlots() {
  if (!g_Scenario) return;
  CScenario& s = *g_Scenario;
  // The slots are cleared field by field, so a field added to them later keeps its old values
  // until it gets a line here.
  std::memset(s.iconActive, 0, sizeof s.iconActive);
  std::memset(s.iconType, 0, sizeof s.iconType);
  std::memset(s.iconX, 0, sizeof s.iconX);
  std::memset(s.iconY, 0, sizeof s.iconY);
  std::memset(s.iconW, 0, sizeof s.iconW);
  std::memset(s.iconH, 0, sizeof s.iconH);
  std::memset(s.iconStart, 0, sizeof s.iconStart);
  std::memset(s.iconElapsed, 0, sizeof s.iconElapsed);
  std::memset(s.iconSubState, 0, sizeof s.iconSubState);
  std::memset(s.iconAlpha, 0, sizeof s.iconAlpha);
  std::memset(s.iconDuration, 0, sizeof s.iconDuration);
  std::memset(s.charaMotionState, 0, sizeof s.charaMotionState);
  std::memset(s.charaMotionType, 0, sizeof s.charaMotionType);
  std::memset(s.charaMotionFromX, 0, sizeof s.charaMotionFromX);
  std::memset(s.charaMotionToX, 0, sizeof s.charaMotionToX);
  std::memset(s.charaMotionFromLevel, 0, sizeof s.charaMotionFromLevel);
  std::memset(s.charaMotionToLevel, 0, sizeof s.charaMotionToLevel);
  std::memset(s.charaMotionDuration, 0, sizeof s.charaMotionDuration);
  std::memset(s.charaMotionAngle, 0, sizeof s.charaMotionAngle);
  std::memset(s.charaMotionStart, 0, sizeof s.charaMotionStart);
  std::memset(s.charaMotionElapsed, 0, sizeof s.charaMotionElapsed);
  std::memset(s.charaMotionActive, 0, sizeof s.charaMotionActive);
}
