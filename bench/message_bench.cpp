// The message window: a whole message-mode frame of the painter (the scene,
// the window at its alpha, a line of 46 characters, the name plate and the
// click-wait icon) over a memcpy of the frame; and one character of a line as
// the horizontal renderer draws it, one step a character.
#include <benchmark/benchmark.h>

#include "bench/bench_fixture.h"
#include "platform/time.h"

namespace {

using velmora::bench::kFrameBytes;
using velmora::bench::MessageWindowScene;

void BM_MessageFrame(benchmark::State& state) {
  MessageWindowScene scene;
  CScenario& s = *g_Scenario;
  scene.ShowWholeLine();
  for (auto _ : state) {
    s.DrawMessageWindow();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
  velmora::bench::SetMemcpyRatio(state, "memcpy_ratio", velmora::bench::MemcpySeconds(kFrameBytes));
}

// The same frame with the quick menu busy: argument 1, the save button's glow
// (kept rising); 2, the skip indicator running. Its memcpy_ratio less the
// plain frame's is what the quick menu adds.
void BM_MessageFrameQuickMenu(benchmark::State& state) {
  MessageWindowScene scene;
  CScenario& s = *g_Scenario;
  scene.ShowWholeLine();
  const bool glow = state.range(0) == 1;
  s.quickMenuPhase = 1;
  s.quickMenuItem = glow ? 3 : 1;
  s.popupState = glow ? 1 : 3;
  s.skipMode = glow ? 0 : 1;
  s.popupFrame = 10;
  for (auto _ : state) {
    s.popupStart = timeGetTime() - 100;  // mid-glow; the indicator steps a frame each time
    s.DrawMessageWindow();
    if (s.popupFrame >= 30) s.popupFrame = 10;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
  velmora::bench::SetMemcpyRatio(state, "memcpy_ratio", velmora::bench::MemcpySeconds(kFrameBytes));
}

// The hit test the renderers run every frame, with the cursor on a button.
void BM_QuickMenuHitTest(benchmark::State& state) {
  MessageWindowScene scene;
  CScenario& s = *g_Scenario;
  s.subState = 3;
  g_SystemData.skipAll = 1;
  g_MouseState->x = 740;
  g_MouseState->y = 578;
  for (auto _ : state) benchmark::DoNotOptimize(s.HitTestQuickMenu());
}

void BM_MessageCharacter(benchmark::State& state) {
  MessageWindowScene scene;
  CScenario& s = *g_Scenario;
  g_SystemData.textSpeed = 200;  // the next character in the next step, no delay
  scene.StartLine();
  s.StepText(s.messageText);  // every glyph rasterised once
  scene.StartLine();
  int drawn = 0;
  for (auto _ : state) {
    s.StepText(s.messageText);
    if (++drawn == velmora::bench::kSampleLineChars) {
      scene.StartLine();
      drawn = 0;
    }
  }
  state.counters["us_per_char"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  velmora::bench::SetMemcpyRatio(state, "memcpy_ratio_cell", velmora::bench::MemcpySeconds(24 * 24 * 4));
}

BENCHMARK(BM_MessageFrame);
BENCHMARK(BM_MessageFrameQuickMenu)->Arg(1)->Arg(2);
BENCHMARK(BM_QuickMenuHitTest);
BENCHMARK(BM_MessageCharacter);

}  // namespace
