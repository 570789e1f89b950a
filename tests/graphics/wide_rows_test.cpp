// Rows wide enough for the many-pixel loops: the one-pass cross-fade and the
// 24-bit widening must give the same pixels as the pixel-by-pixel rules at
// every width, including the tails.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "graphics/bmp.h"
#include "graphics/dib.h"
#include "graphics/kernels.h"
#include "graphics/kernels_rows.h"
#include "tests/graphics/surface_util.h"
#include "tools/lib/bmp_writer.h"

using velmora::test::Build;
using velmora::test::LevelOf;
using velmora::test::MakePattern;
using velmora::test::NameOf;

namespace {

// Hashes position and seed into all 32 bits, fourth byte included. Unsigned arithmetic wraps, so
// the result depends on the arguments alone; the tests rely on that to build identical surfaces
// twice and to recompute a pixel later instead of storing it.
std::uint32_t Noise(int x, int y, std::uint32_t seed) {
  std::uint32_t v = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^ seed;
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  return v ^ (v >> 15);
}

void CheckCrossFades() {
  for (Build b : {Build::Plain, Build::Mmx}) {
    // Constructed before the surfaces and held to the end of the iteration, so both the setup and
    // the blit run at this build's level.
    ScopedCpuLevel cpu(LevelOf(b));
    const bool mmx = b == Build::Mmx;
    auto from = MakePattern(40, 5, [](int x, int y) { return Noise(x, y, 1); });
    auto to = MakePattern(40, 5, [](int x, int y) { return Noise(x, y, 2); });
    struct Case {
      // x, y place the rectangle on the destination; sx, sy are one offset used for both sources.
      // The sources are 40 x 5 and the destination 37 x 4, so a full-size case is already cut at
      // the right and the bottom.
      int x, y, sx, sy, w, h, level;
      bool sameFromTo;
    };
    // whole rows of several widths, clipped at each edge, and from == to
    const Case cases[] = {
        {0, 0, 0, 0, 40, 5, 128, false}, {0, 0, 1, 0, 39, 5, 1, false},  {2, 1, 0, 0, 17, 3, 255, false},
        {-3, -1, 0, 0, 20, 5, 77, false}, {30, 0, 0, 0, 20, 5, 200, false}, {0, 0, 0, 0, 9, 2, 128, true},
    };
    for (const Case& c : cases) {
      auto dst = MakePattern(37, 4, [](int x, int y) { return Noise(x, y, 3); });
      // An untouched twin of dst: pixels outside the rectangle must still equal it after the fade.
      auto base = MakePattern(37, 4, [](int x, int y) { return Noise(x, y, 3); });
      CDib* toDib = c.sameFromTo ? from.get() : to.get();
      dst->CrossFade(from.get(), c.x, c.y, toDib, c.sx, c.sy, c.w, c.h, c.level);
      const std::uint32_t w1 = LevelWeightDst(c.level), w2 = LevelWeightSrc(c.level);
      // Walks the whole destination, so clipping needs no arithmetic of its own: the part of the
      // rectangle off the surface is simply never visited. With x = -3 and y = -1, pixel (0, 0)
      // has i = 3 and j = 1 and takes source pixel (3, 1).
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 37; ++x) {
          std::uint32_t want = base->GetPixel(x, y);
          const int i = x - c.x, j = y - c.y;
          if (i >= 0 && i < c.w && j >= 0 && j < c.h) {
            // The lower layer comes from the from surface, not from what dst held before, so the
            // old destination pixel has no part in the result inside the rectangle.
            const std::uint32_t under = from->GetPixel(c.sx + i, c.sy + j);
            const std::uint32_t s = toDib->GetPixel(c.sx + i, c.sy + j);
            want = mmx ? pix::BlendMmx(s, under, w1, w2) : pix::BlendPlain(s, under, w1, w2);
          }
          ASSERT_EQ(dst->GetPixel(x, y), want) << NameOf(b) << " case at " << c.x << "," << c.y << " width " << c.w
                                               << " pixel " << x << "," << y;
        }
    }
  }
}

}  // namespace

