// The executable only hosts the program's entry point.
#include "shell/winmain.h"

int main(int argc, char** argv) { return RunWinMain(argc, argv); }
