// Every effect with progress values outside what it expects and with surfaces
// smaller than the area: no hang, no division by zero, nothing read or written
// outside a surface (the sanitizer build checks the last).
#include <gtest/gtest.h>

#include "platform/time.h"
#include "trans_fixture.h"

namespace {

using transtest::MakeSurface;
using transtest::NewPixel;
using transtest::OldPixel;
using transtest::ScopedMask;
using transtest::ScreenPixel;

constexpr int kOddProgress[] = {-1000000, -300, -1, 256, 257, 511, 1000000};

TEST(Robustness, ProgressOutsideTheRange) {
  platform::ScopedFakeClock clock(1000);
  ScopedMask mask([](int x, int y) { return static_cast<std::uint32_t>((x + y) & 0xFF); });
  transtest::Scene s;
  for (int effect = 0; effect < TRANS_COUNT; ++effect) {
    for (int p : kOddProgress) s.Run(effect, p);
  }
  SUCCEED();
}

TEST(Robustness, SurfacesSmallerThanTheArea) {
  platform::ScopedFakeClock clock(1000);
  struct Sizes {
    int dw, dh, tw, th, fw, fh, mw, mh;
  } sizes[] = {
      {100, 80, 800, 600, 800, 600, 800, 600},  // small screen
      {800, 600, 100, 80, 800, 600, 800, 600},  // small new picture
      {800, 600, 800, 600, 37, 5, 800, 600},    // small old picture
      {800, 600, 800, 600, 800, 600, 9, 9},     // small rule picture
      {1, 1, 1, 1, 1, 1, 1, 1},
  };
  for (const Sizes& z : sizes) {
    auto dst = MakeSurface(z.dw, z.dh, ScreenPixel);
    auto to = MakeSurface(z.tw, z.th, NewPixel);
    auto from = MakeSurface(z.fw, z.fh, OldPixel);
    ScopedMask mask([](int x, int) { return static_cast<std::uint32_t>(x & 0xFF); }, z.mw, z.mh);
    for (int effect = 0; effect < TRANS_COUNT; ++effect) {
      for (int p : {1, 64, 128, 200, 255, 256}) {
        DrawTransition(effect, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 800, 600, p, 0);
      }
    }
  }
  SUCCEED();
}

TEST(Robustness, AreasBeyondTheDistanceTable) {
  // a 1400 x 1000 area reaches past the 450 x 600 distance table from its centre
  auto dst = MakeSurface(1400, 1000, ScreenPixel);
  auto to = MakeSurface(1400, 1000, NewPixel);
  auto from = MakeSurface(1400, 1000, OldPixel);
  for (int effect : {TRANS_SWIRL_ZOOM, TRANS_SWIRL_FADE, TRANS_SWIRL_IN, TRANS_SCATTER_IN, TRANS_SCATTER_OUT,
                     TRANS_SCATTER_SPIN}) {
    EXPECT_EQ(DrawTransition(effect, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 1400, 1000, 100, 0), 0);
  }
}

}  // namespace
