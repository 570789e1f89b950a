#include "screens/backlog_screen.h"

CBacklogScreen* g_BacklogScreen = nullptr;

CBacklogScreen::CBacklogScreen() = default;

CBacklogScreen::~CBacklogScreen() = default;

bool CBacklogScreen::Step(HWND) { return true; }

bool CBacklogScreen::DrawBase(CDib*, int) { return true; }

bool CBacklogScreen::DrawPage(CDib*, int) { return true; }

bool CBacklogScreen::FinishRedraw(HWND, CDib*, int) { return true; }
