// Full-screen (800x600) kernels, blends and a BMP load. Each reports
// "x_memcpy": its time over that of a memcpy of the same 800x600x4 bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/bench_fixture.h"
#include "graphics/blender.h"
#include "graphics/bmp.h"
#include "graphics/dib.h"
#include "tools/lib/bmp_writer.h"

namespace {

using velmora::bench::kFrameBytes;
using velmora::bench::MeasureFrame;

// A screen-sized picture with mixed alpha (a quarter clear, a quarter opaque).
std::unique_ptr<CDib> Picture(std::uint32_t seed) {
  auto d = std::make_unique<CDib>();
  d->Create(nullptr, 800, 600, 32);
  // A given seed yields the same sequence on every run, so timings compare like with like.
  std::mt19937 rng(seed);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      std::uint32_t v = rng();
      // Blocks of 16x16 pixels form diagonals: the block at (0, 0) gives 0 and loses its alpha,
      // the one at (16, 0) gives 1 and turns opaque, and remainders 2 and 3 keep their random
      // alpha. Clear pixels keep their colour bits.
      if ((x / 16 + y / 16) % 4 == 0) v &= 0x00FFFFFF;
      if ((x / 16 + y / 16) % 4 == 1) v |= 0xFF000000;
      d->SetPixel(x, y, v);
    }
  return d;
}

// Built before the timed loop starts. The destination is not restored between passes, so a blend
// works on the result of the pass before.
struct Pair {
  std::unique_ptr<CDib> src = Picture(1), dst = Picture(2);
};

// Makes the same copy as the baseline, so its ratio should come out near 1 and shows how steady
// the measuring is.
void BM_Memcpy(benchmark::State& state) {
  std::vector<std::uint8_t> a(kFrameBytes, 1), b(kFrameBytes);
  MeasureFrame(state, [&] { std::memcpy(b.data(), a.data(), kFrameBytes); });
}
void BM_Blt(benchmark::State& state) {
  Pair p;
  MeasureFrame(state, [&] { p.dst->Blt(p.src.get(), 0, 0); });
}
void BM_BltKeyed(benchmark::State& state) {
  Pair p;
  MeasureFrame(state, [&] { p.dst->BltKeyed(p.src.get(), 0, 0); });
}
void BM_BltAlpha(benchmark::State& state) {
  Pair p;
  MeasureFrame(state, [&] { p.dst->BltAlpha(p.src.get(), 0, 0); });
}
void BM_BltBlend(benchmark::State& state) {
  Pair p;
  MeasureFrame(state, [&] { p.dst->BltBlend(p.src.get(), 0, 0, LevelWeightDst(100), LevelWeightSrc(100)); });
}
void BM_BltAlphaBlend(benchmark::State& state) {
  Pair p;
  MeasureFrame(state, [&] { p.dst->BltAlphaBlend(p.src.get(), 0, 0, LevelWeightDst(100), LevelWeightSrc(100)); });
}
void BM_CrossFade(benchmark::State& state) {
  Pair p;
  auto to = Picture(3);
  // Two full pictures go into each pass, yet the byte count and the ratio still stand for one
  // frame.
  MeasureFrame(state, [&] { p.dst->CrossFade(p.src.get(), 0, 0, to.get(), 0, 0, 800, 600, 128); });
}
void BM_StretchDib2x(benchmark::State& state) {
  Pair p;
  // The source area is 400x300, a quarter of the pixels written: 120000 for 480000.
  MeasureFrame(state, [&] { StretchDib(p.dst.get(), 0, 0, 800, 600, p.src.get(), 0, 0, 400, 300); });
}
void BM_BlenderBlendAlpha(benchmark::State& state) {
  Pair p;
  CBlender blender;
  MeasureFrame(state, [&] { blender.BlendAlpha(p.dst.get(), 0, 0, p.src.get(), 0, 0, 800, 600); });
}
void BM_BlenderAddAlpha(benchmark::State& state) {
  Pair p;
  CBlender blender;
  MeasureFrame(state, [&] { blender.AddAlpha(p.dst.get(), 0, 0, p.src.get(), 0, 0, 800, 600, 128); });
}
void BM_BlenderAddStretch2x(benchmark::State& state) {
  Pair p;
  CBlender blender;
  MeasureFrame(state, [&] { blender.AddStretch(p.dst.get(), 0, 0, 800, 600, p.src.get(), 0, 0, 400, 300, 128); });
}
void BM_LoadBmp24(benchmark::State& state) {
  velmora::tools::BmpImage img{800, 600, {}};
  img.pixels.resize(800 * 600);
  for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
  const std::string bytes = velmora::tools::EncodeBmp(img, {24, {}});
  CDib d;
  // Decoding starts from bytes in memory, so no disk time is counted. The file holds 800 * 600 * 3
  // = 1440000 bytes of pixels, while the ratio is against the 1920000 of a 32-bit frame.
  MeasureFrame(state, [&] {
    auto dib = ReadBmpBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), nullptr);
    d.ImportDib(std::move(dib), 0);
  });
}

}  // namespace

// Filters and reports know this one by the given name, not by the function's.
BENCHMARK(BM_Memcpy)->Name("BM_MemcpySurface");
BENCHMARK(BM_Blt);
BENCHMARK(BM_BltKeyed);
BENCHMARK(BM_BltAlpha);
BENCHMARK(BM_BltBlend);
BENCHMARK(BM_BltAlphaBlend);
BENCHMARK(BM_CrossFade);
BENCHMARK(BM_StretchDib2x);
BENCHMARK(BM_BlenderBlendAlpha);
BENCHMARK(BM_BlenderAddAlpha);
BENCHMARK(BM_BlenderAddStretch2x);
BENCHMARK(BM_LoadBmp24);
