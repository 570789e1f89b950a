// The memcpy each benchmark compares itself with, and the counter giving a
// benchmark's time over it. The baseline is measured the way the benchmarks
// measure themselves: one copy per pass of a loop, timed whole on the steady
// (wall) clock over a run as long as a benchmark's, divided by the passes. It
// is measured once per process for each size, so every benchmark of one size
// divides by the same number.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace velmora::bench {

// Wall seconds since construction.
class WallClock {
 public:
  double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Seconds of one memcpy of `bytes`: the same loop as a benchmark's body, run
// for at least half a second after a warm-up pass.
inline double MeasureMemcpySeconds(std::size_t bytes) {
  std::vector<unsigned char> from(std::max<std::size_t>(bytes, 1), 1), to(std::max<std::size_t>(bytes, 1));
  auto pass = [&] {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  };
  pass();
  std::size_t passes = 0;
  WallClock clock;
  double seconds = 0;
  do {
    for (int i = 0; i < 64; ++i) pass();
    passes += 64;
    seconds = clock.Seconds();
  } while (seconds < 0.5);
  return seconds / static_cast<double>(passes);
}

// The baseline for `bytes`, measured on first use and kept for the process.
inline double MemcpySeconds(std::size_t bytes) {
  static std::mutex mutex;
  static std::map<std::size_t, double> measured;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = measured.find(bytes);
  if (it == measured.end()) it = measured.emplace(bytes, MeasureMemcpySeconds(bytes)).first;
  return it->second;
}

// Sets counter `name` to one iteration's time over `memcpySeconds` (from
// MemcpySeconds). measuredSeconds is the wall time the benchmark's loop took in
// all (a WallClock around it); without it the library's time is used, which is
// wall time only for a benchmark registered with UseRealTime().
inline void SetMemcpyRatio(benchmark::State& state, const char* name, double memcpySeconds,
                           std::optional<double> measuredSeconds = std::nullopt) {
  const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  if (measuredSeconds) {
    state.counters[name] = *measuredSeconds / iterations / memcpySeconds;
  } else {
    state.counters[name] =
        benchmark::Counter(iterations * memcpySeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
}

}  // namespace velmora::bench
