/*
 * Draws a quadrilateral of one pixel view into a quadrilateral of another, and computes the
 * corners of a rotated, zoomed rectangle. QuadMap narrows the clip and picks the Rasterize
 * instance for the kind of write. Rasterize sorts the corners by height and splits the shape into
 * three bands of rows, walking a left and a right Side down the edges and reloading one where it
 * meets a corner. DrawSpan then fills each row between the two sides, stepping through the source
 * in fixed point.
 */
#include "graphics/quad_map.h"

#include <algorithm>
#include <cmath>

#include "graphics/kernels.h"

using platform::SurfaceView;

namespace {

// Edge positions and source points are 12.20 fixed point.
constexpr std::int64_t kOne = std::int64_t{1} << 20;
constexpr std::int64_t kFractionMask = kOne - 1;

// Indexed by corner number: the two corners that share an edge with it, and below them the one
// diagonally across. Corner 0 has neighbours 1 and 2 and opposite 3.
constexpr int kNeighbourA[4] = {1, 0, 0, 1};
constexpr int kNeighbourB[4] = {2, 3, 3, 2};
constexpr int kOpposite[4] = {3, 2, 1, 0};

// One side of the span walk: its x and source point, and what each row takes off them.
struct Side {
  std::int64_t x = 0, u = 0, v = 0;
  std::int64_t dx = 0, du = 0, dv = 0;
};

// Loads the edge from corner top down to corner bottom; an edge without height
// leaves the side as it was.
void LoadEdge(Side& side, const POINT* dq, const POINT* sq, int top, int bottom) {
  const std::int64_t h = std::int64_t{dq[bottom].y} - dq[top].y;
  if (h == 0) return;
  side.dx = (std::int64_t{dq[top].x} - dq[bottom].x) * kOne / h;
  side.du = (std::int64_t{sq[top].x} - sq[bottom].x) * kOne / h;
  side.dv = (std::int64_t{sq[top].y} - sq[bottom].y) * kOne / h;
  side.u = std::int64_t{sq[top].x} * kOne;
  side.v = std::int64_t{sq[top].y} * kOne;
}

void Step(Side& s) {
  s.u -= s.du;
  s.v -= s.dv;
  s.x -= s.dx;
}

struct Walk {
  const SurfaceView& dst;
  const SurfaceView& src;
  std::uint32_t key, w1, w2;
  RECT clip;
  int mode;
};

template <QuadWrite K>
void DrawSpan(const Walk& w, int y, const Side& l, const Side& r) {
  if (y < w.clip.top || y >= w.clip.bottom) return;
  // Clearing the fraction rounds down, for negative positions too. The span runs from the left
  // column up to but not including the right one, and is skipped when the two coincide.
  const std::int64_t xl = l.x & ~kFractionMask;
  const std::int64_t xr = r.x & ~kFractionMask;
  if (xr - xl < kOne) return;
  const std::int64_t n = (xr - xl) >> 20;
  const std::int64_t col = xl >> 20;
  std::int64_t su = 0, sv = 0;
  if (n > 1) {
    // A source made from a rectangle has its last pixel as the right corner, so the step is spread
    // over n - 1 gaps to reach it. Source columns 0 to 9 over 10 pixels step by 1.0 this way, but
    // by 0.9 in the other mode, ending at 8.1. With n = 1 the first form would divide by zero,
    // hence the test above.
    const std::int64_t d = w.mode == QUADMODE_SRCRECT ? (xr - xl) - kOne : xr - xl;
    su = (l.u - r.u) * kOne / d;
    sv = (l.v - r.v) * kOne / d;
  }
  const std::int64_t end = std::min<std::int64_t>(col + n, w.clip.right);
  std::int64_t c = col;
  std::int64_t u = l.u, v = l.v;
  if (c < w.clip.left) {
    // pixels left of the clip are skipped, the source still stepping for each
    const std::int64_t skip = w.clip.left - c;
    u -= su * skip;
    v -= sv * skip;
    c = w.clip.left;
  }
  std::uint32_t* row = w.dst.pixels + static_cast<std::ptrdiff_t>(y) * w.dst.width;
  // the source held in locals: the writes through row could otherwise be
  // taken to change it, and it would be read again for every pixel
  const std::uint32_t* const srcPixels = w.src.pixels;
  const std::int64_t srcWidth = w.src.width, srcHeight = w.src.height;
  for (; c < end; ++c, u -= su, v -= sv) {
    const std::int64_t sx = u >> 20, sy = v >> 20;
    // The shift rounds down, so a point at -0.5 becomes -1 and is rejected rather than read as
    // column 0. Rejected points leave the destination pixel alone.
    if (sx < 0 || sy < 0 || sx >= srcWidth || sy >= srcHeight) continue;
    const std::uint32_t p = srcPixels[sy * srcWidth + sx];
    std::uint32_t& d = row[c];
    // The kind is a template argument, so the choice is made at compile time and not for every
    // pixel.
    if constexpr (K == QuadWrite::Copy) {
      d = p;
    } else if constexpr (K == QuadWrite::Keyed) {
      if (p != w.key) d = p;
    } else if constexpr (K == QuadWrite::KeyedBlend) {
      if (p != w.key) d = pix::BlendPlain(p, d, w.w1, w.w2);
    } else {
      d = pix::BlendPlain(p, d, w.w1, w.w2);
    }
  }
}

template <QuadWrite K>
void DrawSection(const Walk& w, int y0, int y1, Side& l, Side& r) {
  for (int y = y0; y < y1; ++y) {
    // The sides step before the row is drawn, so the first row already lies one step down the
    // edge. They step for clipped rows as well, which keeps them in place for later ones.
    Step(l);
    Step(r);
    DrawSpan<K>(w, y, l, r);
  }
}

template <QuadWrite K>
int Rasterize(const Walk& w, const POINT* sq, const POINT* dq) {
  int order[4] = {0, 1, 2, 3};
  // Equal heights are ordered by x, so with a flat top the starting corner is the left one of the
  // two.
  std::sort(order, order + 4, [dq](int a, int b) {
    return dq[a].y != dq[b].y ? dq[a].y < dq[b].y : dq[a].x < dq[b].x;
  });
  const int p = order[0];
  const int a = kNeighbourA[p], b = kNeighbourB[p];
  // The sign tells which neighbour lies to the left. With p at (0, 0), a at (10, 0) and b at (0,
  // 10) it is -100, so b is left and a is right; a mirrored shape swaps them.
  const std::int64_t cross = (std::int64_t{dq[a].y} - dq[p].y) * (std::int64_t{dq[b].x} - dq[p].x) -
                             (std::int64_t{dq[b].y} - dq[p].y) * (std::int64_t{dq[a].x} - dq[p].x);
  const int left = cross < 0 ? b : a;
  const int right = cross < 0 ? a : b;
  const int opposite = kOpposite[p];
  if (order[1] != left && order[1] != right) return 1;  // self-crossing

  const int y0 = dq[order[0]].y, y1 = dq[order[1]].y, y2 = dq[order[2]].y, y3 = dq[order[3]].y;
  Side l, r;
  l.u = r.u = std::int64_t{sq[p].x} * kOne;
  l.v = r.v = std::int64_t{sq[p].y} * kOne;
  LoadEdge(l, dq, sq, p, left);
  LoadEdge(r, dq, sq, p, right);
  // the x positions are not reloaded with the edges; they only move by their steps
  l.x = std::int64_t{dq[p].x} * kOne;
  // With a flat top the first band has no rows to carry the right side across, so it starts at the
  // right corner straight away.
  r.x = (y1 == y0 ? std::int64_t{dq[right].x} : std::int64_t{dq[p].x}) * kOne;

  DrawSection<K>(w, y0, y1, l, r);
  if (order[1] == left) {
    LoadEdge(l, dq, sq, left, opposite);
    DrawSection<K>(w, y1, y2, l, r);
    // If the right corner comes next, the right side turns there towards the opposite corner.
    // Otherwise the left side has already reached the opposite corner and carries on to the right
    // one, which is lowest.
    if (order[2] == right) {
      LoadEdge(r, dq, sq, right, opposite);
    } else {
      LoadEdge(l, dq, sq, opposite, right);
    }
  } else {
    LoadEdge(r, dq, sq, right, opposite);
    DrawSection<K>(w, y1, y2, l, r);
    if (order[2] == left) {
      LoadEdge(l, dq, sq, left, opposite);
    } else {
      LoadEdge(r, dq, sq, opposite, left);
    }
  }
  DrawSection<K>(w, y2, y3, l, r);
  return 0;
}

// Nearest-integer a * b / c, halves away from zero; 0 for c = 0.
int MulDivRound(int a, int b, int c) {
  if (c == 0) return 0;
  const std::int64_t num = std::int64_t{a} * b;
  const std::int64_t half = std::abs(std::int64_t{c}) / 2;
  const bool negative = (num < 0) != (c < 0);
  const std::int64_t q = (std::abs(num) + half) / std::abs(std::int64_t{c});
  return static_cast<int>(negative ? -q : q);
}

}  // namespace

