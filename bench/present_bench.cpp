// The present path: the paint handler's copy of the 800x600 back surface into
// the window and its presentation, and one idle frame of the mode machine.
// Each reports "x_memcpy": its time over that of a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "graphics/dib.h"
#include "platform/time.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/wndproc.h"

namespace {

constexpr std::size_t kFrameBytes = 800 * 600 * 4;

template <typename Body>
void Measure(benchmark::State& state, Body body) {
  const double memcpySeconds = velmora::bench::MemcpySeconds(kFrameBytes);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
  velmora::bench::SetMemcpyRatio(state, "x_memcpy", memcpySeconds, seconds);
}

// The game window with its globals, made through the real window procedure.
struct GameWindow {
  GameWindow() {
    // without a display the benchmarks run on SDL's off-screen driver
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::ResetWindowSystem();
    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.lpszClassName = "bench";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "bench", "bench", 0xCA0000, 0, 0, 806, 625, nullptr, nullptr, nullptr, nullptr);
  }
  ~GameWindow() {
    if (window) DestroyWindow(window);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    platform::ResetWindowSystem();
  }
  HWND window = nullptr;
};

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<std::uint8_t> from(kFrameBytes, 1), to(kFrameBytes);
  Measure(state, [&] {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::DoNotOptimize(to.data());
  });
}
BENCHMARK(BM_FrameMemcpy);

void BM_PaintAndPresent(benchmark::State& state) {
  GameWindow game;
  if (!game.window || !cdib[CDIB_SCREEN]) {
    state.SkipWithError("no window");
    return;
  }
  Measure(state, [&] {
    InvalidateRect(game.window, nullptr, FALSE);
    SendMessageA(game.window, WM_PAINT, 0, 0);
  });
}
BENCHMARK(BM_PaintAndPresent)->Unit(benchmark::kMicrosecond);

void BM_PresentOnly(benchmark::State& state) {
  GameWindow game;
  if (!game.window) {
    state.SkipWithError("no window");
    return;
  }
  Measure(state, [&] { platform::PresentWindow(game.window); });
}
BENCHMARK(BM_PresentOnly)->Unit(benchmark::kMicrosecond);

// One frame of a mode whose step draws nothing and does not sleep.
void BM_IdleFrame(benchmark::State& state) {
  GameWindow game;
  if (!game.window || !g_GameMain) {
    state.SkipWithError("no window");
    return;
  }
  platform::ScopedFakeClock clock;
  g_GameMain->mode = MODE_SCRIPT;
  Measure(state, [&] { g_GameMain->RunFrame(); });
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
