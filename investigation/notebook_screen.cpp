#include "investigation/notebook_screen.h"

CNotebookScreen* g_NotebookScreen = nullptr;

CNotebookScreen::CNotebookScreen() = default;

CNotebookScreen::~CNotebookScreen() = default;

bool CNotebookScreen::Step(HWND) { return true; }
