// Regression strip: every effect at progress 64, 128 and 192 on two fixed
// scenes. Each frame is kept twice: a sampled tile in a strip picture a person
// can look at (tests/golden/trans_strip_*.bmp), and a hash of the whole frame
// (tests/golden/trans_hashes_*.txt), so no pixel can drift unseen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/random.h"
#include "platform/time.h"
#include "tests/support/golden.h"
#include "trans_fixture.h"

namespace {

using transtest::MakeSurface;
using transtest::Pack;
using transtest::PixelFn;

constexpr int kProgress[3] = {64, 128, 192};
constexpr int kStep = 13, kPhase = 6;  // odd step: every column and row phase gets sampled
// The division rounds up: (800 - 6 + 12) / 13 = 62 samples across, the last at x = 799, and 46
// down, the last at y = 591, so sampling stays inside the frame.
constexpr int kTileW = (800 - kPhase + kStep - 1) / kStep;
constexpr int kTileH = (600 - kPhase + kStep - 1) / kStep;

// The screen function fills the destination before each frame, and mask becomes the rule picture.
// The name ends up in golden file names and in the test name, so it must be unique and made of
// characters gtest accepts.
struct Fixture {
  const char* name;
  PixelFn screen, from, to, mask;
};

// The result depends on v alone, so the noise used as a rule picture is the same in each run;
// changing a constant changes the golden frames of that scene.
std::uint32_t Hash(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  v ^= v >> 16;
  return v;
}

const Fixture kFixtures[] = {
    {"gradients", transtest::OldPixel, transtest::OldPixel, transtest::NewPixel,
     [](int x, int y) { return static_cast<std::uint32_t>(((x - 400) * (x - 400) + (y - 300) * (y - 300)) >> 10) & 0xFF; }},
    {"shapes",
     [](int x, int y) { return Pack(0x11, ((x + y) / 16 % 2) * 200, 30, 60); },
     [](int x, int y) { return Pack(0x00, (x / 32 + y / 32) % 2 ? 240 : 20, (x / 32) * 8, (y / 32) * 10); },
     [](int x, int y) {
       // The byte masks below wrap this squared distance, which gives rings with hard jumps from
       // 255 back to 0.
       const int d2 = (x - 300) * (x - 300) + (y - 250) * (y - 250);
       return Pack(0xFF, d2 / 97 & 0xFF, 255 - (d2 / 211 & 0xFF), (x * y) >> 9);
     },
     [](int x, int y) { return Hash(static_cast<std::uint32_t>(y * 800 + x)) & 0xFF; }},
};

// Whole 32-bit pixels go in, so a change in the fourth byte alone counts too. The stored hashes
// depend on the constants and on the row-by-row order.
std::uint64_t FrameHash(const CDib& d) {
  std::uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < d.GetHeight(); ++y) {
    for (int x = 0; x < d.GetWidth(); ++x) {
      h ^= d.GetPixel(x, y);
      h *= 1099511628211ull;
    }
  }
  return h;
}

// Compares the hash lines with the golden text; VELMORA_UPDATE_GOLDEN=1 rewrites it.
::testing::AssertionResult MatchesGoldenText(const std::string& text, const std::string& name) {
  const std::string path = std::string(VELMORA_GOLDEN_DIR) + "/" + name + ".txt";
  const char* update = std::getenv("VELMORA_UPDATE_GOLDEN");
  // In update mode nothing is compared, so such a run passes whatever was drawn.
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << text;
    return ::testing::AssertionSuccess();
  }
  // Binary mode keeps line endings untouched, as the comparison is byte for byte.
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden file " << path;
  std::stringstream golden;
  golden << in.rdbuf();
  if (golden.str() == text) return ::testing::AssertionSuccess();
  std::ofstream(std::string(VELMORA_GOLDEN_DIR) + "/" + name + ".actual.txt", std::ios::binary) << text;
  std::istringstream want(golden.str()), got(text);
  std::string a, b;
  auto failure = ::testing::AssertionFailure();
  int shown = 0;
  // Stops at the shorter text and lists at most ten differing lines; the counter moves only when
  // two lines differ.
  while (std::getline(want, a) && std::getline(got, b)) {
    if (a != b && shown++ < 10) failure << "\n  golden " << a << "\n  actual " << b;
  }
  return failure << "\n(actual written beside the golden file)";
}

class GoldenStrip : public ::testing::TestWithParam<int> {};

TEST_P(GoldenStrip, EveryEffectAtThreeProgressValues) {
  const Fixture& f = kFixtures[GetParam()];
  platform::ScopedFakeClock clock(5000);  // the random lines mix in the clock
  auto screen = MakeSurface(800, 600, f.screen);
  auto from = MakeSurface(800, 600, f.from);
  auto to = MakeSurface(800, 600, f.to);
  transtest::ScopedMask mask(f.mask);
  auto dst = MakeSurface(800, 600, f.screen);
  dst->SetFillColor(0x00E0A040u);
  auto strip = MakeSurface(3 * kTileW, TRANS_COUNT * kTileH, [](int, int) { return 0u; });
  // Having the tables ready before the first srand keeps their building from coming between a seed
  // and its frame.
  ASSERT_NE(EnsureTransTables(), nullptr);

  std::ostringstream hashes;
  for (int effect = 0; effect < TRANS_COUNT; ++effect) {
    for (int k = 0; k < 3; ++k) {
      // Screen, parity and seed are reset for each frame, so a hash does not depend on the effects
      // or progress values drawn before it. Without the parity reset, an interlaced fade would
      // start on whichever rows the last one left.
      CopyDib(dst.get(), 0, 0, screen.get(), 0, 0, 800, 600);
      to->parity = 0;
      platform::srand(1000 + effect);
      const int result = DrawTransition(effect, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 800, 600, kProgress[k], 0);
      hashes << effect << ' ' << kProgress[k] << ' ' << result << ' ' << std::hex << FrameHash(*dst) << std::dec
             << '\n';
      for (int ty = 0; ty < kTileH; ++ty) {
        for (int tx = 0; tx < kTileW; ++tx) {
          // Progress runs across and effects run down: effect 2 at progress 128 starts at (62,
          // 92).
          strip->SetPixel(k * kTileW + tx, effect * kTileH + ty, dst->GetPixel(kPhase + kStep * tx, kPhase + kStep * ty));
        }
      }
    }
  }
  // Both checks are EXPECT, so the hashes are still compared when the strip differs.
  EXPECT_TRUE(velmora::test::MatchesGolden(*strip, std::string("trans_strip_") + f.name));
  EXPECT_TRUE(MatchesGoldenText(hashes.str(), std::string("trans_hashes_") + f.name));
}

// The values are indices into kFixtures; a new scene is not run until its index is added here.
INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenStrip, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kFixtures[info.param].name); });

}  // namespace
