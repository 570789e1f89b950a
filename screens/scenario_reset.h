// Parts of the game state that several system screens put back on entry (the
// title, the scene replay list, the script-select screen).
#pragma once

#include "platform/types.h"

// The message window's three pictures loaded again from the system folder;
// one that was never loaded stays unloaded.
void ReloadWindowPictures(HWND window);
// The ten stage layers of the controller: names, attributes and words zero.
void ClearStageLayerNames();
// Every field of the five icon-effect and the five character-motion slots zero.
void ClearIconAndMotionSlots();
