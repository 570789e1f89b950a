/*
 * Checks the arithmetic of the keyed, copying, alpha and weighted blits in the plain and the MMX
 * build, where the two agree and where they differ. ScopedCpuLevel chooses the build, and the
 * surfaces created under it carry the matching pixel buffer. Single pixels go through RunOne
 * against a table of worked values; CheckRowLoops then runs whole rectangles of random pixels and
 * compares them with the per-pixel functions in pix. The remaining tests cover overlapping copies,
 * scaling and the CPU probe.
 */
#include "graphics/kernels.h"

#include <gtest/gtest.h>

#include <random>

#include "graphics/dib.h"
#include "graphics/kernels_rows.h"
#include "tests/graphics/surface_util.h"

using velmora::test::Build;
using velmora::test::LevelOf;
using velmora::test::MakePattern;
using velmora::test::MakeSurface;
using velmora::test::NameOf;
using velmora::test::RowOf;

namespace {

enum class Op { Keyed, Copy, Alpha, Blend, AlphaBlend };

struct PixelCase {
  Op op;
  unsigned level;  // for the weighted ones
  std::uint32_t s, d, plain, mmx;
};

// One source pixel onto one destination pixel, in the build asked for.
std::uint32_t RunOne(Build build, Op op, unsigned level, std::uint32_t s, std::uint32_t d, bool scaled = false) {
  // Must come before the surfaces: a surface picks its pixel buffer class from the CPU level when
  // it is constructed, so setting the level later would test the wrong kernels.
  ScopedCpuLevel cpu(LevelOf(build));
  auto src = MakeSurface(1, 1, s);
  // The scaled run needs room for two columns; a size equal to the source's would fall back to the
  // unscaled path. Only column 0 is read back.
  auto dst = MakeSurface(scaled ? 2 : 1, 1, d);
  const int size[2] = {2, 1};
  const int* sz = scaled ? size : nullptr;
  const DWORD w1 = LevelWeightDst(level), w2 = LevelWeightSrc(level);
  switch (op) {
    case Op::Keyed: dst->BltKeyed(src.get(), 0, 0, nullptr, sz); break;
    case Op::Copy: dst->Blt(src.get(), 0, 0, nullptr, sz); break;
    case Op::Alpha: dst->BltAlpha(src.get(), 0, 0, nullptr, sz); break;
    case Op::Blend: dst->BltBlend(src.get(), 0, 0, w1, w2, nullptr, sz); break;
    case Op::AlphaBlend: dst->BltAlphaBlend(src.get(), 0, 0, w1, w2, nullptr, sz); break;
  }
  return dst->GetPixel(0, 0);
}

}  // namespace

TEST(Kernels, WorkedPixelsInBothBuilds) {
  // Blend at 128 weighs the source 128 and the destination 127: 0xC8 gives 100 + 126 = 226 = 0xE2.
  // Under Alpha, alpha 0xFF and 0 give exact source or destination colours; there the builds
  // differ only in the fourth byte, which the plain one clears and the MMX one carries over. Under
  // AlphaBlend a clear pixel still costs the plain build one step, 0x40 to 0x3F, while the MMX
  // build leaves the destination alone.
  const PixelCase cases[] = {
      {Op::Alpha, 0, 0x80FF0000, 0x000000FF, 0x007F007E, 0x007F007F},
      {Op::Alpha, 0, 0xFF102030, 0x00FFFFFF, 0x00102030, 0xFF102030},
      {Op::Alpha, 0, 0x00102030, 0xFF405060, 0x00405060, 0xFF405060},
      {Op::Alpha, 0, 0x80FFFFFF, 0x00FFFFFF, 0x00FDFDFD, 0x00FEFEFE},  // 127 + 126 against 127 + 127
      {Op::Blend, 128, 0x00C86432, 0x00FFFFFF, 0x00E2B097, 0x00E2B097},
      {Op::Blend, 128, 0xFFC86432, 0xFFFFFFFF, 0x00E2B097, 0x00E2B097},  // fourth bytes weighed by 0
      {Op::AlphaBlend, 128, 0xFF808080, 0x00404040, 0x005F5F5F, 0x005F5F5F},
      {Op::AlphaBlend, 128, 0x80FFFFFF, 0x00000000, 0x003F3F3F, 0x003F3F3F},
      {Op::AlphaBlend, 128, 0x00808080, 0x00404040, 0x003F3F3F, 0x00404040},
      {Op::AlphaBlend, 1, 0xFF000000, 0x00FFFFFF, 0x00FDFDFD, 0x00FDFDFD},            // wd = 254
      {Op::Copy, 0, 0x12345678, 0, 0x12345678, 0x12345678},
      {Op::Keyed, 0, 0x0000FF00, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA},  // the key word is skipped
      {Op::Keyed, 0, 0xFF00FF00, 0xAAAAAAAA, 0xFF00FF00, 0xFF00FF00},  // key colour with alpha is drawn
      {Op::Keyed, 0, 0x0000FF01, 0xAAAAAAAA, 0x0000FF01, 0x0000FF01},
  };
  for (const PixelCase& c : cases) {
    EXPECT_EQ(RunOne(Build::Plain, c.op, c.level, c.s, c.d), c.plain)
        << "plain op " << static_cast<int>(c.op) << " s=" << std::hex << c.s << " d=" << c.d;
    EXPECT_EQ(RunOne(Build::Mmx, c.op, c.level, c.s, c.d), c.mmx)
        << "mmx op " << static_cast<int>(c.op) << " s=" << std::hex << c.s << " d=" << c.d;
  }
}

