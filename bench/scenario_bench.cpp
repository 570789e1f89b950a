// The interpreter: 100,000 variable and jump commands through StepScript, one
// call a command as the script mode runs them. Reports the time a command
// ("ns_per_command") and the run's time over a memcpy of the commands' bytes
// ("x_memcpy").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "bench/memcpy_baseline.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "tools/lib/script_asm.h"

namespace {

constexpr int kCommands = 100000;

void BM_StepScriptVariablesAndJumps(benchmark::State& state) {
  // Two commands a turn: an 8-byte add and a 16-byte compare-jump back.
  const velmora::tools::ScriptAssembly script = velmora::tools::AssembleScriptText(R"(
    @loop:
    SCR_ADD_VAR var=1 value=1
    SCR_JUMP_LT var=1 value=50000 target=@loop
    SCR_END
  )");
  if (!script.ok()) {
    state.SkipWithError(script.ErrorText().c_str());
    return;
  }
  CGameMain* game = new CGameMain(nullptr, nullptr);
  g_GameMain = game;
  CScenario* scenario = new CScenario(nullptr);
  g_Scenario = scenario;
  // The decoded script as the loader leaves it: the commands and a zero byte.
  scenario->scriptBuffer = new std::uint8_t[script.plain.size() + 1]();
  std::memcpy(scenario->scriptBuffer, script.plain.data(), script.plain.size());
  scenario->scriptBase = scenario->scriptBuffer;
  scenario->scriptLength = static_cast<std::int32_t>(script.plain.size());

  const std::size_t bytes = static_cast<std::size_t>(kCommands / 2) * (8 + 16);
  const double memcpySeconds = velmora::bench::MemcpySeconds(bytes);
  double seconds = 0;
  for (auto _ : state) {
    scenario->scriptVars[1] = 0;
    scenario->scriptPc = scenario->scriptBase;
    game->mode = MODE_SCRIPT;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCommands; ++i) scenario->StepScript();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(scenario->scriptVars[1]);
  }
  if (scenario->scriptVars[1] != kCommands / 2) state.SkipWithError("the loop did not run its course");
  state.counters["ns_per_command"] = seconds * 1e9 / static_cast<double>(state.iterations()) / kCommands;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  velmora::bench::SetMemcpyRatio(state, "x_memcpy", memcpySeconds, seconds);

  delete scenario;
  g_Scenario = nullptr;
  delete game;
  g_GameMain = nullptr;
}
BENCHMARK(BM_StepScriptVariablesAndJumps)->Unit(benchmark::kMillisecond);

}  // namespace
