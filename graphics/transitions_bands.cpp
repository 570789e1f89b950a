// Scaled, sliced and band wipes: zooms, wedges, diagonals, their four-quadrant
// combinations and the falling bands, all drawn with rectangle copies.
#include "graphics/transition_common.h"

namespace {

// A copy of the source rectangle (sx, sy, w, h) of `to` drawn dw x dh at (x, y):
// 1:1 when the sizes match, squeezed otherwise. Empty rectangles draw nothing.
void Squeeze(CDib* dst, std::int64_t x, std::int64_t y, std::int64_t dw, std::int64_t dh, CDib* src,
             std::int64_t sx, std::int64_t sy, std::int64_t w, std::int64_t h) {
  if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;
  StretchDib(dst, static_cast<int>(x), static_cast<int>(y), static_cast<int>(dw), static_cast<int>(dh), src,
             static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(w), static_cast<int>(h));
}

}  // namespace

// The zoom-ins draw only once the zoomed picture is at least one pixel each way.
int TransZoomIn(CDib* dst, CDib* to, CDib*, int, int, int sx, int sy, int w, int h, int progress, int) {
  const std::int64_t zw = std::int64_t{w} * progress >> 8, zh = std::int64_t{h} * progress >> 8;
  if (zw <= 0 || zh <= 0) return 0;
  Squeeze(dst, w / 2 - zw / 2, h / 2 - zh / 2, zw, zh, to, sx, sy, w, h);
  return 0;
}

int TransZoomInFade(CDib* dst, CDib* to, CDib*, int, int, int sx, int sy, int w, int h, int progress, int) {
  const std::int64_t zw = std::int64_t{w} * progress >> 8, zh = std::int64_t{h} * progress >> 8;
  if (zw <= 0 || zh <= 0 || zw > 0x7FFFFFFF || zh > 0x7FFFFFFF) return 0;
  StretchFadeDib(dst, static_cast<int>(w / 2 - zw / 2), static_cast<int>(h / 2 - zh / 2), static_cast<int>(zw),
                 static_cast<int>(zh), to, 0, sx, sy, w, h, progress);
  return 0;
}

int TransZoomOut(CDib* dst, CDib* to, CDib* from, int x, int y, int sx, int sy, int w, int h, int progress,
                 int) {
  CopyDib(dst, x, y, to, x, y, w, h);
  const std::int64_t l = (255 - std::int64_t{progress}) * w >> 8, m = (255 - std::int64_t{progress}) * h >> 8;
  if (l > 0 && m > 0) Squeeze(dst, w / 2 - l / 2, h / 2 - m / 2, l, m, from, sx, sy, w, h);
  return 0;
}

namespace {

// One row of a wedge: the source row from column sx to w - 1 squeezed into a
// span centred on the middle column.
void WedgeRow(CDib* dst, CDib* to, int x, int sx, int w, std::int64_t i, std::int64_t k, int row, int srcRow) {
  const std::int64_t span = 2 * (i - k);
  if (span <= 0) return;
  const std::int64_t width = std::min<std::int64_t>(span, w);
  const std::int64_t j = w / 2 - i + k;
  Squeeze(dst, x + std::max<std::int64_t>(j, 0), row, width, 1, to, sx, srcRow, w - sx, 1);
}

}  // namespace

int TransWedgeTB(CDib* dst, CDib* to, CDib*, int x, int y, int sx, int sy, int w, int h, int progress, int) {
  const std::int64_t i = std::int64_t{progress} * (w / 2 + h) / 256;
  for (int k = 0; k < h; ++k) WedgeRow(dst, to, x, sx, w, i, k, y + k, sy + k);
  return 0;
}

int TransWedgeBT(CDib* dst, CDib* to, CDib*, int x, int y, int sx, int sy, int w, int h, int progress, int) {
  const std::int64_t i = std::int64_t{progress} * (w / 2 + h) / 256;
  for (int k = 0; k < h; ++k) WedgeRow(dst, to, x, sx, w, i, k, y + h - 1 - k, sy + h - 1 - k);
  return 0;
}

namespace {

enum class Diagonal { A, B };

void DiagonalWipe(CDib* dst, CDib* to, int x, int y, int sx, int sy, int w, int h, int progress, Diagonal kind) {
  const std::int64_t reach = std::int64_t{w} * progress / 256;
  for (std::int64_t i = 0; i < h; ++i) {
    std::int64_t left, right;
    if (kind == Diagonal::A) {
      const std::int64_t a = i * w / h;
      left = std::min(std::max<std::int64_t>(0, a + h - i - reach), a);
      right = std::min<std::int64_t>(std::max(a - i + reach, a), w);
    } else {
      const std::int64_t a = w - i * w / h;
      left = std::min(std::max<std::int64_t>(0, a + i - reach), a);
      right = std::min<std::int64_t>(std::max(a + i + reach - h, a), w);
    }
    if (right > left) trans::CopyArea(dst, x + left, y + i, to, sx + left, sy + i, right - left, 1);
  }
}

}  // namespace