TEST(WideRows, CrossFadeIsTheBlendOfToOverFrom) {
  CheckCrossFades();
#if VELMORA_SIMD_AVX2
  // Repeats the check with the AVX2 flag off. A failed ASSERT in the helper returns only from the
  // helper, so the flag is set again below even after a mismatch.
  simd::g_UseAvx2 = false;
  CheckCrossFades();
  simd::g_UseAvx2 = true;
#endif
}

TEST(WideRows, TwentyFourBitRowsOfEveryWidth) {
  // BMP rows are padded to four bytes. Widths 1, 2, 3 and 4 hold 3, 6, 9 and 12 bytes of pixels
  // and so need 1, 2, 3 and 0 bytes of padding, which covers each case.
  for (int w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 37}) {
    velmora::tools::BmpImage img{w, 3, {}};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < w; ++x) img.pixels.push_back(Noise(x, y, 9));
    velmora::tools::BmpOptions opts;
    opts.bitCount = 24;
    const std::string bytes = velmora::tools::EncodeBmp(img, opts);
    auto dib = ReadBmpBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), nullptr);
    ASSERT_NE(dib, nullptr);
    CDib d;
    // ImportDib is handed ownership of the bitmap, so dib must not be used after this call.
    ASSERT_EQ(d.ImportDib(std::move(dib), 0), 0);
    // The file has no fourth byte, so the top byte of the noise is lost and the widened pixel must
    // hold zero there. Comparing at the same y also proves that the rows come back in the order
    // they were pushed.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(d.GetPixel(x, y), Noise(x, y, 9) & 0x00FFFFFF) << "width " << w << " at " << x << "," << y;
  }
}

