// One frame of the title menu: the background, the ambient picture blended
// in, the logo with its shadow and the five labels (one hovered), next to a
// memcpy of the 800x600 screen ("x_memcpy").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/memcpy_baseline.h"
#include "graphics/dib.h"
#include "platform/time.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "screens/title_screen.h"
#include "shell/input.h"
#include "shell/wndproc.h"

namespace {

constexpr std::size_t kFrameBytes = 800 * 600 * 4;

// A surface with every pixel from f(x, y) (0xAARRGGBB).
template <class F>
CDib* Painted(int w, int h, F f) {
  CDib* d = new CDib;
  d->Create(nullptr, w, h, 32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d->SetPixel(x, y, f(x, y));
  return d;
}

void BM_TitleMenuFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::ResetWindowSystem();
  WNDCLASSA wc{};
  wc.lpfnWndProc = WndProc;
  wc.lpszClassName = "bench-title";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "bench-title", "bench", 0xCA0000, 0, 0, 806, 625, nullptr, nullptr, nullptr, nullptr);
  if (!window || !g_MouseState || !cdib[CDIB_SCREEN]) {
    state.SkipWithError("no window");
    return;
  }
  // pictures of the title's sizes, with soft alpha where the real ones have it
  cdib[1] = Painted(800, 600, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 3 + y); });
  cdib[3] = Painted(124, 220, [](int x, int) { return (x % 3 ? 0xFF000000u : 0x80000000u) | 0xE0D0A0u; });
  cdib[4] = Painted(72, 220, [](int x, int) { return (x % 2 ? 0xFF000000u : 0u) | 0xC0C0C0u; });
  cdib[5] = Painted(489, 555, [](int x, int y) { return static_cast<std::uint32_t>((x + y) & 0xFF) << 24 | 0x6080E0u; });
  cdib[7] = Painted(578, 600, [](int x, int y) { return ((x / 8 + y / 8) % 2 ? 0xFF000000u : 0u) | 0xF0E0C0u; });
  CTitleScreen title;
  title.state = 2;
  title.extrasUnlocked = 1;
  title.ambientIndex = title.ambientPrev = 5;  // the largest ambient picture
  g_MouseState->x = 110;
  g_MouseState->y = 350;  // on item 2
  const double memcpySeconds = velmora::bench::MemcpySeconds(kFrameBytes);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    title.startTime = timeGetTime() - 3000;  // the ambient picture half faded in
    title.StepMenu(window);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
  velmora::bench::SetMemcpyRatio(state, "x_memcpy", memcpySeconds, seconds);
  DestroyWindow(window);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  platform::ResetWindowSystem();
}
BENCHMARK(BM_TitleMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
