// The plain and the MMX build of the rectangle kernels: one walk for both,
// told apart only by their row functions. The MMX build's copy reads each group
// of four before writing it, and its alpha blends keep fully opaque and fully
// clear source pixels as the MMX code does.
#include "graphics/kernels.h"
#include "graphics/kernels_rows.h"
#include "graphics/kernels_walk.h"

namespace {

using kernel::RunBlt;

// the same in both builds
int Keyed(CPixelBuf& self, CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  // The colour key is read from src before RunBlt is entered, so a null source has to leave here,
  // with the same 0 that RunBlt returns.
  if (!src) return 0;
  const std::uint32_t key = src->GetColorKey();  // the source's key, never ours
  // WalkBlt calls the row function for unscaled blits and for scaled ones between two surfaces,
  // and the pixel function for scaled blits within one surface, so the two must agree on every
  // pixel.
  return RunBlt(
      self, src, x, y, srcRect, size, clip,
      [key](std::uint32_t* d, const std::uint32_t* s, int n, bool) { kernel::KeyedRow(d, s, n, key); },
      [key](std::uint32_t s, std::uint32_t d) { return pix::Keyed(s, d, key); });
}

template <bool Mmx>
int Copy(CPixelBuf& self, CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  return RunBlt(
      self, src, x, y, srcRect, size, clip,
      [](std::uint32_t* d, const std::uint32_t* s, int n, bool) {
        if constexpr (Mmx) {
          kernel::CopyRowMmx(d, s, n);
        } else {
          // For the same shift this writes A eight times, since each pixel is read after the one
          // before it was stored.
          kernel::CopyRowPlain(d, s, n);
        }
      },
      [](std::uint32_t s, std::uint32_t) { return s; });
}

template <bool Mmx>
int Alpha(CPixelBuf& self, CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  return RunBlt(
      self, src, x, y, srcRect, size, clip,
      [](std::uint32_t* d, const std::uint32_t* s, int n, bool) {
        // The weights are a and 256 - a, but a = 255 stores the source pixel whole and a = 0 keeps
        // the destination whole, fourth byte included.
        if constexpr (Mmx) {
          kernel::AlphaRowMmx(d, s, n);
        } else {
          // The weights are a and 255 - a, so a = 128 weighs 128 to 127, not 128 to 128 as in the
          // MMX build. The fourth byte of the result is cleared at every a.
          kernel::AlphaRowPlain(d, s, n);
        }
      },
      [](std::uint32_t s, std::uint32_t d) { return Mmx ? pix::AlphaMmx(s, d) : pix::AlphaPlain(s, d); });
}

template <bool Mmx>
int Blend(CPixelBuf& self, CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect, const int* size,
          RECT* clip) {
  // Each byte of w2 weighs the source channel in its place, and each byte of w1 the destination's.
  // The MMX build keeps the blended fourth byte, the plain one clears it.
  return RunBlt(
      self, src, x, y, srcRect, size, clip,
      [w1, w2](std::uint32_t* d, const std::uint32_t* s, int n, bool) { kernel::BlendRow<Mmx>(d, s, n, w1, w2); },
      [w1, w2](std::uint32_t s, std::uint32_t d) {
        return Mmx ? pix::BlendMmx(s, d, w1, w2) : pix::BlendPlain(s, d, w1, w2);
      });
}

template <bool Mmx>
int AlphaBlend(CPixelBuf& self, CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect, const int* size,
               RECT* clip) {
  // Must come before the walk: both functions below read these shared tables, which have to hold
  // this call's weights until the last row is done.
  BuildAlphaWeightTables(w1, w2);
  return RunBlt(
      self, src, x, y, srcRect, size, clip,
      [w1, w2](std::uint32_t* d, const std::uint32_t* s, int n, bool scaled) {
        // the MMX build: a clear source pixel keeps the destination in unscaled blits only
        kernel::AlphaBlendRow(d, s, n, g_AlphaWeightTables, w1, w2, Mmx && !scaled);
      },
      [](std::uint32_t s, std::uint32_t d) { return pix::AlphaBlend(s, d, g_AlphaWeightTables); });
}

}  // namespace

int CPixelBufX86::BltKeyed(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  return Keyed(*this, src, x, y, srcRect, size, clip);
}
int CPixelBufX86::Blt(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  return Copy<false>(*this, src, x, y, srcRect, size, clip);
}
int CPixelBufX86::BltAlpha(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  return Alpha<false>(*this, src, x, y, srcRect, size, clip);
}
int CPixelBufX86::BltBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect, const int* size,
                           RECT* clip) {
  return Blend<false>(*this, src, x, y, w1, w2, srcRect, size, clip);
}
int CPixelBufX86::BltAlphaBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect,
                                const int* size, RECT* clip) {
  // With Mmx false keepClear is false for scaled and unscaled blits alike, so clear source pixels
  // are blended too.
  return AlphaBlend<false>(*this, src, x, y, w1, w2, srcRect, size, clip);
}

int CPixelBufMmx::BltKeyed(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  return Keyed(*this, src, x, y, srcRect, size, clip);
}
int CPixelBufMmx::Blt(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  return Copy<true>(*this, src, x, y, srcRect, size, clip);
}
int CPixelBufMmx::BltAlpha(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  return Alpha<true>(*this, src, x, y, srcRect, size, clip);
}
int CPixelBufMmx::BltBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect, const int* size,
                           RECT* clip) {
  return Blend<true>(*this, src, x, y, w1, w2, srcRect, size, clip);
}
int CPixelBufMmx::BltAlphaBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect,
                                const int* size, RECT* clip) {
  return AlphaBlend<true>(*this, src, x, y, w1, w2, srcRect, size, clip);
}
