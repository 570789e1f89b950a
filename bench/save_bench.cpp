// Building a saved game's record and serialising it (the bytes the slot file
// receives), next to a memcpy of the record's bytes ("x_memcpy").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "graphics/dib.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "scenario/scenario.h"
#include "screens/save_record.h"
#include "shell/game_main.h"
#include "shell/wndproc.h"

namespace {

void BM_BuildSaveRecord(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::ResetWindowSystem();
  WNDCLASSA wc{};
  wc.lpfnWndProc = WndProc;
  wc.lpszClassName = "bench-save";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "bench-save", "bench", 0xCA0000, 0, 0, 806, 625, nullptr, nullptr, nullptr, nullptr);
  if (!window || !g_GameMain || !g_Scenario || !cdib[0]) {
    state.SkipWithError("no game");
    return;
  }
  // a full history, as a long game has it
  g_GameMain->historyCount = 250;
  for (int e = 0; e < 250; ++e) std::memset(g_GameMain->historyText[e], 'a' + e % 26, 200);
  std::vector<unsigned char> file(kSaveRecordSize);
  const double memcpySeconds = velmora::bench::MemcpySeconds(kSaveRecordSize);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    BuildSaveRecord();
    std::memcpy(file.data(), &g_SaveRecord, kSaveRecordSize);
    benchmark::DoNotOptimize(file.data());
    benchmark::ClobberMemory();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveRecordSize));
  velmora::bench::SetMemcpyRatio(state, "x_memcpy", memcpySeconds, seconds);
  DestroyWindow(window);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  platform::ResetWindowSystem();
}
BENCHMARK(BM_BuildSaveRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
