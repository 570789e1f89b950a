#include "graphics/blender.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/dib.h"
#include "graphics/kernels_rows.h"
#include "graphics/simd.h"

CBlender* g_Blender = nullptr;

namespace {

using Px = std::uint8_t;  // one pixel as bytes B, G, R, A

int S16(int v) { return static_cast<std::int16_t>(v); }
unsigned U16(int v) { return static_cast<std::uint16_t>(v); }
Px Sat(unsigned v) { return static_cast<Px>(v > 255 ? 255 : v); }

// Calls f(d, s) for every pixel pair of the two rectangles that lies inside
// both surfaces; d and s point to the four bytes of each pixel.
template <class F>
void ForPairs(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, F f) {
  x = S16(x), y = S16(y), sx = S16(sx), sy = S16(sy), w = S16(w), h = S16(h);
  if (!ClipDibPair(dst, &x, &y, src, &sx, &sy, &w, &h)) return;
  for (int j = 0; j < h; ++j) {
    Px* d = reinterpret_cast<Px*>(dst->PixelAt(x, y + j));
    Px* s = reinterpret_cast<Px*>(src->PixelAt(sx, sy + j));
    for (int i = 0; i < w; ++i, d += 4, s += 4) f(d, s);
  }
}

// Calls row(d, s, n) for each row pair of the part inside both surfaces.
template <class F>
void ForRows(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, F row) {
  if (!ClipDibPair(dst, &x, &y, src, &sx, &sy, &w, &h)) return;
  for (int j = 0; j < h; ++j) row(dst->PixelAt(x, y + j), src->PixelAt(sx, sy + j), w);
}

// The glow row: where the source alpha a is not 0, each channel of d gains
// (L * ((s * a) >> 8)) >> 8, saturating, and d's fourth byte becomes 0. With
// L up to 256 every product fits a 16-bit lane.
#if VELMORA_SIMD_AVX2
VELMORA_AVX2 inline __m256i GlowAvx2(__m256i s16, __m256i lv) {
  return simd::MulShift8(simd::MulShift8(s16, simd::AlphaLanes8(s16)), lv);
}

VELMORA_AVX2 int AddAlphaRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n, unsigned L) {
  const __m256i z = _mm256_setzero_si256(), lv = _mm256_set1_epi16(static_cast<short>(L));
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF), amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = simd::Load8(s + i);
    const __m256i dv = simd::Load8(d + i);
    // unpacking and packing stay within each 128-bit half, so pixels keep their order
    const __m256i glow =
        _mm256_packus_epi16(GlowAvx2(_mm256_unpacklo_epi8(sv, z), lv), GlowAvx2(_mm256_unpackhi_epi8(sv, z), lv));
    const __m256i sum = _mm256_and_si256(_mm256_adds_epu8(dv, glow), rgb);
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(sv, amask), z);
    simd::Store8(d + i, _mm256_blendv_epi8(sum, dv, clear));
  }
  return i;
}
#endif

void AddAlphaRow(std::uint32_t* d, const std::uint32_t* s, int n, unsigned L) {
  int i = 0;
#if VELMORA_SIMD_SSE2
  if (L <= 256 && !kernel::WritesAhead(d, s, n)) {
#if VELMORA_SIMD_AVX2
    if (simd::HasAvx2()) i = AddAlphaRowAvx2(d, s, n, L);
#endif
    const __m128i z = _mm_setzero_si128(), lv = _mm_set1_epi16(static_cast<short>(L));
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF), amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
      __m128i sv = simd::Load4(s + i), dv = simd::Load4(d + i);
      __m128i lo = _mm_unpacklo_epi8(sv, z), hi = _mm_unpackhi_epi8(sv, z);
      lo = simd::MulShift(simd::MulShift(lo, simd::AlphaLanes(lo)), lv);
      hi = simd::MulShift(simd::MulShift(hi, simd::AlphaLanes(hi)), lv);
      __m128i sum = _mm_and_si128(_mm_adds_epu8(dv, _mm_and_si128(_mm_packus_epi16(lo, hi), rgb)), rgb);
      __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(sv, amask), z);
      simd::Store4(d + i, _mm_or_si128(_mm_andnot_si128(clear, sum), _mm_and_si128(clear, dv)));
    }
  }
