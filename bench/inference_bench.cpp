// One frame of the deduction intro halfway through its slide: the game
// picture copied, the shade and the panel blended at the fade level, and a
// list of forty persons, next to a memcpy of the 800x600 screen.
#include <benchmark/benchmark.h>

#include "bench/bench_fixture.h"
#include "platform/time.h"

namespace {

using velmora::bench::Painted;
using velmora::bench::Replace;

void BM_InferIntroMidSlide(benchmark::State& state) {
  velmora::bench::GameWindow game;
  if (!game.ok()) return state.SkipWithError("no window");
  CScenario& s = *g_Scenario;
  s.inferQuestion = 4;  // a person question with a greyed set
  s.personCount = 40;
  for (int j = 0; j < 40; ++j) {
    s.personList[j] = static_cast<std::uint8_t>(j);
    s.personNameStage[j] = static_cast<std::uint8_t>(1 + j % 2);
  }
  Replace(cdib[0], Painted(800, 600, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 3 + y); }));
  s.subState = 0;
  s.StepInferIntro();  // the set-up: sheets (missing here, so made below) and the copy
  Replace(cdib[2], Painted(800, 600, [](int x, int) { return (x < 200 ? 0u : 0xFF000000u) | 0x405060u; }));
  Replace(cdib[10], Painted(800, 600, [](int, int) { return 0xC0000000u; }));
  Replace(cdib[3], Painted(350, 420, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x + 256 * y); }));
  Replace(cdib[4], Painted(264, 900, [](int x, int y) { return (x % 7 ? 0xFF000000u : 0x60000000u) | (0xE0D0C0u ^ static_cast<std::uint32_t>(y)); }));
  velmora::bench::MeasureFrame(state, [&] {
    s.subState = 1;
    s.stepStart = timeGetTime() - 250;  // mid-slide: fade level 85, the panel 128 pixels on its way
    s.StepInferIntro();
    benchmark::DoNotOptimize(cdib[CDIB_SCREEN]->PixelAt(0, 0));
  });
}
BENCHMARK(BM_InferIntroMidSlide)->Unit(benchmark::kMicrosecond);

}  // namespace
