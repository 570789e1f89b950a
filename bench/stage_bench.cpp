// The stage compositor: a message-mode frame with its window painter over
// four 400x300 layers (32-bit opacity, additive, multiply, and a 32-bit layer
// turned 30 degrees), and a layer-wait frame of the same layers, each over a
// memcpy of the 800x600 frame.
#include <benchmark/benchmark.h>

#include "bench/bench_fixture.h"

namespace {

using velmora::bench::Filled;
using velmora::bench::kFrameBytes;
using velmora::bench::Replace;

// The message window's objects over the four layers: 32-bit opacity,
// additive, multiply, 32-bit turned.
class StageScene : public velmora::bench::MessageWindowScene {
 public:
  StageScene() {
    struct Layer {
      int x, y, bits, kind, angle;
      std::uint32_t colour;
    };
    const Layer layers[] = {{0, 0, 32, 0, 0, 0x80C08040}, {400, 0, 24, 20, 0, 0xFF203040},
                            {0, 300, 24, 21, 0, 0xFFC0A080}, {600, 450, 32, 0, 30, 0xC04080C0}};
    for (int i = 0; i < 4; ++i) {
      const Layer& l = layers[i];
      Replace(g_LayerDib[i], Filled(400, 300, l.colour, l.bits));
      StageLayer& r = g_Scenario->stageLayers[i];
      r.cur = r.from = r.to = LayerRect{static_cast<std::int16_t>(l.x), static_cast<std::int16_t>(l.y), 400, 300,
                                        0, 0, 400, 300};
      r.started = 1;
      r.level = 200;
      r.motionKind = static_cast<std::uint8_t>(l.kind);
      r.angleFrom = r.angle = l.angle;
    }
  }
};

void BM_StageMessageFrame(benchmark::State& state) {
  StageScene scene;
  CScenario& s = *g_Scenario;
  scene.ShowWholeLine();
  for (auto _ : state) {
    s.ComposeStage();
    s.DrawMessageWindow();
    benchmark::ClobberMemory();
  }
  velmora::bench::SetMemcpyRatio(state, "memcpy_ratio", velmora::bench::MemcpySeconds(kFrameBytes));
}

void BM_StageLayerWaitFrame(benchmark::State& state) {
  StageScene scene;
  CScenario& s = *g_Scenario;
  g_GameMain->mode = MODE_LAYER_WAIT;
  for (auto _ : state) {
    s.ComposeStage();
    benchmark::ClobberMemory();
  }
  velmora::bench::SetMemcpyRatio(state, "memcpy_ratio", velmora::bench::MemcpySeconds(kFrameBytes));
}

BENCHMARK(BM_StageMessageFrame);
BENCHMARK(BM_StageLayerWaitFrame);

}  // namespace
