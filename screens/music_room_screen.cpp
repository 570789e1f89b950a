#include "screens/music_room_screen.h"

CMusicRoomScreen* g_MusicRoomScreen = nullptr;

CMusicRoomScreen::CMusicRoomScreen() = default;

CMusicRoomScreen::~CMusicRoomScreen() = default;

bool CMusicRoomScreen::Step(HWND) { return true; }
