// The scene replay list: twelve scenes as thumbnails, each playable once the
// story has unlocked it. A scene runs in the ordinary script mode with the
// scenario put into one fixed replay state, and every road out of a replayed
// scene (its end, the abort question, the exit dialog) comes back here, where
// the set-up puts that state back again.
#pragma once

#include <cstdint>

#include "platform/types.h"

constexpr int kReplaySceneCount = 12;

// The scene scripts, followed by an empty entry.
extern const char* const g_ReplayScripts[kReplaySceneCount + 1];
// Per scene, the speaker stage that is set to 1 before its script starts.
extern const std::int8_t g_ReplaySceneFlags[kReplaySceneCount];

// Tab numbers of the extras screens (hoverTab); 0 is none.
constexpr std::uint8_t REPLAY_TAB_GALLERY = 1;
constexpr std::uint8_t REPLAY_TAB_REPLAY = 2;
constexpr std::uint8_t REPLAY_TAB_MUSIC = 3;
constexpr std::uint8_t REPLAY_TAB_BACK = 4;

class CSceneReplayScreen {
 public:
  CSceneReplayScreen();
  ~CSceneReplayScreen();
  CSceneReplayScreen(const CSceneReplayScreen&) = delete;
  CSceneReplayScreen& operator=(const CSceneReplayScreen&) = delete;

  bool Step(HWND window);

  bool Setup(HWND window);
  bool StepFadeIn();
  bool StepInput(HWND window);
  bool StartScene();
  bool StepBackButton();
  bool StepIntro();

  std::uint8_t state = 0;  // 0 set-up, 1 fade in, 2 input, 3 start the scene, 4 close, 5 back glow, 10 header animation
  std::uint8_t hoverSlot = 0;  // scene 1..12 under the cursor (unlocked only); after a click the scene to start
  std::uint8_t prevHoverSlot = 0;
  std::uint8_t hoverTab = 0;  // REPLAY_TAB_*, never the list's own tab
  std::uint8_t prevHoverTab = 0;
  std::uint32_t phaseStart = 0;
  std::int32_t elapsed = 0;
  RECT slotRect[kReplaySceneCount] = {};
  RECT tabRect[4] = {};
  std::uint8_t introPhase = 0;

 private:
  void UpdateHighlights();
};

extern CSceneReplayScreen* g_SceneReplayScreen;

// Puts the scenario into the state every replayed scene starts from: the
// horizontal 24-pixel message font, no speaker, variables, day, chapter,
// layers, icons or motions, every speaker stage 0, the persons and evidence
// below, and the replay style of the message window.
void ResetReplayState(HWND window);
// Parts of the replay state the script-select screen shares: the stage
// layers of the controller cleared, the indicator on, the icon-effect and
// character-motion slots emptied; and all forty persons listed and named with
// evidence items 0 to 98 listed.
void ClearReplayStage();
void FillReplayPersonsAndEvidence();
