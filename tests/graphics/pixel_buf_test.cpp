/*
 * Drives the pixel buffer directly, below the drawing functions: its key and fill colours,
 * storage, fills and clipping, and SetupBlt, which works out the clipped rectangles and the
 * stepping that a blit then follows. Return codes differ by method: Create gives 1 on success,
 * while Fill, Free and SetupBlt give 0, and Resize gives 1 when it had to allocate anew and 0 when
 * the size was unchanged. The SetupBlt tests use whole surfaces, as sources and to supply the
 * destination buffer.
 */
#include "graphics/pixel_buf.h"

#include <gtest/gtest.h>

#include "graphics/dib.h"
#include "tests/graphics/surface_util.h"

using velmora::test::MakePattern;
using velmora::test::MakeSurface;
using velmora::test::RowOf;

TEST(PixelBuf, NewBufferKeyAndFillColour) {
  CPixelBufX86 b;
  EXPECT_EQ(b.GetColorKey(), 0x00FF00u);
  EXPECT_EQ(b.GetFillColor(), 0u);
  b.SetColorKey(0xFF123456);
  EXPECT_EQ(b.GetColorKey(), 0x123456u);
  b.SetColorKeyRgb(1, 2, 3);
  EXPECT_EQ(b.GetColorKey(), 0x010203u);
  ASSERT_EQ(b.Create(4, 3), 1);
  b.SetPixel(2, 1, 0xAB00CD01);
  EXPECT_EQ(b.SetColorKeyFromPixel(2, 1), 0);
  EXPECT_EQ(b.GetColorKey(), 0x00CD01u);
  // Columns run from 0 to 3, so 4 is already outside; a failed pick returns 1 and leaves the key
  // as it was.
  EXPECT_EQ(b.SetColorKeyFromPixel(4, 0), 1);
  EXPECT_EQ(b.SetColorKeyFromPixel(-1, 0), 1);
  EXPECT_EQ(b.GetColorKey(), 0x00CD01u);
}

TEST(PixelBuf, StorageLayoutAndAccessors) {
  CPixelBufX86 b;
  int w = -1, h = -1;
  b.GetSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(b.Fill(0, nullptr), 1);  // no pixels
  ASSERT_EQ(b.Create(5, 3), 1);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.GetBits()) % 8, 0u);
  EXPECT_EQ(b.pitch, 20);
  EXPECT_EQ(b.rows[2], b.GetBits() + 10);
  EXPECT_EQ(b.PixelAt(5, 0), nullptr);
  EXPECT_EQ(b.PixelAt(0, 3), nullptr);
  EXPECT_EQ(b.GetPixel(-1, 0), 0u);
  b.SetPixel(7, 7, 1);  // ignored
  b.SetFillColor(0x11223344);
  // A fill colour other than 0 replaces the passed colour; while it is 0, as in a new buffer, the
  // argument is used.
  EXPECT_EQ(b.Fill(0xFFFFFFFF, nullptr), 0);
  EXPECT_EQ(b.GetPixel(4, 2), 0x11223344u);
  // the same size keeps the pixels
  EXPECT_EQ(b.Resize(5, 3), 0);
  EXPECT_EQ(b.GetPixel(4, 2), 0x11223344u);
  EXPECT_EQ(b.Resize(6, 3), 1);
  b.GetSize(&w, &h);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(b.GetFillColor(), 0x11223344u);  // survives reallocation
  EXPECT_EQ(b.Free(), 0);
  EXPECT_EQ(b.GetBits(), nullptr);
  EXPECT_EQ(b.GetRect()->right, 0);
  EXPECT_EQ(b.Free(), 0);
}

TEST(PixelBuf, FillClipsToTheBuffer) {
  CPixelBufX86 b;
  ASSERT_EQ(b.Create(4, 4), 1);
  b.Fill(0, nullptr);
  const RECT r{2, -5, 100, 2};
  EXPECT_EQ(b.Fill(7, &r), 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b.GetPixel(x, y), (x >= 2 && y < 2) ? 7u : 0u) << x << "," << y;
  // Left equals right, so the rectangle is empty and pixel (3, 1) keeps the 7 from the fill above.
  const RECT empty{3, 1, 3, 4};
  b.Fill(9, &empty);
  EXPECT_EQ(b.GetPixel(3, 1), 7u);
}

TEST(PixelBuf, OversizedOrFailedAllocationIsReported) {
  CPixelBufX86 b;
  EXPECT_EQ(b.Create(16385, 1), 0);
  EXPECT_FALSE(b.Allocated());
  EXPECT_EQ(b.Create(0, 10), 1);  // asked for nothing: empty, not a failure
  EXPECT_FALSE(b.Allocated());
  CPixelBufX86 section;
  section.SetFlags(DIB_SECTION);
  EXPECT_EQ(section.TestFlags(DIB_SECTION), 1);
  ASSERT_EQ(section.Create(8, 2), 1);
  EXPECT_NE(section.GetDC(), nullptr);
  EXPECT_NE(section.GetBitmap(), nullptr);
  EXPECT_EQ(section.rows[1], section.GetBits() + 8);
  section.Free();
  EXPECT_EQ(section.GetDC(), nullptr);
}

TEST(PixelBuf, ClipRectIsNotNormalised) {
  CPixelBufX86 b;
  b.Create(10, 10);
  RECT out;
  // Left stays at 12 while right is cut to 10. The result is inverted, so a caller must treat left
  // >= right as empty.
  const RECT r{12, -3, 15, 4};
  b.ClipRect(&out, &r);
  EXPECT_EQ(out.left, 12);
  EXPECT_EQ(out.top, 0);
  EXPECT_EQ(out.right, 10);
  EXPECT_EQ(out.bottom, 4);
}

