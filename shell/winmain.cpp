#include "shell/winmain.h"

// Stand-in until the window and message loop exist.
int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

int RunWinMain(int, char**) { return WinMain(nullptr, nullptr, nullptr, 1); }
