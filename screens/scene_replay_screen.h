// The scene replay list.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CSceneReplayScreen {
 public:
  CSceneReplayScreen();
  ~CSceneReplayScreen();
  CSceneReplayScreen(const CSceneReplayScreen&) = delete;
  CSceneReplayScreen& operator=(const CSceneReplayScreen&) = delete;

  bool Step(HWND window);
};

extern CSceneReplayScreen* g_SceneReplayScreen;
