#include "screens/system_menu.h"

CSystemMenu* g_SystemMenu = nullptr;

CSystemMenu::CSystemMenu() = default;

CSystemMenu::~CSystemMenu() = default;

bool CSystemMenu::Step(HWND) { return true; }
