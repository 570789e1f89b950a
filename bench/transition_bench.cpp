// Every transition drawing one 800x600 frame at progress 64, 128 and 192, and
// the first build of the lookup tables. Each frame reports "x_memcpy": its time
// over the time of a memcpy of the frame's 1,920,000 bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/time.h"

namespace {

constexpr std::size_t kFrameBytes = 800 * 600 * 4;

// The seed scales only x, so pictures with different seeds differ along each row but share their
// first column. With seed 3, the pixel at (1, 0) is 3 * 0x010203 = 0x030609. The mask leaves the
// fourth byte 0.
std::unique_ptr<CDib> Picture(unsigned seed) {
  auto d = std::make_unique<CDib>();
  d->Create(nullptr, 800, 600, 32);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) d->SetPixel(x, y, (x * seed + y * 7) * 0x010203u & 0x00FFFFFFu);
  return d;
}

struct Pictures {
  std::unique_ptr<CDib> dst = Picture(3), to = Picture(5), from = Picture(11), mask = Picture(13);
};

// Built on the first call and kept for the process, so later runs skip the pixel loops; dst still
// holds whatever the previous run drew.
Pictures& Shared() {
  static Pictures p;
  return p;
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<unsigned char> from(kFrameBytes, 1), to(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    // Together with the clobber below, this makes the copied bytes count as used, so the compiler
    // can't drop the copy.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_Memcpy)->Name("BM_MemcpyTransitionFrame");

void BM_Transition(benchmark::State& state) {
  const double memcpySeconds = velmora::bench::MemcpySeconds(kFrameBytes);  // once per process
  const int effect = static_cast<int>(state.range(0));
  const int progress = static_cast<int>(state.range(1));
  Pictures& p = Shared();
  // Only borrowed: the shared pictures keep ownership, so the global is set back to null after the
  // loop.
  g_TransMask = p.mask.get();
  // Done before the loop so that building the tables is not charged to the first frame.
  EnsureTransTables();
  platform::ScopedFakeClock clock(1000);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    DrawTransition(effect, p.dst.get(), p.to.get(), p.from.get(), 0, 0, 0, 0, 800, 600, progress, 0);
    benchmark::ClobberMemory();
    // Summed over all iterations of this run, with the clobber inside the timed span.
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  g_TransMask = nullptr;
  velmora::bench::SetMemcpyRatio(state, "x_memcpy", memcpySeconds, seconds);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}

// The order of each pair must match BM_Transition, which reads the effect from range(0) and the
// progress from range(1).
void TransitionArgs(benchmark::internal::Benchmark* b) {
  for (int effect = 0; effect < TRANS_COUNT; ++effect)
    for (int progress : {64, 128, 192}) b->Args({effect, progress});
}
BENCHMARK(BM_Transition)->Apply(TransitionArgs)->Unit(benchmark::kMillisecond);

void BM_BuildTransTables(benchmark::State& state) {
  // Allocated once outside the loop, so the iterations time the filling and not the allocation.
  auto t = std::make_unique<TransTables>();
  for (auto _ : state) {
    BuildTransTables(*t);
    benchmark::DoNotOptimize(t->distance[449][599]);
  }
}
BENCHMARK(BM_BuildTransTables)->Unit(benchmark::kMillisecond);

}  // namespace
