// The vector building blocks of the pixel code, in one place: which vector
// forms are built, the target attribute of the eight-pixel (AVX2) forms, loads
// and stores of four and eight pixels, and the lane blends the kernels, the
// blender and the transitions share. Every helper gives, lane for lane, the
// arithmetic its comment states; the callers keep a pixel-by-pixel tail.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VELMORA_SIMD_SSE2 1
#endif
#if VELMORA_SIMD_SSE2 && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELMORA_SIMD_AVX2 1
// The eight-pixel forms are built for AVX2 one function at a time and run only
// where HasAvx2() says the processor has it.
#define VELMORA_AVX2 __attribute__((target("avx2")))
#endif

namespace simd {

#if VELMORA_SIMD_AVX2
// True when the processor has AVX2 and the eight-pixel forms are switched on;
// tests switch g_UseAvx2 off to run the four-pixel forms.
extern bool g_UseAvx2;
bool HasAvx2();
#endif

#if VELMORA_SIMD_SSE2
inline __m128i Load4(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// (x * w) >> 8 in each 16-bit lane.
inline __m128i MulShift(__m128i x, __m128i w) { return _mm_srli_epi16(_mm_mullo_epi16(x, w), 8); }

// Broadcasts each pixel's fourth channel over its four 16-bit lanes.
inline __m128i AlphaLanes(__m128i x16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x16, 0xFF), 0xFF); }

// Per-pixel weights in the 32-bit lanes of k (each below 65536) spread over the
// four 16-bit channel lanes of the low two (lo) and the high two (hi) pixels.
inline void SpreadWeights(__m128i k, __m128i& lo, __m128i& hi) {
  const __m128i kk = _mm_or_si128(k, _mm_slli_epi32(k, 16));
  lo = _mm_unpacklo_epi32(kk, kk);
  hi = _mm_unpackhi_epi32(kk, kk);
}

// min(255, (s * ws >> 8) + (d * wd >> 8)) per byte of four pixels, weights as
// 16-bit lanes for the low two and the high two pixels. Where the weights of a
// channel add up to 256 at most the sum never passes 255 and the result is
// the plain per-channel blend.
//
// Each byte is widened into the high half of its lane, so (x << 8) * w >> 16,
// the high product, is (x * w) >> 8 without a shift; every weight here is
// below 65536, so it is exact.
inline __m128i WeighSum(__m128i s, __m128i d, __m128i wsLo, __m128i wsHi, __m128i wdLo, __m128i wdHi) {
  const __m128i z = _mm_setzero_si128();
  const __m128i sl = _mm_mulhi_epu16(_mm_unpacklo_epi8(z, s), wsLo), sh = _mm_mulhi_epu16(_mm_unpackhi_epi8(z, s), wsHi);
  const __m128i dl = _mm_mulhi_epu16(_mm_unpacklo_epi8(z, d), wdLo), dh = _mm_mulhi_epu16(_mm_unpackhi_epi8(z, d), wdHi);
  return _mm_adds_epu8(_mm_packus_epi16(sl, sh), _mm_packus_epi16(dl, dh));
}

// The colour bytes of mixed with the fourth byte of keep.
inline __m128i KeepFourthByte(__m128i mixed, __m128i keep) {
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  return _mm_or_si128(_mm_andnot_si128(alpha, mixed), _mm_and_si128(alpha, keep));
}

// (a * (256 - k) + b * k) >> 8 per channel of four pixels, their weights (0-256)
// in the 32-bit lanes of k; the fourth byte comes from keep.
inline __m128i LerpByLanes(__m128i a, __m128i b, __m128i k, __m128i keep) {
  const __m128i zero = _mm_setzero_si128();
  __m128i k01, k23;
  SpreadWeights(k, k01, k23);
  const __m128i full = _mm_set1_epi16(256);
  // every product and sum is at most 255 * 256, inside an unsigned 16-bit lane
  const __m128i lo = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, k01)),
                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), k01)),
      8);
  const __m128i hi = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, k23)),
                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), k23)),
      8);
  return KeepFourthByte(_mm_packus_epi16(lo, hi), keep);
}
#endif

#if VELMORA_SIMD_AVX2
// The same helpers eight pixels at a time. Unpacking and packing work within
// each 128-bit half, so the pixel order comes back as it went in.
VELMORA_AVX2 inline __m256i Load8(const std::uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VELMORA_AVX2 inline void Store8(std::uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
VELMORA_AVX2 inline __m256i MulShift8(__m256i x, __m256i w) { return _mm256_srli_epi16(_mm256_mullo_epi16(x, w), 8); }
VELMORA_AVX2 inline __m256i AlphaLanes8(__m256i x16) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x16, 0xFF), 0xFF);
}
// (x * w) >> 8 for bytes x widened into the high half of each lane (x << 8).
VELMORA_AVX2 inline __m256i MulHigh8(__m256i xHigh, __m256i w) { return _mm256_mulhi_epu16(xHigh, w); }
VELMORA_AVX2 inline __m256i WeighSum8(__m256i s, __m256i d, __m256i wsLo, __m256i wsHi, __m256i wdLo,
                                      __m256i wdHi) {
  const __m256i z = _mm256_setzero_si256();
  const __m256i sl = MulHigh8(_mm256_unpacklo_epi8(z, s), wsLo), sh = MulHigh8(_mm256_unpackhi_epi8(z, s), wsHi);
  const __m256i dl = MulHigh8(_mm256_unpacklo_epi8(z, d), wdLo), dh = MulHigh8(_mm256_unpackhi_epi8(z, d), wdHi);
  return _mm256_adds_epu8(_mm256_packus_epi16(sl, sh), _mm256_packus_epi16(dl, dh));
}
// Each pixel's fourth byte in the four 16-bit lanes of that pixel, for the low
// two (lo) and the high two (hi) pixels of each 128-bit half: one byte shuffle
// each in place of a widening and two word shuffles.
VELMORA_AVX2 inline void AlphaLanesOf8(__m256i s, __m256i& lo, __m256i& hi) {
  const __m256i pickLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,  //
                                          3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i pickHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,  //
                                          11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  lo = _mm256_shuffle_epi8(s, pickLo);
  hi = _mm256_shuffle_epi8(s, pickHi);
}
VELMORA_AVX2 inline __m256i LerpByLanes8(__m256i a, __m256i b, __m256i k, __m256i keep) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i kk = _mm256_or_si256(k, _mm256_slli_epi32(k, 16));
  const __m256i k01 = _mm256_unpacklo_epi32(kk, kk), k23 = _mm256_unpackhi_epi32(kk, kk);
  const __m256i full = _mm256_set1_epi16(256);
  const __m256i lo = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_sub_epi16(full, k01)),
                       _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), k01)),
      8);
  const __m256i hi = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_sub_epi16(full, k23)),
                       _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), k23)),
      8);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  return _mm256_or_si256(_mm256_andnot_si256(alpha, _mm256_packus_epi16(lo, hi)), _mm256_and_si256(alpha, keep));
}
#endif

}  // namespace simd
