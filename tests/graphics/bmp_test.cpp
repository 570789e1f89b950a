/*
 * Builds small BMP files in memory with EncodeBmp, loads them into CDib surfaces and compares the
 * resulting pixels. Most tests go through LoadBytes, which chains the reader and the import, so a
 * failure can be pinned to one step. Bad input comes from patching or cutting encoded bytes, or
 * from asking the encoder for a refused form. The last test writes real files and loads them by
 * name through LoadFile.
 */
#include "graphics/bmp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/dib.h"
#include "platform/file.h"
#include "platform/gdi.h"
#include "tests/graphics/surface_util.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/bmp_writer.h"

using velmora::test::MakeSurface;
using velmora::test::RowOf;
using velmora::tools::BmpImage;
using velmora::tools::BmpOptions;
using velmora::tools::EncodeBmp;

namespace {

// Options made by a function: gcc 12 misreads brace-made vectors in test tables.
BmpOptions Opts(int bits, std::vector<std::uint32_t> palette, bool fields = false) {
  BmpOptions o;
  o.bitCount = bits;
  o.palette = std::move(palette);
  o.bitfields = fields;
  return o;
}


// Reads file bytes into a surface as CDib::Load does after opening the file;
// returns the import result, or -1 when the reader refused the file.
int LoadBytes(CDib& d, const std::string& bytes) {
  auto dib = ReadBmpBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), &d.bitCount);
  // The import returns 1 for a null DIB, so stopping here keeps a refusal by the reader apart from
  // an import error.
  if (!dib) return -1;
  return d.ImportDib(std::move(dib), 0);
}

// Stores v low byte first, as BMP header fields are. The four bytes from at must already exist,
// since operator[] does not grow the string.
void Poke32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Pixels run row by row from the top; at palette depths each one is an index, not a colour.
BmpImage Image(int w, int h, std::vector<std::uint32_t> px) { return BmpImage{w, h, std::move(px)}; }

}  // namespace

TEST(Bmp, DepthsDecodeToTopDownPixels) {
  struct Case {
    const char* what;
    BmpImage image;
    BmpOptions options;
    std::vector<std::uint32_t> row0, row1;
  };
  const std::vector<std::uint32_t> gray2 = {0x000000, 0xFFFFFF};
  std::vector<std::uint32_t> pal16(16), pal256(256);
  for (int i = 0; i < 16; ++i) pal16[i] = 0x010101u * (i * 16);
  // Red rises while green and blue fall, so index 128 gives 0x807F7F and swapped channels would
  // show.
  for (int i = 0; i < 256; ++i) pal256[i] = 0x10000u * i + 0x0101u * (255 - i);
  // 16 bits leave five per channel, so 0xFF becomes 0x1F << 3 = 0xF8; 24 bits drop the fourth byte
  // and 32 bits keep it.
  const Case cases[] = {
      {"1-bit", Image(3, 2, {1, 0, 1, 0, 1, 0}), Opts(1, gray2), {0xFFFFFF, 0, 0xFFFFFF}, {0, 0xFFFFFF, 0}},
      {"4-bit", Image(3, 2, {15, 1, 2, 3, 4, 0}), Opts(4, pal16), {0xF0F0F0, 0x101010, 0x202020}, {0x303030, 0x404040, 0}},
      {"8-bit", Image(2, 2, {0, 255, 128, 7}), Opts(8, pal256), {0x00FFFF, 0xFF0000}, {0x807F7F, 0x07F8F8}},
      {"16-bit", Image(2, 2, {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000}), Opts(16, {}), {0xF8F8F8, 0x0000F8}, {0x00F800, 0xF80000}},
      {"24-bit", Image(2, 2, {0xFF123456, 0x00ABCDEF, 0x010203, 0x040506}), Opts(24, {}), {0x123456, 0xABCDEF}, {0x010203, 0x040506}},
      {"32-bit", Image(2, 2, {0x80123456, 0x00ABCDEF, 0xFF010203, 0x7F040506}), Opts(32, {}),
       {0x80123456, 0x00ABCDEF}, {0xFF010203, 0x7F040506}},
      {"32-bit bit fields", Image(1, 2, {0x80123456, 0x11223344}), Opts(32, {}, true), {0x80123456}, {0x11223344}},
      {"16-bit bit fields", Image(1, 2, {0xFFFFFF, 0x0000FF}), Opts(16, {}, true), {0xF8F8F8}, {0x0000F8}},
  };
  for (const Case& c : cases) {
    CDib d;
    ASSERT_EQ(LoadBytes(d, EncodeBmp(c.image, c.options)), 0) << c.what;
    EXPECT_EQ(d.bitCount, static_cast<DWORD>(c.options.bitCount)) << c.what;
    EXPECT_EQ(RowOf(d, 0), c.row0) << c.what;
    EXPECT_EQ(RowOf(d, 1), c.row1) << c.what;
  }
}

