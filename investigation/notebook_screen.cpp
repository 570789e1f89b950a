#include "investigation/notebook_screen.h"

#include "investigation/text_page.h"

CNotebookScreen* g_NotebookScreen = nullptr;

CNotebookScreen::CNotebookScreen() = default;

CNotebookScreen::~CNotebookScreen() {
  delete[] noteText;
  noteText = nullptr;
}

bool CNotebookScreen::Step(HWND) { return true; }

char* CNotebookScreen::LoadTx(const char* name) { return ReadTextPage(noteText, name); }

bool CNotebookScreen::DrawTx(CDib* dst, int y) { return DrawTextPage(noteText, dst, y); }
