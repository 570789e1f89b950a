// A backlog redraw as a scroll or a hover change does it: the composed
// background over the screen, then four history entries of three rows each
// with their names, next to a memcpy of the frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/bench_fixture.h"
#include "screens/backlog_screen.h"

namespace {

using velmora::bench::Filled;
using velmora::bench::kFrameBytes;

void BM_BacklogRedraw(benchmark::State& state) {
  g_GameMain = new CGameMain(nullptr, nullptr);
  g_GlyphRenderer = new CGlyphRenderer(nullptr);
  g_GlyphRenderer->SetFont(24, 0);
  cdib[21] = Filled(800, 600, 0x182838);
  cdib[CDIB_SCREEN] = Filled(800, 600, 0);
  // 69 characters: three rows of 23
  const std::string text = std::string(velmora::bench::kSampleLine) + std::string(velmora::bench::kSampleLine, 46);
  const char name[] = "\x92\x54\x92\xe3";  // 探偵
  for (int i = 0; i < 4; ++i) {
    std::memcpy(g_GameMain->historyText[i], text.data(), text.size());
    std::memcpy(g_GameMain->historyName[i], name, sizeof name - 1);
  }
  g_GameMain->historyCount = 5;
  auto* screen = new CBacklogScreen;
  screen->DrawPage(cdib[CDIB_SCREEN], 0);  // every glyph rasterised once
  for (auto _ : state) {
    screen->DrawBase(cdib[CDIB_SCREEN], 0);
    screen->DrawPage(cdib[CDIB_SCREEN], 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
  velmora::bench::SetMemcpyRatio(state, "memcpy_ratio", velmora::bench::MemcpySeconds(kFrameBytes));
  delete screen;
  delete g_GlyphRenderer;
  g_GlyphRenderer = nullptr;
  delete g_GameMain;
  g_GameMain = nullptr;
  for (int i : {21, static_cast<int>(CDIB_SCREEN)}) {
    delete cdib[i];
    cdib[i] = nullptr;
  }
}

}  // namespace

BENCHMARK(BM_BacklogRedraw)->Unit(benchmark::kMicrosecond);
