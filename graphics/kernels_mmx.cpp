// The MMX build of the rectangle kernels: the same walk; the alpha blends keep
// fully opaque and fully clear source pixels as the MMX code does.
#include "graphics/kernels.h"
#include "graphics/kernels_rows.h"
#include "graphics/kernels_walk.h"

using kernel::RunBlt;

// A source pixel equal to the source's colour key leaves the destination pixel alone; other pixels
// are copied whole. The comparison takes in the fourth byte: with key 0x00FF00FF, a source pixel
// 0xFFFF00FF does not match and is copied.
int CPixelBufMmx::BltKeyed(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  if (!src) return 0;
  const std::uint32_t key = src->GetColorKey();
  return RunBlt(
      *this, src, x, y, srcRect, size, clip,
      [key](std::uint32_t* d, const std::uint32_t* s, int n, bool) { kernel::KeyedRow(d, s, n, key); },
      [key](std::uint32_t s, std::uint32_t d) { return pix::Keyed(s, d, key); });
}

int CPixelBufMmx::Blt(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  // The group-wise read of CopyRowMmx shows only in unscaled blits within one surface. A scaled
  // blit there goes through the pixel function, one pixel at a time.
  return RunBlt(
      *this, src, x, y, srcRect, size, clip,
      [](std::uint32_t* d, const std::uint32_t* s, int n, bool) { kernel::CopyRowMmx(d, s, n); },
      [](std::uint32_t s, std::uint32_t) { return s; });
}

int CPixelBufMmx::BltAlpha(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  // Row and pixel function must treat a = 0 and a = 255 alike, or a blit would change its result
  // with scaling within one surface.
  return RunBlt(
      *this, src, x, y, srcRect, size, clip,
      [](std::uint32_t* d, const std::uint32_t* s, int n, bool) { kernel::AlphaRowMmx(d, s, n); },
      [](std::uint32_t s, std::uint32_t d) { return pix::AlphaMmx(s, d); });
}

int CPixelBufMmx::BltBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect, const int* size,
                           RECT* clip) {
  // The fourth byte is blended like the colours, so weights with a zero top byte, such as
  // 0x00808080, leave it 0.
  return RunBlt(
      *this, src, x, y, srcRect, size, clip,
      [w1, w2](std::uint32_t* d, const std::uint32_t* s, int n, bool) { kernel::BlendRow<true>(d, s, n, w1, w2); },
      [w1, w2](std::uint32_t s, std::uint32_t d) { return pix::BlendMmx(s, d, w1, w2); });
}

int CPixelBufMmx::BltAlphaBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect,
                                const int* size, RECT* clip) {
  // Built even if SetupBlt then refuses the blit; the row tails and the pixel function take their
  // weights from here.
  BuildAlphaWeightTables(w1, w2);
  // a clear source pixel keeps the destination in unscaled blits only
  return RunBlt(
      *this, src, x, y, srcRect, size, clip,
      [w1, w2](std::uint32_t* d, const std::uint32_t* s, int n, bool scaled) {
        // At a = 0 the source weight is 0 and the destination weight 255, so blending would turn a
        // destination byte of 200 into (200 * 255) >> 8 = 199. Keeping the pixel avoids that loss.
        kernel::AlphaBlendRow(d, s, n, g_AlphaWeightTables, w1, w2, !scaled);
      },
      [](std::uint32_t s, std::uint32_t d) { return pix::AlphaBlend(s, d, g_AlphaWeightTables); });
}
