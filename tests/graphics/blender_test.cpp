#include "graphics/blender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "graphics/dib.h"
#include "graphics/kernels_rows.h"
#include "tests/graphics/surface_util.h"

using velmora::test::MakePattern;
using velmora::test::MakeSurface;
using velmora::test::RowOf;

namespace {

using Method = bool (CBlender::*)(CDib*, int, int, CDib*, int, int, int, int, int);

struct OneCase {
  const char* name;
  Method op;
  int level;
  std::uint32_t s, d;
  std::uint32_t want;     // destination after
  std::uint32_t srcAfter; // source after
};

}  // namespace

// One source pixel over one destination pixel, hand-computed.
TEST(Blender, PixelResults) {
  const OneCase cases[] = {
      // d + (level * s >> 8), both fourth bytes cleared
      {"AddLevel", &CBlender::AddLevel, 128, 0x7F204060, 0x33102030, 0x00204060, 0x00204060},
      {"AddLevel sat", &CBlender::AddLevel, 255, 0x00FFFFFF, 0x00808080, 0x00FFFFFF, 0x00FFFFFF},
      {"AddLevel 256 copies", &CBlender::AddLevel, 256, 0x7F204060, 0x33102030, 0x7F204060, 0x7F204060},
      // (255*((255*d)>>8))>>8 for a white source: d = 0x80 -> (255*127)>>8 = 126
      {"Multiply white", &CBlender::Multiply, 255, 0x00FFFFFF, 0x44808080, 0x447E7E7E, 0x00FFFFFF},
      {"Multiply black", &CBlender::Multiply, 255, 0x00000000, 0x44808080, 0x44000000, 0},
      // level 128 over black source: ((127 * 0x80) >> 8) = 63
      {"Multiply half", &CBlender::Multiply, 128, 0x00000000, 0x00808080, 0x003F3F3F, 0},
      {"MultiplyAlpha clear", &CBlender::MultiplyAlpha, 255, 0x00000000, 0x12808080, 0x12808080, 0},
      // a = 255, s = 0: m = (0 * d) + (0 * d >> 8) = 0; new = 0 + 0
      {"MultiplyAlpha", &CBlender::MultiplyAlpha, 255, 0xFF000000, 0x12808080, 0x12000000, 0xFF000000},
      // d * 255 / (255 - s): 0x40*255/(255-0x80) = 128; s = 255 -> 255; 200*255/155 > 254 -> 255
      {"Dodge", &CBlender::Dodge, 1, 0x7FFF8080, 0x11C84040, 0x00FF8080, 0x00FF8080},
      {"DodgeAlpha clear", &CBlender::DodgeAlpha, 1, 0x00FF8080, 0x11C84040, 0x11C84040, 0x00FF8080},
      {"DodgeAlpha", &CBlender::DodgeAlpha, 1, 0x01FF8080, 0x11C84040, 0x00FF8080, 0x01FF8080},
      {"AddSat", &CBlender::AddSat, 9, 0x11F00102, 0x22203040, 0x00FF3142, 0x00F00102},
      // a = 255, s = 255, level 255: adds 253
      {"AddAlpha full", &CBlender::AddAlpha, 255, 0xFFFFFFFF, 0x44000102, 0x00FDFEFF, 0xFFFFFFFF},
      {"AddAlpha clear", &CBlender::AddAlpha, 255, 0x00FFFFFF, 0x44000102, 0x44000102, 0x00FFFFFF},
      // level 512 doubles: (512 * ((0x80*0xFF)>>8)) >> 8 = 254
      {"AddAlpha strong", &CBlender::AddAlpha, 512, 0xFF808080, 0x00000000, 0x00FEFEFE, 0xFF808080},
      // 255 - ((255-s)*(255-d) >> 8): s = d = 0x80 -> 255 - (127*127 >> 8) = 192
      {"Screen", &CBlender::Screen, 1, 0x55808080, 0x66808080, 0x00C0C0C0, 0x00808080},
      {"ScreenAlpha", &CBlender::ScreenAlpha, 1, 0x55808080, 0x66808080, 0x00C0C0C0, 0x55808080},
      {"ScreenAlpha clear", &CBlender::ScreenAlpha, 1, 0x00808080, 0x66808080, 0x66808080, 0x00808080},
      // d = 128, s = 0 -> 1; d = 255, s = 255 -> 255; d = 64, s = 255 -> 128
      {"Overlay", &CBlender::Overlay, 1, 0x9900FF00 | 0xFF, 0x77804000 | 0xFF, 0x770180FF, 0x9900FFFF},
      // over a pixel with a zero channel the source is copied with its alpha
      {"BlendAlpha copy", &CBlender::BlendAlpha, 0, 0x80102030, 0xFF000000 | 0x00FF00FF, 0x80102030, 0x80102030},
      // (d * (256 - a) + s * a) >> 8 with a = 128, fourth byte 255
      {"BlendAlpha mix", &CBlender::BlendAlpha, 0, 0x80FFFFFF, 0x00010101, 0xFF808080, 0x80FFFFFF},
      {"BlendAlpha clear", &CBlender::BlendAlpha, 0, 0x00FFFFFF, 0x00010101, 0x00010101, 0x00FFFFFF},
  };
  CBlender blender;
  for (const OneCase& c : cases) {
    auto src = MakeSurface(1, 1, c.s);
    auto dst = MakeSurface(1, 1, c.d);
    (blender.*c.op)(dst.get(), 0, 0, src.get(), 0, 0, 1, 1, c.level);
    EXPECT_EQ(dst->GetPixel(0, 0), c.want) << c.name << std::hex << " got 0x" << dst->GetPixel(0, 0);
    EXPECT_EQ(src->GetPixel(0, 0), c.srcAfter) << c.name;
  }
}

