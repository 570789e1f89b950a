// Row loops of the rectangle kernels. Each gives exactly the per-pixel values
// of pix:: in kernels.h; with SSE2 four pixels are done at once. Where the
// destination lies just after the source in memory (a copy within one surface
// shifted right by fewer pixels than a group), reading a group before writing
// it would differ from the word-by-word walk, so such rows go pixel by pixel.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/kernels.h"
#include "graphics/simd.h"

namespace kernel {

#if VELMORA_SIMD_AVX2
// Eight pixels at a time where the processor has AVX2 (kernels_avx2.cpp);
// each returns how many leading pixels it did.
int AlphaBlendRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t w1, std::uint32_t w2,
                      bool keepClear);
int AlphaRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n, bool mmx);
int BlendRowAvx2(std::uint32_t* d, const std::uint32_t* under, const std::uint32_t* s, int n, std::uint32_t w1,
                 std::uint32_t w2, bool mmx);
// Several BlendRow passes in one: layer 0 over under, each further layer over
// the result, every level in 1..255 (kept and taken weights add up to 255).
int BlendLayersRowAvx2(std::uint32_t* d, const std::uint32_t* under, const std::uint32_t* const* s,
                       const unsigned* levels, int layers, int n, bool mmx);
using simd::HasAvx2;
#endif

// The sampled source pixels of a stretched row: out[i] = s[cols[i]].
inline void GatherRow(std::uint32_t* out, const std::uint32_t* s, const int* cols, int n) {
  for (int i = 0; i < n; ++i) out[i] = s[cols[i]];
}

// The index from which a doubling blit takes every source column twice in a
// row (cols[i] == cols[from] + (i - from) / 2 for every i >= from), or -1.
// A doubling clipped at an odd column starts at 1.
inline int DoubledFrom(const int* cols, int n) {
  for (int from = 0; from < 2 && from < n; ++from) {
    int i = from;
    while (i < n && cols[i] == cols[from] + (i - from) / 2) ++i;
    if (i == n) return from;
  }
  return -1;
}

// GatherRow for a row that doubles from index `from` of DoubledFrom.
inline void GatherDoubledRow(std::uint32_t* out, const std::uint32_t* s, const int* cols, int n, int from) {
  int i = 0;
  for (; i < from; ++i) out[i] = s[cols[i]];
#if VELMORA_SIMD_SSE2
  // eight outputs take four source pixels, all of them sampled by this row
  for (const std::uint32_t* p = s + cols[from]; i + 8 <= n; i += 8, p += 4) {
    const __m128i v = simd::Load4(p);
    simd::Store4(out + i, _mm_unpacklo_epi32(v, v));
    simd::Store4(out + i + 4, _mm_unpackhi_epi32(v, v));
  }
#endif
  for (; i < n; ++i) out[i] = s[cols[i]];
}

// True when writing d[i] can change a later s[j] (j > i) of the same row.
inline bool WritesAhead(const std::uint32_t* d, const std::uint32_t* s, int n) { return d > s && d < s + n; }

#if VELMORA_SIMD_SSE2
using simd::AlphaLanes;
using simd::Load4;
using simd::MulShift;
using simd::Store4;
using simd::WeighSum;
#endif

inline void CopyRowPlain(std::uint32_t* d, const std::uint32_t* s, int n) {
  if (d == s) return;  // a row copied onto itself
  if (WritesAhead(d, s, n)) {
    for (int i = 0; i < n; ++i) d[i] = s[i];  // word by word: the shifted pixels repeat
    return;
  }
  std::memmove(d, s, static_cast<std::size_t>(n) * 4);
}

// Reads each group of four source pixels before writing it; the row tail goes
// pixel by pixel.
inline void CopyRowMmx(std::uint32_t* d, const std::uint32_t* s, int n) {
  if (d == s) return;  // a row copied onto itself
  if (!WritesAhead(d, s, n)) {
    std::memmove(d, s, static_cast<std::size_t>(n) * 4);
    return;
  }
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    std::uint32_t g[4] = {s[i], s[i + 1], s[i + 2], s[i + 3]};
    d[i] = g[0], d[i + 1] = g[1], d[i + 2] = g[2], d[i + 3] = g[3];
  }
  for (; i < n; ++i) d[i] = s[i];
}