#endif
  for (; i < n; ++i) {
    const unsigned a = s[i] >> 24;
    if (a == 0) continue;
    std::uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      const unsigned sc = (s[i] >> (8 * c)) & 0xFF, dc = (d[i] >> (8 * c)) & 0xFF;
      out |= static_cast<std::uint32_t>(Sat(dc + ((L * ((sc * a) >> 8)) >> 8))) << (8 * c);
    }
    d[i] = out;
  }
}

// The multiply row at a level L of 1..255: each colour of d becomes
// ((L * ((s * d) >> 8)) >> 8) + (((255 - L) * d) >> 8), its fourth byte kept.
// Every product is at most 255 * 255, inside a 16-bit lane.
#if VELMORA_SIMD_AVX2
VELMORA_AVX2 int MultiplyRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n, unsigned L) {
  const __m256i z = _mm256_setzero_si256(), lv = _mm256_set1_epi16(static_cast<short>(L));
  const __m256i iv = _mm256_set1_epi16(static_cast<short>(255 - L));
  const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = simd::Load8(s + i), dv = simd::Load8(d + i);
    const __m256i dLo = _mm256_unpacklo_epi8(dv, z), dHi = _mm256_unpackhi_epi8(dv, z);
    const __m256i lo = _mm256_add_epi16(simd::MulShift8(simd::MulShift8(_mm256_unpacklo_epi8(sv, z), dLo), lv),
                                        simd::MulShift8(dLo, iv));
    const __m256i hi = _mm256_add_epi16(simd::MulShift8(simd::MulShift8(_mm256_unpackhi_epi8(sv, z), dHi), lv),
                                        simd::MulShift8(dHi, iv));
    simd::Store8(d + i, _mm256_blendv_epi8(_mm256_packus_epi16(lo, hi), dv, amask));
  }
  return i;
}
#endif

void MultiplyRow(std::uint32_t* d, const std::uint32_t* s, int n, unsigned L) {
  int i = 0;
#if VELMORA_SIMD_SSE2
  if (!kernel::WritesAhead(d, s, n)) {
#if VELMORA_SIMD_AVX2
    if (simd::HasAvx2()) i = MultiplyRowAvx2(d, s, n, L);
#endif
    const __m128i z = _mm_setzero_si128(), lv = _mm_set1_epi16(static_cast<short>(L));
    const __m128i iv = _mm_set1_epi16(static_cast<short>(255 - L));
    for (; i + 4 <= n; i += 4) {
      const __m128i sv = simd::Load4(s + i), dv = simd::Load4(d + i);
      const __m128i dLo = _mm_unpacklo_epi8(dv, z), dHi = _mm_unpackhi_epi8(dv, z);
      const __m128i lo =
          _mm_add_epi16(simd::MulShift(simd::MulShift(_mm_unpacklo_epi8(sv, z), dLo), lv), simd::MulShift(dLo, iv));
      const __m128i hi =
          _mm_add_epi16(simd::MulShift(simd::MulShift(_mm_unpackhi_epi8(sv, z), dHi), lv), simd::MulShift(dHi, iv));
      simd::Store4(d + i, simd::KeepFourthByte(_mm_packus_epi16(lo, hi), dv));
    }
  }
#endif
  for (; i < n; ++i) {
    auto* dp = reinterpret_cast<Px*>(d + i);
    const auto* sp = reinterpret_cast<const Px*>(s + i);
    for (int c = 0; c < 3; ++c)
      dp[c] = static_cast<Px>(((L * ((sp[c] * dp[c]) >> 8)) >> 8) + (((255 - L) * dp[c]) >> 8));
  }
}

// The window-frame row: where a is not 0, over a destination whose three
// colours are all non-zero (d * (256 - a) + s * a) >> 8 with fourth byte 255;
// otherwise the source pixel (its colour and alpha) is copied.
//
// The wide forms compute the mix as ((d << 8) + (s - d) * a) >> 8 in 16-bit
// lanes: the sum is the same number modulo 65536 and never exceeds 65280, so
// the wrapped lane holds it exactly.
#if VELMORA_SIMD_AVX2
// The mix of one half: s and d widened to 16-bit lanes, dHigh = d << 8.
VELMORA_AVX2 inline __m256i MixAvx2(__m256i s16, __m256i d16, __m256i dHigh) {
  return _mm256_srli_epi16(_mm256_add_epi16(dHigh, _mm256_mullo_epi16(_mm256_sub_epi16(s16, d16), simd::AlphaLanes8(s16))), 8);
}