TEST(Blender, LevelZeroDrawsNothingAndReturnsFalse) {
  CBlender blender;
  const Method ops[] = {&CBlender::AddLevel, &CBlender::Multiply, &CBlender::MultiplyAlpha, &CBlender::Dodge,
                        &CBlender::DodgeAlpha, &CBlender::AddSat,   &CBlender::AddAlpha,      &CBlender::Screen,
                        &CBlender::ScreenAlpha, &CBlender::Overlay, &CBlender::BlurCross,     &CBlender::BlurH,
                        &CBlender::BlurV};
  for (Method op : ops) {
    auto src = MakeSurface(2, 2, 0xFFFFFFFF);
    auto dst = MakeSurface(2, 2, 0x12345678);
    EXPECT_FALSE((blender.*op)(dst.get(), 0, 0, src.get(), 0, 0, 2, 2, 0));
    EXPECT_FALSE((blender.*op)(dst.get(), 0, 0, src.get(), 0, 0, 2, 2, 0x10000));
    EXPECT_EQ(dst->GetPixel(1, 1), 0x12345678u);
    EXPECT_EQ(src->GetPixel(1, 1), 0xFFFFFFFFu);
  }
  auto src = MakeSurface(2, 2, 0xFFFFFFFF);
  auto dst = MakeSurface(2, 2, 0x12345678);
  EXPECT_FALSE(blender.AddLevel2(dst.get(), 0, 0, src.get(), src.get(), 0, 0, 2, 2, 0));
  EXPECT_FALSE(blender.AddStretch(dst.get(), 0, 0, 2, 2, src.get(), 0, 0, 2, 2, 0));
  EXPECT_FALSE(blender.AddAlphaStretch(dst.get(), 0, 0, 2, 2, src.get(), 0, 0, 2, 2, 0));
  EXPECT_FALSE(blender.AddStretch(dst.get(), 0, 0, 0, 2, src.get(), 0, 0, 2, 2, 5));
  EXPECT_EQ(dst->GetPixel(0, 0), 0x12345678u);
}

