// The present path: the paint handler's copy of the 800x600 back surface into
// the window and its presentation, and one idle frame of the mode machine.
// Each reports "x_memcpy": its time over that of a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_fixture.h"
#include "platform/time.h"

namespace {

using velmora::bench::GameWindow;
using velmora::bench::kFrameBytes;
using velmora::bench::MeasureFrame;

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<std::uint8_t> from(kFrameBytes, 1), to(kFrameBytes);
  MeasureFrame(state, [&] {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::DoNotOptimize(to.data());
  });
}
BENCHMARK(BM_FrameMemcpy);

void BM_PaintAndPresent(benchmark::State& state) {
  GameWindow game;
  if (!game.ok()) return state.SkipWithError("no window");
  MeasureFrame(state, [&] {
    InvalidateRect(game.window, nullptr, FALSE);
    SendMessageA(game.window, WM_PAINT, 0, 0);
  });
}
BENCHMARK(BM_PaintAndPresent)->Unit(benchmark::kMicrosecond);

void BM_PresentOnly(benchmark::State& state) {
  GameWindow game;
  if (!game.window) return state.SkipWithError("no window");
  MeasureFrame(state, [&] { platform::PresentWindow(game.window); });
}
BENCHMARK(BM_PresentOnly)->Unit(benchmark::kMicrosecond);

// One frame of a mode whose step draws nothing and does not sleep.
void BM_IdleFrame(benchmark::State& state) {
  GameWindow game;
  if (!game.ok()) return state.SkipWithError("no window");
  platform::ScopedFakeClock clock;
  g_GameMain->mode = MODE_SCRIPT;
  MeasureFrame(state, [&] { g_GameMain->RunFrame(); });
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
