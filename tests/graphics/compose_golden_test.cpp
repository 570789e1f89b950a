// A small scene composed the way the screens compose theirs, checked against a
// golden picture: a background, a keyed sprite, an alpha window at a level,
// a plain alpha window (where the builds differ), a half cross-fade band, a negated and a dimmed corner, and a glow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "tests/graphics/surface_util.h"
#include "tests/support/golden.h"

using velmora::test::MakePattern;
using velmora::test::MakeSurface;

namespace {

void Compose(CDib* out) {
  auto bg = MakePattern(64, 48, [](int x, int y) {
    return static_cast<std::uint32_t>((x * 4) << 16 | (y * 5) << 8 | (255 - x * 2));
  });
  auto sprite = MakePattern(20, 30, [](int x, int y) {
    const int cx = x - 10, cy = y - 12;
    return cx * cx + cy * cy < 64 || (y > 18 && x > 4 && x < 16) ? 0x00E0B090u : 0x0000FF00u;
  });
  auto window = MakePattern(56, 12, [](int x, int y) {
    const bool edge = x == 0 || y == 0 || x == 55 || y == 11;
    return edge ? 0xFFFFFFFFu : 0xA0202040u;
  });
  auto night = MakeSurface(64, 48, 0x00101830);
  CopyDib(out, 0, 0, bg.get(), 0, 0, 64, 48);
  out->BltKeyed(sprite.get(), 22, 6);
  BlendDibLevel(out, 4, 34, window.get(), 0, 0, 56, 12, 200);
  BlendDib(out, 4, 2, window.get(), 0, 0, 40, 8);
  out->CrossFade(out, 0, 0, night.get(), 0, 0, 16, 48, 128);
  NegateDib(out, 48, 0, out, 48, 0, 16, 8);
  DimDib(out, 56, 40, out, 56, 40, 8, 8, 96);
  CBlender blender;
  auto glow = MakePattern(12, 12, [](int x, int y) {
    const int d = (x - 6) * (x - 6) + (y - 6) * (y - 6);
    return static_cast<std::uint32_t>(std::max(0, 255 - d * 7)) << 24 | 0x00FFD080u;
  });
  blender.AddAlpha(out, 40, 10, glow.get(), 0, 0, 12, 12, 200);
}

}  // namespace

TEST(ComposeGolden, SceneInBothBuilds) {
  for (auto build : {velmora::test::Build::Plain, velmora::test::Build::Mmx}) {
    ScopedCpuLevel cpu(velmora::test::LevelOf(build));
    auto out = MakeSurface(64, 48, 0);
    Compose(out.get());
    EXPECT_TRUE(velmora::test::MatchesGolden(*out, std::string("graphics_compose_") + velmora::test::NameOf(build)));
  }
}