VELMORA_AVX2 int BlendAlphaRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n) {
  const __m256i z = _mm256_setzero_si256();
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF), amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = simd::Load8(s + i);
    const __m256i dv = simd::Load8(d + i);
    // unpacking and packing stay within each 128-bit half, so pixels keep their order
    const __m256i lo = MixAvx2(_mm256_unpacklo_epi8(sv, z), _mm256_unpacklo_epi8(dv, z), _mm256_unpacklo_epi8(z, dv));
    const __m256i hi = MixAvx2(_mm256_unpackhi_epi8(sv, z), _mm256_unpackhi_epi8(dv, z), _mm256_unpackhi_epi8(z, dv));
    const __m256i mixed = _mm256_or_si256(_mm256_packus_epi16(lo, hi), amask);
    // a pixel whose blue, green and red are all non-zero has no zero byte among them
    const __m256i full = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_cmpeq_epi8(dv, z), rgb), z);
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(sv, amask), z);
    const __m256i out = _mm256_blendv_epi8(_mm256_blendv_epi8(sv, mixed, full), dv, clear);
    simd::Store8(d + i, out);
  }
  return i;
}
#endif

void BlendAlphaRow(std::uint32_t* d, const std::uint32_t* s, int n) {
  int i = 0;
#if VELMORA_SIMD_SSE2
  if (!kernel::WritesAhead(d, s, n)) {
#if VELMORA_SIMD_AVX2
    if (simd::HasAvx2()) i = BlendAlphaRowAvx2(d, s, n);
#endif
    const __m128i z = _mm_setzero_si128();
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF), amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto mix = [](__m128i s16, __m128i d16, __m128i dHigh) {
      return _mm_srli_epi16(_mm_add_epi16(dHigh, _mm_mullo_epi16(_mm_sub_epi16(s16, d16), simd::AlphaLanes(s16))), 8);
    };
    for (; i + 4 <= n; i += 4) {
      const __m128i sv = simd::Load4(s + i), dv = simd::Load4(d + i);
      const __m128i lo = mix(_mm_unpacklo_epi8(sv, z), _mm_unpacklo_epi8(dv, z), _mm_unpacklo_epi8(z, dv));
      const __m128i hi = mix(_mm_unpackhi_epi8(sv, z), _mm_unpackhi_epi8(dv, z), _mm_unpackhi_epi8(z, dv));
      const __m128i mixed = _mm_or_si128(_mm_packus_epi16(lo, hi), amask);
      // a pixel whose blue, green and red are all non-zero has no zero byte among them
      const __m128i full = _mm_cmpeq_epi32(_mm_and_si128(_mm_cmpeq_epi8(dv, z), rgb), z);
      const __m128i out = _mm_or_si128(_mm_and_si128(full, mixed), _mm_andnot_si128(full, sv));
      const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(sv, amask), z);
      simd::Store4(d + i, _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, dv)));
    }
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t sp = s[i], dp = d[i];
    const unsigned a = sp >> 24;
    if (a == 0) continue;
    if ((dp & 0xFF) && (dp & 0xFF00) && (dp & 0xFF0000)) {
      std::uint32_t out = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const unsigned sc = (sp >> (8 * c)) & 0xFF, dc = (dp >> (8 * c)) & 0xFF;
        out |= ((dc * (256 - a) + sc * a) >> 8) << (8 * c);
      }
      d[i] = out;
    } else {
      // deliberately a copy: window frames are built by drawing over black
      d[i] = sp;
    }
  }
}

// The shared shape of the simple operations: level 0 draws nothing, a level
// above 255 copies when the operation has that fallback, otherwise f per pixel.
template <class F>
bool Simple(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level, bool fallback, F f) {
  const unsigned L = U16(level);
  if (L == 0) return false;
  if (fallback && L > 255) return CopyDib(dst, S16(x), S16(y), src, S16(sx), S16(sy), S16(w), S16(h));
  ForPairs(dst, x, y, src, sx, sy, w, h, [&](Px* d, Px* s) { f(d, s, L); });
  return true;
}

