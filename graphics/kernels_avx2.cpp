// Eight-pixel forms of the heaviest rows, for processors with AVX2. The same
// arithmetic as the four-pixel forms in kernels_rows.h, lane for lane.
#include "graphics/kernels_rows.h"

#if VELMORA_SIMD_AVX2

namespace kernel {

using simd::Load8;
using simd::MulHigh8;
using simd::Store8;
using simd::WeighSum8;

namespace {

// The weights of the blend come straight from w1 and w2: with a' widened as it
// is (at most 256) and the weight bytes moved into the high half of each lane,
// (a' * w) >> 8 is the high product.
template <bool KeepClear>
VELMORA_AVX2 int AlphaBlendRows8(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t w1, std::uint32_t w2) {
  const __m256i z = _mm256_setzero_si256(), rgb = _mm256_set1_epi32(0x00FFFFFF), c255 = _mm256_set1_epi16(255);
  const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i srcHigh = _mm256_unpacklo_epi8(z, _mm256_set1_epi32(static_cast<int>(w2 & 0xFFFFFF)));
  const __m256i invHigh = _mm256_slli_epi16(
      _mm256_sub_epi16(c255, _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(w1 & 0xFFFFFF)), z)), 8);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = Load8(s + i), dv = Load8(d + i);
    __m256i aLo, aHi;
    simd::AlphaLanesOf8(sv, aLo, aHi);
    aLo = _mm256_sub_epi16(aLo, _mm256_cmpeq_epi16(aLo, c255));
    aHi = _mm256_sub_epi16(aHi, _mm256_cmpeq_epi16(aHi, c255));
    const __m256i wsLo = _mm256_mulhi_epu16(aLo, srcHigh), wsHi = _mm256_mulhi_epu16(aHi, srcHigh);
    const __m256i wdLo = _mm256_sub_epi16(c255, _mm256_mulhi_epu16(aLo, invHigh));
    const __m256i wdHi = _mm256_sub_epi16(c255, _mm256_mulhi_epu16(aHi, invHigh));
    const __m256i mixed = _mm256_and_si256(WeighSum8(sv, dv, wsLo, wsHi, wdLo, wdHi), rgb);
    if constexpr (KeepClear) {
      const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(sv, amask), z);
      Store8(d + i, _mm256_blendv_epi8(mixed, dv, clear));
    } else {
      Store8(d + i, mixed);
    }
  }
  return i;
}

}  // namespace

VELMORA_AVX2 int AlphaBlendRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t w1, std::uint32_t w2,
                                   bool keepClear) {
  return keepClear ? AlphaBlendRows8<true>(d, s, n, w1, w2) : AlphaBlendRows8<false>(d, s, n, w1, w2);
}

VELMORA_AVX2 int AlphaRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n, bool mmx) {
  const __m256i z = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255), c256 = _mm256_set1_epi16(256);
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF), amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i sv = Load8(s + i), dv = Load8(d + i);
    __m256i aLo, aHi;
    simd::AlphaLanesOf8(sv, aLo, aHi);
    if (mmx) {
      __m256i mixed = _mm256_and_si256(
          WeighSum8(sv, dv, aLo, aHi, _mm256_sub_epi16(c256, aLo), _mm256_sub_epi16(c256, aHi)), rgb);
      __m256i a = _mm256_and_si256(sv, amask);
      __m256i opaque = _mm256_cmpeq_epi32(a, amask), clear = _mm256_cmpeq_epi32(a, z);
      __m256i out = _mm256_andnot_si256(_mm256_or_si256(opaque, clear), mixed);
      out = _mm256_or_si256(out, _mm256_and_si256(opaque, sv));
      out = _mm256_or_si256(out, _mm256_and_si256(clear, dv));
      Store8(d + i, out);
    } else {
      __m256i wsLo = _mm256_sub_epi16(aLo, _mm256_cmpeq_epi16(aLo, c255));
      __m256i wsHi = _mm256_sub_epi16(aHi, _mm256_cmpeq_epi16(aHi, c255));
      __m256i wdLo = _mm256_sub_epi16(_mm256_sub_epi16(c255, aLo), _mm256_cmpeq_epi16(aLo, z));
      __m256i wdHi = _mm256_sub_epi16(_mm256_sub_epi16(c255, aHi), _mm256_cmpeq_epi16(aHi, z));
      Store8(d + i, _mm256_and_si256(WeighSum8(sv, dv, wsLo, wsHi, wdLo, wdHi), rgb));
    }
  }
  return i;
}

