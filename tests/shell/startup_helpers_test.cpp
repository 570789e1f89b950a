// MakeDirPath and the single-instance lock.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/file.h"
#include "platform/instance.h"
#include "platform/last_error.h"
#include "platform/time.h"
#include "shell/winmain.h"
#include "tests/support/temp_dir.h"

namespace {

using velmora::test::ScopedCurrentDir;
using velmora::test::TempDir;

// Checks directory creation along a Windows-style path, and the named mutex that tells a second
// program instance from the first. The path tests enter a temporary directory first and only then
// call this helper, since it returns the current directory in the form the platform layer uses;
// results are checked through the native path of the same directory. The lock tests point
// XDG_RUNTIME_DIR at a temporary directory for their duration, and the last of them races real
// processes.
std::string DriveDir() {
  char buf[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, buf);
  return buf;
}

TEST(MakeDirPath, MakesEveryMissingLevel) {
  TempDir dir;
  ScopedCurrentDir cwd(dir.path());
  // An empty path has no level to make and counts as success.
  EXPECT_EQ(MakeDirPath(""), 1);
  EXPECT_EQ(MakeDirPath((DriveDir() + "\\a\\b\\c").c_str()), 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "a" / "b" / "c"));
  EXPECT_EQ(MakeDirPath((DriveDir() + "\\a\\b\\c").c_str()), 1);  // all there already
  // The trailing separator adds no empty level: "a" exists already and only "d" is made.
  EXPECT_EQ(MakeDirPath((DriveDir() + "\\a\\d\\").c_str()), 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "a" / "d"));
}

TEST(MakeDirPath, FailsOnAFileLevelALeadingSeparatorAndAnOverlongPath) {
  TempDir dir;
  ScopedCurrentDir cwd(dir.path());
  dir.Write("file", "x");
  EXPECT_EQ(MakeDirPath((DriveDir() + "\\file\\save").c_str()), 0);
  EXPECT_EQ(MakeDirPath("\\x"), 0);
  // The last name alone is longer than MAX_PATH (260), whatever the length of the directory before
  // it.
  std::string longPath = DriveDir() + "\\" + std::string(300, 'n');
  EXPECT_EQ(MakeDirPath(longPath.c_str()), 0);
}

TEST(MakeDirPath, SecondByteOfADoubleByteNameIsNoSeparator) {
  TempDir dir;
  ScopedCurrentDir cwd(dir.path());
  // "表" is 0x95 0x5C: its second byte is a backslash
  EXPECT_EQ(MakeDirPath((DriveDir() + "\\\x95\\\\save").c_str()), 1);
  // Of the three backslashes in that string the middle one belongs to the character, so "save"
  // lies inside the double-byte folder. The iterator does not descend, hence one entry.
  int levels = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++levels;
  }
  EXPECT_EQ(levels, 1);
}

class InstanceLock : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }
  TempDir dir;
};

TEST_F(InstanceLock, ExistsOnlyWhileTheOwnerHoldsIt) {
  EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "m"), nullptr);
  HANDLE owner = CreateMutexA(nullptr, FALSE, "m");
  ASSERT_NE(owner, nullptr);
  EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS);
  HANDLE seen = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "m");
  EXPECT_NE(seen, nullptr);
  CloseHandle(seen);
  // Creating an existing name still yields a handle; only the last error tells the two cases
  // apart, so it must be read before another platform call can change it.
  HANDLE second = CreateMutexA(nullptr, FALSE, "m");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  CloseHandle(second);
  CloseHandle(owner);
  EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "m"), nullptr);
}

// The mutex is never owned by a thread, so a release fails as it does on
// Windows for a thread that does not own it; the name stays held until closed.
TEST_F(InstanceLock, ReleaseFailsAsForAThreadThatDoesNotOwnIt) {
  HANDLE owner = CreateMutexA(nullptr, FALSE, "m");
  ASSERT_NE(owner, nullptr);
  // Cleared so that the code read below can only come from the release.
  SetLastError(0);
  EXPECT_FALSE(ReleaseMutex(owner));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  HANDLE seen = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "m");
  EXPECT_NE(seen, nullptr);
  CloseHandle(seen);
  EXPECT_FALSE(ReleaseMutex(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(owner);
}

TEST_F(InstanceLock, ProcessesStartingTogetherHaveOneOwner) {
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < 6; ++i) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Each child must drop its copy of the write end. The read below returns at end of file,
      // which comes only when every write end is closed, the parent's included.
      close(gate[1]);
      char c;
      (void)!read(gate[0], &c, 1);  // all wait here, then race
      HANDLE h = CreateMutexA(nullptr, FALSE, "\x83\xC3");
      bool owner = h && GetLastError() != ERROR_ALREADY_EXISTS;
      usleep(300 * 1000);  // keep it while the others try
      // Leaves without running destructors or exit handlers, so a child does not clean up the
      // fixture and temporary directory that the parent still uses. The exit code carries the
      // result: 1 for the owner.
      _exit(owner ? 1 : 0);
    }
    children.push_back(pid);
  }
  close(gate[0]);
  close(gate[1]);
  int owners = 0;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1) ++owners;
  }
  EXPECT_EQ(owners, 1);
}

}  // namespace