TEST(Blender, AddLevel2AddsBothSources) {
  CBlender blender;
  auto a = MakeSurface(1, 1, 0x00404040);
  auto b = MakeSurface(1, 1, 0x00808080);
  auto dst = MakeSurface(1, 1, 0x55101010);
  EXPECT_TRUE(blender.AddLevel2(dst.get(), 0, 0, a.get(), b.get(), 0, 0, 1, 1, 128));
  EXPECT_EQ(dst->GetPixel(0, 0), 0x55707070u);  // 0x10 + 0x40 + 0x20
  blender.AddLevel2(dst.get(), 0, 0, a.get(), b.get(), 0, 0, 1, 1, 256);
  EXPECT_EQ(dst->GetPixel(0, 0), 0x00404040u);  // a copy of the first source
}

// Rectangles reaching outside either surface draw only their inside part.
TEST(Blender, OperationsClipToBothSurfaces) {
  CBlender blender;
  auto src = MakeSurface(3, 3, 0xFF101010);
  auto dst = MakeSurface(3, 3, 0x00000001);
  EXPECT_TRUE(blender.AddAlpha(dst.get(), 2, -1, src.get(), 0, 0, 10, 10, 256));
  // dst (2, 0) and (2, 1) take src (0, 1) and (0, 2)
  // (256 * ((0x10 * 255) >> 8)) >> 8 = 15 added
  EXPECT_EQ(RowOf(*dst, 0), (std::vector<std::uint32_t>{1, 1, 0x000F0F10}));
  EXPECT_EQ(RowOf(*dst, 1), (std::vector<std::uint32_t>{1, 1, 0x000F0F10}));
  EXPECT_EQ(RowOf(*dst, 2), (std::vector<std::uint32_t>{1, 1, 1}));
  // 16-bit coordinates: 65536 + 1 is 1
  auto dst2 = MakeSurface(3, 1, 0x00000001);
  blender.AddSat(dst2.get(), 0x10001, 0, src.get(), 0, 0, 1, 1, 1);
  EXPECT_EQ(RowOf(*dst2, 0), (std::vector<std::uint32_t>{1, 0x00101011, 1}));
  // raw copies stop at the end of either surface
  auto big = MakeSurface(4, 4, 7);
  EXPECT_TRUE(blender.CopyRaw(dst2.get(), 1, 0, big.get(), 0, 0, 4, 4));
  EXPECT_EQ(RowOf(*dst2, 0), (std::vector<std::uint32_t>{1, 7, 7}));
}

TEST(Blender, BlendAlphaClipsHorizontallyToTheScreen) {
  CBlender blender;
  auto src = MakePattern(4, 1, [](int x, int) { return 0xFF000000u | static_cast<std::uint32_t>(x + 1); });
  auto dst = MakeSurface(4, 1, 0);
  blender.BlendAlpha(dst.get(), -2, 0, src.get(), 0, 0, 4, 1);
  EXPECT_EQ(RowOf(*dst, 0), (std::vector<std::uint32_t>{0xFF000003, 0xFF000004, 0, 0}));
  auto wide = MakeSurface(810, 1, 0);
  auto row = MakeSurface(20, 1, 0xFF0000AA);
  blender.BlendAlpha(wide.get(), 795, 0, row.get(), 0, 0, 20, 1);
  EXPECT_EQ(wide->GetPixel(799, 0), 0xFF0000AAu);
  EXPECT_EQ(wide->GetPixel(800, 0), 0u);
}

