// The scenario object's holder of text pages, read by the deduction screens;
// the notebook screen keeps a holder of its own behind the same reader.
#include "investigation/text_page.h"
#include "scenario/scenario.h"

char* CScenario::LoadTx(const char* name) { return ReadTextPage(txText, name); }

bool CScenario::DrawTx(CDib* dst, int y) { return DrawTextPage(txText, dst, y); }