inline void KeyedRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key) {
  int i = 0;
#if VELMORA_SIMD_SSE2
  if (!WritesAhead(d, s, n)) {
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    for (; i + 4 <= n; i += 4) {
      __m128i sv = Load4(s + i), dv = Load4(d + i);
      __m128i m = _mm_cmpeq_epi32(sv, k);
      Store4(d + i, _mm_or_si128(_mm_and_si128(m, dv), _mm_andnot_si128(m, sv)));
    }
  }
#endif
  for (; i < n; ++i) d[i] = pix::Keyed(s[i], d[i], key);
}

inline void AlphaRowPlain(std::uint32_t* d, const std::uint32_t* s, int n) {
  int i = 0;
#if VELMORA_SIMD_SSE2
  if (!WritesAhead(d, s, n)) {
#if VELMORA_SIMD_AVX2
    if (HasAvx2()) i = AlphaRowAvx2(d, s, n, false);
#endif
    const __m128i z = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), rgb = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= n; i += 4) {
      __m128i sv = Load4(s + i), dv = Load4(d + i);
      __m128i aLo = AlphaLanes(_mm_unpacklo_epi8(sv, z)), aHi = AlphaLanes(_mm_unpackhi_epi8(sv, z));
      // source weight a (256 for 255), destination weight 255 - a (256 for 0)
      __m128i wsLo = _mm_sub_epi16(aLo, _mm_cmpeq_epi16(aLo, c255));
      __m128i wsHi = _mm_sub_epi16(aHi, _mm_cmpeq_epi16(aHi, c255));
      __m128i wdLo = _mm_sub_epi16(_mm_sub_epi16(c255, aLo), _mm_cmpeq_epi16(aLo, z));
      __m128i wdHi = _mm_sub_epi16(_mm_sub_epi16(c255, aHi), _mm_cmpeq_epi16(aHi, z));
      Store4(d + i, _mm_and_si128(WeighSum(sv, dv, wsLo, wsHi, wdLo, wdHi), rgb));
    }
  }
#endif
  for (; i < n; ++i) d[i] = pix::AlphaPlain(s[i], d[i]);
}

inline void AlphaRowMmx(std::uint32_t* d, const std::uint32_t* s, int n) {
  int i = 0;
#if VELMORA_SIMD_SSE2
  if (!WritesAhead(d, s, n)) {
#if VELMORA_SIMD_AVX2
    if (HasAvx2()) i = AlphaRowAvx2(d, s, n, true);
#endif
    const __m128i z = _mm_setzero_si128(), c256 = _mm_set1_epi16(256), rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
      __m128i sv = Load4(s + i), dv = Load4(d + i);
      __m128i aLo = AlphaLanes(_mm_unpacklo_epi8(sv, z)), aHi = AlphaLanes(_mm_unpackhi_epi8(sv, z));
      __m128i mixed = _mm_and_si128(
          WeighSum(sv, dv, aLo, aHi, _mm_sub_epi16(c256, aLo), _mm_sub_epi16(c256, aHi)), rgb);
      __m128i a = _mm_and_si128(sv, amask);
      __m128i opaque = _mm_cmpeq_epi32(a, amask), clear = _mm_cmpeq_epi32(a, z);
      __m128i out = _mm_andnot_si128(_mm_or_si128(opaque, clear), mixed);
      out = _mm_or_si128(out, _mm_and_si128(opaque, sv));
      out = _mm_or_si128(out, _mm_and_si128(clear, dv));
      Store4(d + i, out);
    }
  }
#endif
  for (; i < n; ++i) d[i] = pix::AlphaMmx(s[i], d[i]);
}

