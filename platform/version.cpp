#include "platform/version.h"

#include <cstring>

BOOL GetVersionExA(OSVERSIONINFOA* info) {
  if (!info) return FALSE;
  DWORD size = info->dwOSVersionInfoSize;
  if (size != sizeof(OSVERSIONINFOA) && size != sizeof(OSVERSIONINFOEXA)) return FALSE;
  OSVERSIONINFOEXA v{};
  v.dwOSVersionInfoSize = size;
  v.dwMajorVersion = 5;
  v.dwMinorVersion = 1;
  v.dwBuildNumber = 2600;
  v.dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::strcpy(v.szCSDVersion, "Service Pack 3");
  v.wServicePackMajor = 3;
  v.wServicePackMinor = 0;
  v.wSuiteMask = 0;
  v.wProductType = VER_NT_WORKSTATION;
  std::memcpy(info, &v, size);
  return TRUE;
}
