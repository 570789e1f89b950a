// The sample game started to its first logo frame: WinMain's start-up (the
// one-copy lock, the window, the save folder, the settings, the fonts, the
// archives and the logo's pictures) in a copy of the built game folder, then
// the message loop until the first frame has run and been presented. Timed by
// the wall clock in milliseconds; a start has no memcpy of the same bytes to
// be compared with, and the process's own start (some milliseconds of loading
// the program) comes before it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "bench/bench_fixture.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "shell/game_main.h"
#include "shell/winmain.h"

namespace {

namespace fs = std::filesystem;

void BM_SampleStartToFirstLogoFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  velmora::bench::GameFolder folder("velmora-start-");
  // the one-copy lock of its own, so a game played beside the benchmark does not stop it
  const fs::path runtime = folder.path() / "runtime";
  fs::create_directories(runtime);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  fs::copy(VELMORA_SAMPLE_GAME_DIR, folder.path() / "game", fs::copy_options::recursive);
  fs::current_path(folder.path() / "game");
  for (auto _ : state) {
    platform::ResetWindowSystem();
    const auto start = std::chrono::steady_clock::now();
    int code = 0;
    if (!WinMainStartUp(nullptr, SW_SHOWNORMAL, &code)) {
      state.SkipWithError("the game did not start");
      break;
    }
    bool framed = false;
    for (int pass = 0; pass < 100000 && !framed; ++pass) {
      const PumpResult r = WinMainPump(&code);
      if (r == PumpResult::kQuit) break;
      framed = r == PumpResult::kFrame && g_GameMain && g_GameMain->mode == MODE_LOGO;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!framed) {
      state.SkipWithError("no logo frame");
      break;
    }
    state.SetIterationTime(seconds);
    // taken down again as the window's closing does, outside the time
    if (HWND w = FindWindowA(kWindowClassName, kWindowTitle)) DestroyWindow(w);
    for (int pass = 0; pass < 100000 && WinMainPump(&code) != PumpResult::kQuit; ++pass) {
    }
  }
  fs::current_path(folder.path());
  platform::ResetWindowSystem();
}
BENCHMARK(BM_SampleStartToFirstLogoFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
