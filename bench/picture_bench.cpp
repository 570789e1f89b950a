// The picture commands and the character motions:
// - an 800x600 24-bit background loaded into slot 1 by its command, with the
//   two clean copies it makes, over the plain load of the same BMP
//   ("x_bmp_load");
// - the animator's part of a painted frame with five sprites in motion (five
//   300x550 alpha sprites drawn onto the back surface at levels between 1 and
//   254, after the painter has copied slot 0 there) over a memcpy of the
//   frame ("x_memcpy").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_fixture.h"
#include "platform/msgbox.h"
#include "platform/time.h"
#include "tools/lib/bmp_writer.h"

namespace {

using velmora::bench::kFrameBytes;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The game objects the commands work on, made without a window, over a game
// folder of their own.
class Stage {
 public:
  Stage() {
    objects_.MakeScenario();
    for (int slot : {0, CDIB_SCREEN}) {
      cdib[slot] = new CDib();
      cdib[slot]->Create(nullptr, 800, 600, 32);
      cdib[slot]->FillRect(0, 0, 800, 600, 0);
    }
  }
  void Write(const std::string& relative, const std::string& bytes) const { folder_.Write(relative, bytes); }
  bool Script(const std::string& text) { return velmora::bench::LoadScriptText(*g_Scenario, text); }
  CScenario* scenario() const { return g_Scenario; }

 private:
  platform::ScopedMessageBoxHook boxes_{IDOK};
  velmora::bench::GameFolder folder_{"velmora_picture_bench_"};
  velmora::bench::GameObjects objects_;  // its scenario takes slots 65 and 66, the sprites and the motion picture with it
};

void BM_LoadBackgroundIntoSlotOne(benchmark::State& state) {
  Stage stage;
  velmora::tools::BmpImage image{800, 600, std::vector<std::uint32_t>(800 * 600)};
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
  stage.Write("bmp/bg01.bmp", velmora::tools::EncodeBmp(image, {}));
  if (!stage.Script("SCR_LOAD_BG slot=1 \"bg01.bmp\"")) {
    state.SkipWithError("script");
    return;
  }
  const std::string path = g_ResFolder.GetResPath(FOLDER_BMP) + "bg01.bmp";

  // Each turn times the plain load of the same picture into a new surface
  // beside the command, so both see the same caches.
  CScenario* s = stage.scenario();
  double plain = 0, seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    CDib* dib = new CDib();
    const bool ok = dib->LoadFile(nullptr, path.c_str());
    dib->Delete();
    plain += Since(start);
    if (!ok) {
      state.SkipWithError("the picture did not load");
      break;
    }
    s->scriptPc = s->scriptBase;
    start = std::chrono::steady_clock::now();
    s->StepScript();
    seconds += Since(start);
    benchmark::DoNotOptimize(cdib[66]);
  }
  if (!cdib[65] || cdib[65]->GetPixel(5, 5) != cdib[1]->GetPixel(5, 5)) state.SkipWithError("no clean copy");
  state.counters["x_bmp_load"] = plain > 0 ? seconds / plain : 0;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_LoadBackgroundIntoSlotOne)->Unit(benchmark::kMillisecond);

void BM_FrameWithFiveSpritesInMotion(benchmark::State& state) {
  Stage stage;
  CScenario* s = stage.scenario();
  cdib[0]->FillRect(0, 0, 800, 600, 0x00406080);
  // Standing sprites: opaque bodies, transparent around them, soft edges.
  constexpr int kW = 300, kH = 550;
  for (int i = 0; i < 5; ++i) {
    CDib* sprite = new CDib();
    sprite->Create(nullptr, kW, kH, 32);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const int edge = std::min(x, kW - 1 - x) - 40;
        const std::uint32_t alpha = edge < 0 ? 0 : edge >= 16 ? 255 : static_cast<std::uint32_t>(edge * 16);
        sprite->SetPixel(x, y, (alpha << 24) | (static_cast<std::uint32_t>(x * 7 + y * 3 + i * 50) & 0xFFFFFF));
      }
    }
    g_CharaDib[i] = sprite;
    // one of each kind, running, far from its end
    s->charaMotionActive[i] = 1;
    s->charaMotionState[i] = CHARA_STATE_RUN;
    s->charaMotionType[i] = static_cast<std::uint8_t>(i);
    s->charaMotionFromX[i] = static_cast<std::int16_t>(100 + 150 * i);
    s->charaMotionToX[i] = static_cast<std::int16_t>(150 + 150 * i);
    s->charaMotionFromLevel[i] = 120;
    s->charaMotionToLevel[i] = 200;
    s->charaMotionDuration[i] = 1000000000;
    s->charaMotionStart[i] = timeGetTime();
    g_GameMain->spriteX[i] = s->charaMotionToX[i];
  }
  const double memcpySeconds = velmora::bench::MemcpySeconds(kFrameBytes);
  double seconds = 0;
  for (auto _ : state) {
    // the painter's copy of the scene comes first and is its own cost
    CopyDib(cdib[CDIB_SCREEN], 0, 0, cdib[0], 0, 0, 800, 600);
    const auto start = std::chrono::steady_clock::now();
    s->AnimateCharSprites();
    seconds += Since(start);
    benchmark::DoNotOptimize(cdib[CDIB_SCREEN]->GetBits());
  }
  for (int i = 0; i < 5; ++i)
    if (!s->charaMotionActive[i] || s->charaMotionState[i] != CHARA_STATE_RUN) state.SkipWithError("a motion ended");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
  velmora::bench::SetMemcpyRatio(state, "x_memcpy", memcpySeconds, seconds);
}
BENCHMARK(BM_FrameWithFiveSpritesInMotion)->Unit(benchmark::kMicrosecond);

}  // namespace
