// One frame of the title menu: the background, the ambient picture blended
// in, the logo with its shadow and the five labels (one hovered), next to a
// memcpy of the 800x600 screen ("x_memcpy").
#include <benchmark/benchmark.h>

#include "bench/bench_fixture.h"
#include "platform/time.h"
#include "screens/title_screen.h"

namespace {

using velmora::bench::Painted;
using velmora::bench::Replace;

void BM_TitleMenuFrame(benchmark::State& state) {
  velmora::bench::GameWindow game;
  if (!game.ok()) return state.SkipWithError("no window");
  // pictures of the title's sizes, with soft alpha where the real ones have it
  Replace(cdib[1], Painted(800, 600, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 3 + y); }));
  Replace(cdib[3], Painted(124, 220, [](int x, int) { return (x % 3 ? 0xFF000000u : 0x80000000u) | 0xE0D0A0u; }));
  Replace(cdib[4], Painted(72, 220, [](int x, int) { return (x % 2 ? 0xFF000000u : 0u) | 0xC0C0C0u; }));
  Replace(cdib[5], Painted(489, 555, [](int x, int y) { return static_cast<std::uint32_t>((x + y) & 0xFF) << 24 | 0x6080E0u; }));
  Replace(cdib[7], Painted(578, 600, [](int x, int y) { return ((x / 8 + y / 8) % 2 ? 0xFF000000u : 0u) | 0xF0E0C0u; }));
  CTitleScreen title;
  title.state = 2;
  title.extrasUnlocked = 1;
  title.ambientIndex = title.ambientPrev = 5;  // the largest ambient picture
  g_MouseState->x = 110;
  g_MouseState->y = 350;  // on item 2
  velmora::bench::MeasureFrame(state, [&] {
    title.startTime = timeGetTime() - 3000;  // the ambient picture half faded in
    title.StepMenu(game.window);
  });
}
BENCHMARK(BM_TitleMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
