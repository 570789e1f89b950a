// Eight-pixel forms of the heaviest rows, for processors with AVX2. The same
// arithmetic as the four-pixel forms in kernels_rows.h, lane for lane.
#include "graphics/kernels_rows.h"

#if VELMORA_SIMD_AVX2

namespace kernel {

using simd::AlphaLanes8;
using simd::Load8;
using simd::MulShift8;
using simd::Store8;
using simd::WeighSum8;

VELMORA_AVX2 int AlphaBlendRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t w1, std::uint32_t w2,
                              bool keepClear) {
  const __m256i z = _mm256_setzero_si256(), rgb = _mm256_set1_epi32(0x00FFFFFF), c255 = _mm256_set1_epi16(255);
  const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i keepMask = keepClear ? _mm256_set1_epi32(-1) : z;
  const __m256i src16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(w2 & 0xFFFFFF)), z);
  const __m256i inv16 =
      _mm256_sub_epi16(c255, _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(w1 & 0xFFFFFF)), z));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i sv = Load8(s + i), dv = Load8(d + i);
    __m256i aLo = AlphaLanes8(_mm256_unpacklo_epi8(sv, z)), aHi = AlphaLanes8(_mm256_unpackhi_epi8(sv, z));
    aLo = _mm256_sub_epi16(aLo, _mm256_cmpeq_epi16(aLo, c255));
    aHi = _mm256_sub_epi16(aHi, _mm256_cmpeq_epi16(aHi, c255));
    __m256i wsLo = MulShift8(aLo, src16), wsHi = MulShift8(aHi, src16);
    __m256i wdLo = _mm256_sub_epi16(c255, MulShift8(aLo, inv16)), wdHi = _mm256_sub_epi16(c255, MulShift8(aHi, inv16));
    __m256i mixed = _mm256_and_si256(WeighSum8(sv, dv, wsLo, wsHi, wdLo, wdHi), rgb);
    __m256i clear = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_and_si256(sv, amask), z), keepMask);
    Store8(d + i, _mm256_or_si256(_mm256_andnot_si256(clear, mixed), _mm256_and_si256(clear, dv)));
  }
  return i;
}

VELMORA_AVX2 int AlphaRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n, bool mmx) {
  const __m256i z = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255), c256 = _mm256_set1_epi16(256);
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF), amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i sv = Load8(s + i), dv = Load8(d + i);
    __m256i aLo = AlphaLanes8(_mm256_unpacklo_epi8(sv, z)), aHi = AlphaLanes8(_mm256_unpackhi_epi8(sv, z));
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
// passes one after another; the fourth byte is dropped once, at the end.
VELMORA_AVX2 int BlendLayersRowAvx2(std::uint32_t* d, const std::uint32_t* under, const std::uint32_t* const* s,
                                    const unsigned* levels, int layers, int n, bool mmx) {
  constexpr int kMax = 8;
  if (layers < 1 || layers > kMax) return 0;
  const __m256i z = _mm256_setzero_si256();
  __m256i ws[kMax], wd[kMax];
  for (int k = 0; k < layers; ++k) {
    ws[k] = _mm256_set1_epi16(static_cast<short>(levels[k]));
    wd[k] = _mm256_set1_epi16(static_cast<short>(255 - levels[k]));
  }
  const __m256i keep = _mm256_set1_epi32(mmx ? -1 : 0x00FFFFFF);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i u = Load8(under + i);
    __m256i lo = _mm256_unpacklo_epi8(u, z), hi = _mm256_unpackhi_epi8(u, z);
    for (int k = 0; k < layers; ++k) {
      const __m256i v = Load8(s[k] + i);
      lo = _mm256_add_epi16(MulShift8(_mm256_unpacklo_epi8(v, z), ws[k]), MulShift8(lo, wd[k]));
      hi = _mm256_add_epi16(MulShift8(_mm256_unpackhi_epi8(v, z), ws[k]), MulShift8(hi, wd[k]));
    }
    Store8(d + i, _mm256_and_si256(_mm256_packus_epi16(lo, hi), keep));
  }
  return i;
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
