// A frame of the chapter card in its first phase: the whole-screen cross-fade
// from the scene to the card, the grain stretched over the picture band and
// both scrolling film bars. Reports "x_memcpy": its time over that of a
// memcpy of an 800x600 picture.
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
#include "shell/wndproc.h"

namespace {

constexpr std::size_t kFrameBytes = 800 * 600 * 4;

struct GameWindow {
  GameWindow() {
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
  bool ok() const { return window && g_Scenario && cdib[CDIB_SCREEN]; }
  HWND window = nullptr;
};

// A surface of a pattern; with alpha, its fourth byte runs through every value.
CDib* Pattern(int w, int h, std::uint32_t seed, bool alpha) {
  CDib* d = new CDib;
  d->Create(nullptr, w, h, 32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t a = alpha ? static_cast<std::uint32_t>((x * 3 + y * 5) & 0xFF) << 24 : 0xFF000000u;
      d->SetPixel(x, y, a | ((x * 7 + y * 13) * seed & 0xFFFFFF));
    }
  return d;
}
void Replace(CDib*& slot, CDib* d) {
  delete slot;
  slot = d;
}

void BM_ChapterCardCrossfadeFrame(benchmark::State& state) {
  GameWindow game;
  if (!game.ok()) return state.SkipWithError("no window");
  platform::ScopedFakeClock clock(100000);
  Replace(cdib[0], Pattern(800, 600, 1, false));
  Replace(cdib[1], Pattern(800, 600, 2, false));
  Replace(cdib[2], Pattern(800, 160, 3, true));
  Replace(cdib[3], Pattern(1200, 1800, 5, true));
  Replace(cdib[4], Pattern(230, 440, 7, true));
  CScenario& s = *g_Scenario;
  const double memcpySeconds = velmora::bench::MemcpySeconds(kFrameBytes);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    s.subState = 1;
    s.subState2 = 0;
    s.stepStart = 100000 - 400;  // half way through the cross-fade
    s.noiseTime = 100000 - 16;   // the grain and the bars step in every frame
    s.StepChapterCard();
    benchmark::DoNotOptimize(cdib[CDIB_SCREEN]->GetBits());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  velmora::bench::SetMemcpyRatio(state, "x_memcpy", memcpySeconds, seconds);
  s.subState = 0;
  s.subState2 = 0;
}
BENCHMARK(BM_ChapterCardCrossfadeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
