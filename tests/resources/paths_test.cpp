/*
 * Checks the path helpers as string functions, together with the global state behind them: the
 * base directory and the table of resource folders. The fixture empties that state around each
 * test, so a test either sets a base itself or lets the current directory supply it. Several cases
 * use double-byte characters whose second byte equals a backslash, a dot or a capital letter,
 * which a plain byte scan would misread.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/file.h"
#include "resources/paths.h"
#include "tests/support/resource_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using velmora::test::ScopedCurrentDir;
using velmora::test::DrivePath;
using velmora::test::TempDir;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::string& slot : g_ResFolderPath) slot.clear();
    g_BaseDir.clear();
  }
  // The globals outlive a test, so they are emptied again for whatever test runs next in the same
  // process.
  void TearDown() override { SetUp(); }
};

TEST_F(PathsTest, StripLastPathPartWalksUpToTheRoot) {
  std::string s = "C:\\game\\bmp\\bg01.bmp";
  const char* const steps[] = {"C:\\game\\bmp\\", "C:\\game\\", "C:\\"};
  for (const char* expected : steps) {
    EXPECT_EQ(StripLastPathPart(s), 0);
    EXPECT_EQ(s, expected);
  }
  // At a root the result is 1 and the string stays as it was, so a loop walking upwards can stop
  // on it.
  EXPECT_EQ(StripLastPathPart(s), 1);
  EXPECT_EQ(s, "C:\\");

  std::string share = "\\\\server\\share\\dir\\x.bmp";
  EXPECT_EQ(StripLastPathPart(share), 0);
  // The first call drops x.bmp and the second dir\. Server and share together form the root, so
  // the third returns 1.
  EXPECT_EQ(StripLastPathPart(share), 0);
  EXPECT_EQ(share, "\\\\server\\share\\");
  EXPECT_EQ(StripLastPathPart(share), 1);
  EXPECT_EQ(share, "\\\\server\\share\\");
  std::string server = "\\\\server\\";
  EXPECT_EQ(StripLastPathPart(server), 1);
  std::string bare = "\\\\";
  EXPECT_EQ(StripLastPathPart(bare), 1);

  std::string empty;
  EXPECT_EQ(StripLastPathPart(empty), 1);
  std::string name = "bg01.bmp";  // no separator at all: a separator is appended
  EXPECT_EQ(StripLastPathPart(name), 0);
  EXPECT_EQ(name, "bg01.bmp\\");
  std::string slashes = "a/b/c";
  EXPECT_EQ(StripLastPathPart(slashes), 0);
  EXPECT_EQ(slashes, "a/b/");
}

TEST_F(PathsTest, StripLastPathPartSkipsSecondBytes) {
  // "表" is 0x95 0x5C: its second byte is a backslash but no separator.
  std::string s = "C:\\\x95\x5c\\x";
  EXPECT_EQ(StripLastPathPart(s), 0);
  EXPECT_EQ(s, "C:\\\x95\x5c\\");
  // Taking 0x5C for a separator here would stop the walk inside the character instead of at C:\.
  EXPECT_EQ(StripLastPathPart(s), 0);
  EXPECT_EQ(s, "C:\\");
  std::string folder = "C:\\dir\\\x95\x5c";  // ends in the character, not a separator
  EXPECT_EQ(StripLastPathPart(folder), 0);
  EXPECT_EQ(folder, "C:\\dir\\");
}

TEST_F(PathsTest, NormalizePathCases) {
  SetBaseDir("C:\\game\\bmp\\");
  struct Case {
    const char* in;
    const char* out;
  } const cases[] = {
      {"..\\se\\A.OGG", "c:\\game\\se\\a.ogg"},
      {".\\x.BMP", "c:\\game\\bmp\\x.bmp"},
      {"../../X.bmp", "c:\\x.bmp"},
      {"..\\..\\..\\..\\x", "c:\\x"},         // the root stays the root
      {"\\top.bmp", "c:\\game\\bmp\\top.bmp"},  // a leading separator is relative to the base
      {"//.\\a", "c:\\game\\bmp\\a"},
      {"sub\\..\\a", "c:\\game\\bmp\\sub\\..\\a"},  // later ".." is left to the file system
      {"D:/Data/Pic.BMP", "d:\\data\\pic.bmp"},
      {"\\\\Server\\Share\\A", "\\\\server\\share\\a"},
      {"..", "c:\\game\\bmp\\.."},
      {"", "c:\\game\\bmp\\"},
      // second bytes in A..Z and '\' stay as they are; a '/' after a lead-range byte too
      {"\x82\x41" "A.BMP", "c:\\game\\bmp\\\x82\x41" "a.bmp"},
      {"\x95\x5c" "B", "c:\\game\\bmp\\\x95\x5c" "b"},
      {"\x95/x", "c:\\game\\bmp\\\x95/x"},
      {"\x81\x81/X", "c:\\game\\bmp\\\x81\x81/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizePath(c.in), c.out) << c.in;
}

TEST_F(PathsTest, FileNameStemAndExtension) {
  EXPECT_EQ(GetPathFileName("C:\\game\\bg01.a.bmp"), "bg01.a.bmp");
  EXPECT_EQ(GetPathFileName("a/b"), "b");
  EXPECT_EQ(GetPathFileName("plain"), "plain");
  EXPECT_EQ(GetPathFileName(""), "");
  EXPECT_EQ(GetPathExt("bg01.a.bmp"), "bmp");
  // The split is at the last dot, so the stem keeps the earlier one.
  EXPECT_EQ(GetPathStem("bg01.a.bmp"), "bg01.a");
  // The dot belongs to the folder dir.d, so the file has no extension.
  EXPECT_EQ(GetPathExt("C:\\dir.d\\file"), "");
  EXPECT_EQ(GetPathStem("C:\\dir.d\\file"), "file");
  // "ー" is 0x81 0x5B and "．" 0x81 0x44: neither hides a separator or a dot
  EXPECT_EQ(GetPathFileName("a\\\x95\x5c" "c.txt"), "\x95\x5c" "c.txt");
  EXPECT_EQ(GetPathExt("x\x81\x2e"), "");
}

TEST_F(PathsTest, ToLowerSjisLeavesDoubleByteCharactersAlone) {
  // Q is in A..Z but follows the lead byte 0xE0, so it stays. The Z after the complete pair 0x82
  // 0x60 is a single byte and is lowered.
  std::string s = "AB\x82\x60Z\xe0Q";
  ToLowerSjis(s);
  EXPECT_EQ(s, "ab\x82\x60z\xe0Q");
}

TEST_F(PathsTest, BaseDirRules) {
  SetBaseDir("C:\\game");
  EXPECT_EQ(GetBaseDir(), "C:\\game\\");
  SetBaseDir("C:/game/");
  EXPECT_EQ(GetBaseDir(), "C:/game/");
  // With quotes and a dot the last part counts as a file name and is cut off.
  SetBaseDir("\"C:\\game\\velmora.exe\"");
  EXPECT_EQ(GetBaseDir(), "C:\\game\\");
  SetBaseDir("\"C:\\game");  // quoted without a dot: just a folder
  EXPECT_EQ(GetBaseDir(), "C:\\game\\");

  TempDir dir;
  ScopedCurrentDir cd(dir.path());
  SetBaseDir("");
  EXPECT_EQ(GetBaseDir(), DrivePath(dir.path()) + "\\");
  // An emptied base is filled from the current directory on the next GetBaseDir.
  g_BaseDir.clear();
  EXPECT_EQ(GetBaseDir(), DrivePath(dir.path()) + "\\");
  SetBaseDir("C:\\x\\");
  ResetBaseDir();
  EXPECT_EQ(GetBaseDir(), DrivePath(dir.path()) + "\\");
}

TEST_F(PathsTest, ResourceFoldersFollowTheCurrentDirectory) {
  TempDir dir;
  ScopedCurrentDir cd(dir.path());
  std::string root = DrivePath(dir.path());
  // The slots are still empty here, so GetResPath has to work without InitAll having run.
  EXPECT_EQ(g_ResFolder.GetResPath(FOLDER_SE), root + "\\se\\");
  EXPECT_EQ(g_ResFolder.GetResPath(FOLDER_SYSTEM), root + "\\system\\");
  EXPECT_EQ(g_ResFolder.GetResPath(3), "");  // not a kind
  EXPECT_EQ(g_ResFolder.GetResPath(0), "");

  g_ResFolder.InitAll();
  const DWORD kinds[] = {FOLDER_SCRIPT, FOLDER_BMP, FOLDER_CHARA, FOLDER_VOICE, FOLDER_BGM, FOLDER_SE, FOLDER_SYSTEM};
  for (int bit = 0; bit < 7; ++bit) {
    // A kind's place in this array is also its index in g_ResFolderName, whose names carry their
    // own trailing separator: index 5 is se\.
    EXPECT_EQ(g_ResFolder.GetResPath(kinds[bit]), root + "\\" + g_ResFolderName[bit]);
  }
  EXPECT_EQ(g_ResFolderPath[7], "");

  // the program's own path, quoted: its folder
  dir.Write("velmora", "x");
  g_ResFolder.SetResPath(FOLDER_BMP, "\"" + root + "\\velmora\"");
  EXPECT_EQ(g_ResFolder.GetResPath(FOLDER_BMP), root + "\\bmp\\");
  g_ResFolder.SetResPath(FOLDER_BMP, root + "\\");
  EXPECT_EQ(g_ResFolder.GetResPath(FOLDER_BMP), root + "\\bmp\\");
  g_ResFolder.SetResPath(5, root);  // not a kind: nothing changes
  EXPECT_EQ(g_ResFolderPath[7], "");
}

TEST_F(PathsTest, FileExistsOpensForReading) {
  TempDir dir;
  ScopedCurrentDir cd(dir.path());
  dir.Write("bmp/BG01.BMP", "data");
  // The file was written as BG01.BMP with a forward slash, so the lookup must ignore case and
  // accept backslashes.
  EXPECT_TRUE(FileExists("bmp\\bg01.bmp"));
  EXPECT_FALSE(FileExists("bmp\\bg02.bmp"));
  EXPECT_FALSE(FileExists("bmp"));  // a folder is not a file
}

}  // namespace
