// The screen shake's line-by-line paint, a frame of five animated icons with a
// swinging face, and each phase's frame of the day title card. Each reports
// "x_memcpy": its time over that of a memcpy of an 800x600 picture.
#include <benchmark/benchmark.h>

#include "bench/bench_fixture.h"
#include "platform/time.h"

namespace {

using velmora::bench::GameWindow;
using velmora::bench::MeasureFrame;
using velmora::bench::Pattern;
using velmora::bench::Replace;

// Kind 6 after its first period: 600 line copies per paint.
void BM_ShakeRasterPaint(benchmark::State& state) {
  GameWindow game;
  if (!game.ok()) return state.SkipWithError("no window");
  platform::ScopedFakeClock clock(100000);
  CScenario& s = *g_Scenario;
  s.shakeActive = 1;
  s.shakeKind = 6;
  s.shakeAmplitude = 8;
  s.shakePeriod = 1000;
  s.shakeStart = 0;
  MeasureFrame(state, [&] {
    InvalidateRect(game.window, nullptr, FALSE);
    SendMessageA(game.window, WM_PAINT, 0, 0);
  });
  s.shakeActive = 0;
}
BENCHMARK(BM_ShakeRasterPaint)->Unit(benchmark::kMicrosecond);

// Five running icons, one of them the swinging face (canvas cleared, the face
// mapped, the canvas blended whole).
void BM_IconFrame(benchmark::State& state) {
  GameWindow game;
  if (!game.ok()) return state.SkipWithError("no window");
  platform::ScopedFakeClock clock(100000);
  Replace(g_TIconDib, Pattern(348, 522, 3));
  CScenario& s = *g_Scenario;
  const int kinds[5] = {30, 0, 11, 50, 5};
  for (int i = 0; i < 5; ++i) {
    s.iconActive[i] = 1;
    s.iconType[i] = static_cast<std::uint8_t>(kinds[i]);
    s.iconX[i] = static_cast<std::int16_t>(40 + 150 * i);
    s.iconY[i] = 100;
    s.iconW[i] = 58;
    s.iconH[i] = 58;
    s.iconDuration[i] = 10;
    s.iconStart[i] = 100000 - 20;
    s.iconSubState[i] = 0;
  }
  s.AnimateIcons();  // every slot into its running phase
  MeasureFrame(state, [&] {
    clock.clock().Advance(16);
    s.AnimateIcons();
    benchmark::DoNotOptimize(cdib[CDIB_SCREEN]->GetBits());
  });
  for (int i = 0; i < 5; ++i) s.iconActive[i] = 2;
  s.AnimateIcons();
}
BENCHMARK(BM_IconFrame)->Unit(benchmark::kMicrosecond);

// One frame in the middle of a phase of the card (1 fade in, 2 line, 3 title,
// 4 hold, 5 fade out).
void BM_DayCardFrame(benchmark::State& state) {
  GameWindow game;
  if (!game.ok()) return state.SkipWithError("no window");
  platform::ScopedFakeClock clock(100000);
  static const DWORD kHalf[6] = {0, 250, 150, 400, 850, 400};
  const int phase = static_cast<int>(state.range(0));
  Replace(cdib[0], Pattern(800, 600, 1));
  Replace(cdib[1], Pattern(800, 600, 2));
  Replace(cdib[2], Pattern(760, 46, 3));
  Replace(cdib[3], Pattern(760, 124, 5));
  CScenario& s = *g_Scenario;
  MeasureFrame(state, [&] {
    s.subState = static_cast<std::uint8_t>(phase);
    s.fxStart = 100000 - kHalf[phase];
    s.StepDayCard();
    benchmark::DoNotOptimize(cdib[CDIB_SCREEN]->GetBits());
  });
  s.subState = 0;
}
BENCHMARK(BM_DayCardFrame)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
