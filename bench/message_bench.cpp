// The message window: a whole message-mode frame of the painter (the scene,
// the window at its alpha, a line of 46 characters, the name plate and the
// click-wait icon) over a memcpy of the frame; and one character of a line as
// the horizontal renderer draws it, one step a character.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/memcpy_baseline.h"
#include "bench/sample_line.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"

namespace {

constexpr const char* kLine = velmora::bench::kSampleLine;
constexpr int kChars = velmora::bench::kSampleLineChars;
constexpr std::size_t kFrameBytes = 800 * 600 * 4;

CDib* Surface(int w, int h, std::uint32_t colour) {
  auto* dib = new CDib;
  dib->Create(nullptr, w, h, 32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) *dib->PixelAt(x, y) = colour;
  return dib;
}

void Replace(CDib*& slot, CDib* with) {
  delete slot;
  slot = with;
}

// The program's objects a message frame needs, with window pictures of the
// real sizes (partly transparent, as the game's are).
class MessageScene {
 public:
  MessageScene() {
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
    g_GameMain->mode = MODE_MESSAGE;
    g_Scenario->messageText = new char[sizeof velmora::bench::kSampleLine];
    std::memcpy(g_Scenario->messageText, kLine, sizeof velmora::bench::kSampleLine);
  }
  ~MessageScene() {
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
  // The pen at the start of the line, drawing one character a step.
  void StartLine() {
    CScenario& s = *g_Scenario;
    s.subState = 2;
    s.textLine = s.textColumn = s.textPage = 0;
    s.penX = 52;
    s.penY = 16;
  }
};

void BM_MessageFrame(benchmark::State& state) {
  MessageScene scene;
  CScenario& s = *g_Scenario;
  g_SystemData.textSpeed = 100;
  scene.StartLine();
  s.StepText(s.messageText);  // the whole line onto the text layer
  s.windowShown = 1;
  s.namePlate = 1;
  s.subState = 3;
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
  MessageScene scene;
  CScenario& s = *g_Scenario;
  g_SystemData.textSpeed = 100;
  scene.StartLine();
  s.StepText(s.messageText);
  s.windowShown = 1;
  s.namePlate = 1;
  s.subState = 3;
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
  MessageScene scene;
  CScenario& s = *g_Scenario;
  s.subState = 3;
  g_SystemData.skipAll = 1;
  g_MouseState->x = 740;
  g_MouseState->y = 578;
  for (auto _ : state) benchmark::DoNotOptimize(s.HitTestQuickMenu());
}

void BM_MessageCharacter(benchmark::State& state) {
  MessageScene scene;
  CScenario& s = *g_Scenario;
  g_SystemData.textSpeed = 200;  // the next character in the next step, no delay
  scene.StartLine();
  s.StepText(s.messageText);  // every glyph rasterised once
  scene.StartLine();
  int drawn = 0;
  for (auto _ : state) {
    s.StepText(s.messageText);
    if (++drawn == kChars) {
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
