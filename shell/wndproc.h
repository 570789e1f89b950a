// The window procedure of the game window.
#pragma once

#include "platform/types.h"

LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