namespace {

// Stretched blits between two surfaces against the pixel rules walked with the
// blit's own stepping: every destination pixel takes the source pixel its
// column and row step to, whatever the rows do in groups or reuse.
void CheckStretchedBlits() {
  // A failure message prints the kernel as its number in this order: 0, 1 or 2.
  enum class Kernel { Copy, Alpha, AlphaBlend };
  struct Case {
    int x, y, sx, sy, sw, sh, dw, dh;
  };
  // 2x and 3x, enlargements by odd factors, a shrink, widths off the groups of
  // eight and four, odd source offsets, clipped on each side
  const Case cases[] = {
      {0, 0, 0, 0, 20, 6, 40, 12},  {1, 1, 3, 1, 9, 3, 18, 6},   {0, 0, 1, 0, 7, 4, 21, 12},
      {2, 0, 0, 1, 11, 5, 19, 7},   {0, 0, 0, 0, 37, 9, 13, 4},  {-5, -3, 1, 1, 13, 5, 26, 10},
      {30, 9, 0, 0, 17, 6, 34, 12}, {-1, 0, 5, 2, 1, 1, 9, 3},   {3, 2, 2, 2, 5, 7, 45, 14},
  };
  // The order of the two masks matters where both apply: columns 0 and 35 are cleared first and
  // end opaque.
  auto src = MakePattern(40, 12, [](int x, int y) {
    std::uint32_t v = Noise(x, y, 5);
    if (x % 5 == 0) v &= 0x00FFFFFF;  // clear and opaque pixels too
    if (x % 7 == 0) v |= 0xFF000000;
    return v;
  });
  for (Build b : {Build::Plain, Build::Mmx}) {
    ScopedCpuLevel cpu(LevelOf(b));
    const bool mmx = b == Build::Mmx;
    for (Kernel k : {Kernel::Copy, Kernel::Alpha, Kernel::AlphaBlend}) {
      for (const Case& c : cases) {
        auto dst = MakePattern(41, 17, [](int x, int y) { return Noise(x, y, 6); });
        auto base = MakePattern(41, 17, [](int x, int y) { return Noise(x, y, 6); });
        // Right and bottom are exclusive: the second case, at 3, 1 with size 9 x 3, gives {3, 1,
        // 12, 4}.
        const RECT r{c.sx, c.sy, c.sx + c.sw, c.sy + c.sh};
        const int size[2] = {c.dw, c.dh};
        const std::uint32_t w1 = LevelWeightDst(90), w2 = LevelWeightSrc(90);
        if (k == Kernel::Copy) dst->Blt(src.get(), c.x, c.y, &r, size);
        if (k == Kernel::Alpha) dst->BltAlpha(src.get(), c.x, c.y, &r, size);
        if (k == Kernel::AlphaBlend) dst->BltAlphaBlend(src.get(), c.x, c.y, w1, w2, &r, size);
        // The clipped rectangles and step values are read back from the destination's buffer, so
        // this must come after the blit. The walk below therefore checks the pixels against the
        // blit's own stepping, not whether that stepping is the right one for the case.
        const CPixelBuf& p = *dst->buffer;
        const RECT S = p.bltSrc, D = p.bltDst;
        // -1 marks a column or row the blit does not reach; its pixels must keep their base value.
        std::vector<int> colOf(41, -1), rowOf(17, -1);
        // The column is recorded before stepping, so the first pixel takes S.left. Each step adds
        // the whole part, and the error term adds one more column when it reaches zero. With step
        // 0, remainder 1, divisor 2 and error -2, the offsets from S.left run 0, 0, 1, 1.
        for (long long i = D.left, col = S.left, ex = p.bltXErr; i < D.right; ++i) {
          colOf[i] = static_cast<int>(col);
          col += p.bltXStep, ex += p.bltXRem;
          if (ex >= 0) ++col, ex -= p.bltXDen;
        }
        // The same walk for rows. In an enlargement several destination rows map to one source
        // row, which is where a blit could reuse a finished row.
        for (long long j = D.top, row = S.top, ey = p.bltYErr; j < D.bottom; ++j) {
          rowOf[j] = static_cast<int>(row);
          row += p.bltYStep, ey += p.bltYRem;
          if (ey >= 0) ++row, ey -= p.bltYDen;
        }
        for (int y = 0; y < 17; ++y)
          for (int x = 0; x < 41; ++x) {
            // Serves twice: as the expected value outside the blit and as the destination operand
            // of the two alpha kernels inside it.
            std::uint32_t want = base->GetPixel(x, y);
            if (colOf[x] >= 0 && rowOf[y] >= 0) {
              const std::uint32_t s = src->GetPixel(colOf[x], rowOf[y]);
              if (k == Kernel::Copy) want = s;
              if (k == Kernel::Alpha) want = mmx ? pix::AlphaMmx(s, want) : pix::AlphaPlain(s, want);
              // Uses the weight tables as they stand after the blit; w1 and w2 are passed only to
              // the blit itself.
              if (k == Kernel::AlphaBlend) want = pix::AlphaBlend(s, want, g_AlphaWeightTables);
            }
            ASSERT_EQ(dst->GetPixel(x, y), want) << NameOf(b) << " kernel " << static_cast<int>(k) << " case "
                                                 << (&c - cases) << " pixel " << x << "," << y;
          }
      }
    }
  }
}

}  // namespace

TEST(WideRows, StretchedBlitsTakeTheSteppedSourcePixels) {
  CheckStretchedBlits();
#if VELMORA_SIMD_AVX2
  simd::g_UseAvx2 = false;
  CheckStretchedBlits();
  simd::g_UseAvx2 = true;
#endif
}

