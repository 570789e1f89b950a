// Building a saved game's record and serialising it (the bytes the slot file
// receives), next to a memcpy of the record's bytes ("x_memcpy").
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_fixture.h"
#include "screens/save_record.h"

namespace {

void BM_BuildSaveRecord(benchmark::State& state) {
  velmora::bench::GameWindow game;
  if (!game.ok() || !cdib[0]) return state.SkipWithError("no game");
  // a full history, as a long game has it
  g_GameMain->historyCount = 250;
  for (int e = 0; e < 250; ++e) std::memset(g_GameMain->historyText[e], 'a' + e % 26, 200);
  std::vector<unsigned char> file(kSaveRecordSize);
  velmora::bench::Measure(state, kSaveRecordSize, [&] {
    BuildSaveRecord();
    std::memcpy(file.data(), &g_SaveRecord, kSaveRecordSize);
    benchmark::DoNotOptimize(file.data());
  });
}
BENCHMARK(BM_BuildSaveRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
