/*
 * Checks Win32-style file calls and two platform helpers against a real directory tree, in which
 * drive Z stands for the host's root. Each test makes a temporary directory, enters it and then
 * uses relative names with backslashes and mixed case; the results are compared with what
 * std::filesystem sees under the exact names. The directory object is declared before the scope
 * that enters it, so that scope ends first. Other drives and network paths are refused, and
 * handles are followed through their whole life, including use after closing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/file.h"
#include "tests/support/resource_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using velmora::test::ScopedCurrentDir;
using velmora::test::DrivePath;
using velmora::test::TempDir;

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string, just
// like an empty file.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DriveFiles, CurrentDirectoryIsDriveZ) {
  TempDir dir;
  ScopedCurrentDir cd(dir.path());
  std::string expected = DrivePath(dir.path());
  char buffer[MAX_PATH];
  // On success the returned length leaves out the closing 0 byte; when the buffer is too small,
  // the returned size includes it.
  EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), expected.size());
  EXPECT_EQ(std::string(buffer), expected);
  // too small: the needed size with its 0 byte, the buffer untouched
  char small[4] = "abc";
  EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), expected.size() + 1);
  EXPECT_STREQ(small, "abc");

  std::filesystem::create_directory(dir.path() / "Sub");
  // The name is matched ignoring case, but the directory entered has its real spelling.
  EXPECT_TRUE(SetCurrentDirectoryA("sub"));
  EXPECT_EQ(std::filesystem::current_path(), dir.path() / "Sub");
  EXPECT_TRUE(SetCurrentDirectoryA("Z:\\"));
  // The root keeps its backslash, which makes three characters.
  EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), 3u);
  EXPECT_STREQ(buffer, "Z:\\");
}

TEST(DriveFiles, ResolvesEachComponentIgnoringCase) {
  TempDir dir;
  ScopedCurrentDir cd(dir.path());
  dir.Write("Bmp/BG01.bmp", "1");
  dir.Write("both/a.txt", "lower");
  // This pair differs only in case, so the test needs a host file system that tells the two apart.
  dir.Write("both/A.txt", "upper");
  // The second byte of this two-byte character equals a backslash. Splitting the path byte by byte
  // would cut the name in two.
  dir.Write("x\x95\x5c/Q.txt", "sjis");
  std::string root = DrivePath(dir.path());
  struct Case {
    // Existing components take their spelling from the disk. A last component without a single
    // match stays as typed, as in both\a.TXT, where neither file is chosen, and in bmp\new.bmp,
    // whose folder is still corrected to Bmp.
    std::string in;
    std::filesystem::path out;  // empty: refused
  } const cases[] = {
      {"bmp\\bg01.BMP", dir.path() / "Bmp/BG01.bmp"},
      {root + "\\BMP/bg01.bmp", dir.path() / "Bmp/BG01.bmp"},
      {"z:" + root.substr(2) + "\\bmp\\BG01.BMP", dir.path() / "Bmp/BG01.bmp"},
      {".\\bmp\\..\\bmp\\bg01.bmp", dir.path() / "Bmp/BG01.bmp"},
      {"both\\A.txt", dir.path() / "both/A.txt"},  // exact name first
      {"both\\a.TXT", dir.path() / "both/a.TXT"},  // two candidates: neither
      {"bmp\\new.bmp", dir.path() / "Bmp/new.bmp"},  // a file still to be made
      {"X\x95\x5c\\q.txt", dir.path() / "x\x95\x5c/Q.txt"},  // 0x5C inside a character
      {"C:\\windows", ""},
      {"\\\\server\\share\\x", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ResolveDrivePath(c.in.c_str()), c.out.string()) << c.in;
  EXPECT_EQ(platform::ResolveDrivePath("Z:\\"), "/");
  // Going up from the root stays at the root.
  EXPECT_EQ(platform::ResolveDrivePath("\\..\\.."), "/");
}

TEST(DriveFiles, CreateReadWriteSeek) {
  TempDir dir;
  ScopedCurrentDir cd(dir.path());
  HANDLE f = CreateFileA("Out.BIN", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(f, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  EXPECT_TRUE(FlushFileBuffers(f));
  EXPECT_TRUE(CloseHandle(f));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(CloseHandle(nullptr));

  // The file is stored as Out.BIN, and the match ignoring case is enough for CREATE_NEW to refuse.
  EXPECT_EQ(CreateFileA("out.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileA("none.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  // A directory exists under this name but can't be opened as a file.
  EXPECT_EQ(CreateFileA(".", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);

  f = CreateFileA("OUT.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  // The starting value 7 shows that the call really writes the high part.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(f, &high), 11u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(SetFilePointer(f, 6, nullptr, FILE_BEGIN), 6u);
  char buffer[16] = {};
  // 16 bytes are asked for at offset 6 of 11, so 5 arrive. At the end a read still succeeds, with
  // a count of 0; callers must look at the count to notice the end.
  EXPECT_TRUE(ReadFile(f, buffer, sizeof buffer, &n, nullptr));  // short read at the end succeeds
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(std::string(buffer, n), "world");
  EXPECT_TRUE(ReadFile(f, buffer, 4, &n, nullptr));
  EXPECT_EQ(n, 0u);
  // The moves build on each other: 11 - 3 = 8, then 8 - 1 = 7, and 7 - 20 would fall before the
  // start, so it fails.
  EXPECT_EQ(SetFilePointer(f, -3, nullptr, FILE_END), 8u);
  EXPECT_EQ(SetFilePointer(f, -1, nullptr, FILE_CURRENT), 7u);
  EXPECT_EQ(SetFilePointer(f, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_FALSE(WriteFile(f, "x", 1, &n, nullptr));  // opened for reading only
  CloseHandle(f);

  f = CreateFileA("out.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  // OPEN_ALWAYS keeps the old content and starts at offset 0, so just the first letter is
  // replaced. Reading back under the first spelling shows that no second file was made.
  EXPECT_TRUE(WriteFile(f, "J", 1, &n, nullptr));
  CloseHandle(f);
  EXPECT_EQ(ReadAll(dir.path() / "Out.BIN"), "Jello world");
  f = CreateFileA("out.bin", GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
  CloseHandle(f);
  EXPECT_EQ(ReadAll(dir.path() / "Out.BIN"), "");
  EXPECT_FALSE(ReadFile(nullptr, buffer, 1, &n, nullptr));
}

TEST(DriveFiles, FoldersAttributesAndSearch) {
  TempDir dir;
  ScopedCurrentDir cd(dir.path());
  EXPECT_EQ(GetFileAttributesA("save"), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(CreateDirectoryA("save", nullptr));
  EXPECT_FALSE(CreateDirectoryA("SAVE", nullptr));  // it is there already
  EXPECT_EQ(GetFileAttributesA("Save") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  dir.Write("save/savefile03.sav", std::string(300, 'x'));
  dir.Write("save/Config.dat", "c");
  EXPECT_EQ(GetFileAttributesA("save\\config.DAT"), FILE_ATTRIBUTE_NORMAL);

  WIN32_FIND_DATAA data;
  // The pattern's folder and name are matched ignoring case, and the result holds the stored name
  // without its folder.
  HANDLE find = FindFirstFileA("SAVE\\savefile*.sav", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "savefile03.sav");
  EXPECT_EQ(data.nFileSizeLow, 300u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(FindClose(find));
  // Without a wildcard the search finds the folder itself, not its contents.
  find = FindFirstFileA("save", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_STREQ(data.cFileName, "save");
  FindClose(find);
  find = FindFirstFileA("save\\c?nfig.*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "Config.dat");
  FindClose(find);
  // Nothing found gives INVALID_HANDLE_VALUE and not null, so there is no search to close.
  EXPECT_EQ(FindFirstFileA("save\\*.bmp", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(FindFirstFileA("nothing", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(FindFirstFileA("C:\\save", &data), INVALID_HANDLE_VALUE);
}

TEST(DriveFiles, DoublyClosedAndStaleHandlesFailSafely) {
  TempDir dir;
  ScopedCurrentDir cd(dir.path());
  dir.Write("a.txt", "abc");
  HANDLE f = CreateFileA("a.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  // Files and searches share the handle type but not the closing call. The wrong call fails and
  // leaves the file open, as the next read shows.
  EXPECT_FALSE(FindClose(f)) << "a file is not a search";
  char buffer[4] = {};
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(f, buffer, 3, &got, nullptr));  // still open
  EXPECT_TRUE(CloseHandle(f));
  EXPECT_FALSE(CloseHandle(f)) << "a second close finds nothing";
  EXPECT_FALSE(ReadFile(f, buffer, 3, &got, nullptr));
  // The count was 3 after the good read, so the failed one has reset it.
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(GetFileSize(f, nullptr), INVALID_FILE_SIZE);
  // a handle is never given out again, so the stale one stays stale
  HANDLE g = CreateFileA("a.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(g, f);
  // Closing the stale handle again must not touch the newer one, which still closes properly on
  // the next line.
  EXPECT_FALSE(CloseHandle(f));
  EXPECT_TRUE(CloseHandle(g));

  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA("a.txt", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(FindClose(find));
  EXPECT_FALSE(FindClose(find));
  EXPECT_FALSE(CloseHandle(find));
}

TEST(DriveFiles, RenameDeleteAndFopen) {
  TempDir dir;
  ScopedCurrentDir cd(dir.path());
  dir.Write("save/Config.dat", "old");
  dir.Write("save/Config.tmp", "new");
  // The target exists, so without the replace flag the move fails and both files stay for the next
  // call.
  EXPECT_FALSE(MoveFileExA("save\\config.tmp", "save\\config.dat", 0));  // would replace
  EXPECT_TRUE(MoveFileExA("save\\config.tmp", "save\\config.dat", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(ReadAll(dir.path() / "save/Config.dat"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "save/Config.tmp"));

  std::FILE* f = platform::OpenFile("SAVE\\CONFIG.DAT", "rb");
  ASSERT_NE(f, nullptr);
  // Three bytes are read into four zeroed ones, so the text stays terminated for the comparison.
  char buffer[4] = {};
  EXPECT_EQ(std::fread(buffer, 1, 3, f), 3u);
  EXPECT_STREQ(buffer, "new");
  std::fclose(f);
  f = platform::OpenFile("save\\log.txt", "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "save/log.txt"));
  // A path on a refused drive gives null, like any failed open.
  EXPECT_EQ(platform::OpenFile("C:\\x", "rb"), nullptr);

  EXPECT_TRUE(DeleteFileA("Save\\Log.TXT"));
  // The first call removed the file whatever the spelling, so the second finds nothing.
  EXPECT_FALSE(DeleteFileA("save\\log.txt"));
}

}  // namespace