TEST(Kernels, BlendWithFullSourceWeightLosesOne) {
  for (Build b : {Build::Plain, Build::Mmx}) {
    ScopedCpuLevel cpu(LevelOf(b));
    auto src = MakeSurface(1, 1, 0x00C86401);
    auto dst = MakeSurface(1, 1, 0x00FFFFFF);
    // A weight of 255 is not a full copy: 200 * 255 >> 8 = 199 = 0xC7, 0x64 gives 0x63 and 1 gives
    // 0. The first weight is the destination's, here 0 in all three colours.
    dst->BltBlend(src.get(), 0, 0, 0, 0xFFFFFF);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00C76300u) << NameOf(b);
  }
}

TEST(Kernels, MmxAlphaBlendKeepsClearPixelsOnlyWhenUnscaled) {
  EXPECT_EQ(RunOne(Build::Mmx, Op::AlphaBlend, 128, 0x00808080, 0x00404040, false), 0x00404040u);
  // The unscaled MMX loop skips pixels with alpha 0; the scaled one weighs them like the plain
  // build, so 0x40 drops to 0x3F.
  EXPECT_EQ(RunOne(Build::Mmx, Op::AlphaBlend, 128, 0x00808080, 0x00404040, true), 0x003F3F3Fu);
  EXPECT_EQ(RunOne(Build::Plain, Op::AlphaBlend, 128, 0x00808080, 0x00404040, true), 0x003F3F3Fu);
}

TEST(Kernels, KeyIsTheSourcesNotTheDestinations) {
  for (Build b : {Build::Plain, Build::Mmx}) {
    ScopedCpuLevel cpu(LevelOf(b));
    auto src = MakePattern(3, 1, [](int x, int) { return x == 1 ? 0x00FF0000u : 0x0000FF00u; });
    src->SetColorKey(0xFF0000);
    auto dst = MakeSurface(3, 1, 0x11111111);
    dst->SetColorKey(0x00FF00);
    dst->BltKeyed(src.get(), 0, 0);
    EXPECT_EQ(RowOf(*dst, 0), (std::vector<std::uint32_t>{0x0000FF00, 0x11111111, 0x0000FF00})) << NameOf(b);
  }
}

// The MMX build's opaque alpha pixels carry their fourth byte into the
// destination, so a later keyed blit from there no longer skips them.
TEST(Kernels, MmxOpaqueAlphaDefeatsALaterKey) {
  for (Build b : {Build::Plain, Build::Mmx}) {
    ScopedCpuLevel cpu(LevelOf(b));
    auto sprite = MakeSurface(1, 1, 0xFF00FF00);
    auto canvas = MakeSurface(1, 1, 0);
    // The plain build writes 0x0000FF00, which equals the canvas's default key; the MMX build
    // writes 0xFF00FF00, and the key is compared with the whole word.
    canvas->BltAlpha(sprite.get(), 0, 0);
    auto screen = MakeSurface(1, 1, 0x00123456);
    screen->BltKeyed(canvas.get(), 0, 0);
    EXPECT_EQ(screen->GetPixel(0, 0), b == Build::Mmx ? 0xFF00FF00u : 0x00123456u) << NameOf(b);
  }
}

