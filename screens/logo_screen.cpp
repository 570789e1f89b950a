#include "screens/logo_screen.h"

CLogoScreen* g_LogoScreen = nullptr;

CLogoScreen::CLogoScreen() = default;

CLogoScreen::~CLogoScreen() = default;

bool CLogoScreen::Step(HWND) { return true; }
