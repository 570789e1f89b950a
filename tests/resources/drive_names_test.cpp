// Japanese names between the game (Shift-JIS paths) and Linux (UTF-8 names).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/file.h"
#include "resources/pack_file.h"
#include "resources/paths.h"
#include "tests/support/resource_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/pack_writer.h"

namespace {

using velmora::test::DrivePath;
using velmora::test::ScopedCurrentDir;
using velmora::test::TempDir;
using velmora::tools::BuildPackArchive;

// "日本語": its last UTF-8 byte 0x9E is a lead byte to the game's path scans.
const std::string kNihongoUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
const std::string kNihongoSjis = "\x93\xFA\x96\x7B\x8C\xEA";
// "表紙": its CP932 form has 0x5C as a second byte.
const std::string kCoverUtf8 = "\xE8\xA1\xA8\xE7\xB4\x99";
const std::string kCoverSjis = "\x95\x5C\x8E\x86";
// "背景"
const std::string kBackUtf8 = "\xE8\x83\x8C\xE6\x99\xAF";
const std::string kBackSjis = "\x94\x77\x8C\x69";
// "한" (Hangul): no CP932 form, so the game is shown its bytes as they are.
const std::string kHangulUtf8 = "\xED\x95\x9C";

std::string CurrentDirectory() {
  char buffer[MAX_PATH] = {};
  DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
  return std::string(buffer, n < MAX_PATH ? n : 0);
}

// The game folder is <temp>/日本語/game, with the names on disk in UTF-8.
class DriveNamesTest : public ::testing::Test {
 protected:
  DriveNamesTest()
      : game_(root_.path() / kNihongoUtf8 / "game"),
        cd_((std::filesystem::create_directories(game_), game_)),
        sjisGame_(DrivePath(root_.path()) + "\\" + kNihongoSjis + "\\game") {
    g_BaseDir.clear();
  }
  ~DriveNamesTest() override { g_BaseDir.clear(); }

  void Write(const std::string& relative, std::string_view bytes) {
    root_.Write(kNihongoUtf8 + "/game/" + relative, bytes);
  }

  std::string Lookup(const std::string& name) {
    PackEntry entry;
    std::memset(&entry, 0, sizeof entry);
    HANDLE file = OpenPackFile(name, &entry);
    if (!file) return "<none>";
    std::string data(entry.storedSize, '\0');
    DWORD got = 0;
    ReadFile(file, data.data(), entry.storedSize, &got, nullptr);
    CloseHandle(file);
    data.resize(got);
    return data;
  }