// d[i] = blend of s[i] (weighed by w2) over under[i] (weighed by w1); under
// may be d itself. A row whose source lies just before its destination goes
// pixel by pixel, as everywhere.
template <bool Mmx>
inline void BlendRowOver(std::uint32_t* d, const std::uint32_t* under, const std::uint32_t* s, int n,
                         std::uint32_t w1, std::uint32_t w2) {
  int i = 0;
#if VELMORA_SIMD_SSE2
  if (!WritesAhead(d, s, n) && (under == d || !WritesAhead(d, under, n))) {
#if VELMORA_SIMD_AVX2
    if (HasAvx2()) i = BlendRowAvx2(d, under, s, n, w1, w2, Mmx);
#endif
    const __m128i z = _mm_setzero_si128();
    const __m128i ws = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(w2)), z);
    const __m128i wd = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(w1)), z);
    const __m128i keep = _mm_set1_epi32(Mmx ? -1 : 0x00FFFFFF);
    for (; i + 4 <= n; i += 4)
      Store4(d + i, _mm_and_si128(WeighSum(Load4(s + i), Load4(under + i), ws, ws, wd, wd), keep));
  }
#endif
  for (; i < n; ++i)
    d[i] = Mmx ? pix::BlendMmx(s[i], under[i], w1, w2) : pix::BlendPlain(s[i], under[i], w1, w2);
}

template <bool Mmx>
inline void BlendRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t w1, std::uint32_t w2) {
  BlendRowOver<Mmx>(d, d, s, n, w1, w2);
}

// keepClear: a source pixel with fourth byte 0 leaves the destination as it is
// (the MMX build's unscaled blit). The weights of the tables are computed
// here from w1 and w2 directly, four pixels at a time: ws = (a' * w2) >> 8 and
// wd = 255 - ((a' * (255 - w1)) >> 8), a' = 256 for a = 255.
inline void AlphaBlendRow(std::uint32_t* d, const std::uint32_t* s, int n, const AlphaWeightTables& t,
                          std::uint32_t w1, std::uint32_t w2, bool keepClear) {
  int i = 0;
#if VELMORA_SIMD_SSE2
  if (!WritesAhead(d, s, n)) {
#if VELMORA_SIMD_AVX2
    if (HasAvx2()) i = AlphaBlendRowAvx2(d, s, n, w1, w2, keepClear);
#endif
    const __m128i z = _mm_setzero_si128(), rgb = _mm_set1_epi32(0x00FFFFFF), c255 = _mm_set1_epi16(255);
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i keepMask = keepClear ? _mm_set1_epi32(-1) : z;
    const __m128i src16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(w2 & 0xFFFFFF)), z);
    const __m128i inv16 = _mm_sub_epi16(c255, _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(w1 & 0xFFFFFF)), z));
    for (; i + 4 <= n; i += 4) {
      __m128i sv = Load4(s + i), dv = Load4(d + i);
      __m128i aLo = AlphaLanes(_mm_unpacklo_epi8(sv, z)), aHi = AlphaLanes(_mm_unpackhi_epi8(sv, z));
      aLo = _mm_sub_epi16(aLo, _mm_cmpeq_epi16(aLo, c255));
      aHi = _mm_sub_epi16(aHi, _mm_cmpeq_epi16(aHi, c255));
      __m128i wsLo = MulShift(aLo, src16), wsHi = MulShift(aHi, src16);
      __m128i wdLo = _mm_sub_epi16(c255, MulShift(aLo, inv16)), wdHi = _mm_sub_epi16(c255, MulShift(aHi, inv16));
      __m128i mixed = _mm_and_si128(WeighSum(sv, dv, wsLo, wsHi, wdLo, wdHi), rgb);
      __m128i clear = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(sv, amask), z), keepMask);
      Store4(d + i, _mm_or_si128(_mm_andnot_si128(clear, mixed), _mm_and_si128(clear, dv)));
    }
  }
#else
  (void)w1, (void)w2;
#endif
  for (; i < n; ++i) d[i] = (keepClear && (s[i] >> 24) == 0) ? d[i] : pix::AlphaBlend(s[i], d[i], t);
}

}  // namespace kernel
