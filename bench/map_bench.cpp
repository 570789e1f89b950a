// One frame of the map's leaving halfway through: the clean map copied, the
// seven labels of row 13 at their fading level, the chosen label at its own,
// its stretched glow and its highlight at the pulse, next to a memcpy of the
// 800x600 screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/memcpy_baseline.h"
#include "graphics/dib.h"
#include "platform/time.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/wndproc.h"

namespace {

constexpr std::size_t kFrameBytes = 800 * 600 * 4;

template <class F>
CDib* Painted(int w, int h, F f) {
  CDib* d = new CDib;
  d->Create(nullptr, w, h, 32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d->SetPixel(x, y, f(x, y));
  return d;
}

void BM_MapLeavingFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::ResetWindowSystem();
  WNDCLASSA wc{};
  wc.lpfnWndProc = WndProc;
  wc.lpszClassName = "bench-map";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "bench-map", "bench", 0xCA0000, 0, 0, 806, 625, nullptr, nullptr, nullptr, nullptr);
  if (!window || !g_Scenario || !cdib[CDIB_SCREEN] || !g_MouseState) {
    state.SkipWithError("no window");
    return;
  }
  CScenario& s = *g_Scenario;
  auto put = [](int slot, CDib* d) {
    delete cdib[slot];
    cdib[slot] = d;
  };
  // the map, and the label sheet with soft edges so the blends do real work
  put(1, Painted(800, 600, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 5 + y * 800); }));
  put(5, Painted(800, 600, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 5 + y * 800); }));
  put(3, Painted(354, 280, [](int x, int y) {
        const std::uint32_t a = (x % 3 == 0) ? 0x80000000u : 0xFF000000u;
        return a | (0x20A040u + static_cast<std::uint32_t>(x + 256 * y));
      }));
  s.mapRow = 13;  // the row of seven places
  s.mapFlag = 1;
  for (int k = 0; k < 7; ++k) s.mapVisited[k] = static_cast<std::uint8_t>(k % 2);
  s.InitMapMove();
  s.skipEffects = 0;
  s.skipMode = 0;
  g_MouseState->ctrl = g_MouseState->lButton = 0;
  if (g_GameMain) g_GameMain->mode = MODE_MAP_MOVE;
  const double memcpySeconds = velmora::bench::MemcpySeconds(kFrameBytes);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    s.subState = 3;
    s.mapHover = 5;
    s.stepStart = timeGetTime() - 250;  // the pulse at its peak, the labels half faded
    s.StepMapMove();
    benchmark::DoNotOptimize(cdib[CDIB_SCREEN]->PixelAt(0, 0));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (s.subState != 3) state.SkipWithError("the leaving ended");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
  velmora::bench::SetMemcpyRatio(state, "x_memcpy", memcpySeconds, seconds);
  DestroyWindow(window);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  platform::ResetWindowSystem();
}
BENCHMARK(BM_MapLeavingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
