#include "screens/title_screen.h"

CTitleScreen* g_TitleScreen = nullptr;

CTitleScreen::CTitleScreen() = default;

CTitleScreen::~CTitleScreen() = default;

bool CTitleScreen::Step(HWND) { return true; }
