// Drawing a 46-character message line at 24 pixels, horizontally and
// vertically, with the glyphs already rasterised (the first pass fills the
// font layer's cache); and one cached glyph outline on its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/sample_line.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"

namespace {

constexpr const char* kLine = velmora::bench::kSampleLine;
constexpr int kChars = velmora::bench::kSampleLineChars;
constexpr std::size_t kCellBytes = 24 * 24 * 4;  // the pixels one character cell covers

// Steps two bytes a character, so the line must hold nothing but two-byte characters: a
// single-byte one would shift every later step and could carry the pointer past the closing zero.
void DrawLine(CGlyphRenderer& r, CDib& dib, bool vertical) {
  int pen = 0;
  for (const char* p = kLine; *p; p += 2) {
    // The pen adds up what each draw returns and is wrapped so that a 24-pixel cell stays on the
    // 800x600 surface: across, it starts at 4 to 773 and ends by 797; down, it starts at 4 to 563
    // and ends by 587.
    pen += vertical ? r.DrawGlyphV(&dib, 770, 4 + pen % 560, p, 0xFFFFFF)
                    : r.DrawGlyph(&dib, 4 + pen % 770, 300, p, 0xFFFFFF);
  }
}

void RunLine(benchmark::State& state, bool vertical) {
  CDib dib;
  dib.Create(nullptr, 800, 600, 32);
  CGlyphRenderer r(nullptr);
  r.SetFont(24, vertical ? 1 : 0);
  DrawLine(r, dib, vertical);  // rasterise once
  const std::size_t bytes = kChars * kCellBytes;
  const velmora::bench::WallClock clock;
  for (auto _ : state) {
    DrawLine(r, dib, vertical);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  // An inverted rate is time over value: 1000 passes in 0.05 s give 0.05 / 0.001 = 50 microseconds
  // a line. The time here is the library's processor time, not wall time.
  state.counters["us_per_line"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["us_per_glyph"] = benchmark::Counter(static_cast<double>(state.iterations()) * kChars * 1e-6,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  velmora::bench::SetMemcpyRatio(state, "memcpy_ratio", velmora::bench::MemcpySeconds(bytes), clock.Seconds());
}

void BM_GlyphLineHorizontal(benchmark::State& state) { RunLine(state, false); }
void BM_GlyphLineVertical(benchmark::State& state) { RunLine(state, true); }

void BM_GlyphOutlineCached(benchmark::State& state) {
  CGlyphRenderer r(nullptr);
  r.SetFont(24, 0);
  // Each entry is a fraction followed by a whole part, so {0, 1} is 1.0 and the outline is neither
  // scaled nor turned.
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm{};
  GetGlyphOutlineA(r.dc, 0x8a6d, GGO_GRAY8_BITMAP, &gm, CGlyphRenderer::kGlyphBufferSize, r.glyphBuf.get(), &identity);
  const velmora::bench::WallClock clock;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        GetGlyphOutlineA(r.dc, 0x8a6d, GGO_GRAY8_BITMAP, &gm, CGlyphRenderer::kGlyphBufferSize, r.glyphBuf.get(), &identity));
  }
  // Grey outlines take one byte a pixel, hence 576 bytes for a full cell rather than the 2304 of a
  // 32-bit one.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 24 * 24));
  velmora::bench::SetMemcpyRatio(state, "memcpy_ratio", velmora::bench::MemcpySeconds(24 * 24), clock.Seconds());
}

BENCHMARK(BM_GlyphLineHorizontal);
BENCHMARK(BM_GlyphLineVertical);
BENCHMARK(BM_GlyphOutlineCached);

}  // namespace
