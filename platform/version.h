// The Windows version the program asks for. There is no Windows underneath, so
// the answer is one fixed emulated version, the same one GetVersion gives:
// Windows XP Professional (a workstation product, not the Personal suite),
// version 5.1 build 2600, "Service Pack 3", on the NT platform.
#pragma once

#include "platform/types.h"

constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

constexpr BYTE VER_NT_WORKSTATION = 1;
constexpr BYTE VER_NT_SERVER = 3;

constexpr WORD VER_SUITE_PERSONAL = 0x0200;

// The basic version record (148 bytes).
struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];  // the service-pack text
};

// The extended version record (156 bytes): the basic one and the product fields.
struct OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};

static_assert(sizeof(OSVERSIONINFOA) == 148);
static_assert(sizeof(OSVERSIONINFOEXA) == 156);

// Fills the record whose size dwOSVersionInfoSize gives (the basic or the
// extended one; the caller's record must be that large). FALSE, with nothing
// written, for any other size or a null pointer.
BOOL GetVersionExA(OSVERSIONINFOA* info);

// The same version packed in one number: the major version in the low byte,
// the minor version in the next, the build number in the high word, whose top
// bit is clear for the NT platform.
DWORD GetVersion();