// Colour by colour: d = ch(d, s), fourth byte 0. The alpha-gated forms skip
// clear source pixels and leave the source alone; the others also clear the
// fourth byte of the source pixel they read.
template <class Ch>
bool Channels(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level, bool gated, Ch ch) {
  return Simple(dst, x, y, src, sx, sy, w, h, level, true, [&](Px* d, Px* s, unsigned) {
    if (gated && s[3] == 0) return;
    for (int c = 0; c < 3; ++c) d[c] = static_cast<Px>(ch(d[c], s[c]));
    d[3] = 0;
    if (!gated) s[3] = 0;
  });
}

unsigned DodgeChannel(unsigned d, unsigned s) {
  if (s == 255) return 255;
  const unsigned v = d * 255 / (255 - s);
  return v > 254 ? 255 : v;
}

unsigned ScreenChannel(unsigned d, unsigned s) { return 255 - (((255 - s) * (255 - d)) >> 8); }

// The stepping of a stretched draw along one side: source start, whole step,
// remainder and running error, already advanced past the clipped pixels.
struct Stepper {
  long long pos, step, rem, den, err;
  void Next() {
    pos += step;
    err += rem;
    if (err >= 0) {
      ++pos;
      err -= den;
    }
  }
};

Stepper MakeStepper(int start, int srcLen, int dstLen, int skip) {
  Stepper st{start, srcLen / dstLen, srcLen % dstLen, dstLen, -static_cast<long long>(dstLen) - 1};
  for (int i = 0; i < skip; ++i) st.Next();
  return st;
}

// Walks a stretched draw: f(dstPixel, srcPixel, errX, errY) per destination
// pixel. The destination is limited to the screen (800 x 600) and to its
// surface; source reads stay inside the source surface.
template <class F>
bool Stretched(CDib* dst, int x, int y, int w, int h, CDib* src, int sx, int sy, int sw, int sh, int level, F f) {
  x = S16(x), y = S16(y), w = S16(w), h = S16(h), sx = S16(sx), sy = S16(sy), sw = S16(sw), sh = S16(sh);
  const unsigned L = U16(level);
  if (L == 0 || w <= 0 || h <= 0) return false;
  if (!dst || !src || !dst->GetBits() || !src->GetBits()) return true;
  const int skipX = x < 0 ? -x : 0, skipY = y < 0 ? -y : 0;
  x += skipX, y += skipY;
  int cols = std::min({w - skipX, 800 - x, dst->GetWidth() - x});
  int rowsN = std::min({h - skipY, 600 - y, dst->GetHeight() - y});
  if (cols <= 0 || rowsN <= 0) return true;
  Stepper rowStep = MakeStepper(sy, sh, h, skipY);
  const Stepper colStart = MakeStepper(sx, sw, w, skipX);
  const int srcW = src->GetWidth(), srcH = src->GetHeight();
  for (int j = 0; j < rowsN; ++j, rowStep.Next()) {
    const int sr = static_cast<int>(std::clamp<long long>(rowStep.pos, 0, srcH - 1));
    Px* d = reinterpret_cast<Px*>(dst->PixelAt(x, y + j));
    Stepper c = colStart;
    for (int i = 0; i < cols; ++i, c.Next(), d += 4) {
      const int sc = static_cast<int>(std::clamp<long long>(c.pos, 0, srcW - 1));
      f(d, reinterpret_cast<Px*>(src->PixelAt(sc, sr)), sc, sr, c, rowStep, L);
    }
  }
  return true;
}

// The same walk as Stretched, a row at a time: row(d, s, cols, n) with d
// the destination row's first pixel, s the sampled source row and cols the
// source column of each of the n destination pixels (the same for every row).
template <class F>
bool StretchedRows(CDib* dst, int x, int y, int w, int h, CDib* src, int sx, int sy, int sw, int sh, int level,
                   F row) {
  x = S16(x), y = S16(y), w = S16(w), h = S16(h), sx = S16(sx), sy = S16(sy), sw = S16(sw), sh = S16(sh);
  const unsigned L = U16(level);
  if (L == 0 || w <= 0 || h <= 0) return false;
  if (!dst || !src || !dst->GetBits() || !src->GetBits()) return true;
  const int skipX = x < 0 ? -x : 0, skipY = y < 0 ? -y : 0;
  x += skipX, y += skipY;
  int cols = std::min({w - skipX, 800 - x, dst->GetWidth() - x});
  int rowsN = std::min({h - skipY, 600 - y, dst->GetHeight() - y});
  if (cols <= 0 || rowsN <= 0) return true;
  Stepper rowStep = MakeStepper(sy, sh, h, skipY);
  const int srcW = src->GetWidth(), srcH = src->GetHeight();
  std::vector<int> colOf(static_cast<std::size_t>(cols));
  Stepper c = MakeStepper(sx, sw, w, skipX);
  for (int i = 0; i < cols; ++i, c.Next()) colOf[i] = static_cast<int>(std::clamp<long long>(c.pos, 0, srcW - 1));
  for (int j = 0; j < rowsN; ++j, rowStep.Next()) {
    const int sr = static_cast<int>(std::clamp<long long>(rowStep.pos, 0, srcH - 1));
    row(dst->PixelAt(x, y + j), src->PixelAt(0, sr), colOf.data(), cols);
  }
  return true;
}

