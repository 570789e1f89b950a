// One frame of the gallery's viewer while a 1600x1200 picture is dragged: the
// scroll, its clamping and the 800x600 part of the picture copied to the
// screen, next to a memcpy of the 800x600 screen ("x_memcpy").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/memcpy_baseline.h"
#include "graphics/dib.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "screens/cg_gallery_screen.h"
#include "shell/input.h"
#include "shell/wndproc.h"

namespace {

constexpr std::size_t kFrameBytes = 800 * 600 * 4;

void BM_ViewerDragFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::ResetWindowSystem();
  WNDCLASSA wc{};
  wc.lpfnWndProc = WndProc;
  wc.lpszClassName = "bench-viewer";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "bench-viewer", "bench", 0xCA0000, 0, 0, 806, 625, nullptr, nullptr, nullptr, nullptr);
  if (!window || !g_MouseState || !cdib[CDIB_SCREEN]) {
    state.SkipWithError("no window");
    return;
  }
  CDib* picture = cdib[5] = new CDib;
  picture->Create(nullptr, 1600, 1200, 32);
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1600; ++x) picture->SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 5 + y * 3));
  CCgGalleryScreen gallery;
  gallery.state = 6;
  gallery.scrollable = 1;
  gallery.viewWidth = 800;
  gallery.viewHeight = 600;
  CMouseState& mouse = *g_MouseState;
  mouse.lButton = 1;
  int step = 0;
  const double memcpySeconds = velmora::bench::MemcpySeconds(kFrameBytes);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // the cursor swings back and forth, so the picture moves every frame
    step = (step + 1) % 64;
    mouse.x = 400 + (step < 32 ? -step : step - 64) * 7;
    mouse.y = 300 + (step < 32 ? -step : step - 64) * 5;
    gallery.StepViewer(window);
    benchmark::DoNotOptimize(cdib[CDIB_SCREEN]->GetBits());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
  velmora::bench::SetMemcpyRatio(state, "x_memcpy", memcpySeconds, seconds);
  mouse.lButton = 0;
  ReleaseCapture();
  delete cdib[5];
  cdib[5] = nullptr;
  DestroyWindow(window);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  platform::ResetWindowSystem();
}
BENCHMARK(BM_ViewerDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
