// One frame of the map's leaving halfway through: the clean map copied, the
// seven labels of row 13 at their fading level, the chosen label at its own,
// its stretched glow and its highlight at the pulse, next to a memcpy of the
// 800x600 screen.
#include <benchmark/benchmark.h>

#include "bench/bench_fixture.h"
#include "platform/time.h"
#include "shell/input.h"

namespace {

using velmora::bench::Painted;
using velmora::bench::Replace;

void BM_MapLeavingFrame(benchmark::State& state) {
  velmora::bench::GameWindow game;
  if (!game.ok()) return state.SkipWithError("no window");
  CScenario& s = *g_Scenario;
  // the map, and the label sheet with soft columns so the blends do real work
  const auto map = [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 5 + y * 800); };
  Replace(cdib[1], Painted(800, 600, map));
  Replace(cdib[5], Painted(800, 600, map));
  Replace(cdib[3], Painted(354, 280, [](int x, int y) {
            return (x % 3 == 0 ? 0x80000000u : 0xFF000000u) | (0x20A040u + static_cast<std::uint32_t>(x + 256 * y));
          }));
  s.mapRow = 13;  // the row of seven places
  s.mapFlag = 1;
  for (int k = 0; k < 7; ++k) s.mapVisited[k] = static_cast<std::uint8_t>(k % 2);
  s.InitMapMove();
  s.skipEffects = s.skipMode = 0;
  g_MouseState->ctrl = g_MouseState->lButton = 0;
  if (g_GameMain) g_GameMain->mode = MODE_MAP_MOVE;
  velmora::bench::MeasureFrame(state, [&] {
    s.subState = 3;
    s.mapHover = 5;
    s.stepStart = timeGetTime() - 250;  // the pulse at its peak, the labels half faded
    s.StepMapMove();
    benchmark::DoNotOptimize(cdib[CDIB_SCREEN]->PixelAt(0, 0));
  });
  if (s.subState != 3) state.SkipWithError("the leaving ended");
}
BENCHMARK(BM_MapLeavingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