// The memory of a surface's pixels, first to last byte, whichever way its rows run.
std::pair<std::uintptr_t, std::uintptr_t> PixelSpan(CDib* d) {
  const auto a = reinterpret_cast<std::uintptr_t>(d->PixelAt(0, 0));
  const auto b = reinterpret_cast<std::uintptr_t>(d->PixelAt(0, d->GetHeight() - 1));
  return {std::min(a, b), std::max(a, b) + 4u * static_cast<unsigned>(d->GetWidth())};
}

// Two surfaces with pixels and no byte in common.
bool Apart(CDib* a, CDib* b) {
  if (!a || !b || a == b || !a->GetBits() || !b->GetBits() || a->GetWidth() <= 0 || a->GetHeight() <= 0 ||
      b->GetWidth() <= 0 || b->GetHeight() <= 0)
    return false;
  const auto [a0, a1] = PixelSpan(a);
  const auto [b0, b1] = PixelSpan(b);
  return a1 <= b0 || b1 <= a0;
}

// Saturating add of the colour bytes; the fourth byte is 0.
std::uint32_t AddColours(std::uint32_t d, std::uint32_t s) {
  std::uint32_t out = 0;
  for (int c = 0; c < 24; c += 8) out |= std::min<std::uint32_t>(((d >> c) & 0xFF) + ((s >> c) & 0xFF), 255) << c;
  return out;
}

}  // namespace

bool CBlender::AddLevel(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  return Simple(dst, x, y, src, sx, sy, w, h, level, true, [](Px* d, Px* s, unsigned L) {
    for (int c = 0; c < 3; ++c) d[c] = Sat(d[c] + ((L * s[c]) >> 8));
    d[3] = 0;
    s[3] = 0;
  });
}

bool CBlender::AddLevel2(CDib* dst, int x, int y, CDib* src1, CDib* src2, int sx, int sy, int w, int h,
                         int level) {
  const unsigned L = U16(level);
  if (L == 0) return false;
  if (L >= 256) return CopyDib(dst, S16(x), S16(y), src1, S16(sx), S16(sy), S16(w), S16(h));
  int X = S16(x), Y = S16(y), SX = S16(sx), SY = S16(sy), W = S16(w), H = S16(h);
  // both sources are read at (sx, sy): clip against each
  if (!ClipDibPair(dst, &X, &Y, src1, &SX, &SY, &W, &H)) return true;
  if (!ClipDibPair(dst, &X, &Y, src2, &SX, &SY, &W, &H)) return true;
  for (int j = 0; j < H; ++j) {
    Px* d = reinterpret_cast<Px*>(dst->PixelAt(X, Y + j));
    const Px* a = reinterpret_cast<const Px*>(src1->PixelAt(SX, SY + j));
    const Px* b = reinterpret_cast<const Px*>(src2->PixelAt(SX, SY + j));
    for (int i = 0; i < W * 4; i += 4)
      for (int c = 0; c < 3; ++c) d[i + c] = Sat(d[i + c] + ((L * b[i + c]) >> 8) + ((L * a[i + c]) >> 8));
  }
  return true;
}

bool CBlender::Multiply(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  const unsigned L = U16(level);
  if (L == 0) return false;
  if (L > 255) return CopyDib(dst, S16(x), S16(y), src, S16(sx), S16(sy), S16(w), S16(h));
  ForRows(dst, S16(x), S16(y), src, S16(sx), S16(sy), S16(w), S16(h),
          [L](std::uint32_t* d, const std::uint32_t* s, int n) { MultiplyRow(d, s, n, L); });
  return true;
}

