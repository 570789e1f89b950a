// Archive entry decoders on 1 MiB of picture-like data, and the load of an
// 800x600 24-bit picture stored with LZSS. Each reports its output rate and
// "x_memcpy": its time per entry over the time of a memcpy of the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_fixture.h"
#include "resources/mem_file.h"
#include "resources/pack_decoders.h"
#include "resources/pack_file.h"
#include "resources/paths.h"
#include "tools/lib/pack_writer.h"

namespace {

using velmora::bench::Measure;
using velmora::tools::Bytes;

// Rows of a 24-bit picture: gradients, flat areas and a little noise.
Bytes PictureLike(std::size_t size) {
  Bytes data(size);
  unsigned state = 1;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    std::size_t x = (i / 3) % 800, y = i / 2400;
    unsigned base = (x < 300) ? 40 : static_cast<unsigned>((x + y) / 6 + (i % 3) * 30);
    unsigned noise = ((state >> 16) & 15) == 0 ? (state >> 20) & 3 : 0;
    data[i] = static_cast<BYTE>(base + noise);
  }
  return data;
}

const Bytes& Sample() {
  static const Bytes data = PictureLike(1 << 20);
  return data;
}

void BM_Memcpy(benchmark::State& state) {
  Bytes to(Sample().size());
  Measure(state, to.size(), [&] {
    std::memcpy(to.data(), Sample().data(), to.size());
    benchmark::DoNotOptimize(to.data());
  });
}
BENCHMARK(BM_Memcpy)->Name("BM_MemcpyPackSample");

template <PackResult (*Decode)(const BYTE*, DWORD, PackBuffer&), Bytes (*Encode)(const Bytes&)>
void BM_Decode(benchmark::State& state) {
  static const Bytes stored = Encode(Sample());
  Measure(state, Sample().size(), [&] {
    PackBuffer out;
    if (Decode(stored.data(), static_cast<DWORD>(stored.size()), out) != PACK_OK) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data.get());
  });
}
BENCHMARK_TEMPLATE(BM_Decode, DecodeLzss, velmora::tools::EncodeLzss)->Name("BM_DecodeLzss");
BENCHMARK_TEMPLATE(BM_Decode, DecodeBwt, velmora::tools::EncodeBwt)->Name("BM_DecodeBwt");
BENCHMARK_TEMPLATE(BM_Decode, DecodeRangeCode, velmora::tools::EncodeRangeCode)->Name("BM_DecodeRangeCode");
BENCHMARK_TEMPLATE(BM_Decode, DecodeRankCode, velmora::tools::EncodeRankCode)->Name("BM_DecodeRankCode");

void BM_Descramble(benchmark::State& state) {
  Bytes work = Sample();
  Measure(state, work.size(), [&] {
    DescrambleWords(work.data(), static_cast<DWORD>(work.size()));
    benchmark::DoNotOptimize(work.data());
  });
}
BENCHMARK(BM_Descramble);

// CMemFile::Open of "bmp\bg.bmp" from bmp.dat: 800x600 at 24 bits with LZSS.
void BM_LoadLzssPicture(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(pattern);
  ResetBaseDir();  // bare names are taken from this folder
  Bytes picture = PictureLike(54 + 800 * 600 * 3);
  Bytes archive = velmora::tools::BuildPackArchive({{"bg.bmp", picture, PACK_LZSS}});
  std::ofstream(std::filesystem::path(pattern) / "bmp.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  Measure(state, picture.size(), [&] {
    CMemFile file;
    int result = file.Open("bmp\\bg.bmp");
    if (result != 0) state.SkipWithError(("open failed: " + std::to_string(result)).c_str());
    benchmark::DoNotOptimize(file.GetData());
  });
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(pattern);
  ResetBaseDir();
}
BENCHMARK(BM_LoadLzssPicture)->Unit(benchmark::kMillisecond);

}  // namespace