int TransDiagonalA(CDib* dst, CDib* to, CDib*, int x, int y, int sx, int sy, int w, int h, int progress, int) {
  DiagonalWipe(dst, to, x, y, sx, sy, w, h, progress, Diagonal::A);
  return 0;
}

int TransDiagonalB(CDib* dst, CDib* to, CDib*, int x, int y, int sx, int sy, int w, int h, int progress, int) {
  DiagonalWipe(dst, to, x, y, sx, sy, w, h, progress, Diagonal::B);
  return 0;
}

namespace {

// Four quadrants, each a diagonal wipe of its own; kinds in the order
// top-left, top-right, bottom-left, bottom-right.
void QuadDiagonal(CDib* dst, CDib* to, CDib* from, int x, int y, int sx, int sy, int w, int h, int progress,
                  int flag, const TransitionFn kinds[4]) {
  const int w2 = w / 2, h2 = h / 2;
  const int ox[4] = {0, w2, 0, w2}, oy[4] = {0, 0, h2, h2};
  for (int q = 0; q < 4; ++q) {
    kinds[q](dst, to, from, x + ox[q], y + oy[q], sx + ox[q], sy + oy[q], w2, h2, progress, flag);
  }
}

}  // namespace

int TransQuadDiagonalA(CDib* dst, CDib* to, CDib* from, int x, int y, int sx, int sy, int w, int h,
                       int progress, int flag) {
  static const TransitionFn kinds[4] = {TransDiagonalA, TransDiagonalB, TransDiagonalB, TransDiagonalA};
  QuadDiagonal(dst, to, from, x, y, sx, sy, w, h, progress, flag, kinds);
  return 0;
}

int TransQuadDiagonalB(CDib* dst, CDib* to, CDib* from, int x, int y, int sx, int sy, int w, int h,
                       int progress, int flag) {
  static const TransitionFn kinds[4] = {TransDiagonalB, TransDiagonalA, TransDiagonalA, TransDiagonalB};
  QuadDiagonal(dst, to, from, x, y, sx, sy, w, h, progress, flag, kinds);
  return 0;
}

// Band wipes: a budget is spent from the last band to the first; each band
// first shows a bar of the fill colour, then its old picture falls away from
// over the new one. Bars and the falling band stay inside the area.
int TransBlocksV(CDib* dst, CDib* to, CDib* from, int x, int y, int sx, int sy, int w, int h, int progress,
                 int) {
  const int n = h / 64 + 1;
  std::int64_t budget = std::int64_t{progress} * ((std::int64_t{n} + 3) * w + 4 * std::int64_t{h}) / 256;
  for (int k = n - 1; k >= 0 && budget > 0; --k, budget -= w) {
    const int top = 64 * k;
    const int rows = std::min(64, h - top);
    if (rows <= 0) continue;  // a band that starts below the area has nothing to show
    if (budget <= 4 * std::int64_t{w}) {
      const std::int64_t bar = std::min<std::int64_t>(budget, w);
      trans::FillClipped(dst, x, y + top, static_cast<int>(bar), std::min(2, rows), 0xFFFFFFFFu);
      continue;
    }
    trans::CopyArea(dst, x, y + top, to, sx, sy + top, w, rows);
    const std::int64_t drop = (budget - 4 * std::int64_t{w}) / 4;
    const std::int64_t visible = std::min<std::int64_t>(rows, h - top - drop);
    trans::CopyArea(dst, x, y + top + drop, from, sx, sy + top, w, visible);
  }
  return 0;
}

int TransBlocksH(CDib* dst, CDib* to, CDib* from, int x, int y, int sx, int sy, int w, int h, int progress,
                 int) {
  const int last = w / 64;
  std::int64_t budget = std::int64_t{h} * (last + 8) * progress / 256;
  for (int j = last; j >= 0 && budget > 0; --j, budget -= h) {
    const int left = 64 * j;
    const int cols = std::min(64, w - left);
    if (cols <= 0) continue;
    if (budget <= h) {
      trans::FillClipped(dst, x + left, static_cast<int>(y + h - budget), std::min(2, cols), static_cast<int>(budget),
                         0xFFFFFFFFu);
      continue;
    }
    if (budget <= 4 * std::int64_t{h}) {
      trans::FillClipped(dst, x + left, y, std::min(2, cols), h, 0xFFFFFFFFu);
      continue;
    }
    const std::int64_t drop = (budget - 4 * std::int64_t{h}) / 4;
    trans::CopyArea(dst, x + left, y, to, sx + left, sy, cols, std::min<std::int64_t>(drop, h));
    trans::CopyArea(dst, x + left, y + drop, from, sx + left, sy, cols, std::min<std::int64_t>(h, h - drop));
  }
  return 0;
}
