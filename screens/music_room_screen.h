// The music room.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CMusicRoomScreen {
 public:
  CMusicRoomScreen();
  ~CMusicRoomScreen();
  CMusicRoomScreen(const CMusicRoomScreen&) = delete;
  CMusicRoomScreen& operator=(const CMusicRoomScreen&) = delete;

  bool Step(HWND window);
};

extern CMusicRoomScreen* g_MusicRoomScreen;
