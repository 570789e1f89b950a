// A frame of the second preview's layered dissolve with all three layers
// running: the band copied from the black slot, then three photographs'
// windows blended over the band in turn (strip by strip, as the sequence
// draws it). Reported as "x_memcpy": its time over
// a memcpy of the 800x600 frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/memcpy_baseline.h"
#include "graphics/dib.h"
#include "sequences/timeline.h"

namespace {

constexpr std::size_t kFrameBytes = 800 * 600 * 4;

CDib* Photo(int w, int h, unsigned seed) {
  auto* d = new CDib;
  d->Create(nullptr, w, h, 32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d->SetPixel(x, y, (x * seed + y * 7) * 0x010203u & 0x00FFFFFFu);
  return d;
}

void BM_PreviewLayeredDissolveFrame(benchmark::State& state) {
  const double memcpySeconds = velmora::bench::MemcpySeconds(kFrameBytes);
  CDib* saved[5] = {cdib[0], cdib[2], cdib[3], cdib[4], cdib[CDIB_SCREEN]};
  cdib[0] = Photo(800, 600, 0);
  cdib[2] = Photo(1000, 650, 3);
  cdib[3] = Photo(1000, 750, 5);
  cdib[4] = Photo(1000, 650, 11);
  cdib[CDIB_SCREEN] = Photo(800, 600, 13);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const timeline::BandLayer layers[3] = {{2, 180, 180, 60}, {3, 80, 220, 200}, {4, 180, 180, 30}};
    timeline::DissolveBand(0, layers, 3);
    benchmark::ClobberMemory();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  for (int n : {0, 2, 3, 4, CDIB_SCREEN}) delete cdib[n];
  cdib[0] = saved[0];
  cdib[2] = saved[1];
  cdib[3] = saved[2];
  cdib[4] = saved[3];
  cdib[CDIB_SCREEN] = saved[4];
  velmora::bench::SetMemcpyRatio(state, "x_memcpy", memcpySeconds, seconds);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_PreviewLayeredDissolveFrame)->Unit(benchmark::kMillisecond);

}  // namespace
