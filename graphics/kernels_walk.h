// The walk of a rectangle blit after CPixelBuf::SetupBlt: destination rows top
// to bottom, each left to right; unscaled blits pair pixels one to one, scaled
// ones step through the source with the stored error terms.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/dib.h"
#include "graphics/kernels_rows.h"
#include "graphics/pixel_buf.h"

namespace kernel {

// row(d, s, n, scaled) combines n destination pixels with n source pixels.
// For a scaled blit, s is a gathered copy of the sampled source pixels when
// source and destination are different surfaces; within one surface each
// pixel is sampled only when it is reached (pix(s, d) per pixel), so a pixel
// already written by this blit is read again, as the word-by-word walk does.
template <class RowFn, class PixFn>
void WalkBlt(CPixelBuf& dst, CPixelBuf& src, RowFn row, PixFn pix) {
  const RECT S = dst.bltSrc, D = dst.bltDst;
  const int n = D.right - D.left;
  if (dst.bltOneToOne) {
    for (int j = 0; j < D.bottom - D.top; ++j) row(dst.rows[D.top + j] + D.left, src.rows[S.top + j] + S.left, n, false);
    return;
  }
  // Column offsets of the destination row, computed once. The offsets stay
  // inside the source rectangle by construction; the clamp is a guard.
  std::vector<int> cols(static_cast<std::size_t>(n));
  {
    long long col = S.left;
    long long ex = dst.bltXErr;
    for (int i = 0; i < n; ++i) {
      cols[i] = static_cast<int>(std::clamp<long long>(col, S.left, src.rect.right - 1));
      col += dst.bltXStep;
      ex += dst.bltXRem;
      if (ex >= 0) {
        ++col;
        ex -= dst.bltXDen;
      }
    }
  }
  const bool same = &dst == &src;
  std::vector<std::uint32_t> gathered(same ? 0 : static_cast<std::size_t>(n));
  // an enlarged blit samples one source row for several destination rows:
  // the gathered pixels are the same for all of them
  const std::uint32_t* gatheredFrom = nullptr;
  const int doubledFrom = same ? -1 : DoubledFrom(cols.data(), n);
  long long rowIndex = S.top;
  long long ey = dst.bltYErr;
  for (int j = D.top; j < D.bottom; ++j) {
    const std::uint32_t* s = src.rows[std::clamp<long long>(rowIndex, S.top, src.rect.bottom - 1)];
    std::uint32_t* d = dst.rows[j] + D.left;
    if (same) {
      for (int i = 0; i < n; ++i) d[i] = pix(s[cols[i]], d[i]);
    } else {
      if (s != gatheredFrom) {
        if (doubledFrom >= 0)
          GatherDoubledRow(gathered.data(), s, cols.data(), n, doubledFrom);
        else
          GatherRow(gathered.data(), s, cols.data(), n);
        gatheredFrom = s;
      }
      row(d, gathered.data(), n, true);
    }
    rowIndex += dst.bltYStep;
    ey += dst.bltYRem;
    if (ey >= 0) {
      ++rowIndex;
      ey -= dst.bltYDen;
    }
  }
}

// Sets up and walks; the common body of every rectangle kernel.
template <class RowFn, class PixFn>
int RunBlt(CPixelBuf& dst, CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip, RowFn row,
           PixFn pix) {
  if (dst.SetupBlt(src, x, y, srcRect, size, clip) != 0) return 0;
  WalkBlt(dst, *src->buffer, row, pix);
  return 0;
}

}  // namespace kernel