bool CBlender::MultiplyAlpha(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  return Simple(dst, x, y, src, sx, sy, w, h, level, false, [](Px* d, Px* s, unsigned L) {
    const int a = s[3];
    if (a == 0) return;
    for (int c = 0; c < 3; ++c) {
      const int m = ((((s[c] * a) >> 8) * d[c]) >> 8) + (((255 - a) * d[c]) >> 8);
      // levels above 255 are used as they are; the byte keeps the low bits
      const long long v = ((static_cast<long long>(L) * m) >> 8) + (((255 - static_cast<long long>(L)) * d[c]) >> 8);
      d[c] = static_cast<Px>(v);
    }
  });
}

bool CBlender::Dodge(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  return Channels(dst, x, y, src, sx, sy, w, h, level, false, DodgeChannel);
}

bool CBlender::DodgeAlpha(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  return Channels(dst, x, y, src, sx, sy, w, h, level, true, DodgeChannel);
}

bool CBlender::AddSat(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  return Channels(dst, x, y, src, sx, sy, w, h, level, false, [](unsigned d, unsigned s) { return Sat(d + s); });
}

bool CBlender::AddAlpha(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  const unsigned L = U16(level);
  if (L == 0) return false;
  // no fallback: levels above 255 strengthen the glow
  ForRows(dst, S16(x), S16(y), src, S16(sx), S16(sy), S16(w), S16(h),
          [L](std::uint32_t* d, const std::uint32_t* s, int n) { AddAlphaRow(d, s, n, L); });
  return true;
}

bool CBlender::Screen(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  return Channels(dst, x, y, src, sx, sy, w, h, level, false, ScreenChannel);
}

bool CBlender::ScreenAlpha(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  return Channels(dst, x, y, src, sx, sy, w, h, level, true, ScreenChannel);
}

bool CBlender::Overlay(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  return Simple(dst, x, y, src, sx, sy, w, h, level, true, [](Px* d, Px* s, unsigned) {
    for (int c = 0; c < 3; ++c) {
      const int dv = d[c], sv = s[c];
      d[c] = static_cast<Px>(dv < 128 ? (2 * dv * sv) / 255 : 2 * (dv + sv - (dv * sv) / 255) - 255);
    }
  });
}

bool CBlender::CopyRaw(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h) {
  std::uint32_t* d = dst ? dst->PixelAt(S16(x), S16(y)) : nullptr;
  const std::uint32_t* s = src ? src->PixelAt(S16(sx), S16(sy)) : nullptr;
  if (!d || !s) return true;
  // consecutive pixels in memory order, never past the end of either surface
  const long long want = static_cast<long long>(S16(w)) * S16(h);
  const long long dLeft = static_cast<long long>(dst->GetWidth()) * dst->GetHeight() -
                          (static_cast<long long>(S16(y)) * dst->GetWidth() + S16(x));
  const long long sLeft = static_cast<long long>(src->GetWidth()) * src->GetHeight() -
                          (static_cast<long long>(S16(sy)) * src->GetWidth() + S16(sx));
  const long long n = std::min({want, dLeft, sLeft});
  if (n > 0) std::memmove(d, s, static_cast<std::size_t>(n) * 4);
  return true;
}

bool CBlender::BlendAlpha(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int) {
  x = S16(x), y = S16(y), sx = S16(sx), sy = S16(sy), w = S16(w), h = S16(h);
  if (x < 0) {
    sx -= x;
    w += x;
    x = 0;
  }
  if (x + w > 800) w = 800 - x;
  ForRows(dst, x, y, src, sx, sy, w, h, BlendAlphaRow);
  return true;
}

