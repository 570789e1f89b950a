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

std::uint32_t Noise(int x, int y, std::uint32_t seed) {
  std::uint32_t v = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^ seed;
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  return v ^ (v >> 15);
}

void CheckCrossFades() {
  for (Build b : {Build::Plain, Build::Mmx}) {
    ScopedCpuLevel cpu(LevelOf(b));
    const bool mmx = b == Build::Mmx;
    auto from = MakePattern(40, 5, [](int x, int y) { return Noise(x, y, 1); });
    auto to = MakePattern(40, 5, [](int x, int y) { return Noise(x, y, 2); });
    struct Case {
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
      auto base = MakePattern(37, 4, [](int x, int y) { return Noise(x, y, 3); });
      CDib* toDib = c.sameFromTo ? from.get() : to.get();
      dst->CrossFade(from.get(), c.x, c.y, toDib, c.sx, c.sy, c.w, c.h, c.level);
      const std::uint32_t w1 = LevelWeightDst(c.level), w2 = LevelWeightSrc(c.level);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 37; ++x) {
          std::uint32_t want = base->GetPixel(x, y);
          const int i = x - c.x, j = y - c.y;
          if (i >= 0 && i < c.w && j >= 0 && j < c.h) {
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
  simd::g_UseAvx2 = false;
  CheckCrossFades();
  simd::g_UseAvx2 = true;
#endif
}

TEST(WideRows, TwentyFourBitRowsOfEveryWidth) {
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
    ASSERT_EQ(d.ImportDib(std::move(dib), 0), 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(d.GetPixel(x, y), Noise(x, y, 9) & 0x00FFFFFF) << "width " << w << " at " << x << "," << y;
  }
}