TEST(Blender, StretchedDrawsStepAndClip) {
  CBlender blender;
  auto src = MakePattern(4, 1, [](int x, int) { return 0x00000010u * static_cast<std::uint32_t>(x + 1) | 0x7F000000; });
  auto dst = MakeSurface(8, 1, 0x00000001);
  EXPECT_TRUE(blender.AddStretch(dst.get(), 0, 0, 8, 1, src.get(), 0, 0, 4, 1, 1));
  // columns 0, 0, 0, 1, 1, 2, 2, 3; fourth bytes of both cleared
  EXPECT_EQ(RowOf(*dst, 0), (std::vector<std::uint32_t>{0x11, 0x11, 0x11, 0x21, 0x21, 0x31, 0x31, 0x41}));
  EXPECT_EQ(src->GetPixel(0, 0), 0x10u);
  auto dst2 = MakeSurface(8, 1, 0x00000001);
  blender.AddStretch(dst2.get(), -3, 0, 8, 1, src.get(), 0, 0, 4, 1, 1);
  EXPECT_EQ(RowOf(*dst2, 0), (std::vector<std::uint32_t>{0x21, 0x21, 0x31, 0x31, 0x41, 1, 1, 1}));

  auto glow = MakeSurface(1, 1, 0xFF808080);
  auto dst3 = MakeSurface(2, 2, 0);
  blender.AddAlphaStretch(dst3.get(), 0, 0, 2, 2, glow.get(), 0, 0, 1, 1, 255);
  EXPECT_EQ(dst3->GetPixel(1, 1), 0x007E7E7Eu);  // (255 * ((128 * 255) >> 8)) >> 8
  // never past the surface, nor the screen
  auto small = MakeSurface(3, 3, 0);
  blender.AddAlphaStretch(small.get(), 1, 1, 50, 50, glow.get(), 0, 0, 1, 1, 255);
  EXPECT_EQ(small->GetPixel(2, 2), 0x007E7E7Eu);
  EXPECT_EQ(small->GetPixel(0, 0), 0u);
}

TEST(Blender, Blurs) {
  CBlender blender;
  // a flat picture stays flat, and every fourth byte read or written is cleared
  auto flat = MakeSurface(6, 5, 0x7F402010);
  auto out = MakeSurface(6, 5, 0xFFFFFFFF);
  EXPECT_TRUE(blender.BlurCross(out.get(), 0, 0, flat.get(), 0, 0, 6, 5, 28));
  EXPECT_EQ(out->GetPixel(5, 4), 0x00402010u);
  EXPECT_EQ(flat->GetPixel(5, 4), 0x00402010u);
  // one tap: t = 0, the four samples are the pixel itself
  auto pat = MakePattern(3, 1, [](int x, int) { return static_cast<std::uint32_t>(x * 0x30); });
  auto out1 = MakeSurface(3, 1, 0);
  blender.BlurCross(out1.get(), 0, 0, pat.get(), 0, 0, 3, 1, 1);
  EXPECT_EQ(RowOf(*out1, 0), RowOf(*pat, 0));
  // three taps, t = 0, 0, 1: the second tap pair reads one column to the right
  // (the last column past the edge), the row below or twice the top row past
  // the bottom, the row above or twice the top row past the top
  auto small = MakePattern(3, 2, [](int x, int y) { return 0x55000000u | static_cast<std::uint32_t>(30 * (x + 3 * y)); });
  auto out3 = MakeSurface(3, 2, 0xFFFFFFFF);
  blender.BlurCross(out3.get(), 0, 0, small.get(), 0, 0, 3, 2, 3);
  EXPECT_EQ(RowOf(*out3, 0), (std::vector<std::uint32_t>{10, 40, 67}));   // (0 + 120) / 12, 480 / 12, 810 / 12
  EXPECT_EQ(RowOf(*out3, 1), (std::vector<std::uint32_t>{70, 100, 127}));  // 840 / 12, 1200 / 12, 1530 / 12
  EXPECT_EQ(small->GetPixel(2, 1), 150u);
  // horizontal, two taps: the left neighbour (itself at the edge) and the pixel
  auto outH = MakeSurface(3, 1, 0);
  blender.BlurH(outH.get(), 0, 0, pat.get(), 0, 0, 3, 1, 2);
  EXPECT_EQ(RowOf(*outH, 0), (std::vector<std::uint32_t>{0x00, 0x18, 0x48}));
  // vertical, three taps: rows i, i and i - 1 (above the first: row sy)
  auto col = MakePattern(1, 3, [](int, int y) { return static_cast<std::uint32_t>(y * 0x30); });
  auto outV = MakeSurface(1, 3, 0);
  blender.BlurV(outV.get(), 0, 0, col.get(), 0, 0, 1, 3, 3);
  EXPECT_EQ(outV->GetPixel(0, 0), 0x00u);
  EXPECT_EQ(outV->GetPixel(0, 2), 0x50u);  // (0x60 + 0x60 + 0x30) / 3
  // a level above 255 copies
  auto outC = MakeSurface(3, 1, 0);
  blender.BlurCross(outC.get(), 0, 0, pat.get(), 0, 0, 3, 1, 300);
  EXPECT_EQ(RowOf(*outC, 0), RowOf(*pat, 0));
}

