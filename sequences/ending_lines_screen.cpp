#include "sequences/ending_lines_screen.h"

CEndingLinesScreen* g_EndingLinesScreen = nullptr;

CEndingLinesScreen::CEndingLinesScreen() = default;

CEndingLinesScreen::~CEndingLinesScreen() = default;

bool CEndingLinesScreen::Step(HWND) { return true; }