TEST(Bmp, SixteenBitWordsAreFiveFiveFive) {
  std::string bytes = EncodeBmp(Image(3, 1, {0, 0, 0}), Opts(16, {}));
  // Pixel data follows the 14-byte file header and the 40-byte info header, with no palette
  // between.
  const std::size_t at = 54;
  bytes[at] = '\xFF', bytes[at + 1] = '\x7F';      // 0x7FFF
  bytes[at + 2] = '\x1F', bytes[at + 3] = '\x00';  // 0x001F
  bytes[at + 4] = '\xFF', bytes[at + 5] = '\xFF';  // bit 15 ignored
  CDib d;
  ASSERT_EQ(LoadBytes(d, bytes), 0);
  EXPECT_EQ(RowOf(d, 0), (std::vector<std::uint32_t>{0xF8F8F8, 0x0000F8, 0xF8F8F8}));
}

TEST(Bmp, ShortPaletteGivesBlackAndRowStridesArePadded) {
  // Index 15 is the last entry present; 16 and 255 lie past the table.
  std::vector<std::uint32_t> pal(16, 0x123456);
  CDib d;
  ASSERT_EQ(LoadBytes(d, EncodeBmp(Image(3, 1, {15, 16, 255}), {8, pal})), 0);
  EXPECT_EQ(RowOf(d, 0), (std::vector<std::uint32_t>{0x123456, 0, 0}));

  // 40 pixels of 1 bit: 8-byte rows; the lower row's bits must not leak in
  std::vector<std::uint32_t> px(80, 0);
  // 40 bits fill 5 bytes, padded to 8, so a reader stepping by 5 would mix up the rows.
  for (int x = 0; x < 40; ++x) px[40 + x] = 1;
  CDib one;
  ASSERT_EQ(LoadBytes(one, EncodeBmp(Image(40, 2, px), {1, {0, 0xFFFFFF}})), 0);
  EXPECT_EQ(one.GetPixel(39, 0), 0u);
  EXPECT_EQ(one.GetPixel(39, 1), 0xFFFFFFu);

  // 9 pixels of 4 bits: 8-byte rows, the last byte's low nibble unused
  std::vector<std::uint32_t> pal16(16);
  for (int i = 0; i < 16; ++i) pal16[i] = static_cast<std::uint32_t>(i);
  std::string bytes = EncodeBmp(Image(9, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}), Opts(4, pal16));
  // 54 header bytes, 16 palette entries of 4 bytes, then byte 4 of the row, whose high nibble is
  // the ninth pixel. The F must not show up in the result.
  bytes[54 + 64 + 4] = static_cast<char>(0x9F);
  CDib four;
  ASSERT_EQ(LoadBytes(four, bytes), 0);
  EXPECT_EQ(RowOf(four, 0), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(Bmp, RefusedFilesLeaveTheSurfaceAlone) {
  auto good = EncodeBmp(Image(2, 1, {0x112233, 0x445566}), Opts(24, {}));
  struct Case {
    const char* what;
    std::string bytes;
    int result;  // -1: refused by the reader
  };
  std::string notBm = good;
  notBm[0] = 'X';
  std::string topDown = EncodeBmp(Image(2, 1, {1, 2}), {24, {}, false, true});
  std::string huge = good;
  // Header offsets patched here: 18 is the width, 22 the height, 28 the bit count and 30 the
  // compression.
  Poke32(huge, 18, 16385);
  std::string hugeHeight = good;
  Poke32(hugeHeight, 22, 0x7FFFFFFF);
  std::string zeroWidth = good;
  Poke32(zeroWidth, 18, 0);
  std::string rle = good;
  Poke32(rle, 30, 1);
  std::string deep = good;
  deep[28] = 64;
  // Unlike the other cases, this one passes the reader and fails in the import, so the surface
  // must survive that later step too.
  std::string twoBit = EncodeBmp(Image(2, 1, {1, 2}), {2, {0, 1, 2, 3}});
  const Case cases[] = {
      {"not BM", notBm, -1},     {"top-down", topDown, -1}, {"wider than 16384", huge, -1},
      {"absurd height", hugeHeight, -1}, {"zero width", zeroWidth, -1}, {"run-length", rle, -1},
      {"64 bits", deep, -1},     {"2 bits", twoBit, 2},     {"empty", std::string(), -1},
      {"one byte", std::string("B"), -1},
  };
  for (const Case& c : cases) {
    auto d = MakeSurface(3, 3, 0xABCDEF);
    EXPECT_EQ(LoadBytes(*d, c.bytes), c.result) << c.what;
    EXPECT_EQ(d->GetWidth(), 3) << c.what;
    EXPECT_EQ(d->GetPixel(2, 2), 0xABCDEFu) << c.what;
  }
}

TEST(Bmp, UntrustedHeadersReadOnlyWhatIsThere) {
  // a colour count far beyond the table is cut to the table
  std::string manyColours = EncodeBmp(Image(2, 1, {1, 0}), {8, {0x111111, 0x222222}});
  // Offset 46 holds the colour count. At 4 bytes an entry this makes 2^32 bytes, which wraps to 0
  // in 32-bit arithmetic.
  Poke32(manyColours, 46, 0x40000000);
  CDib a;
  ASSERT_EQ(LoadBytes(a, manyColours), 0);
  EXPECT_EQ(a.GetPixel(1, 0), 0x111111u);

  // rows past the end of the file are black; pixel data beyond the file is never read
  std::string truncated = EncodeBmp(Image(2, 2, {0x0A0B0C, 0x0D0E0F, 0x010203, 0x040506}), Opts(24, {}));
  // Two 3-byte pixels are padded to 8 bytes and the bottom row is stored first, so row 1 is whole
  // and row 0 loses its second pixel.
  truncated.resize(54 + 8 + 3);  // the bottom row and one pixel of the top row
  CDib b;
  ASSERT_EQ(LoadBytes(b, truncated), 0);
  EXPECT_EQ(RowOf(b, 1), (std::vector<std::uint32_t>{0x010203, 0x040506}));
  EXPECT_EQ(RowOf(b, 0), (std::vector<std::uint32_t>{0x0A0B0C, 0}));

  std::string farOffset = EncodeBmp(Image(1, 1, {0x123456}), Opts(24, {}));
  // Offset 10 says where the pixel data begins. Adding 16 or more to this value wraps in 32 bits;
  // the load must still succeed, with a black pixel.
  Poke32(farOffset, 10, 0xFFFFFFF0);
  CDib c;
  ASSERT_EQ(LoadBytes(c, farOffset), 0);
  EXPECT_EQ(c.GetPixel(0, 0), 0u);

  // a packed DIB that does not hold its own rows is refused by the import
  auto small = std::make_unique<PackedDib>();
  // Holds the 40-byte header and 4 bytes more, while 100 rows of 100 24-bit pixels need 30000.
  small->bytes.assign(44, 0);
  BITMAPINFOHEADER h{};
  h.biSize = 40, h.biWidth = 100, h.biHeight = 100, h.biBitCount = 24;
  std::memcpy(small->bytes.data(), &h, sizeof h);
  CDib e;
  EXPECT_EQ(e.ImportDib(std::move(small), 0), 1);
  EXPECT_EQ(e.ImportDib(nullptr, 0), 1);
}

TEST(Bmp, LoadFileFromTheCurrentDirectory) {
  velmora::test::TempDir dir;
  std::string big;
  {
    std::vector<std::uint32_t> px(800 * 600);
    // x stays below 4096, so it never overlaps y << 12, and the result fits in 24 bits: each pixel
    // is unique, which exposes shifted or flipped rows.
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) px[y * 800 + x] = static_cast<std::uint32_t>((y << 12) ^ x);
    big = EncodeBmp(Image(800, 600, px), Opts(24, {}));
  }
  dir.Write("bmp/BG01.BMP", big);
  dir.Write("bmp/bad.bmp", "not a picture");
  velmora::test::ScopedCurrentDir cwd(dir.path());
  CDib d;
  // The file was written as BG01.BMP, so the lookup has to ignore case.
  ASSERT_TRUE(d.LoadFile(nullptr, "bmp\\bg01.bmp"));
  EXPECT_EQ(d.GetState(), DIBSTATE_LOADED);
  EXPECT_EQ(d.GetBitCount(), 24u);
  EXPECT_EQ(d.GetWidth(), 800);
  EXPECT_EQ(d.GetPixel(0, 0), 0u);  // the file's top row in row 0, fourth byte 0
  EXPECT_EQ(d.GetPixel(799, 599), static_cast<std::uint32_t>(((599 << 12) ^ 799) & 0xFFFFFF));

  // Reuses the loaded surface so that a failed load has earlier pixels to preserve.
  EXPECT_FALSE(d.LoadFile(nullptr, "bmp\\bad.bmp"));
  EXPECT_EQ(d.GetState(), DIBSTATE_FAILED);
  EXPECT_EQ(d.GetWidth(), 800);  // the pixels stay as they were
  EXPECT_FALSE(d.LoadFile(nullptr, "bmp\\missing.bmp"));
  EXPECT_FALSE(d.LoadFile(nullptr, ""));
  EXPECT_FALSE(d.LoadFile(nullptr, "x"));

  // a drive path is opened as it stands
  char cwdPath[MAX_PATH + 1] = {};
  ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, cwdPath), 0u);
  CDib e;
  EXPECT_TRUE(e.LoadFile(nullptr, (std::string(cwdPath) + "\\bmp\\BG01.bmp").c_str()));
  EXPECT_EQ(e.GetHeight(), 600);
}
