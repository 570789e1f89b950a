// The program's entry point and its window.
#pragma once

#include "platform/types.h"

extern HINSTANCE g_hInstance;
extern HANDLE g_InstanceMutex;
extern UINT g_WheelMsg;

// Window class and mutex name "ε" (CP932 0x83 0xC3) and the window title.
extern const char kWindowClassName[];
extern const char kWindowTitle[];

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);
// Host side: calls WinMain with no instance, no command line (the game reads
// none; the process's arguments are ignored) and SW_SHOWNORMAL.
int RunWinMain(int argc, char** argv);

// WinMain in two halves, so a host can run the loop one pass at a time.
// StartUp: false when the program gives way or the window cannot be made
// (exitCode then holds WinMain's result).
bool WinMainStartUp(HINSTANCE instance, int showCommand, int* exitCode);
enum class PumpResult { kMessage, kFrame, kIdle, kQuit };
// One pass of the message loop: one message handled, or one frame run.
PumpResult WinMainPump(int* exitCode);

// Registers the old-style wheel message on the systems that need it.
void InitWheelMessage();
// Creates every missing folder level of an absolute path; 1 on success.
int MakeDirPath(const char* path);
