// The settings file: defaults, short and long files, the whole record written,
// and a failed write that keeps the old file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "scenario/scenario.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "tests/support/temp_dir.h"

namespace {

using velmora::test::ScopedCurrentDir;
using velmora::test::TempDir;

// Exercises reading, resetting and writing the global settings record through save/Config.dat,
// mostly by comparing raw bytes, so that offsets and untouched bytes are checked along with the
// fields. Each test runs inside its own temporary directory, because the file is found relative to
// the current one. The record outlives a test, so tests that check its contents first fill, reset
// or read it. Reading also hands values on to the background music volume and, where one exists,
// to the scenario.
std::string Bytes(const SystemData& d) { return std::string(reinterpret_cast<const char*>(&d), sizeof d); }

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A record of bytes 1..255 repeating: every offset is recognisable. The bytes
// that reading keeps in range are set to values inside it.
std::string Pattern(std::size_t n) {
  std::string s(n, 0);
  // Offset 0 gives 1, offset 254 gives 255 and offset 255 gives 1 again. Zero never occurs, so a
  // byte left at a zero default stands out.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 255 + 1);
  // The value 1 is within range for all of these, so reading leaves them unchanged and the file
  // can be compared with the record byte for byte.
  for (std::size_t i : {0x01, 0x04, 0x05, 0x2C, 0x2E, 0x30, 0x31, 0x33})
    if (i < n) s[i] = 1;
  for (std::size_t i = 0x08; i <= 0x23 && i < n; ++i) s[i] = 1;
  return s;
}

class SystemDataTest : public ::testing::Test {
 protected:
  // Writing does not create this folder, so it must be there before a test saves.
  void SetUp() override { std::filesystem::create_directories(dir.path() / "save"); }
  void TearDown() override {
    delete g_Scenario;
    g_Scenario = nullptr;
  }
  std::filesystem::path Config() const { return dir.path() / "save" / "Config.dat"; }
  // Must be declared before cwd, which is initialised from its path; destruction runs in reverse,
  // so cwd goes first.
  TempDir dir;
  ScopedCurrentDir cwd{dir.path()};
};

TEST_F(SystemDataTest, FirstStartHasTheDefaults) {
  // Filled with a value that is no default, so any byte the read fails to set shows up in the
  // comparison.
  std::memset(&g_SystemData, 0xEE, sizeof g_SystemData);
  // Any value other than the default 50 will do; the last check then proves that reading passed
  // the volume on.
  CBgmChannel::StoreMasterVolume(90);
  ReadSystemData();
  const std::string b = Bytes(g_SystemData);
  std::string expected(sizeof(SystemData), 0);
  expected[0x01] = 50;
  expected[0x04] = 50;
  expected[0x05] = 50;
  for (int i = 0x08; i <= 0x23; ++i) expected[i] = 50;
  expected[0x2C] = 50;
  expected[0x2E] = 1;
  expected[0x2F] = 1;
  expected[0x30] = 40;
  EXPECT_TRUE(b == expected);
  EXPECT_EQ(g_BgmVolume.load(), 50);
}

TEST_F(SystemDataTest, FileOverTheDefaultsShortExactAndLong) {
  // Needed for the checks at the end of the loop, which compare the scenario's copies with the
  // record.
  g_Scenario = new CScenario(nullptr);
  struct Case {
    std::size_t size;
  } cases[] = {{52}, {sizeof(SystemData)}, {sizeof(SystemData) + 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string file = Pattern(c.size);
    dir.Write("save/Config.dat", file);
    ReadSystemData();
    std::string b = Bytes(g_SystemData);
    // Only the part common to file and record is compared: 52 bytes for the short file, the whole
    // record for the long one, whose 100 extra bytes are ignored.
    std::size_t n = std::min(c.size, sizeof(SystemData));
    EXPECT_TRUE(b.compare(0, n, file, 0, n) == 0);
    if (c.size < sizeof(SystemData)) {
      EXPECT_EQ(g_SystemData.readFlags[0], 0);  // progress tables keep their defaults
      EXPECT_EQ(g_SystemData.devFlags[499], 0);
    }
    EXPECT_EQ(g_Scenario->skipEffects, g_SystemData.skipEffects);
    EXPECT_EQ(g_Scenario->autoMode, g_SystemData.autoMode);
    EXPECT_EQ(g_BgmVolume.load(), g_SystemData.bgmVolume);
  }
}

TEST_F(SystemDataTest, ValuesThatIndexTablesAreKeptInRange) {
  dir.Write("save/Config.dat", std::string(sizeof(SystemData), '\xff'));
  ReadSystemData();
  // Every byte of the file is 255. The limit depends on the field: volumes, speeds and
  // transparency come back as 100, the right-click action as 1 and both pages as 0.
  EXPECT_EQ(g_SystemData.textSpeed, 100);
  EXPECT_EQ(g_SystemData.bgmVolume, 100);
  EXPECT_EQ(g_SystemData.seVolume, 100);
  for (std::uint8_t v : g_SystemData.voiceVolume) EXPECT_EQ(v, 100);
  EXPECT_EQ(g_SystemData.autoSpeed, 100);
  EXPECT_EQ(g_SystemData.windowTransparency, 100);
  EXPECT_EQ(g_SystemData.rightClickAction, 1);
  EXPECT_EQ(g_SystemData.saveLoadPage, 0);
  EXPECT_EQ(g_SystemData.galleryPage, 0);
  EXPECT_EQ(g_SystemData.readFlags[59999], 0xFF);  // flags are taken as they are
}

TEST_F(SystemDataTest, WriteStoresTheWholeRecordAndReadsBackIdentical) {
  // The pattern holds only in-range values where reading limits them; otherwise the record read
  // back would differ from the one written.
  std::string pattern = Pattern(sizeof(SystemData));
  std::memcpy(&g_SystemData, pattern.data(), sizeof g_SystemData);
  WriteSystemData();
  EXPECT_EQ(ReadAll(Config()), pattern);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "save" / "Config.dat.tmp"));
  // Wiped so that the match below can only come from the file.
  std::memset(&g_SystemData, 0, sizeof g_SystemData);
  ReadSystemData();
  EXPECT_EQ(Bytes(g_SystemData), pattern);
}

