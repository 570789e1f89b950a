// One frame of the deduction intro halfway through its slide: the game
// picture copied, the shade and the panel blended at the fade level, and a
// list of forty persons, next to a memcpy of the 800x600 screen.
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

template <class F>
CDib* Painted(int w, int h, F f) {
  CDib* d = new CDib;
  d->Create(nullptr, w, h, 32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d->SetPixel(x, y, f(x, y));
  return d;
}

void BM_InferIntroMidSlide(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::ResetWindowSystem();
  WNDCLASSA wc{};
  wc.lpfnWndProc = WndProc;
  wc.lpszClassName = "bench-infer";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "bench-infer", "bench", 0xCA0000, 0, 0, 806, 625, nullptr, nullptr, nullptr, nullptr);
  if (!window || !g_Scenario || !cdib[CDIB_SCREEN]) {
    state.SkipWithError("no window");
    return;
  }
  CScenario& s = *g_Scenario;
  s.inferQuestion = 4;  // a person question with a greyed set
  s.personCount = 40;
  for (int j = 0; j < 40; ++j) {
    s.personList[j] = static_cast<std::uint8_t>(j);
    s.personNameStage[j] = static_cast<std::uint8_t>(1 + j % 2);
  }
  auto put = [](int slot, CDib* d) {
    delete cdib[slot];
    cdib[slot] = d;
  };
  put(0, Painted(800, 600, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 3 + y); }));
  s.subState = 0;
  s.StepInferIntro();  // the set-up: sheets (missing here, so made below) and the copy
  put(2, Painted(800, 600, [](int x, int) { return (x < 200 ? 0u : 0xFF000000u) | 0x405060u; }));
  put(10, Painted(800, 600, [](int, int) { return 0xC0000000u; }));
  put(3, Painted(350, 420, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x + 256 * y); }));
  put(4, Painted(264, 900, [](int x, int y) { return (x % 7 ? 0xFF000000u : 0x60000000u) | (0xE0D0C0u ^ static_cast<std::uint32_t>(y)); }));
  const double memcpySeconds = velmora::bench::MemcpySeconds(kFrameBytes);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    s.subState = 1;
    s.stepStart = timeGetTime() - 250;  // mid-slide: fade level 85, the panel 128 pixels on its way
    s.StepInferIntro();
    benchmark::DoNotOptimize(cdib[CDIB_SCREEN]->PixelAt(0, 0));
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
BENCHMARK(BM_InferIntroMidSlide)->Unit(benchmark::kMicrosecond);

}  // namespace
