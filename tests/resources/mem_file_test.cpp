/*
 * Checks how CMemFile brings a whole resource into memory and serves it back through Read and
 * Seek. Tests write loose files or .dat archives into a temporary directory that is also the
 * current one, then open them by backslash names such as bmp\raw.bmp, which resolves to entry
 * raw.bmp of bmp.dat. Archives are built with the pack writer and, for the damage cases, patched
 * byte by byte before being written. Open reports 0 on success, and other results leave no data,
 * except that an empty name keeps what was loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "resources/mem_file.h"
#include "resources/pack_decoders.h"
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

Bytes B(std::string_view s) { return velmora::test::ToBytes(s); }
std::string S(const Bytes& b) { return velmora::test::ToString(b); }
// Takes the length from GetSize rather than the terminating zero, so embedded zeros stay visible,
// and "<null>" tells a missing buffer from an empty one.
std::string Data(const CMemFile& f) {
  return f.GetData() ? std::string(reinterpret_cast<const char*>(f.GetData()), f.GetSize()) : "<null>";
}

class MemFileTest : public ::testing::Test {
 protected:
  // g_BaseDir is global, so it is cleared here and in the destructor to keep one test's value from
  // reaching the next.
  MemFileTest() : cd_(dir_.path()) { g_BaseDir.clear(); }
  ~MemFileTest() override { g_BaseDir.clear(); }
  TempDir dir_;
  // Must stay declared after dir_: the directory has to exist before it is entered, and members
  // are destroyed in reverse order.
  ScopedCurrentDir cd_;
};

TEST_F(MemFileTest, LooseFileWithATerminatingZero) {
  dir_.Write("script/Text.TX", "0123456789");
  CMemFile f;
  EXPECT_EQ(f.GetData(), nullptr);
  ASSERT_EQ(f.Open("script\\text.tx"), 0);
  EXPECT_EQ(Data(f), "0123456789");
  EXPECT_EQ(f.GetData()[10], 0);
  EXPECT_EQ(f.GetName(), "script\\text.tx");
  EXPECT_EQ(f.GetFileName(), "text.tx");
  EXPECT_EQ(f.GetExt(), "tx");

  EXPECT_EQ(f.Open(""), -1);  // nothing else happens
  EXPECT_EQ(Data(f), "0123456789");
  EXPECT_EQ(f.Open("script\\missing.tx"), 1);  // any other open closes first
  EXPECT_EQ(f.GetData(), nullptr);
  EXPECT_EQ(f.GetSize(), 0u);
  f.Close();
  EXPECT_EQ(f.GetName(), "");
}

TEST_F(MemFileTest, ArchiveEntriesDecodeThroughTheirStages) {
  Bytes picture(3000);
  // Runs of seven equal bytes that wrap to 0 at index 1792, which gives the packing stages
  // repetition to work on.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<BYTE>(i / 7);
  dir_.Write("bmp.dat", S(BuildPackArchive({
                            {"raw.bmp", B("plain bytes"), 0},
                            {"both.bmp", picture, PACK_LZSS | PACK_BWT},
                            {"all.bmp", picture, PACK_SCRAMBLE | PACK_RANKCODE | PACK_RANGECODE | PACK_LZSS | PACK_BWT},
                            {"scr.bmp", B("scrambled!"), PACK_SCRAMBLE},
                        })));
  CMemFile f;
  ASSERT_EQ(f.Open("bmp\\raw.bmp"), 0);
  EXPECT_EQ(Data(f), "plain bytes");
  EXPECT_EQ(f.GetData()[f.GetSize()], 0);
  ASSERT_EQ(f.Open("bmp\\both.bmp"), 0);
  EXPECT_EQ(Data(f), S(picture));
  ASSERT_EQ(f.Open("BMP\\ALL.BMP"), 0);
  EXPECT_EQ(Data(f), S(picture));
  ASSERT_EQ(f.Open("bmp\\scr.bmp"), 0);  // no decoding stage: the stored size
  EXPECT_EQ(Data(f), "scrambled!");
  EXPECT_EQ(f.GetData()[f.GetSize()], 0);  // and the zero after it, as a text reader needs
}

TEST_F(MemFileTest, SizeFieldsAndDamagedEntries) {
  Bytes archive = BuildPackArchive({{"a", B("abcdef"), 0},
                                    {"lz", velmora::tools::EncodeLzss(B("zzzzzzzzzz")), 0},
                                    {"b", B("bb"), 0}});
  // Directory records are 48 bytes long and follow the header; within one, flags sit at +36, size
  // in memory at +40 and stored size at +44.
  const std::size_t a = velmora::tools::kPackHeaderSize, lz = a + 48, b = lz + 48;
  const std::string none = "<null>";
  // Each case overwrites one 32-bit field at `at`. Entry "a" stores 6 bytes, so a memory size of 4
  // fails with 4, while 5 passes and cuts the data to "abcde". Entry "lz" holds an LZSS stream
  // packed with flags 0, so it is decoded only once its flag is patched in.
  struct Case {
    const char* what;
    std::size_t at;
    DWORD value;
    const char* name;
    int result;
    std::string data;
  } const cases[] = {
      {"size in memory 0xFFFFFFFF", a + 40, 0xFFFFFFFF, "a", 2, none},
      {"size in memory over the cap", a + 40, PACK_MAX_SIZE + 1, "a", 2, none},
      {"stored more than size + 1", a + 40, 4, "a", 4, none},
      {"stored exactly size + 1", a + 40, 5, "a", 0, "abcde"},
      {"bits 24..31 are ignored", a + 36, 0xFF000000, "a", 0, "abcdef"},
      // the size in memory is the length: the bytes after the stored ones read as 0
      {"stored fewer than size", b + 40, 4, "b", 0, std::string("bb\0\0", 4)},
      {"lzss stage", lz + 36, PACK_LZSS, "lz", 0, "zzzzzzzzzz"},
      {"unknown stage bit only", a + 36, 0x4, "a", 0, "abcdef"},
  };
  for (const Case& c : cases) {
    Bytes damaged = archive;
    PutLe32(damaged, c.at, c.value);
    dir_.Write("se.dat", S(damaged));
    CMemFile f;
    EXPECT_EQ(f.Open(std::string("se\\") + c.name), c.result) << c.what;
    EXPECT_EQ(Data(f), c.data) << c.what;
    if (c.result != 0) {
      EXPECT_EQ(f.GetSize(), 0u) << c.what;
    }
  }

  // a damaged stream fails the open and leaves nothing behind
  Bytes bad = velmora::tools::EncodeLzss(B("zzzzzzzzzz"));
  // Losing the last byte cuts the final token short, so the decoder runs out of input.
  bad.resize(bad.size() - 1);
  Bytes broken = BuildPackArchive({{"lz", bad, 0}});
  PutLe32(broken, a + 36, PACK_LZSS);
  dir_.Write("se.dat", S(broken));
  CMemFile f;
  EXPECT_EQ(f.Open("se\\lz"), 4);
  EXPECT_EQ(f.GetData(), nullptr);
  EXPECT_EQ(f.GetSize(), 0u);
}

TEST_F(MemFileTest, ReadAndSeek) {
  dir_.Write("f.bin", "0123456789");
  CMemFile f;
  ASSERT_EQ(f.Open("f.bin"), 0);
  char buffer[16] = {};
  // 99 is a marker: a refused read must leave the count untouched.
  DWORD got = 99;
  EXPECT_EQ(f.Read(nullptr, 4, &got), 0);
  EXPECT_EQ(got, 99u);
  EXPECT_EQ(f.Read(buffer, 4, &got), 1);
  EXPECT_EQ(std::string(buffer, got), "0123");
  EXPECT_EQ(f.Read(buffer, 100, &got), 1);  // only the rest
  EXPECT_EQ(std::string(buffer, got), "456789");
  EXPECT_EQ(f.Read(buffer, 4, &got), 1);  // at the end: nothing, still 1
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(f.Read(buffer, 4, nullptr), 1);

  // Steps run in order, each starting where the last one ended, first at 10. Origin 0 is the
  // start, 1 the current position, 2 the end; origin 7 changes nothing. Targets past the end clamp
  // to 10. From origins 0 and 1 a target of 0 or less is ignored, so at 6 a step of -6 stays at 6;
  // only origin 2 gets back to 0, as with -30.
  struct Step {
    int offset, origin;
    DWORD expected;
  } const steps[] = {
      {14, 0, 10}, {3, 0, 3}, {0, 0, 3},  {-5, 0, 3},  {4, 1, 7},  {100, 1, 10}, {-4, 1, 6},
      {-6, 1, 6},  {-5, 1, 1}, {-1, 1, 1}, {0, 2, 10}, {-3, 2, 7}, {-30, 2, 0},  {5, 2, 10},
      {2, 0, 2},   {9, 7, 2},
  };
  for (const Step& s : steps) EXPECT_EQ(f.Seek(s.offset, s.origin), s.expected) << s.offset << "," << s.origin;
  // The last step left the position at 2, so this shows that Seek moves the same position Read
  // uses.
  EXPECT_EQ(f.Read(buffer, 3, &got), 1);
  EXPECT_EQ(std::string(buffer, got), "234");
}

}  // namespace