  TempDir root_;
  std::filesystem::path game_;
  ScopedCurrentDir cd_;
  std::string sjisGame_;  // the game folder as the game is shown it
};

TEST_F(DriveNamesTest, CurrentDirectoryIsShownInShiftJis) {
  EXPECT_EQ(CurrentDirectory(), sjisGame_);
  EXPECT_EQ(GetCurrentDir(), sjisGame_);
  // the game's own path scans see every separator of it
  std::string above = GetCurrentDir();
  EXPECT_EQ(StripLastPathPart(above), 0);
  EXPECT_EQ(above, DrivePath(root_.path()) + "\\" + kNihongoSjis + "\\");
  EXPECT_EQ(GetPathFileName(GetCurrentDir() + "\\x.bmp"), "x.bmp");

  // the form shown goes back in, in any case of its letters
  std::filesystem::create_directory(game_ / "Save");
  EXPECT_TRUE(SetCurrentDirectoryA((sjisGame_ + "\\save").c_str()));
  EXPECT_EQ(std::filesystem::current_path(), game_ / "Save");
  EXPECT_EQ(CurrentDirectory(), sjisGame_ + "\\Save");
  EXPECT_TRUE(SetCurrentDirectoryA("..\\..\\"));
  EXPECT_EQ(std::filesystem::current_path(), root_.path() / kNihongoUtf8);
  EXPECT_TRUE(SetCurrentDirectoryA("GAME"));
  EXPECT_EQ(std::filesystem::current_path(), game_);

  // a component with no CP932 form keeps its bytes; so does one that is not UTF-8
  std::filesystem::path hangul = root_.path() / (kHangulUtf8 + "x");
  std::filesystem::create_directory(hangul);
  {
    ScopedCurrentDir inner(hangul);
    EXPECT_EQ(CurrentDirectory(), DrivePath(root_.path()) + "\\" + kHangulUtf8 + "x");
  }
  std::filesystem::path raw = root_.path() / kBackSjis;
  std::filesystem::create_directory(raw);
  {
    ScopedCurrentDir inner(raw);
    EXPECT_EQ(CurrentDirectory(), DrivePath(root_.path()) + "\\" + kBackSjis);
  }
}

TEST_F(DriveNamesTest, ShiftJisNamesFindUtf8Files) {
  Write("bmp/" + kCoverUtf8 + ".bmp", "cover");
  Write("bmp/bg" + kBackUtf8 + ".bmp", "back");
  Write("both/" + kBackUtf8 + ".txt", "utf8");
  Write("both/" + kBackSjis + ".txt", "raw");
  Write("twice/A" + kBackUtf8, "upper");
  Write("twice/a" + kBackUtf8, "lower");
  std::filesystem::create_directories(root_.path() / kNihongoUtf8 / "other");
  std::filesystem::path b = game_ / "bmp";
  struct Case {
    std::string in;
    std::filesystem::path out;
  } const cases[] = {
      {"bmp\\" + kCoverSjis + ".bmp", b / (kCoverUtf8 + ".bmp")},
      {"BMP\\BG" + kBackSjis + ".BMP", b / ("bg" + kBackUtf8 + ".bmp")},  // ASCII letters in any case
      {sjisGame_ + "\\bmp\\" + kCoverSjis + ".bmp", b / (kCoverUtf8 + ".bmp")},
      {"both\\" + kBackSjis + ".txt", game_ / "both" / (kBackSjis + ".txt")},  // its own bytes first
      {"twice\\A" + kBackSjis, game_ / "twice" / ("A" + kBackUtf8)},  // the exact UTF-8 name first
      {"twice\\b" + kBackSjis, game_ / "twice" / ("b" + kBackSjis)},  // nothing: the name as given
      // outside the current directory each component is found by itself
      {DrivePath(root_.path()) + "\\" + kNihongoSjis + "\\OTHER", root_.path() / kNihongoUtf8 / "other"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ResolveDrivePath(c.in.c_str()), c.out.string()) << c.in;
  std::filesystem::remove(game_ / "twice" / ("A" + kBackUtf8));
  std::filesystem::rename(game_ / "twice" / ("a" + kBackUtf8), game_ / "twice" / ("a" + kBackUtf8 + "x"));
  Write("twice/A" + kBackUtf8 + "X", "upper");
  // two UTF-8 names that differ only in case: neither is meant
  EXPECT_EQ(platform::ResolveDrivePath(("twice\\a" + kBackSjis + "X").c_str()),
            (game_ / "twice" / ("a" + kBackSjis + "X")).string());

  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(("bmp\\" + kCoverSjis + "*").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::string(data.cFileName), kCoverSjis + ".bmp");
  EXPECT_EQ(data.nFileSizeLow, 5u);
  FindClose(find);
  find = FindFirstFileA(("bmp\\BG" + kBackSjis + ".bmp").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::string(data.cFileName), "bg" + kBackSjis + ".bmp");
  FindClose(find);
  Write("misc/" + kHangulUtf8 + ".txt", "k");
  find = FindFirstFileA("misc\\*.txt", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::string(data.cFileName), kHangulUtf8 + ".txt");
  FindClose(find);

  // a file made under a Shift-JIS name in a UTF-8 folder
  HANDLE f = CreateFileA((sjisGame_ + "\\Bmp\\" + kCoverSjis + ".sav").c_str(), GENERIC_WRITE, 0, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  EXPECT_TRUE(std::filesystem::exists(b / (kCoverSjis + ".sav")));
}

TEST_F(DriveNamesTest, GameFolderUnderAJapaneseFolderReadsFilesAndArchives) {
  Write("bmp/bg01.bmp", "loose");
  Write("bmp/" + kCoverUtf8 + ".bmp", "cover");
  std::string archive = velmora::test::ToString(
      BuildPackArchive({{"bg02.bmp", velmora::test::ToBytes("entry"), 0},
                        {kBackSjis + ".bmp", velmora::test::ToBytes("sjis entry"), 0}}));
  Write("bmp.dat", archive);
  root_.Write(kNihongoUtf8 + "/secret.txt", "outside");

  EXPECT_EQ(Lookup("bmp\\bg01.bmp"), "loose");
  EXPECT_EQ(Lookup("bmp\\BG02.bmp"), "entry");
  EXPECT_EQ(Lookup("bmp\\" + kCoverSjis + ".bmp"), "cover");
  EXPECT_EQ(Lookup("bmp\\" + kBackSjis + ".bmp"), "sjis entry");
  EXPECT_EQ(Lookup(sjisGame_ + "\\bmp\\bg02.bmp"), "entry");
  // names still stay inside the game folder
  EXPECT_EQ(Lookup("..\\secret.txt"), "<none>");
  EXPECT_EQ(Lookup(DrivePath(root_.path()) + "\\" + kNihongoSjis + "\\secret.txt"), "<none>");
  EXPECT_EQ(Lookup("bmp\\..\\..\\secret.txt"), "<none>");
}

}  // namespace
