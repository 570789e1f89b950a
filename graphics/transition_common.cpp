/*
 * Clips, fills, copies and blends pixel rectangles for the transition effects. ClipBlit decides
 * which part of a blit survives, and the copy and blend loops walk only the rectangle it returns.
 * FadeRow builds on them to mix a single row.
 */
#include "graphics/transition_common.h"

#include <vector>

namespace trans {

void FillClipped(CDib* dst, int x, int y, int w, int h, std::uint32_t value) {
  const SurfaceView d = ViewOf(dst);
  const int left = std::max(x, 0), top = std::max(y, 0);
  // Summed in 64 bits so a large x + w cannot overflow. With x = -5 and w = 20 the fill covers
  // columns 0 to 14.
  const int right = static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + w, d.width));
  const int bottom = static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + h, d.height));
  // A missing surface has a view of size 0 and leaves here, before dst is used.
  if (left >= right || top >= bottom) return;
  RECT r{left, top, right, bottom};
  dst->Fill(value, &r);
}

// Destination overhang is trimmed from both sides: x = -3, sx = 10, w = 8 becomes x = 0, sx = 13,
// w = 5. On false r is left unchanged.
bool ClipBlit(const SurfaceView& dst, const SurfaceView& src, BlitRect& r) {
  if (!dst.pixels || !src.pixels) return false;
  std::int64_t l = r.x, t = r.y, rr = std::int64_t{r.x} + r.w, b = std::int64_t{r.y} + r.h;
  std::int64_t sl = r.sx, st = r.sy, sr = std::int64_t{r.sx} + r.w, sb = std::int64_t{r.sy} + r.h;
  if (l < 0) {
    sl -= l;
    l = 0;
  }
  if (t < 0) {
    st -= t;
    t = 0;
  }
  if (rr > dst.width) sr -= rr - dst.width;
  if (b > dst.height) sb -= b - dst.height;
  if (sl >= sr || st >= sb) return false;
  // Tested after the trimming, so a source overhang that the destination cut away does no harm.
  if (sl < 0 || st < 0 || sr > src.width || sb > src.height) return false;
  r = BlitRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(sl), static_cast<int>(st),
               static_cast<int>(sr - sl), static_cast<int>(sb - st)};
  return true;
}

void CopyRect(const SurfaceView& dst, int x, int y, const SurfaceView& src, int sx, int sy, int w, int h) {
  BlitRect r{x, y, sx, sy, w, h};
  if (!ClipBlit(dst, src, r)) return;
  for (int i = 0; i < r.h; ++i) {
    const std::uint32_t* in = src.Row(r.sy + i) + r.sx;
    std::copy(in, in + r.w, dst.Row(r.y + i) + r.x);
  }
}

void BlendRect(const SurfaceView& dst, int x, int y, const SurfaceView& src, int sx, int sy, int w, int h, int level) {
  // A negative level wraps high: -1 becomes 65535 and copies.
  const std::uint32_t l = static_cast<std::uint32_t>(level) & 0xFFFF;
  if (l == 0) return;
  if (l >= 256) {
    CopyRect(dst, x, y, src, sx, sy, w, h);
    return;
  }
  BlitRect r{x, y, sx, sy, w, h};
  if (!ClipBlit(dst, src, r)) return;
  for (int i = 0; i < r.h; ++i) {
    const std::uint32_t* in = src.Row(r.sy + i) + r.sx;
    std::uint32_t* out = dst.Row(r.y + i) + r.x;
    // At level 128, 200 over 100 gives 100 + 49 = 149, each product being cut separately.
    for (int j = 0; j < r.w; ++j) out[j] = BlendLevel(in[j], out[j], l);
  }
}

void FadeRow(CDib* dst, int x, int y, CDib* to, CDib* from, int sx, int sy, int w, int level) {
  if (from) CopyDib(dst, x, y, from, sx, sy, w, 1);
  const std::uint32_t l = static_cast<std::uint32_t>(level) & 0xFFFF;
  if (l == 0) return;
  if (l >= 256) {
    CopyDib(dst, x, y, to, sx, sy, w, 1);
    return;
  }
  const SurfaceView d = ViewOf(dst);
  // the row of dst laid first: read whole before any of it is overwritten
  BlitRect r{x, y, sx, sy, w, 1};
  if (ClipBlit(d, d, r)) {
    static std::vector<std::uint32_t> row;  // user-interface thread only
    row.assign(d.Row(r.sy) + r.sx, d.Row(r.sy) + r.sx + r.w);
    std::copy(row.begin(), row.end(), d.Row(r.y) + r.x);
  }
  // Mixes with what dst now holds at (x, y), so it must come after the row is laid.
  BlendRect(d, x, y, ViewOf(to), sx, sy, w, 1, static_cast<int>(l));
}

}  // namespace trans