bool CBlender::AddStretch(CDib* dst, int x, int y, int w, int h, CDib* src, int sx, int sy, int sw, int sh,
                          int level) {
  // Each sampled source pixel loses its fourth byte as it is read. Between
  // two surfaces that share no memory the order of the writes cannot matter:
  // a source row is gathered (and its fourth bytes cleared) once for all the
  // destination rows that sample it, and added four pixels at a time.
  const bool apart = Apart(dst, src);
  std::vector<std::uint32_t> gathered;
  const std::uint32_t* gatheredFrom = nullptr;
  int doubledFrom = -1;
  return StretchedRows(dst, x, y, w, h, src, sx, sy, sw, sh, level,
                       [&](std::uint32_t* d, std::uint32_t* s, const int* cols, int n) {
                         if (!apart) {
                           for (int i = 0; i < n; ++i) {
                             std::uint32_t& p = s[cols[i]];
                             d[i] = AddColours(d[i], p);
                             p &= 0x00FFFFFF;
                           }
                           return;
                         }
                         if (gathered.empty()) {
                           gathered.resize(static_cast<std::size_t>(n));
                           doubledFrom = kernel::DoubledFrom(cols, n);
                         }
                         if (s != gatheredFrom) {
                           if (doubledFrom >= 0) {
                             kernel::GatherDoubledRow(gathered.data(), s, cols, n, doubledFrom);
                             // the sampled columns: those before `doubledFrom`, then one run
                             for (int i = 0; i < doubledFrom; ++i) s[cols[i]] &= 0x00FFFFFF;
                             for (int c = cols[doubledFrom]; c <= cols[n - 1]; ++c) s[c] &= 0x00FFFFFF;
                           } else {
                             kernel::GatherRow(gathered.data(), s, cols, n);
                             for (int i = 0; i < n; ++i) s[cols[i]] &= 0x00FFFFFF;
                           }
                           gatheredFrom = s;
                         }
                         const std::uint32_t* g = gathered.data();
                         int i = 0;
#if VELMORA_SIMD_SSE2
                         const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
                         for (; i + 4 <= n; i += 4)
                           simd::Store4(d + i, _mm_and_si128(_mm_adds_epu8(simd::Load4(d + i), simd::Load4(g + i)), rgb));
#endif
                         for (; i < n; ++i) d[i] = AddColours(d[i], g[i]);
                       });
}

bool CBlender::AddAlphaStretch(CDib* dst, int x, int y, int w, int h, CDib* src, int sx, int sy, int sw, int sh,
                               int level) {
  return Stretched(dst, x, y, w, h, src, sx, sy, sw, sh, level,
                   [](Px* d, Px* s, int, int, const Stepper&, const Stepper&, unsigned L) {
                     const unsigned a = s[3];
                     if (a == 0) return;
                     for (int c = 0; c < 3; ++c) d[c] = Sat(d[c] + ((L * ((s[c] * a) >> 8)) >> 8));
                     d[3] = 0;
                   });
}

bool CBlender::StretchSmooth(CDib* dst, int x, int y, int w, int h, CDib* src, int sx, int sy, int sw, int sh,
                             int level) {
  const int srcW = src ? src->GetWidth() : 0, srcH = src ? src->GetHeight() : 0;
  return Stretched(dst, x, y, w, h, src, sx, sy, sw, sh, level,
                   [&](Px* d, Px*, int scol, int srow, const Stepper& cx, const Stepper& cy, unsigned L) {
                     // the stepping errors say how far the sample lies towards the next pixel
                     const long long fx = std::clamp<long long>((cx.err + cx.den + 1) * 256 / cx.den, 0, 256);
                     const long long fy = std::clamp<long long>((cy.err + cy.den + 1) * 256 / cy.den, 0, 256);
                     const Px* p00 = reinterpret_cast<const Px*>(src->PixelAt(scol, srow));
                     const Px* p10 = reinterpret_cast<const Px*>(src->PixelAt(std::min(scol + 1, srcW - 1), srow));
                     const Px* p01 = reinterpret_cast<const Px*>(src->PixelAt(scol, std::min(srow + 1, srcH - 1)));
                     const Px* p11 = reinterpret_cast<const Px*>(
                         src->PixelAt(std::min(scol + 1, srcW - 1), std::min(srow + 1, srcH - 1)));
                     long long v[4];
                     for (int c = 0; c < 4; ++c)
                       v[c] = (p00[c] * (256 - fx) * (256 - fy) + p10[c] * fx * (256 - fy) + p01[c] * (256 - fx) * fy +
                               p11[c] * fx * fy) >>
                              16;
                     const long long t = std::min<long long>((L * v[3]) >> 8, 255);
                     for (int c = 0; c < 3; ++c) d[c] = static_cast<Px>((v[c] * t + d[c] * (255 - t)) / 255);
                   });
}