// Corners are the last pixels inside, not the exclusive edges: {0, 0, 10, 10} has its bottom-right
// corner at (9, 9).
void RectToQuad(POINT quad[4], const RECT& r) {
  quad[0] = {r.left, r.top};
  quad[1] = {r.right - 1, r.top};
  quad[2] = {r.left, r.bottom - 1};
  quad[3] = {r.right - 1, r.bottom - 1};
}

int QuadMap(QuadWrite kind, const SurfaceView& dst, const SurfaceView& src, std::uint32_t key,
            const POINT srcQuad[4], const POINT dstQuad[4], std::uint32_t w1, std::uint32_t w2,
            const RECT* clip, int mode) {
  // the caller's clip is narrowed to the destination: nothing is written outside it
  RECT c{0, 0, dst.width, dst.height};
  if (clip) {
    c.left = std::max(c.left, clip->left);
    c.top = std::max(c.top, clip->top);
    c.right = std::min(c.right, clip->right);
    c.bottom = std::min(c.bottom, clip->bottom);
  }
  if (!dst.pixels) {
    c = RECT{0, 0, 0, 0};
  }
  SurfaceView source = src;
  // A zero size makes DrawSpan reject every sample, so a source without pixels is not read.
  if (!source.pixels) source.width = source.height = 0;
  const Walk w{dst, source, key, w1, w2, c, mode};
  switch (kind) {
    case QuadWrite::Keyed:
      return Rasterize<QuadWrite::Keyed>(w, srcQuad, dstQuad);
    case QuadWrite::Copy:
      return Rasterize<QuadWrite::Copy>(w, srcQuad, dstQuad);
    case QuadWrite::KeyedBlend:
      return Rasterize<QuadWrite::KeyedBlend>(w, srcQuad, dstQuad);
    case QuadWrite::Blend:
      return Rasterize<QuadWrite::Blend>(w, srcQuad, dstQuad);
  }
  return 1;
}

