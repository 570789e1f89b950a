// Helpers shared by the transition families: pixel views of the surfaces and
// the clipping of a walked area to every surface it touches.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "graphics/dib.h"
#include "graphics/simd.h"
#include "graphics/transition.h"
#include "platform/surface_view.h"

namespace trans {

using platform::SurfaceView;

// A surface's pixels; empty (no rows) when the surface is missing or has no pixels.
inline SurfaceView ViewOf(CDib* d) {
  SurfaceView v;
  if (!d) return v;
  v.pixels = reinterpret_cast<std::uint32_t*>(d->GetBits());
  if (!v.pixels) return v;
  v.width = d->GetWidth();
  v.height = d->GetHeight();
  return v;
}

// The two ends of an effect's progress: at 0 and below nothing is drawn yet
// (result 0); from `end` on the area shows the new picture whole and the effect
// reports itself finished (1). Between the ends there is no result: the
// effect draws its frame.
inline std::optional<int> AtEnd(int progress, CDib* dst, CDib* to, int x, int y, int sx, int sy, int w, int h,
                                int end = 256) {
  if (progress <= 0) return 0;
  if (progress >= end) return CopyDib(dst, x, y, to, sx, sy, w, h) ? 1 : 0;
  return std::nullopt;
}

// Where one surface sits under the walked area: area column j is surface column ox + j.
struct Placement {
  const SurfaceView* view;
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

#if VELMORA_SIMD_SSE2
using simd::LerpByLanes;
#endif

// Lerp of four pixels at once: out[n] = Lerp(a[n], b[n], k[n], out[n]).
inline void Lerp4(const std::uint32_t* a, const std::uint32_t* b, const std::uint32_t k[4], std::uint32_t* out) {
#if VELMORA_SIMD_SSE2
  simd::Store4(out, LerpByLanes(simd::Load4(a), simd::Load4(b), simd::Load4(k), simd::Load4(out)));
#else
  for (int n = 0; n < 4; ++n) out[n] = Lerp(a[n], b[n], k[n], out[n]);
#endif
}

// Four pixels of (a * ka >> 8) + (b * kb >> 8) per channel, each product cut on
// its own; ka + kb is at most 256, so the sum stays a byte. The fourth byte
// comes from out.
inline void AddScaled4(const std::uint32_t* a, std::uint32_t ka, const std::uint32_t* b, std::uint32_t kb,
                       std::uint32_t* out) {
#if VELMORA_SIMD_SSE2
  const __m128i wa = _mm_set1_epi16(static_cast<short>(ka)), wb = _mm_set1_epi16(static_cast<short>(kb));
  const __m128i keep = simd::Load4(out);
  simd::Store4(out, simd::KeepFourthByte(simd::WeighSum(simd::Load4(a), simd::Load4(b), wa, wa, wb, wb), keep));
#else
  for (int n = 0; n < 4; ++n) out[n] = (out[n] & 0xFF000000u) | (ScaleColour(a[n], ka) + ScaleColour(b[n], kb));
#endif
}

// BlendLevel of four pixels, each at its own level (1-255).
inline void BlendLevel4(const std::uint32_t* t, const std::uint32_t l[4], std::uint32_t* out) {
#if VELMORA_SIMD_SSE2
  __m128i lLo, lHi;
  simd::SpreadWeights(simd::Load4(l), lLo, lHi);
  const __m128i top = _mm_set1_epi16(255);
  const __m128i mixed =
      simd::WeighSum(simd::Load4(t), simd::Load4(out), lLo, lHi, _mm_sub_epi16(top, lLo), _mm_sub_epi16(top, lHi));
  simd::Store4(out, _mm_and_si128(mixed, _mm_set1_epi32(0x00FFFFFF)));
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

// CopyDib with 64-bit coordinates as the effects work them out; an empty
// rectangle draws nothing.
inline void CopyArea(CDib* dst, std::int64_t x, std::int64_t y, CDib* src, std::int64_t sx, std::int64_t sy,
                     std::int64_t w, std::int64_t h) {
  if (w <= 0 || h <= 0) return;
  CopyDib(dst, static_cast<int>(x), static_cast<int>(y), src, static_cast<int>(sx), static_cast<int>(sy),
          static_cast<int>(w), static_cast<int>(h));
}

// The same rectangle of `to` copied into `dst`: a piece of the new picture revealed.
inline void Reveal(CDib* dst, CDib* to, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  CopyArea(dst, x, y, to, x, y, w, h);
}

// The unscaled blit of a w x h source rectangle at (sx, sy) to (x, y): cut to the
// destination, and nothing when the cut source rectangle leaves the source.
struct BlitRect {
  int x, y, sx, sy, w, h;
};
bool ClipBlit(const SurfaceView& dst, const SurfaceView& src, BlitRect& r);

// CopyDib over views: whole pixels.
void CopyRect(const SurfaceView& dst, int x, int y, const SurfaceView& src, int sx, int sy, int w, int h);

// StretchFadeDib at the source's own size: level (its low 16 bits) 0 draws
// nothing, 1-255 blend (fourth byte 0), 256 and above copy.
void BlendRect(const SurfaceView& dst, int x, int y, const SurfaceView& src, int sx, int sy, int w, int h, int level);

// A rectangle fill that stays inside the surface (the fill itself does not clip).
void FillClipped(CDib* dst, int x, int y, int w, int h, std::uint32_t value);

// FadeDib for one row where the laid picture may be the destination itself: the
// row is read before it is overwritten, so a shifted row is a clean shift.
void FadeRow(CDib* dst, int x, int y, CDib* to, CDib* from, int sx, int sy, int w, int level);

}  // namespace trans