TEST(SetupBlt, UnscaledClipping) {
  auto dst = MakeSurface(50, 20);
  auto src = MakeSurface(100, 10);
  CPixelBuf& d = *dst->buffer;
  // Drawing at x = -10 drops ten source columns, and the 50 columns of the destination then take
  // source columns 10 to 59.
  EXPECT_EQ(d.SetupBlt(src.get(), -10, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(d.bltOneToOne, 1);
  EXPECT_EQ(d.bltSrc.left, 10);
  EXPECT_EQ(d.bltSrc.right, 60);
  EXPECT_EQ(d.bltDst.left, 0);
  EXPECT_EQ(d.bltDst.right, 50);

  auto wide = MakeSurface(800, 100);
  auto square = MakeSurface(100, 100);
  const RECT tooWide{0, 0, 200, 100};
  EXPECT_EQ(wide->buffer->SetupBlt(square.get(), 0, 0, &tooWide, nullptr, nullptr), 2);
  // The source is checked after clipping to the destination: at x = 700 only 100 of the 200
  // columns are left, which the source has. At x = 0 all 200 remain and the result is 2.
  EXPECT_EQ(wide->buffer->SetupBlt(square.get(), 700, 0, &tooWide, nullptr, nullptr), 0);
  EXPECT_EQ(wide->buffer->bltSrc.right, 100);

  // the caller's clip rectangle is narrowed in place
  RECT clip{-20, 5, 9999, 9999};
  EXPECT_EQ(d.SetupBlt(src.get(), 0, 0, nullptr, nullptr, &clip), 0);
  EXPECT_EQ(clip.left, 0);
  EXPECT_EQ(clip.top, 5);
  EXPECT_EQ(clip.right, 50);
  EXPECT_EQ(clip.bottom, 20);
  EXPECT_EQ(d.bltSrc.top, 5);
  EXPECT_EQ(d.bltDst.top, 5);
  // entirely off the destination
  EXPECT_EQ(d.SetupBlt(src.get(), 60, 0, nullptr, nullptr, nullptr), 1);
}

TEST(SetupBlt, ScaledSteppingAndDegenerateSizes) {
  auto dst = MakeSurface(20, 20);
  auto src = MakeSurface(4, 4);
  CPixelBuf& d = *dst->buffer;
  const int enlarge[2] = {8, 2};
  ASSERT_EQ(d.SetupBlt(src.get(), 0, 0, nullptr, enlarge, nullptr), 0);
  EXPECT_EQ(d.bltOneToOne, 0);
  EXPECT_EQ(d.bltXStep, 0);
  EXPECT_EQ(d.bltXRem, 4);
  // Starts at -(8 + 1). Adding the remainder 4 takes three steps to reach zero or more (-5, -1,
  // 3), so source column 0 is used three times before the first advance.
  EXPECT_EQ(d.bltXErr, -9);
  EXPECT_EQ(d.bltXDen, 8);
  EXPECT_EQ(d.bltYStep, 2);
  EXPECT_EQ(d.bltYRem, 0);
  EXPECT_EQ(d.bltYErr, -3);
  const int zero[2] = {0, 50};
  EXPECT_EQ(d.SetupBlt(src.get(), 0, 0, nullptr, zero, nullptr), 1);
  const int negative[2] = {-8, 4};
  EXPECT_EQ(d.SetupBlt(src.get(), 5, 0, nullptr, negative, nullptr), 1);
  // same size as the source: unscaled
  const int same[2] = {4, 4};
  EXPECT_EQ(d.SetupBlt(src.get(), 0, 0, nullptr, same, nullptr), 0);
  EXPECT_EQ(d.bltOneToOne, 1);
}

// Source column c holds c; the destination row shows which columns a scaled
// blit read, in order.
TEST(SetupBlt, ScaledColumnsReadTable) {
  struct Case {
    int srcW, dstW, x;
    std::vector<std::uint32_t> cols;  // from destination column max(x, 0)
  };
  const Case cases[] = {
      {4, 8, 0, {0, 0, 0, 1, 1, 2, 2, 3}},
      {8, 4, 0, {0, 2, 4, 6}},
      {4, 8, -3, {1, 1, 2, 2, 3}},  // left-clipped: starts three steps in
      {3, 7, -2, {0, 1, 1, 2, 2}},
      {8, 4, -1, {2, 4, 6}},
  };
  for (const Case& c : cases) {
    auto src = MakePattern(c.srcW, 1, [](int x, int) { return static_cast<std::uint32_t>(x); });
    // As wide as the expected list, so a column the blit missed would show 0xEEEEEEEE.
    auto dst = MakeSurface(static_cast<int>(c.cols.size()), 1, 0xEEEEEEEE);
    const int size[2] = {c.dstW, 1};
    dst->Blt(src.get(), c.x, 0, nullptr, size, nullptr);
    EXPECT_EQ(RowOf(*dst, 0), c.cols) << c.srcW << "->" << c.dstW << " at " << c.x;
  }
}

TEST(SetupBlt, ScaledRowsReadWhenClippedAtTheTop) {
  auto src = MakePattern(1, 4, [](int, int y) { return static_cast<std::uint32_t>(y); });
  auto dst = MakeSurface(1, 5, 0xEEEEEEEE);
  const int size[2] = {1, 8};
  // Rows follow the same stepping as columns: four stretched to eight read 0, 0, 0, 1, 1, 2, 2, 3,
  // and starting at y = -3 drops the first three.
  dst->Blt(src.get(), 0, -3, nullptr, size, nullptr);
  std::vector<std::uint32_t> got;
  for (int y = 0; y < 5; ++y) got.push_back(dst->GetPixel(0, y));
  EXPECT_EQ(got, (std::vector<std::uint32_t>{1, 1, 2, 2, 3}));
}
