// A frame of the ending's final roll: the white backdrop copied whole, the 128
// drifting particles blended at full level, then the 320x600 column of the
// credits roll blended by its alpha. Reported as "x_memcpy": its time over a
// memcpy of the 800x600 frame.
#include <benchmark/benchmark.h>

#include "bench/bench_fixture.h"
#include "graphics/dib.h"
#include "platform/random.h"
#include "platform/time.h"
#include "sequences/ending_lines_screen.h"
#include "shell/game_main.h"
#include "shell/input.h"

namespace {

using namespace velmora::bench;

void BM_EndingRollFrame(benchmark::State& state) {
  const int slots[] = {1, 2, 5, 6, 7, CDIB_SCREEN};
  CDib* saved[6];
  for (int i = 0; i < 6; ++i) saved[i] = cdib[slots[i]];
  cdib[1] = Filled(800, 600, 0xFFFFFFFF);
  cdib[2] = Pattern(320, 3950, 5, true);  // the roll, its alpha through every value
  cdib[5] = Pattern(8, 8, 3, true);
  cdib[6] = Pattern(16, 16, 7, true);
  cdib[7] = Pattern(24, 24, 11, true);
  cdib[CDIB_SCREEN] = Filled(800, 600, 0xFF000000);
  CMouseState* savedMouse = g_MouseState;
  CMouseState mouse;
  g_MouseState = &mouse;
  CGameMain* savedMain = g_GameMain;
  g_GameMain = nullptr;
  platform::srand(1);
  CEndingLinesScreen s;
  s.SeedParticles();
  s.particleLevel = 255;
  MeasureFrame(state, [&] {
    // two thirds of the way through the column's full stretch (roll row 2000)
    s.phase = 2;
    s.stepStart = timeGetTime() - 61539;
    s.Step(nullptr);
  });
  g_MouseState = savedMouse;
  g_GameMain = savedMain;
  for (int i = 0; i < 6; ++i) Replace(cdib[slots[i]], saved[i]);
}
BENCHMARK(BM_EndingRollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
