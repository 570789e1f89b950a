#include "screens/exit_dialog.h"

CExitDialog* g_ExitDialog = nullptr;

CExitDialog::CExitDialog() = default;

CExitDialog::~CExitDialog() = default;

bool CExitDialog::Step(HWND) { return true; }
