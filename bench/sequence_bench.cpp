// A frame of the chapter card in its first phase: the whole-screen cross-fade
// from the scene to the card, the grain stretched over the picture band and
// both scrolling film bars. Reports "x_memcpy": its time over that of a
// memcpy of an 800x600 picture.
#include <benchmark/benchmark.h>

#include "bench/bench_fixture.h"
#include "platform/time.h"

namespace {

using velmora::bench::Pattern;
using velmora::bench::Replace;

void BM_ChapterCardCrossfadeFrame(benchmark::State& state) {
  velmora::bench::GameWindow game;
  if (!game.ok()) return state.SkipWithError("no window");
  platform::ScopedFakeClock clock(100000);
  Replace(cdib[0], Pattern(800, 600, 1, false));
  Replace(cdib[1], Pattern(800, 600, 2, false));
  Replace(cdib[2], Pattern(800, 160, 3, true));
  Replace(cdib[3], Pattern(1200, 1800, 5, true));
  Replace(cdib[4], Pattern(230, 440, 7, true));
  CScenario& s = *g_Scenario;
  velmora::bench::MeasureFrame(state, [&] {
    s.subState = 1;
    s.subState2 = 0;
    s.stepStart = 100000 - 400;  // half way through the cross-fade
    s.noiseTime = 100000 - 16;   // the grain and the bars step in every frame
    s.StepChapterCard();
    benchmark::DoNotOptimize(cdib[CDIB_SCREEN]->GetBits());
  });
  s.subState = 0;
  s.subState2 = 0;
}
BENCHMARK(BM_ChapterCardCrossfadeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