TEST(Kernels, ScaledAlphaFollowsTheStepping) {
  for (Build b : {Build::Plain, Build::Mmx}) {
    ScopedCpuLevel cpu(LevelOf(b));
    // columns: opaque red, clear, opaque blue, opaque white
    const std::uint32_t cols[4] = {0xFFFF0000, 0x00000000, 0xFF0000FF, 0xFFFFFFFF};
    auto src = MakePattern(4, 1, [&](int x, int) { return cols[x]; });
    auto dst = MakeSurface(8, 1, 0x00404040);
    const int size[2] = {8, 1};
    dst->BltAlpha(src.get(), 0, 0, nullptr, size);
    const std::uint32_t keep = b == Build::Mmx ? 0x00404040 : 0x00404040;
    const std::uint32_t red = b == Build::Mmx ? 0xFFFF0000 : 0x00FF0000;
    const std::uint32_t blue = b == Build::Mmx ? 0xFF0000FF : 0x000000FF;
    const std::uint32_t white = b == Build::Mmx ? 0xFFFFFFFF : 0x00FFFFFF;
    // Four columns stretched to eight are read as 0, 0, 0, 1, 1, 2, 2, 3; clear column 1 leaves
    // two destination pixels as they were.
    EXPECT_EQ(RowOf(*dst, 0), (std::vector<std::uint32_t>{red, red, red, keep, keep, blue, blue, white})) << NameOf(b);
  }
}

// Copies within one surface, shifted right by one pixel: the plain build reads
// back what it just wrote; the MMX build reads groups of four from the row
// start before writing each, and does the tail pixel by pixel.
TEST(Kernels, CopyWithinOneSurfaceShiftedRight) {
  struct Case {
    Build build;
    int shift;
    std::vector<std::uint32_t> row;
  };
  // Shift 1 in the MMX build: 0 1 2 3 is read and written to columns 1 to 4, then columns 4 to 7,
  // now 3 5 6 7, go to columns 5 to 8, and the tail copies column 8, now 7, to column 9. From
  // shift 4 on, a group no longer overlaps its own target, which gives the plain result.
  const Case cases[] = {
      {Build::Plain, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {Build::Mmx, 1, {0, 0, 1, 2, 3, 3, 5, 6, 7, 7}},
      {Build::Plain, 3, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0}},
      {Build::Mmx, 3, {0, 1, 2, 0, 1, 2, 3, 1, 2, 3}},
      {Build::Mmx, 4, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}},  // four or more: as the plain build
      {Build::Plain, 4, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}},
  };
  for (const Case& c : cases) {
    ScopedCpuLevel cpu(LevelOf(c.build));
    auto s = MakePattern(10, 1, [](int x, int) { return static_cast<std::uint32_t>(x); });
    const RECT r{0, 0, 10 - c.shift, 1};
    s->Blt(s.get(), c.shift, 0, &r);
    EXPECT_EQ(RowOf(*s, 0), c.row) << NameOf(c.build) << " shift " << c.shift;
  }
  // a left shift is an ordinary move in both builds
  for (Build b : {Build::Plain, Build::Mmx}) {
    ScopedCpuLevel cpu(LevelOf(b));
    auto s = MakePattern(6, 1, [](int x, int) { return static_cast<std::uint32_t>(x); });
    const RECT r{1, 0, 6, 1};
    s->Blt(s.get(), 0, 0, &r);
    EXPECT_EQ(RowOf(*s, 0), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 5})) << NameOf(b);
  }
}

