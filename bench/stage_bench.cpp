// The stage compositor: a message-mode frame with its window painter over
// four 400x300 layers (32-bit opacity, additive, multiply, and a 32-bit layer
// turned 30 degrees), and a layer-wait frame of the same layers, each over a
// memcpy of the 800x600 frame.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/memcpy_baseline.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"

namespace {

// あの夜、館の扉は確かに閉まっていた。鍵を持っていたのは執事だけのはずだが、彼は何も知らないと
const char kLine[] =
    "\x82\xa0\x82\xcc\x96\xe9\x81\x41\x8a\xd9\x82\xcc\x94\xe0\x82\xcd\x8a\x6d\x82\xa9\x82\xc9\x95\xc2\x82\xdc\x82"
    "\xc1\x82\xc4\x82\xa2\x82\xbd\x81\x42\x8c\xae\x82\xf0\x8e\x9d\x82\xc1\x82\xc4\x82\xa2\x82\xbd\x82\xcc\x82\xcd"
    "\x8e\xb7\x8e\x96\x82\xbe\x82\xaf\x82\xcc\x82\xcd\x82\xb8\x82\xbe\x82\xaa\x81\x41\x94\xde\x82\xcd\x89\xbd\x82"
    "\xe0\x92\x6d\x82\xe7\x82\xc8\x82\xa2\x82\xc6";
constexpr std::size_t kFrameBytes = 800 * 600 * 4;

CDib* Surface(int w, int h, std::uint32_t colour, int bits = 32) {
  auto* dib = new CDib;
  dib->Create(nullptr, w, h, 32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) *dib->PixelAt(x, y) = colour;
  dib->bitCount = static_cast<DWORD>(bits);
  return dib;
}

void Replace(CDib*& slot, CDib* with) {
  delete slot;
  slot = with;
}

class StageScene {
 public:
  StageScene() {
    ResetSystemData();
    g_SystemData.windowTransparency = 40;
    g_GameMain = new CGameMain(nullptr, nullptr);
    g_MouseState = new CMouseState;
    g_KeyState = new CKeyState;
    g_GlyphRenderer = new CGlyphRenderer(nullptr);
    g_GlyphRenderer->SetFont(24, 0);
    cdib[0] = Surface(800, 600, 0xFF405060);
    cdib[CDIB_SCREEN] = Surface(800, 600, 0);
    g_Scenario = new CScenario(nullptr);
    Replace(g_WindowDib, Surface(800, 120, 0xFF203040));
    Replace(g_WindowWDib, Surface(800, 120, 0x80101010));
    Replace(g_WindowLDib, Surface(800, 120, 0x00000000));
    Replace(g_TextLayerDib, Surface(800, 120, 0x80101010));
    Replace(g_WinNameDib, Surface(160, 40, 0xFF102030));
    Replace(g_WinNameWDib, Surface(160, 40, 0x80FFFFFF));
    Replace(g_WNameDib, Surface(640, 260, 0xFFC0C0C0));
    Replace(g_WinMenuDib, Surface(80, 158, 0xC0808080));
    Replace(g_WindowPDib, Surface(600, 62, 0xC0A0A0A0));
    Replace(g_CWaitDib, Surface(480, 60, 0xC0404040));
    CScenario& s = *g_Scenario;
    s.messageText = new char[sizeof kLine];
    std::memcpy(s.messageText, kLine, sizeof kLine);
    // the four layers: 32-bit opacity, additive, multiply, 32-bit turned
    struct Layer {
      int x, y, bits, kind, angle;
      std::uint32_t colour;
    };
    const Layer layers[] = {{0, 0, 32, 0, 0, 0x80C08040}, {400, 0, 24, 20, 0, 0xFF203040},
                            {0, 300, 24, 21, 0, 0xFFC0A080}, {600, 450, 32, 0, 30, 0xC04080C0}};
    for (int i = 0; i < 4; ++i) {
      const Layer& l = layers[i];
      Replace(g_LayerDib[i], Surface(400, 300, l.colour, l.bits));
      StageLayer& r = s.stageLayers[i];
      r.cur = r.from = r.to = LayerRect{static_cast<std::int16_t>(l.x), static_cast<std::int16_t>(l.y), 400, 300,
                                        0, 0, 400, 300};
      r.started = 1;
      r.level = 200;
      r.motionKind = static_cast<std::uint8_t>(l.kind);
      r.angleFrom = r.angle = l.angle;
    }
  }
  ~StageScene() {
    delete g_Scenario;
    g_Scenario = nullptr;
    delete g_GameMain;
    g_GameMain = nullptr;
    delete g_GlyphRenderer;
    g_GlyphRenderer = nullptr;
    delete g_MouseState;
    g_MouseState = nullptr;
    delete g_KeyState;
    g_KeyState = nullptr;
    for (CDib*& d : cdib) {
      delete d;
      d = nullptr;
    }
  }
};

void BM_StageMessageFrame(benchmark::State& state) {
  StageScene scene;
  CScenario& s = *g_Scenario;
  g_GameMain->mode = MODE_MESSAGE;
  g_SystemData.textSpeed = 100;
  s.subState = 2;
  s.textLine = s.textColumn = s.textPage = 0;
  s.penX = 52;
  s.penY = 16;
  s.StepText(s.messageText);  // the whole line of 46 characters onto the text layer
  s.windowShown = 1;
  s.namePlate = 1;
  s.subState = 3;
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