namespace {

// Every fourth byte against every colour byte, through the row loops of the
// weighted kernels: a 256 x 256 source whose row y has alpha y and whose
// colours run through all values along the row, over a destination whose
// colours do too, for level weights and per-colour weights.
void CheckEveryAlphaAndColour() {
  // 97 is odd, so x * 97 modulo 256 meets each value once along a row, in a different order from
  // the other two colours: x = 3, y = 0 gives 291 & 0xFF = 35.
  auto src = MakePattern(256, 256, [](int x, int y) {
    return static_cast<std::uint32_t>(y) << 24 | static_cast<std::uint32_t>((x * 97 + y) & 0xFF) << 16 |
           static_cast<std::uint32_t>(255 - x) << 8 | static_cast<std::uint32_t>(x);
  });
  // Fills the destinations and later recomputes their old pixels, so no second copy is kept. The
  // lowest byte shifts by one with each row, so over 256 rows each source value x there meets all
  // 256 destination values.
  auto under = [](int x, int y) {
    return static_cast<std::uint32_t>((x * 13 + y * 7) & 0xFF) << 16 | static_cast<std::uint32_t>(x) << 8 |
           static_cast<std::uint32_t>((255 - x + y) & 0xFF) | static_cast<std::uint32_t>(x ^ y) << 24;
  };
  // In the last pair the three colour bytes differ, so a loop that applies one colour's weight to
  // another gives a different result.
  const std::uint32_t weights[][2] = {{LevelWeightDst(1), LevelWeightSrc(1)},     {LevelWeightDst(77), LevelWeightSrc(77)},
                                      {LevelWeightDst(128), LevelWeightSrc(128)}, {LevelWeightDst(254), LevelWeightSrc(254)},
                                      {LevelWeightDst(255), LevelWeightSrc(255)}, {0x00102030, 0x00C0B0A0}};
  for (Build b : {Build::Plain, Build::Mmx}) {
    ScopedCpuLevel cpu(LevelOf(b));
    const bool mmx = b == Build::Mmx;
    for (const auto& w : weights) {
      // Made anew for each weight pair because the blits write in place.
      auto blend = MakePattern(256, 256, under), alphaBlend = MakePattern(256, 256, under);
      blend->BltBlend(src.get(), 0, 0, w[0], w[1]);
      alphaBlend->BltAlphaBlend(src.get(), 0, 0, w[0], w[1]);
      // Copied after BltAlphaBlend and inside the loop, so the expected values use the tables that
      // belong to this weight pair.
      const AlphaWeightTables tables = g_AlphaWeightTables;
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
          const std::uint32_t s = src->GetPixel(x, y), d = under(x, y);
          const std::uint32_t wantBlend = mmx ? pix::BlendMmx(s, d, w[0], w[1]) : pix::BlendPlain(s, d, w[0], w[1]);
          // Here the MMX build must leave the destination whole, fourth byte included, where the
          // source alpha is 0. The plain build goes through the blend for those pixels too.
          const std::uint32_t wantAlpha = (mmx && (s >> 24) == 0) ? d : pix::AlphaBlend(s, d, tables);
          ASSERT_EQ(blend->GetPixel(x, y), wantBlend) << NameOf(b) << " weights " << w[0] << " at " << x << "," << y;
          ASSERT_EQ(alphaBlend->GetPixel(x, y), wantAlpha) << NameOf(b) << " weights " << w[0] << " at " << x << "," << y;
        }
    }
    // This kernel takes no weights, so one pass per build is enough.
    auto alpha = MakePattern(256, 256, under);
    alpha->BltAlpha(src.get(), 0, 0);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const std::uint32_t s = src->GetPixel(x, y), d = under(x, y);
        ASSERT_EQ(alpha->GetPixel(x, y), mmx ? pix::AlphaMmx(s, d) : pix::AlphaPlain(s, d)) << NameOf(b) << " at " << x << "," << y;
      }
  }
}

}  // namespace

TEST(WideRows, WeightedKernelsOverEveryAlphaAndColour) {
  CheckEveryAlphaAndColour();
#if VELMORA_SIMD_AVX2
  simd::g_UseAvx2 = false;
  CheckEveryAlphaAndColour();
  simd::g_UseAvx2 = true;
#endif
}
