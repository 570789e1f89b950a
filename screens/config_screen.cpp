#include "screens/config_screen.h"

CConfigScreen* g_ConfigScreen = nullptr;

CConfigScreen::CConfigScreen() = default;

CConfigScreen::~CConfigScreen() = default;

bool CConfigScreen::Step(HWND) { return true; }
