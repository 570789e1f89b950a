// The program's entry point and its window.
#pragma once

#include "platform/types.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);
// Host side: converts the process's arguments and calls WinMain.
int RunWinMain(int argc, char** argv);
