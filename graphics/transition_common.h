// Helpers shared by the transition families: pixel views of the surfaces and
// the clipping of a walked area to every surface it touches.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/dib.h"
#include "graphics/transition.h"

namespace trans {

// A surface's pixels; empty (no rows) when the surface is missing or has no pixels.
struct View {
  std::uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;

  std::uint32_t* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * width; }
  std::uint32_t& At(int x, int y) const { return Row(y)[x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

inline View ViewOf(CDib* d) {
  View v;
  if (!d) return v;
  v.bits = reinterpret_cast<std::uint32_t*>(d->GetBits());
  if (!v.bits) return v;
  v.width = d->GetWidth();
  v.height = d->GetHeight();
  return v;
}

// Where one surface sits under the walked area: area column j is surface column ox + j.
struct Placement {
  const View* view;
  int ox;
  int oy;
};

// The part [j0, j1) x [i0, i1) of a w x h area that lies inside every placed surface.
struct AreaClip {
  int j0 = 0, j1 = 0, i0 = 0, i1 = 0;
  bool Empty() const { return j0 >= j1 || i0 >= i1; }
};

inline AreaClip ClipArea(int w, int h, std::initializer_list<Placement> placed) {
  std::int64_t j0 = 0, j1 = w, i0 = 0, i1 = h;
  for (const Placement& p : placed) {
    j0 = std::max<std::int64_t>(j0, -std::int64_t{p.ox});
    i0 = std::max<std::int64_t>(i0, -std::int64_t{p.oy});
    j1 = std::min<std::int64_t>(j1, std::int64_t{p.view->width} - p.ox);
    i1 = std::min<std::int64_t>(i1, std::int64_t{p.view->height} - p.oy);
  }
  AreaClip c;
  if (j0 >= j1 || i0 >= i1) return c;
  c.j0 = static_cast<int>(j0);
  c.j1 = static_cast<int>(j1);
  c.i0 = static_cast<int>(i0);
  c.i1 = static_cast<int>(i1);
  return c;
}

inline std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// Replaces blue, green and red of a pixel, keeping its fourth byte.
inline std::uint32_t WithColour(std::uint32_t pixel, std::uint32_t b, std::uint32_t g, std::uint32_t r) {
  return (pixel & 0xFF000000u) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// Two channels at a time: red and blue in the 16-bit lanes of one word, green
// alone. Every product below stays inside its lane (channel x 256 at most).
constexpr std::uint32_t kRedBlue = 0x00FF00FFu;
constexpr std::uint32_t kGreen = 0x0000FF00u;

// (channel * k) >> 8 for blue, green and red; k is 0 to 256. Fourth byte 0.
inline std::uint32_t ScaleColour(std::uint32_t p, std::uint32_t k) {
  return ((((p & kRedBlue) * k) >> 8) & kRedBlue) | ((((p & kGreen) * k) >> 8) & kGreen);
}

// (a * (256 - k) + b * k) >> 8 per channel, which equals a + (((b - a) * k) >> 8)
// with the arithmetic shift; k is 0 to 256. The fourth byte comes from keep.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t k, std::uint32_t keep) {
  const std::uint32_t j = 256 - k;
  const std::uint32_t rb = (((a & kRedBlue) * j + (b & kRedBlue) * k) >> 8) & kRedBlue;
  const std::uint32_t g = (((a & kGreen) * j + (b & kGreen) * k) >> 8) & kGreen;
  return (keep & 0xFF000000u) | rb | g;
}

// The weighted blend of a level 1-255: min(255, (t * l >> 8) + (d * (255 - l) >> 8))
// per channel (the sum never passes 255), fourth byte 0.
inline std::uint32_t BlendLevel(std::uint32_t t, std::uint32_t d, std::uint32_t l) {
  return ScaleColour(t, l) + ScaleColour(d, 255 - l);
}

#if defined(__SSE2__)
// Lerp of four pixels with their weights (0-256) in the 32-bit lanes of k:
// the same sums as Lerp, the fourth byte from keep.
inline __m128i LerpByLanes(__m128i a, __m128i b, __m128i k, __m128i keep) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i kk = _mm_or_si128(k, _mm_slli_epi32(k, 16));
  const __m128i k01 = _mm_unpacklo_epi32(kk, kk), k23 = _mm_unpackhi_epi32(kk, kk);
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
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  return _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(lo, hi)), _mm_and_si128(alpha, keep));
}
#endif

