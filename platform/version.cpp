/*
 * Answers both version queries from one set of constants, so the record and the packed number
 * cannot disagree.
 */
#include "platform/version.h"

#include <cstring>

namespace {
// Windows XP Professional, Service Pack 3.
constexpr DWORD kMajorVersion = 5;
constexpr DWORD kMinorVersion = 1;
constexpr DWORD kBuildNumber = 2600;
constexpr WORD kServicePackMajor = 3;
constexpr WORD kServicePackMinor = 0;
constexpr char kServicePackText[] = "Service Pack 3";
}  // namespace

BOOL GetVersionExA(OSVERSIONINFOA* info) {
  if (!info) return FALSE;
  DWORD size = info->dwOSVersionInfoSize;
  if (size != sizeof(OSVERSIONINFOA) && size != sizeof(OSVERSIONINFOEXA)) return FALSE;
  OSVERSIONINFOEXA v{};
  v.dwOSVersionInfoSize = size;
  v.dwMajorVersion = kMajorVersion;
  v.dwMinorVersion = kMinorVersion;
  v.dwBuildNumber = kBuildNumber;
  v.dwPlatformId = VER_PLATFORM_WIN32_NT;
  static_assert(sizeof kServicePackText <= sizeof v.szCSDVersion);
  std::memcpy(v.szCSDVersion, kServicePackText, sizeof kServicePackText);
  v.wServicePackMajor = kServicePackMajor;
  v.wServicePackMinor = kServicePackMinor;
  v.wSuiteMask = 0;
  v.wProductType = VER_NT_WORKSTATION;
  // The basic record has the same fields in the same order as the start of the extended one, so
  // copying 148 bytes just leaves out the product fields.
  std::memcpy(info, &v, size);
  return TRUE;
}

// With these constants the result is 0x0A280105: 2600 is 0x0A28, then minor 1, then major 5.
DWORD GetVersion() { return kMajorVersion | kMinorVersion << 8 | kBuildNumber << 16; }
