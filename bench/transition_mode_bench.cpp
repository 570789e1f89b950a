// The transition mode's frame: every effect 0..79 drawn by StepTransition as
// the running mode draws it (sub-state 1) at progress 64, 128 and 192, with the
// message window kept on both pictures and without. Reports the frame's time
// over a memcpy of one 800x600 32-bit frame ("x_memcpy").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/bench_fixture.h"
#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"

namespace {

using velmora::bench::kFrameBytes;
using velmora::bench::Replace;

CDib* Gradient(int seed) {
  CDib* d = new CDib;
  d->Create(nullptr, 800, 600, 32);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      *d->PixelAt(x, y) = static_cast<std::uint32_t>(((x + seed) & 0xFF) << 16 | ((y * 3 + seed) & 0xFF) << 8 |
                                                     ((x ^ y) & 0xFF));
  return d;
}

void BM_TransitionModeFrame(benchmark::State& state) {
  const int effect = static_cast<int>(state.range(0));
  const int progress = static_cast<int>(state.range(1));
  const bool kept = state.range(2) != 0;
  platform::ScopedFakeClock clock(100000);
  CGameMain* game = new CGameMain(nullptr, nullptr);
  g_GameMain = game;
  CScenario* scenario = new CScenario(nullptr);
  g_Scenario = scenario;
  Replace(cdib[0], Gradient(0));
  Replace(cdib[1], Gradient(97));
  Replace(cdib[CDIB_SCREEN], Gradient(0));
  // a window frame and menu to keep over both pictures
  Replace(g_WindowDib, Gradient(31));
  Replace(g_WinMenuDib, Gradient(53));

  scenario->keepWindow = kept ? 1 : 0;
  scenario->subState = 0;
  game->mode = MODE_TRANSITION;
  constexpr std::int32_t kDuration = 1000;
  scenario->StepTransition(static_cast<std::uint8_t>(effect), kDuration);  // the start
  // the rule dissolves get a rule picture of their own
  Replace(g_TransMask, Gradient(11));
  // progress = elapsed x 255 / duration, rounded up to the elapsed time that gives it
  const std::uint32_t elapsed = static_cast<std::uint32_t>((progress * kDuration + 254) / 255);
  clock.clock().Set(scenario->fxStart + elapsed);

  const double memcpySeconds = velmora::bench::MemcpySeconds(kFrameBytes);
  double seconds = 0;
  for (auto _ : state) {
    scenario->subState = 1;
    const auto start = std::chrono::steady_clock::now();
    scenario->StepTransition(static_cast<std::uint8_t>(effect), kDuration);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(cdib[CDIB_SCREEN]->GetBits());
  }
  if (scenario->fadeLevel != progress) state.SkipWithError("the frame was not drawn at the progress asked for");
  velmora::bench::SetMemcpyRatio(state, "x_memcpy", memcpySeconds, seconds);

  delete scenario;
  g_Scenario = nullptr;
  delete game;
  g_GameMain = nullptr;
  for (CDib*& d : cdib) Replace(d, nullptr);
}
BENCHMARK(BM_TransitionModeFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(0, TRANS_COUNT - 1, 1), {64, 128, 192}, {0, 1}})
    ->ArgNames({"effect", "progress", "kept"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.02);

}  // namespace