VELMORA_AVX2 int BlendRowAvx2(std::uint32_t* d, const std::uint32_t* under, const std::uint32_t* s, int n,
                         std::uint32_t w1, std::uint32_t w2, bool mmx) {
  const __m256i z = _mm256_setzero_si256();
  const __m256i ws = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(w2)), z);
  const __m256i wd = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(w1)), z);
  const __m256i keep = _mm256_set1_epi32(mmx ? -1 : 0x00FFFFFF);
  int i = 0;
  for (; i + 8 <= n; i += 8)
    Store8(d + i, _mm256_and_si256(WeighSum8(Load8(s + i), Load8(under + i), ws, ws, wd, wd), keep));
  return i;
}

// The blends stay in 16-bit lanes from one layer to the next: with the two
// weights adding up to 255 no sum passes 254, so the bytes are those of the
// passes one after another; the fourth byte is dropped once, at the end. The
// running value is kept in the high half of each lane (x << 8), so each
// (x * w) >> 8 is a high product.
namespace {

template <int Layers>
VELMORA_AVX2 int BlendLayersRows8(std::uint32_t* d, const std::uint32_t* under, const std::uint32_t* const* s,
                                  const unsigned* levels, int n, __m256i keep) {
  const __m256i z = _mm256_setzero_si256();
  __m256i ws[Layers], wd[Layers];
  const std::uint32_t* rows[Layers];
  for (int k = 0; k < Layers; ++k) {
    ws[k] = _mm256_set1_epi16(static_cast<short>(levels[k]));
    wd[k] = _mm256_set1_epi16(static_cast<short>(255 - levels[k]));
    rows[k] = s[k];
  }
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i u = Load8(under + i);
    __m256i lo = _mm256_unpacklo_epi8(z, u), hi = _mm256_unpackhi_epi8(z, u);
    for (int k = 0; k < Layers; ++k) {
      const __m256i v = Load8(rows[k] + i);
      lo = _mm256_slli_epi16(_mm256_add_epi16(MulHigh8(_mm256_unpacklo_epi8(z, v), ws[k]), MulHigh8(lo, wd[k])), 8);
      hi = _mm256_slli_epi16(_mm256_add_epi16(MulHigh8(_mm256_unpackhi_epi8(z, v), ws[k]), MulHigh8(hi, wd[k])), 8);
    }
    Store8(d + i, _mm256_and_si256(_mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8)), keep));
  }
  return i;
}

}  // namespace

VELMORA_AVX2 int BlendLayersRowAvx2(std::uint32_t* d, const std::uint32_t* under, const std::uint32_t* const* s,
                                    const unsigned* levels, int layers, int n, bool mmx) {
  const __m256i keep = _mm256_set1_epi32(mmx ? -1 : 0x00FFFFFF);
  switch (layers) {
    case 1: return BlendLayersRows8<1>(d, under, s, levels, n, keep);
    case 2: return BlendLayersRows8<2>(d, under, s, levels, n, keep);
    case 3: return BlendLayersRows8<3>(d, under, s, levels, n, keep);
    case 4: return BlendLayersRows8<4>(d, under, s, levels, n, keep);
    case 5: return BlendLayersRows8<5>(d, under, s, levels, n, keep);
    case 6: return BlendLayersRows8<6>(d, under, s, levels, n, keep);
    case 7: return BlendLayersRows8<7>(d, under, s, levels, n, keep);
    case 8: return BlendLayersRows8<8>(d, under, s, levels, n, keep);
    default: return 0;
  }
}

}  // namespace kernel

namespace simd {

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has && g_UseAvx2;
}

bool g_UseAvx2 = true;

}  // namespace simd
#endif
