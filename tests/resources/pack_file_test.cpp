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

using velmora::test::ScopedCurrentDir;
using velmora::test::PutLe32;
using velmora::test::TempDir;
using velmora::tools::Bytes;
using velmora::tools::BuildPackArchive;
using velmora::tools::PackItem;

Bytes B(std::string_view s) { return velmora::test::ToBytes(s); }
std::string S(const Bytes& b) { return velmora::test::ToString(b); }

std::size_t OpenDescriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// The game folder is a folder below the temporary one, so there is an outside to reach for.
class PackFileTest : public ::testing::Test {
 protected:
  PackFileTest() : game_(root_.path() / "game"), cd_((std::filesystem::create_directory(game_), game_)) {
    g_BaseDir.clear();
  }
  ~PackFileTest() override { g_BaseDir.clear(); }

  void Write(const std::string& relative, const Bytes& bytes) { root_.Write("game/" + relative, S(bytes)); }

  // Opens a name; the stored bytes read from the handle, or "<none>".
  std::string Lookup(const std::string& name, PackEntry* entry = nullptr) {
    PackEntry local;
    std::memset(&local, 0, sizeof local);
    PackEntry* out = entry ? entry : &local;
    HANDLE file = OpenPackFile(name, out);
    if (!file) return "<none>";
    std::string data(out->storedSize, '\0');
    DWORD got = 0;
    ReadFile(file, data.data(), out->storedSize, &got, nullptr);
    CloseHandle(file);
    data.resize(got);
    return data;
  }

  TempDir root_;
  std::filesystem::path game_;
  ScopedCurrentDir cd_;
};

TEST_F(PackFileTest, LooseFileFirstThenTheNearestArchive) {
  Write("bmp.dat", BuildPackArchive({{"bg01.bmp", B("from bmp.dat"), 0}, {"BG02.BMP", B("two"), 0}}));
  Write("bmp/bg01.bmp", B("loose"));
  Write("game.dat", BuildPackArchive({{"x", B("unused"), 0}}));
  EXPECT_EQ(Lookup("bmp\\bg01.bmp"), "loose");
  std::filesystem::remove(game_ / "bmp/bg01.bmp");
  EXPECT_EQ(Lookup("bmp\\bg01.bmp"), "from bmp.dat");
  // upper case and '/' in the name, upper case in the directory
  EXPECT_EQ(Lookup("BMP/Bg02.bmp"), "two");
  EXPECT_EQ(Lookup("bmp\\bg03.bmp"), "<none>");

  // a deeper archive hides the same entry higher up
  Write("system.dat", BuildPackArchive({{"sub\\menu.bmp", B("second level"), 0}}));
  EXPECT_EQ(Lookup("system\\sub\\menu.bmp"), "second level");
  Write("system/sub.dat", BuildPackArchive({{"menu.bmp", B("first level"), 0}}));
  EXPECT_EQ(Lookup("system\\sub\\menu.bmp"), "first level");
}

TEST_F(PackFileTest, RecordFieldsAndHandlePosition) {
  Write("se/loose.ogg", B("0123456789"));
  PackEntry entry;
  std::memset(&entry, 0, sizeof entry);
  std::strcpy(entry.name, "kept");
  entry.flags = 0x77;
  EXPECT_EQ(Lookup("se\\loose.ogg", &entry), "0123456789");
  EXPECT_EQ(entry.offset, 0u);
  EXPECT_EQ(entry.memSize, 10u);
  EXPECT_EQ(entry.storedSize, 10u);
  EXPECT_EQ(entry.flags, 0x77u);  // left as the caller set it
  EXPECT_STREQ(entry.name, "kept");

  Bytes archive = BuildPackArchive({{"a.ogg", B("first"), 0}, {"b.ogg", B("second"), PACK_SCRAMBLE}});
  Write("voice.dat", archive);
  std::memset(&entry, 0, sizeof entry);
  Bytes stored = velmora::tools::EncodePackStages(PACK_SCRAMBLE, B("second"));
  EXPECT_EQ(Lookup("voice\\b.ogg", &entry), S(stored));
  EXPECT_EQ(entry.offset, archive.size() - stored.size());
  EXPECT_EQ(entry.flags, PACK_SCRAMBLE);
  EXPECT_EQ(entry.memSize, 6u);
  EXPECT_EQ(entry.storedSize, 6u);
  EXPECT_STREQ(entry.name, "");
}

TEST_F(PackFileTest, EntryNamesAreComparedAfterLowerCasing) {
  // "ア" as Shift-JIS 0x83 0x41: its second byte 'A' must not be lower-cased on either side
  Write("chara.dat", BuildPackArchive({{"sub/slash.bmp", B("never"), 0},
                                       {"\x83\x41.BMP", B("sjis"), 0},
                                       {"Dir\\Deep.BMP", B("deep"), 0}}));
  EXPECT_EQ(Lookup("chara\\sub\\slash.bmp"), "<none>");  // '/' in a stored name never matches
  EXPECT_EQ(Lookup("chara\\sub/slash.bmp"), "<none>");
  EXPECT_EQ(Lookup("chara\\\x83\x41.bmp"), "sjis");
  EXPECT_EQ(Lookup("chara\\\x83\x61.bmp"), "<none>");
  EXPECT_EQ(Lookup("CHARA\\DIR\\deep.bmp"), "deep");
}

