#include "screens/save_screen.h"

CSaveScreen* g_SaveScreen = nullptr;

CSaveScreen::CSaveScreen() = default;

CSaveScreen::~CSaveScreen() = default;

bool CSaveScreen::Step(HWND) { return true; }