TEST(Blender, StretchSmoothOfAFlatOpaquePictureCopiesIt) {
  CBlender blender;
  auto src = MakeSurface(2, 2, 0xFF336699);
  auto dst = MakeSurface(5, 5, 0);
  EXPECT_TRUE(blender.StretchSmooth(dst.get(), 0, 0, 5, 5, src.get(), 0, 0, 2, 2, 255));
  // weight (255 * 255) >> 8 = 254 of 255
  EXPECT_EQ(dst->GetPixel(4, 4) & 0xFFFFFF, ((0x33 * 254 / 255) << 16 | (0x66 * 254 / 255) << 8 | (0x99 * 254 / 255)));
}

// Wide rows (drawn several pixels at a time) against the per-pixel rules.
TEST(Blender, WideRowsFollowThePixelRules) {
  std::mt19937 rng(11);
  auto random = [&](int, int) {
    std::uint32_t v = rng();
    switch (rng() % 5) {
      case 0: return v & 0x00FFFFFF;           // clear
      case 1: return v | 0xFF000000;           // opaque
      case 2: return v & 0xFF00FFFF;           // a zero channel
      default: return v;
    }
  };
  auto ch = [](std::uint32_t p, int c) { return (p >> (8 * c)) & 0xFFu; };
  CBlender blender;
#if VELMORA_SIMD_AVX2
  // the eight-pixel forms, then the four-pixel ones
  for (bool avx2 : {true, false})
#else
  for (bool avx2 : {false})
#endif
  for (int level : {1, 128, 255, 256, 300, 65535}) {
#if VELMORA_SIMD_AVX2
    simd::g_UseAvx2 = avx2;
#endif
    auto src = MakePattern(37, 3, random);
    auto base = MakePattern(37, 3, random);
    auto glow = MakePattern(37, 3, [&](int x, int y) { return base->GetPixel(x, y); });
    auto frame = MakePattern(37, 3, [&](int x, int y) { return base->GetPixel(x, y); });
    auto product = MakePattern(37, 3, [&](int x, int y) { return base->GetPixel(x, y); });
    blender.AddAlpha(glow.get(), 0, 0, src.get(), 0, 0, 37, 3, level);
    blender.BlendAlpha(frame.get(), 0, 0, src.get(), 0, 0, 37, 3);
    blender.Multiply(product.get(), 0, 0, src.get(), 0, 0, 37, 3, level);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 37; ++x) {
        const std::uint32_t s = src->GetPixel(x, y), d = base->GetPixel(x, y), a = s >> 24;
        std::uint32_t g = d, f = d;
        if (a != 0) {
          g = 0;
          for (int c = 0; c < 3; ++c)
            g |= std::min<std::uint32_t>(255, ch(d, c) + ((level * ((ch(s, c) * a) >> 8)) >> 8)) << (8 * c);
          if (ch(d, 0) && ch(d, 1) && ch(d, 2)) {
            f = 0xFF000000;
            for (int c = 0; c < 3; ++c) f |= ((ch(d, c) * (256 - a) + ch(s, c) * a) >> 8) << (8 * c);
          } else {
            f = s;
          }
        }
        // above 255 the source is copied
        std::uint32_t m = level > 255 ? s : d & 0xFF000000;
        for (int c = 0; c < 3 && level <= 255; ++c)
          m |= (((level * ((ch(s, c) * ch(d, c)) >> 8)) >> 8) + (((255 - level) * ch(d, c)) >> 8)) << (8 * c);
        ASSERT_EQ(product->GetPixel(x, y), m) << "Multiply level " << level << " at " << x << "," << y << " avx2 " << avx2;
        ASSERT_EQ(glow->GetPixel(x, y), g) << "AddAlpha level " << level << " at " << x << "," << y << " avx2 " << avx2;
        ASSERT_EQ(frame->GetPixel(x, y), f) << "BlendAlpha at " << x << "," << y << " avx2 " << avx2;
      }
  }