// Lerp of four pixels at once: out[n] = Lerp(a[n], b[n], k[n], out[n]).
inline void Lerp4(const std::uint32_t* a, const std::uint32_t* b, const std::uint32_t k[4], std::uint32_t* out) {
#if defined(__SSE2__)
  auto load = [](const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), LerpByLanes(load(a), load(b), load(k), load(out)));
#else
  for (int n = 0; n < 4; ++n) out[n] = Lerp(a[n], b[n], k[n], out[n]);
#endif
}

// Four pixels of (a * ka >> 8) + (b * kb >> 8) per channel, each product cut on
// its own; ka + kb is at most 256, so the sum stays a byte. The fourth byte
// comes from out.
inline void AddScaled4(const std::uint32_t* a, std::uint32_t ka, const std::uint32_t* b, std::uint32_t kb,
                       std::uint32_t* out) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  const __m128i wa = _mm_set1_epi16(static_cast<short>(ka)), wb = _mm_set1_epi16(static_cast<short>(kb));
  const __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa), 8),
                                   _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb), 8));
  const __m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa), 8),
                                   _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb), 8));
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(lo, hi)), _mm_and_si128(alpha, keep)));
#else
  for (int n = 0; n < 4; ++n) out[n] = (out[n] & 0xFF000000u) | (ScaleColour(a[n], ka) + ScaleColour(b[n], kb));
#endif
}

// BlendLevel of four pixels, each at its own level (1-255).
inline void BlendLevel4(const std::uint32_t* t, const std::uint32_t l[4], std::uint32_t* out) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i vt = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
  const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  const __m128i l01 = _mm_set_epi16(static_cast<short>(l[1]), static_cast<short>(l[1]), static_cast<short>(l[1]),
                                    static_cast<short>(l[1]), static_cast<short>(l[0]), static_cast<short>(l[0]),
                                    static_cast<short>(l[0]), static_cast<short>(l[0]));
  const __m128i l23 = _mm_set_epi16(static_cast<short>(l[3]), static_cast<short>(l[3]), static_cast<short>(l[3]),
                                    static_cast<short>(l[3]), static_cast<short>(l[2]), static_cast<short>(l[2]),
                                    static_cast<short>(l[2]), static_cast<short>(l[2]));
  const __m128i top = _mm_set1_epi16(255);
  const __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(vt, zero), l01), 8),
                                   _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(vd, zero), _mm_sub_epi16(top, l01)), 8));
  const __m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(vt, zero), l23), 8),
                                   _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(vd, zero), _mm_sub_epi16(top, l23)), 8));
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_and_si128(colour, _mm_packus_epi16(lo, hi)));
#else
  for (int n = 0; n < 4; ++n) out[n] = BlendLevel(t[n], out[n], l[n]);
#endif
}

// A 256-entry level table: t[v] = (v * k) >> 8.
struct LevelTable {
  int t[256];
  explicit LevelTable(std::int64_t k) {
    for (int v = 0; v < 256; ++v) t[v] = static_cast<int>((v * k) >> 8);
  }
  int operator[](std::uint32_t v) const { return t[v & 0xFF]; }
};

// The unscaled blit of a w x h source rectangle at (sx, sy) to (x, y): cut to the
// destination, and nothing when the cut source rectangle leaves the source.
struct BlitRect {
  int x, y, sx, sy, w, h;
};
bool ClipBlit(const View& dst, const View& src, BlitRect& r);

// CopyDib over views: whole pixels.
void CopyRect(const View& dst, int x, int y, const View& src, int sx, int sy, int w, int h);

// StretchFadeDib at the source's own size: level (its low 16 bits) 0 draws
// nothing, 1-255 blend (fourth byte 0), 256 and above copy.
void BlendRect(const View& dst, int x, int y, const View& src, int sx, int sy, int w, int h, int level);

// A rectangle fill that stays inside the surface (the fill itself does not clip).
void FillClipped(CDib* dst, int x, int y, int w, int h, std::uint32_t value);

// FadeDib for one row where the laid picture may be the destination itself: the
// row is read before it is overwritten, so a shifted row is a clean shift.
void FadeRow(CDib* dst, int x, int y, CDib* to, CDib* from, int sx, int sy, int w, int level);

}  // namespace trans
