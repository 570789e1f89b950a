// Playing an 800x600 MPEG-1 movie: the decode and conversion of one picture
// into the window's pixel format, next to a memcpy of the same frame.
// "x_memcpy" is its time over the memcpy's; "core_at_25fps" the share of one
// core (processor time) that pictures at 25 a second cost; the sound, a small
// part, and the copy into the window, one memcpy a picture, are not in it.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "platform/movie_decoder.h"

namespace {

// The processor time this thread has used: a busy machine does not count against the decoder.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight * 4;

void BM_MovieDecodeAndConvertFrame(benchmark::State& state) {
  const double memcpySeconds = velmora::bench::MemcpySeconds(kFrameBytes);
  const char* path = VELMORA_MOVIE_DIR "/pp_op.mpg";
  auto movie = platform::MovieDecoder::OpenFile(path);
  if (!movie || movie->width() != kWidth || movie->height() != kHeight) {
    state.SkipWithError("the 800x600 movie did not open");
    return;
  }
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
  double seconds = 0, cpuSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    double cpuStart = ThreadCpuSeconds();
    auto r = movie->Next(true, false);
    if (r == platform::MovieDecoder::Result::kVideo) movie->ConvertPicture(frame.data(), kWidth, kHeight, kWidth);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpuSeconds += ThreadCpuSeconds() - cpuStart;
    benchmark::DoNotOptimize(frame.data());
    if (r != platform::MovieDecoder::Result::kVideo) {
      // the movie is over: start it again, untimed
      movie = platform::MovieDecoder::OpenFile(path);
      if (!movie) break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
  velmora::bench::SetMemcpyRatio(state, "x_memcpy", memcpySeconds, seconds);
  state.counters["core_at_25fps"] = cpuSeconds / static_cast<double>(state.iterations()) * 25.0;
}
BENCHMARK(BM_MovieDecodeAndConvertFrame)->Unit(benchmark::kMillisecond);

}  // namespace