int RotZoomQuadRect(POINT out[4], const RECT& srcRect, int x, int y, int angleDeg, int scale16,
                    int pivot) {
  if (scale16 == 0) return 1;
  const int w = srcRect.right - srcRect.left, h = srcRect.bottom - srcRect.top;
  if (w <= 0 || h <= 0) return 1;
  // A negative scale is accepted and gives negative sizes, which puts the corners on the other
  // side of x and y.
  const int zw = MulDivRound(w, scale16, 0x10000);
  const int zh = MulDivRound(h, scale16, 0x10000);
  if (zw == 0 || zh == 0) return 1;
  int px = x, py = y;
  switch (pivot) {
    case PIVOT_TOPRIGHT: px = x + zw; break;
    case PIVOT_BOTTOMLEFT: py = y + zh; break;
    case PIVOT_BOTTOMRIGHT: px = x + zw; py = y + zh; break;
    case PIVOT_CENTER: px = x + (zw >> 1); py = y + (zh >> 1); break;
    default: break;  // top-left, and any other value
  }
  // the angle is formed in extended precision; cos is taken of it narrowed to double
  const long double theta =
      -static_cast<long double>(angleDeg) * static_cast<long double>(3.141592653589793) * static_cast<long double>(0.005555555555555556);
  const long double sn = sinl(theta);
  const long double cs = std::cos(static_cast<double>(theta));
  // These corners use the full zoomed size, unlike RectToQuad, to suit the excluded right column
  // of a span. At scale 0x10000 and angle 0, a 10-pixel-wide source covers 10 columns and is
  // sampled at a step of exactly 1.
  const POINT corners[4] = {{x, y}, {x + zw, y}, {x, y + zh}, {x + zw, y + zh}};
  for (int i = 0; i < 4; ++i) {
    const long double dx = corners[i].x - px, dy = corners[i].y - py;
    // Only the offset from the pivot is turned and cut towards zero. As y grows downwards and
    // theta is negated, 90 degrees takes a corner 10 to the right of the pivot to 10 above it.
    out[i].x = px + static_cast<LONG>(std::trunc(dx * cs - dy * sn));
    out[i].y = py + static_cast<LONG>(std::trunc(dx * sn + dy * cs));
  }
  return 0;
}
