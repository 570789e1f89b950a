// The interpreter: 100,000 variable and jump commands through StepScript, one
// call a command as the script mode runs them. Reports the time a command
// ("ns_per_command") and the run's time over a memcpy of the commands' bytes
// ("x_memcpy").
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bench_fixture.h"

namespace {

constexpr int kCommands = 100000;

void BM_StepScriptVariablesAndJumps(benchmark::State& state) {
  velmora::bench::GameObjects objects;
  objects.MakeScenario();
  CGameMain* game = g_GameMain;
  CScenario* scenario = g_Scenario;
  // Two commands a turn: an 8-byte add and a 16-byte compare-jump back.
  std::string error;
  if (!velmora::bench::LoadScriptText(*scenario, R"(
    @loop:
    SCR_ADD_VAR var=1 value=1
    SCR_JUMP_LT var=1 value=50000 target=@loop
    SCR_END
  )", &error))
    return state.SkipWithError(error.c_str());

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
}
BENCHMARK(BM_StepScriptVariablesAndJumps)->Unit(benchmark::kMillisecond);

}  // namespace