bool CBlender::BlurCross(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  const unsigned L = U16(level);
  if (L == 0) return false;
  if (L > 255) return CopyDib(dst, S16(x), S16(y), src, S16(sx), S16(sy), S16(w), S16(h));
  x = S16(x), y = S16(y), sx = S16(sx), sy = S16(sy), w = S16(w), h = S16(h);
  if (!ClipDibPair(dst, &x, &y, src, &sx, &sy, &w, &h)) return true;
  const int srcW = src->GetWidth(), srcH = src->GetHeight();
  // the rows are looked up once: a full screen at 28 taps reads 54 million samples
  std::vector<const Px*> rowAt(static_cast<std::size_t>(srcH));
  for (int r = 0; r < srcH; ++r) rowAt[r] = reinterpret_cast<const Px*>(src->PixelAt(0, r));
  auto at = [&](int c, int r) { return rowAt[r] + 4 * std::min(c, srcW - 1); };
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      const int col = sx + j, row = sy + i;
      unsigned sum[3] = {0, 0, 0};
      for (unsigned k = 0; k < L; ++k) {
        const int t = static_cast<int>(k / 2);
        const Px* p = at(col + t, row);  // taps past the last column read the last column
        const Px* top = at(col, sy);
        const Px* down = row + t < srcH ? at(col, row + t) : nullptr;
        const Px* up = row - t >= 0 ? at(col, row - t) : nullptr;
        for (int c = 0; c < 3; ++c) {
          sum[c] += down ? p[c] + down[c] : 2u * top[c];
          sum[c] += up ? p[c] + up[c] : 2u * top[c];
        }
      }
      Px* d = reinterpret_cast<Px*>(dst->PixelAt(x + j, y + i));
      for (int c = 0; c < 3; ++c) d[c] = static_cast<Px>(sum[c] / (4 * L));
      d[3] = 0;
      reinterpret_cast<Px*>(src->PixelAt(col, row))[3] = 0;
    }
  return true;
}

namespace {

// The line blurs: level taps along the row (vertical false) or the column;
// tap(k, pos, len) gives the position tap k reads around pos, len being the
// source's width or height.
template <class Tap>
bool BlurLine(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level, bool vertical, Tap tap) {
  const unsigned L = U16(level);
  if (L == 0) return false;
  if (L > 255) return CopyDib(dst, S16(x), S16(y), src, S16(sx), S16(sy), S16(w), S16(h));
  x = S16(x), y = S16(y), sx = S16(sx), sy = S16(sy), w = S16(w), h = S16(h);
  if (!ClipDibPair(dst, &x, &y, src, &sx, &sy, &w, &h)) return true;
  const int len = vertical ? src->GetHeight() : src->GetWidth();
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      const int col = sx + j, row = sy + i;
      unsigned sum[3] = {0, 0, 0};
      for (unsigned k = 0; k < L; ++k) {
        const int at = tap(static_cast<int>(k), vertical ? row : col, len);
        const Px* p = reinterpret_cast<const Px*>(vertical ? src->PixelAt(col, at) : src->PixelAt(at, row));
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
      }
      Px* d = reinterpret_cast<Px*>(dst->PixelAt(x + j, y + i));
      for (int c = 0; c < 3; ++c) d[c] = static_cast<Px>(sum[c] / L);
      d[3] = 0;
      reinterpret_cast<Px*>(src->PixelAt(col, row))[3] = 0;
    }
  return true;
}

}  // namespace

bool CBlender::BlurH(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  // even taps k read k / 2 + 1 to the left, odd ones k / 2 to the right; a
  // tap outside the row reads the pixel itself
  return BlurLine(dst, x, y, src, sx, sy, w, h, level, false, [](int k, int pos, int len) {
    const int at = k % 2 == 0 ? pos - (k / 2 + 1) : pos + k / 2;
    return at < 0 || at >= len ? pos : at;
  });
}

bool CBlender::BlurV(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  // even taps k read k / 2 rows up, odd ones k / 2 down; a tap above the
  // first row or below the last reads row sy
  const int top = S16(sy);
  return BlurLine(dst, x, y, src, sx, sy, w, h, level, true, [top](int k, int pos, int len) {
    const int at = k % 2 == 0 ? pos - k / 2 : pos + k / 2;
    return at < 0 || at >= len ? std::clamp(top, 0, len - 1) : at;
  });
}