// The row loops (several pixels at a time) against the per-pixel arithmetic,
// on random pixels, odd widths and offsets, unscaled and scaled.
namespace {
void CheckRowLoops() {
  // A fixed seed makes the same pixels on each call, so a failure can be repeated and both passes
  // of the caller see equal input.
  std::mt19937 rng(7);
  auto random = [&](int, int) {
    std::uint32_t v = rng();
    switch (rng() % 4) {  // plenty of the special alpha values
      case 0: return v & 0x00FFFFFF;
      case 1: return v | 0xFF000000;
      default: return v;
    }
  };
  for (Build b : {Build::Plain, Build::Mmx}) {
    ScopedCpuLevel cpu(LevelOf(b));
    const bool mmx = b == Build::Mmx;
    // alpha blend weights per colour, and the same in every colour (the level blends)
    const std::uint32_t alphaWeights[][2] = {{0x00102030, 0x00C0B0A0}, {LevelWeightDst(77), LevelWeightSrc(77)},
                                             {LevelWeightDst(255), LevelWeightSrc(255)}, {LevelWeightDst(1), LevelWeightSrc(1)}};
    for (const auto& aw : alphaWeights)
    for (int scaled = 0; scaled < 2; ++scaled) {
      auto src = MakePattern(37, 5, random);
      src->SetColorKey(src->GetPixel(3, 2));
      // The key holds no top byte but is compared with the whole pixel word, so the pixel's own
      // top byte is cleared; this makes at least one pixel take the skip branch.
      src->SetPixel(3, 2, src->GetPixel(3, 2) & 0xFFFFFF);
      auto base = MakePattern(41, 6, random);
      const unsigned level = 77;
      const DWORD w1 = LevelWeightDst(level), w2 = LevelWeightSrc(level);
      BuildAlphaWeightTables(aw[0], aw[1]);
      // A copy, so that the expected values do not depend on what a blit does to the global
      // tables.
      const AlphaWeightTables tables = g_AlphaWeightTables;
      for (Op op : {Op::Keyed, Op::Copy, Op::Alpha, Op::Blend, Op::AlphaBlend}) {
        auto dst = MakePattern(41, 6, [&](int x, int y) { return base->GetPixel(x, y); });
        // 35 columns from column 1: an odd count that leaves a tail behind groups of four or
        // eight, with a start off the group boundary.
        const RECT r{1, 0, 36, 5};
        const int bigger[2] = {70, 5};  // twice as wide, rows one to one
        switch (op) {
          case Op::Keyed: dst->BltKeyed(src.get(), 3, 1, &r, scaled ? bigger : nullptr); break;
          case Op::Copy: dst->Blt(src.get(), 3, 1, &r, scaled ? bigger : nullptr); break;
          case Op::Alpha: dst->BltAlpha(src.get(), 3, 1, &r, scaled ? bigger : nullptr); break;
          case Op::Blend: dst->BltBlend(src.get(), 3, 1, w1, w2, &r, scaled ? bigger : nullptr); break;
          case Op::AlphaBlend:
            dst->BltAlphaBlend(src.get(), 3, 1, aw[0], aw[1], &r, scaled ? bigger : nullptr);
            break;
        }
        for (int y = 0; y < 6; ++y)
          for (int x = 0; x < 41; ++x) {
            const std::uint32_t d = base->GetPixel(x, y);
            std::uint32_t want = d;
            const int i = x - 3;
            // Unscaled, the blit covers columns 3 to 37, and columns outside must keep base.
            // Scaled to 70 it runs past the right edge, so i needs no upper limit. Five rows from
            // y = 1 end at the last row.
            if (i >= 0 && (scaled || i < 35) && y >= 1) {
              // enlarging 35 to 70 reads column (i * 35 - 1) / 70 after the first
              const int col = scaled ? (i == 0 ? 0 : (i * 35 - 1) / 70) : i;
              const std::uint32_t s = src->GetPixel(1 + col, y - 1);
              switch (op) {
                case Op::Keyed: want = pix::Keyed(s, d, src->GetColorKey()); break;
                case Op::Copy: want = s; break;
                case Op::Alpha: want = mmx ? pix::AlphaMmx(s, d) : pix::AlphaPlain(s, d); break;
                case Op::Blend: want = mmx ? pix::BlendMmx(s, d, w1, w2) : pix::BlendPlain(s, d, w1, w2); break;
                case Op::AlphaBlend:
                  want = (mmx && !scaled && (s >> 24) == 0) ? d : pix::AlphaBlend(s, d, tables);
                  break;
              }
            }
            ASSERT_EQ(dst->GetPixel(x, y), want) << NameOf(b) << " op " << static_cast<int>(op) << " scaled "
                                                 << scaled << " at " << x << "," << y;
          }
      }
    }
  }
}
}  // namespace

TEST(Kernels, RowLoopsMatchThePixelArithmetic) {
  CheckRowLoops();
#if VELMORA_SIMD_AVX2
  // and the four-pixel forms where the eight-pixel ones would run
  simd::g_UseAvx2 = false;
  CheckRowLoops();
  simd::g_UseAvx2 = true;
#endif
}

TEST(Kernels, CpuLevelIsProbedOnce) {
  const int first = GetCpuLevel();
  const int probes = CpuProbeCount();
  EXPECT_EQ(GetCpuLevel(), first);
  EXPECT_EQ(CpuProbeCount(), probes);
#if defined(__x86_64__)
  EXPECT_EQ(first, CPU_MMX_CMOV);
#endif
  {
    ScopedCpuLevel cpu(CPU_NO_MMX);
    CDib plain;
    EXPECT_NE(dynamic_cast<CPixelBufX86*>(plain.buffer.get()), nullptr);
  }
  // Created after the forced level has gone out of scope, so the class follows the probed level.
  CDib normal;
  EXPECT_EQ(dynamic_cast<CPixelBufMmx*>(normal.buffer.get()) != nullptr, first >= CPU_MMX);
}
