/*
 * Checks that GetVersionExA fills the basic and the extended record in agreement with GetVersion,
 * and refuses a null pointer or a size that fits neither.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/version.h"

TEST(Version, BothRecordsAgreeWithGetVersionAndOtherSizesAreRefused) {
  DWORD v = GetVersion();
  OSVERSIONINFOEXA ex;
  // The 0xAB fill makes visible any field the call leaves unwritten.
  std::memset(&ex, 0xAB, sizeof ex);
  ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  ASSERT_TRUE(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex)));
  EXPECT_EQ(ex.dwMajorVersion, v & 0xFFu);
  EXPECT_EQ(ex.dwMinorVersion, (v >> 8) & 0xFFu);
  // The top bit of GetVersion marks the platform, so only 15 bits of the high word are the build.
  EXPECT_EQ(ex.dwBuildNumber, (v >> 16) & 0x7FFFu);
  EXPECT_EQ(ex.dwPlatformId, (v & 0x80000000u) ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT);
  EXPECT_STREQ(ex.szCSDVersion, "Service Pack 3");
  EXPECT_EQ(ex.wServicePackMajor, 0xABABu);  // the basic record ends before the product fields

  ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  ASSERT_TRUE(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex)));
  EXPECT_EQ(ex.wServicePackMajor, 3u);
  EXPECT_EQ(ex.wSuiteMask & VER_SUITE_PERSONAL, 0u);
  EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);

  OSVERSIONINFOA odd{};
  odd.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionExA(&odd));
  // Still zero from the initializer, so the refused call left it alone.
  EXPECT_EQ(odd.dwMajorVersion, 0u);
  EXPECT_FALSE(GetVersionExA(nullptr));
}