TEST_F(PackFileTest, MagicRuleAcrossLevels) {
  Bytes plain = BuildPackArchive({{"sub\\x.bmp", B("no magic"), 0}, {"y.bmp", B("y"), 0}});
  std::memcpy(plain.data(), "NOTAPACK", 8);
  Write("bmp.dat", plain);
  EXPECT_EQ(Lookup("bmp\\y.bmp"), "<none>");  // no magic and none seen below: skipped
  EXPECT_EQ(Lookup("bmp\\sub\\x.bmp"), "<none>");
  // a first-level archive with the magic but without the entry lets the next be read without it
  Write("bmp/sub.dat", BuildPackArchive({{"other.bmp", B("o"), 0}}));
  EXPECT_EQ(Lookup("bmp\\sub\\x.bmp"), "no magic");
}

TEST_F(PackFileTest, DamagedArchivesAreSkippedLikeMissingOnes) {
  // every damaged first-level archive falls through to the good second-level one
  Write("bmp.dat", BuildPackArchive({{"sub\\x.bmp", B("fallback"), 0}}));
  Bytes good = BuildPackArchive({{"x.bmp", B("first"), 0}, {"z.bmp", B("zz"), 0}});
  EXPECT_EQ(S(Bytes(good.begin(), good.begin() + 8)), "PACKDAT.");
  auto with = [&](std::size_t at, DWORD v) {
    Bytes b = good;
    PutLe32(b, at, v);
    return b;
  };
  const std::size_t first = velmora::tools::kPackHeaderSize;
  Bytes noZero = good;
  std::memset(noZero.data() + first, 'x', 32);
  struct Case {
    const char* what;
    Bytes archive;
  } const cases[] = {
      {"short header", Bytes(good.begin(), good.begin() + 12)},
      {"count 0", with(12, 0)},
      {"count negative", with(12, 0xFFFFFFFF)},
      {"short directory", Bytes(good.begin(), good.begin() + first + 20)},
      {"name without its 0 byte", noZero},
      {"offset past the end", with(first + 32, static_cast<DWORD>(good.size()))},
      {"stored size past the end", with(first + 44, 1000)},
      {"offset wrapping around", with(first + 32, 0xFFFFFFF0)},
  };
  std::size_t before = OpenDescriptors();
  for (const Case& c : cases) {
    Write("bmp/sub.dat", c.archive);
    EXPECT_EQ(Lookup("bmp\\sub\\x.bmp"), "fallback") << c.what;
  }
  EXPECT_EQ(OpenDescriptors(), before);  // every archive not returned was closed
  Write("bmp/sub.dat", good);
  EXPECT_EQ(Lookup("bmp\\sub\\x.bmp"), "first");
  EXPECT_EQ(Lookup("bmp\\sub\\z.bmp"), "zz");
}

TEST_F(PackFileTest, NamesFromDataStayInsideTheGameFolder) {
  root_.Write("secret.txt", "outside");
  root_.Write("bmp.dat", S(BuildPackArchive({{"x.bmp", B("outside archive"), 0}})));
  Write("bmp/own.bmp", B("own"));
  std::string game = velmora::test::DrivePath(game_);
  EXPECT_EQ(Lookup(game + "\\BMP\\own.bmp"), "own");  // the game's own folder paths work
  EXPECT_EQ(Lookup("bmp\\own.bmp"), "own");
  const std::string refused[] = {
      "..\\secret.txt",
      "..\\..\\..\\..\\..\\..\\etc\\passwd",
      "bmp\\..\\..\\secret.txt",
      "bmp\\..\\..\\bmp\\x.bmp",
      game + "\\..\\secret.txt",
      "Z:\\etc\\passwd",
      "C:\\x",
      "\\\\server\\share\\x",
      "",
  };
  for (const std::string& name : refused) EXPECT_EQ(Lookup(name), "<none>") << name;
  EXPECT_EQ(OpenPackFile("bmp\\own.bmp", nullptr), nullptr);
}

}  // namespace

// The walk ends at the drive root: "Z:\" never stands for an archive, and in
// particular no file named ".dat" is read as one.
TEST(PackFileRoot, TheDriveRootIsNoArchive) {
  TempDir dir;
  ScopedCurrentDir cd(dir.path());
  g_BaseDir.clear();
  // the resource "x" of the current folder, as a root-level archive would name it
  std::string rest = velmora::test::DrivePath(dir.path()).substr(3) + "\\x";
  if (rest.size() > 31) GTEST_SKIP() << "temporary folder too deep for an entry name";
  dir.Write(".dat", S(BuildPackArchive({{rest, B("from the root"), 0}})));
  PackEntry entry;
  std::memset(&entry, 0, sizeof entry);
  HANDLE file = OpenPackFile("x", &entry);
  if (file) CloseHandle(file);
  EXPECT_EQ(file, nullptr);
  g_BaseDir.clear();
}
