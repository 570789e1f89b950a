// The executable only hosts the program's entry point.
#include "shell/cpu_info.h"
#include "shell/winmain.h"

// The processor is identified once before the program starts (its clock is
// measured meanwhile on a thread of its own); only the executable does this,
// never the tests.
CCpuInfo g_CpuInfo;

int main(int argc, char** argv) { return RunWinMain(argc, argv); }
