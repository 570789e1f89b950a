/*
 * Runs the packdat tool through the shell on folders built in a temporary directory, then reads
 * the archive back with CMemFile and OpenPackFile. Good input is judged by the entries that come
 * out, bad input by a nonzero status.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/file.h"
#include "resources/mem_file.h"
#include "resources/pack_file.h"
#include "resources/paths.h"
#include "tests/support/temp_dir.h"

namespace {

using velmora::test::ScopedCurrentDir;
using velmora::test::TempDir;

// Returns the raw std::system status, so callers compare it only with 0. The arguments reach the
// shell unquoted.
int RunPackdat(const std::string& args) {
  std::string command = std::string(VELMORA_TOOLS_DIR) + "/packdat " + args + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

TEST(PackdatTool, PacksAFolderWithStagesByExtension) {
  TempDir dir;
  dir.Write("src/bg01.BMP", std::string(5000, 'b'));
  dir.Write("src/sub/face.bmp", "face");
  dir.Write("src/se01.ogg", "OggS raw");
  std::string out = (dir.path() / "bmp.dat").string();
  ASSERT_EQ(RunPackdat("-f lzss+bwt -e ogg=none " + out + " " + (dir.path() / "src").string()), 0);

  ScopedCurrentDir cd(dir.path());
  ResetBaseDir();
  CMemFile f;
  // Packed from BG01.BMP, found in lower case.
  ASSERT_EQ(f.Open("bmp\\bg01.bmp"), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.GetData()), f.GetSize()), std::string(5000, 'b'));
  ASSERT_EQ(f.Open("bmp\\sub\\face.bmp"), 0);
  EXPECT_EQ(f.GetSize(), 4u);
  PackEntry entry{};
  HANDLE h = OpenPackFile("bmp\\se01.ogg", &entry);
  ASSERT_NE(h, nullptr);
  CloseHandle(h);
  EXPECT_EQ(entry.flags, 0u);  // sounds are read in place
  EXPECT_EQ(entry.memSize, 8u);
  g_BaseDir.clear();

  EXPECT_NE(RunPackdat("-f nonsense " + out + " " + (dir.path() / "src").string()), 0);
  EXPECT_NE(RunPackdat(out + " " + (dir.path() / "missing").string()), 0);
  dir.Write("long/" + std::string(40, 'n') + ".bmp", "x");  // a name longer than 31 bytes
  EXPECT_NE(RunPackdat(out + " " + (dir.path() / "long").string()), 0);
}

}  // namespace
