#include "screens/load_screen.h"

CLoadScreen* g_LoadScreen = nullptr;

CLoadScreen::CLoadScreen() = default;

CLoadScreen::~CLoadScreen() = default;

bool CLoadScreen::Step(HWND) { return true; }
