#include "screens/scene_replay_screen.h"

CSceneReplayScreen* g_SceneReplayScreen = nullptr;

CSceneReplayScreen::CSceneReplayScreen() = default;

CSceneReplayScreen::~CSceneReplayScreen() = default;

bool CSceneReplayScreen::Step(HWND) { return true; }