#if VELMORA_SIMD_AVX2
  simd::g_UseAvx2 = true;
#endif
}

// Wide stretched adds against the per-pixel rule done in place, pixel after
// pixel, on a copy: rows of every length around the groups of four, odd
// offsets, clipping on each side, and a draw within one surface whose writes
// reach pixels it reads later.
TEST(Blender, AddStretchMatchesThePixelWalk) {
  struct Case {
    int x, y, w, h, sx, sy, sw, sh;
    bool same;
  };
  const Case cases[] = {
      {0, 0, 40, 12, 0, 0, 20, 6, false}, {1, 1, 18, 6, 3, 1, 9, 3, false},  {0, 0, 21, 12, 1, 0, 7, 4, false},
      {2, 0, 19, 7, 0, 1, 11, 5, false},  {0, 0, 13, 4, 0, 0, 37, 9, false}, {-5, -3, 26, 10, 1, 1, 13, 5, false},
      {30, 9, 34, 12, 0, 0, 17, 6, false}, {0, 0, 30, 8, 5, 2, 15, 4, true},  {3, 1, 20, 6, 0, 0, 10, 3, true},
  };
  auto noise = [](int x, int y, std::uint32_t seed) {
    std::uint32_t v = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^ seed;
    v *= 0x5bd1e995u;
    return v ^ (v >> 15);
  };
  CBlender blender;
  for (const Case& c : cases) {
    auto dst = MakePattern(41, 17, [&](int x, int y) { return noise(x, y, 1); });
    auto src = MakePattern(40, 12, [&](int x, int y) { return noise(x, y, 2); });
    CDib* from = c.same ? dst.get() : src.get();
    const int fw = from->GetWidth(), fh = from->GetHeight();
    std::vector<std::uint32_t> d(41 * 17), s(static_cast<std::size_t>(fw * fh));
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 41; ++x) d[y * 41 + x] = dst->GetPixel(x, y);
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x) s[y * fw + x] = from->GetPixel(x, y);
    std::vector<std::uint32_t>& sv = c.same ? d : s;
    // the source position of destination step k: start + k * len / n, stepped with an error term
    auto stepped = [](int start, int len, int n, int k) {
      long long pos = start, err = -static_cast<long long>(n) - 1;
      for (int i = 0; i < k; ++i) {
        pos += len / n, err += len % n;
        if (err >= 0) ++pos, err -= n;
      }
      return pos;
    };
    for (int j = 0; j < c.h; ++j)
      for (int i = 0; i < c.w; ++i) {
        const int X = c.x + i, Y = c.y + j;
        if (X < 0 || Y < 0 || X >= 41 || Y >= 17) continue;
        const int col = static_cast<int>(std::clamp<long long>(stepped(c.sx, c.sw, c.w, i), 0, fw - 1));
        const int row = static_cast<int>(std::clamp<long long>(stepped(c.sy, c.sh, c.h, j), 0, fh - 1));
        std::uint32_t& dp = d[Y * 41 + X];
        std::uint32_t& sp = sv[row * fw + col];
        std::uint32_t out = 0;
        for (int b = 0; b < 24; b += 8) out |= std::min(((dp >> b) & 0xFFu) + ((sp >> b) & 0xFFu), 255u) << b;
        dp = out;
        sp &= 0x00FFFFFF;
      }
    EXPECT_TRUE(blender.AddStretch(dst.get(), c.x, c.y, c.w, c.h, from, c.sx, c.sy, c.sw, c.sh, 7));
    const int n = static_cast<int>(&c - cases);
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 41; ++x) ASSERT_EQ(dst->GetPixel(x, y), d[y * 41 + x]) << "case " << n << " at " << x << "," << y;
    if (!c.same)
      for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) ASSERT_EQ(src->GetPixel(x, y), s[y * fw + x]) << "case " << n << " source " << x << "," << y;
  }
}