TEST_F(SystemDataTest, FailedWriteKeepsTheOldFile) {
  dir.Write("save/Config.dat", "old settings");
  // the temporary file cannot be made where a folder of its name stands
  std::filesystem::create_directories(dir.path() / "save" / "Config.dat.tmp");
  ResetSystemData();
  WriteSystemData();
  // The new contents go to the temporary name first, so when that cannot be opened the existing
  // file has not been touched.
  EXPECT_EQ(ReadAll(Config()), "old settings");
}

TEST_F(SystemDataTest, MissingSaveFolderWritesNothingAndReportsNothing) {
  std::filesystem::remove_all(dir.path() / "save");
  WriteSystemData();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "save"));
}

TEST_F(SystemDataTest, WriteFollowsTheCurrentDirectory) {
  TempDir other;
  std::filesystem::create_directories(other.path() / "save");
  ResetSystemData();
  g_SystemData.clearStage = 7;
  {
    // The inner scope ends the directory change before the checks. The write must land in the
    // folder that is current when it is called, not in the one where the test began.
    ScopedCurrentDir moved(other.path());
    WriteSystemData();
  }
  EXPECT_FALSE(std::filesystem::exists(Config()));
  std::string b = ReadAll(other.path() / "save" / "Config.dat");
  ASSERT_EQ(b.size(), sizeof(SystemData));
  // clearStage lies at offset 0x24, so the 7 set above shows that this file holds the current
  // record.
  EXPECT_EQ(b[0x24], 7);
}

}  // namespace
