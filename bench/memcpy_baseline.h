// The memcpy each benchmark compares itself with: the seconds one copy of a
// given number of bytes takes, and the counter giving a benchmark's time over it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

namespace velmora::bench {

// The best of several batches, each batch copying about a megabyte in all, so
// small copies are not lost in the clock's own cost.
inline double MemcpySeconds(std::size_t bytes) {
  std::vector<unsigned char> from(std::max<std::size_t>(bytes, 1), 1), to(std::max<std::size_t>(bytes, 1));
  const std::size_t rounds = std::max<std::size_t>(1, (std::size_t{1} << 20) / std::max<std::size_t>(bytes, 1));
  double best = 1e9;
  for (int rep = 0; rep < 20; ++rep) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < rounds; ++i) {
      std::memcpy(to.data(), from.data(), bytes);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, seconds / static_cast<double>(rounds));
  }
  return best;
}

// Sets counter `name` to the time of one iteration over `memcpySeconds`. With
// `measuredSeconds` (the total the benchmark timed itself) that time is its
// own; without, it is the time the benchmark library measured.
inline void SetMemcpyRatio(benchmark::State& state, const char* name, double memcpySeconds,
                           std::optional<double> measuredSeconds = std::nullopt) {
  const double iterations = static_cast<double>(state.iterations());
  if (measuredSeconds) {
    state.counters[name] = *measuredSeconds / iterations / memcpySeconds;
  } else {
    state.counters[name] =
        benchmark::Counter(iterations * memcpySeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
}

}  // namespace velmora::bench
