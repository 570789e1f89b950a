// The rule dissolves over every rule value at once, eight and four pixels at a
// time and in the row tails, against the per-pixel rules, across ordinary and
// out-of-range progress values.
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/kernels_rows.h"
#include "trans_fixture.h"

namespace {

using transtest::Ch;
using transtest::MakeSurface;
using transtest::Pack;
using transtest::ScopedMask;

// 262 columns: every rule value, then a group of four and two more in the
// tail of the row; the upper bytes of the rule picture carry noise that must not count
std::uint32_t Rule(int x, int y) { return static_cast<std::uint32_t>((x + y) & 0xFF) | 0xA5C30000u; }
std::uint32_t Old(int x, int y) { return Pack(0x11, (x * 3) & 0xFF, (y * 40 + x) & 0xFF, 255 - (x & 0xFF)); }
std::uint32_t New(int x, int y) { return Pack(0x22, 255 - ((x + y) & 0xFF), (x * 5) & 0xFF, (x * 7 + y) & 0xFF); }
std::uint32_t Screen(int x, int) { return Pack(0x33, 1, (x * 11) & 0xFF, 200); }

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::int64_t k, std::uint32_t keep) {
  std::uint32_t out = keep & 0xFF000000u;
  for (int n = 0; n < 3; ++n) {
    const std::int64_t c = (Ch(a, n) * (256 - k) + Ch(b, n) * k) >> 8;
    out |= static_cast<std::uint32_t>(c) << (8 * n);
  }
  return out;
}

constexpr int kW = 262, kH = 3;

// Runs a check with the eight-pixel forms, then without them.
template <typename Check>
void WithEachWidth(Check check) {
#if VELMORA_SIMD_AVX2
  for (bool avx2 : {true, false}) {
    simd::g_UseAvx2 = avx2;
    SCOPED_TRACE(avx2 ? "eight at a time" : "four at a time");
    check();
  }
  simd::g_UseAvx2 = true;
#else
  check();
#endif
}

constexpr int kProgress[] = {-100000, -300, -1, 0, 1, 63, 64, 127, 128, 200, 204, 205, 254, 255, 256, 257, 410, 1000, 100000};

TEST(RuleDissolveEveryValue, HardEdge) {
  ScopedMask mask(Rule, kW, kH);
  auto to = MakeSurface(kW, kH, New), from = MakeSurface(kW, kH, Old);
  WithEachWidth([&] {
    for (int p : kProgress) {
      auto dst = MakeSurface(kW, kH, Screen);
      DrawTransition(TRANS_MASK, dst.get(), to.get(), from.get(), 0, 0, 0, 0, kW, kH, p, 0);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const std::int64_t level = ((((x + y) & 0xFF) * std::int64_t{p}) >> 8) + ((std::int64_t{p} * p) >> 8);
          const std::uint32_t want = level > 255 ? New(x, y) : level > 0 ? Mix(Old(x, y), New(x, y), level, Screen(x, y))
                                                                          : Screen(x, y);
          ASSERT_EQ(dst->GetPixel(x, y), want) << "progress " << p << " at " << x << "," << y;
        }
      }
    }
  });
}

TEST(RuleDissolveEveryValue, SoftEdge) {
  ScopedMask mask(Rule, kW, kH);
  auto to = MakeSurface(kW, kH, New), from = MakeSurface(kW, kH, Old);
  WithEachWidth([&] {
    for (int p : kProgress) {
      auto dst = MakeSurface(kW, kH, Screen);
      DrawTransition(40, dst.get(), to.get(), from.get(), 0, 0, 0, 0, kW, kH, p, 0);
      const std::int64_t reach = std::int64_t{p} * 320 / 256;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const int l = 256 - ((x + y) & 0xFF);
          const std::int64_t k = reach <= l ? 0 : reach >= l + 64 ? 255 : 4 * (reach - l);
          ASSERT_EQ(dst->GetPixel(x, y), Mix(Old(x, y), New(x, y), k, Screen(x, y)))
              << "progress " << p << " at " << x << "," << y;
        }
      }
    }
  });
}

}  // namespace
