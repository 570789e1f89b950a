// Display modes in the Win32 shape. The layer offers the desktop's own mode and
// 800x600, both at 32 bits per pixel. Changing the mode never touches the real
// display: the new mode is remembered as the emulated screen size, and a pop-up
// window that then covers the whole emulated screen is shown in desktop full
// screen, its picture scaled to fit with the aspect kept.
#pragma once

#include "platform/types.h"

constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD CDS_FULLSCREEN = 0x00000004;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_BADMODE = -2;
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;

struct DEVMODEA {
  WORD dmSize;
  DWORD dmFields;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFrequency;
};

// Mode 0 is the desktop's, mode 1 800x600 (unless the desktop is 800x600);
// ENUM_CURRENT_SETTINGS the emulated mode in force. FALSE past the last mode.
BOOL EnumDisplaySettingsA(const char* device, DWORD modeNumber, DEVMODEA* mode);
// A null mode goes back to the desktop's. DISP_CHANGE_BADMODE for a size or
// depth that is not offered.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
