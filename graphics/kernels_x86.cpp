// The plain build of the rectangle kernels.
#include "graphics/kernels.h"
#include "graphics/kernels_rows.h"
#include "graphics/kernels_walk.h"

using kernel::RunBlt;

int CPixelBufX86::BltKeyed(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  // GetColorKey is called ahead of SetupBlt, so the null test cannot be left to the setup.
  if (!src) return 0;
  const std::uint32_t key = src->GetColorKey();  // the source's key, never ours
  return RunBlt(
      *this, src, x, y, srcRect, size, clip,
      [key](std::uint32_t* d, const std::uint32_t* s, int n, bool) { kernel::KeyedRow(d, s, n, key); },
      [key](std::uint32_t s, std::uint32_t d) { return pix::Keyed(s, d, key); });
}

int CPixelBufX86::Blt(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  // When source and destination rows overlap with the destination to the right, pixels are copied
  // one by one and the first ones repeat along the row.
  return RunBlt(
      *this, src, x, y, srcRect, size, clip,
      [](std::uint32_t* d, const std::uint32_t* s, int n, bool) { kernel::CopyRowPlain(d, s, n); },
      [](std::uint32_t s, std::uint32_t) { return s; });
}

int CPixelBufX86::BltAlpha(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  // At a = 255 the source weighs 256 and at a = 0 the destination does, so the colours come
  // through exactly at both ends, while the fourth byte becomes 0.
  return RunBlt(
      *this, src, x, y, srcRect, size, clip,
      [](std::uint32_t* d, const std::uint32_t* s, int n, bool) { kernel::AlphaRowPlain(d, s, n); },
      [](std::uint32_t s, std::uint32_t d) { return pix::AlphaPlain(s, d); });
}

int CPixelBufX86::BltBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect, const int* size,
                           RECT* clip) {
  // BlendRow<false> and BlendPlain have to stay paired: both clear the fourth byte, which the true
  // form keeps.
  return RunBlt(
      *this, src, x, y, srcRect, size, clip,
      [w1, w2](std::uint32_t* d, const std::uint32_t* s, int n, bool) { kernel::BlendRow<false>(d, s, n, w1, w2); },
      [w1, w2](std::uint32_t s, std::uint32_t d) { return pix::BlendPlain(s, d, w1, w2); });
}

int CPixelBufX86::BltAlphaBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect,
                                const int* size, RECT* clip) {
  // The tables must match the w1 and w2 captured below, because AlphaBlendRow computes weights
  // from w1 and w2 for whole groups and looks them up for the remaining pixels.
  BuildAlphaWeightTables(w1, w2);
  return RunBlt(
      *this, src, x, y, srcRect, size, clip,
      [w1, w2](std::uint32_t* d, const std::uint32_t* s, int n, bool) {
        // With keepClear false, a clear source pixel still gives the destination a weight of 255
        // out of 256 and clears its fourth byte, in unscaled and scaled blits alike.
        kernel::AlphaBlendRow(d, s, n, g_AlphaWeightTables, w1, w2, false);
      },
      [](std::uint32_t s, std::uint32_t d) { return pix::AlphaBlend(s, d, g_AlphaWeightTables); });
}
