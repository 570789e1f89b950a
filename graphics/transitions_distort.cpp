// Distortions driven by the shared lookup tables: swirls, scatters, row waves
// and the ripple. The per-pixel and per-block work covers the w x h area from
// the top-left corner of the surfaces.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphics/transition_common.h"

using trans::AreaClip;
using trans::Channel;
using trans::ClipArea;
using trans::View;
using trans::ViewOf;
using trans::WithColour;

namespace {

// The distance table for absolute offsets; offsets beyond the table (an area
// larger than 1200 x 900) read its last row or column instead of past its end.
inline std::int64_t Distance(const TransTables& t, std::int64_t dy, std::int64_t dx) {
  const std::int64_t r = std::min<std::int64_t>(dy < 0 ? -dy : dy, TransTables::kDistanceRows - 1);
  const std::int64_t c = std::min<std::int64_t>(dx < 0 ? -dx : dx, TransTables::kDistanceColumns - 1);
  return t.distance[r][c];
}

inline std::int32_t Cos(const TransTables& t, std::int64_t k) { return t.cosine[k & 511]; }

// Turns each pixel about the centre by an angle that grows toward the middle.
// zoom(v) scales a column or row offset (the same rule on both axes);
// combine(dst, src) gives the new pixel.
template <typename Zoom, typename Combine>
void Swirl(const TransTables& t, const View& d, const View& s, int w, int h, std::int64_t speed, Zoom zoom,
           Combine combine) {
  const int cx = w / 2, cy = h / 2;
  const std::int64_t rmax = Distance(t, cy, cx);
  const AreaClip c = ClipArea(w, h, {{&d, 0, 0}});
  if (c.Empty()) return;
  // what depends on the column alone, worked out once per frame
  static std::vector<std::int64_t> zoomed;
  static std::vector<int> column;
  zoomed.resize(static_cast<std::size_t>(c.j1));
  column.resize(static_cast<std::size_t>(c.j1));
  for (int j = c.j0; j < c.j1; ++j) {
    zoomed[j] = zoom(std::int64_t{j} - cx);
    column[j] = static_cast<int>(std::min<std::int64_t>(std::abs(std::int64_t{j} - cx), TransTables::kDistanceColumns - 1));
  }
  // the turn depends only on q = (Rmax - d) >> 16, the whole pixels inside the
  // corner's distance: its cosine and sine per q, once per frame
  static std::vector<std::int64_t> cosByQ, sinByQ;
  const std::size_t qCount = static_cast<std::size_t>(rmax >> 16) + 2;
  cosByQ.resize(qCount);
  sinByQ.resize(qCount);
  for (std::size_t q = 0; q < qCount; ++q) {
    std::int64_t a = (static_cast<std::int64_t>(q) * speed) >> 7;
    a = a >= 0 ? (a & 511) : a % 512;
    const std::int64_t k = (512 - a) & 511;
    cosByQ[q] = t.cosine[k];
    sinByQ[q] = t.cosine[(k - 128) & 511];
  }
  for (int i = c.i0; i < c.i1; ++i) {
    const std::int64_t dy = i - cy;
    const std::int64_t zy = zoom(dy);
    const std::int32_t* dist = t.distance[std::min<std::int64_t>(std::abs(dy), TransTables::kDistanceRows - 1)];
    std::uint32_t* out = d.Row(i);
    for (int j = c.j0; j < c.j1; ++j) {
      // no pixel of the area lies farther from the centre than the corner
      const std::size_t q = static_cast<std::size_t>((rmax - dist[column[j]]) >> 16);
      const std::int64_t cs = cosByQ[q], sn = sinByQ[q];
      const std::int64_t zx = zoomed[j];
      const std::int64_t sx = cx + ((cs * zx) >> 16) - ((sn * zy) >> 16);
      const std::int64_t sy = cy + ((sn * zx) >> 16) + ((cs * zy) >> 16);
      if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) continue;
      out[j] = combine(out[j], s.Row(static_cast<int>(sy))[sx]);
    }
  }
}

inline std::uint32_t CopyColour(std::uint32_t d, std::uint32_t s) {
  return (d & 0xFF000000u) | (s & 0x00FFFFFFu);
}

inline std::int64_t Unzoomed(std::int64_t v) { return v; }

}  // namespace

int TransSwirlZoom(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h, int progress,
                   int flag) {
  if (progress <= 0) return 0;
  if (progress >= 256) return CopyDib(dst, x, y, to, x, y, w, h) ? 1 : 0;
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  const std::int64_t p = progress;
  const View d = ViewOf(dst);
  if (flag == 0) {
    CopyDib(dst, x, y, to, x, y, w, h);
    Swirl(*t, d, ViewOf(from), w, h, 2 * p, [p](std::int64_t v) { return v * 256 / (256 - p); }, CopyColour);
  } else {
    CopyDib(dst, x, y, from, x, y, w, h);
    Swirl(*t, d, ViewOf(to), w, h, 2 * (256 - p), [p](std::int64_t v) { return v * 256 / p; }, CopyColour);
  }
  return 0;
}

int TransSwirlFade(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h, int progress,
                   int flag) {
  if (progress <= 0) return 0;
  if (progress >= 256) return CopyDib(dst, x, y, to, x, y, w, h) ? 1 : 0;
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  const std::uint32_t p = static_cast<std::uint32_t>(progress);
  const View d = ViewOf(dst);
  if (flag == 0) {
    // (dst * p + src * (256 - p)) >> 8
    CopyDib(dst, x, y, to, x, y, w, h);
    Swirl(*t, d, ViewOf(from), w, h, 2 * std::int64_t{p}, Unzoomed,
          [p](std::uint32_t dv, std::uint32_t sv) { return trans::Lerp(sv, dv, p, dv); });
  } else {
    // (src * p + dst * (256 - p)) >> 8
    CopyDib(dst, x, y, from, x, y, w, h);
    Swirl(*t, d, ViewOf(to), w, h, 2 * (256 - std::int64_t{p}), Unzoomed,
          [p](std::uint32_t dv, std::uint32_t sv) { return trans::Lerp(dv, sv, p, dv); });
  }
  return 0;
}

int TransSwirlIn(CDib* dst, CDib* to, CDib*, int x, int y, int, int, int w, int h, int progress, int) {
  if (progress <= 0) return 0;
  if (progress >= 255) return CopyDib(dst, x, y, to, x, y, w, h) ? 1 : 0;
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  const std::uint32_t p = static_cast<std::uint32_t>(progress);
  Swirl(*t, ViewOf(dst), ViewOf(to), w, h, 2 * (255 - std::int64_t{p}), Unzoomed,
        [p](std::uint32_t dv, std::uint32_t sv) { return trans::Lerp(dv, sv, p, dv); });
  return 0;
}

namespace {

// Blocks cut from the area at (c, r), each thrown along its ray from the centre.
// place(c, r, dx, dy, dp, bw, bh) draws one block; dp is its distance in pixels.
template <typename Place>
void ForEachBlock(const TransTables& t, int w, int h, int rowStep, Place place) {
  for (int r = 0; r < h; r += rowStep) {
    const int bh = std::min(rowStep, h - r);
    for (int c = 0; c < w; c += 4) {
      const int bw = std::min(4, w - c);
      const std::int64_t dx = c - w / 2, dy = r - h / 2;
      place(c, r, dx, dy, Distance(t, dy, dx) >> 16, bw, bh);
    }
  }
}

}  // namespace

namespace {

// Effects 19 and 20: one picture laid whole, the other's blocks thrown out along
// their rays by a random share of the reach and blended at a level.
int ScatterBlocks(CDib* dst, CDib* laid, CDib* thrown, int x, int y, int w, int h, std::int64_t reach,
                  int level) {
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  CopyDib(dst, x, y, laid, x, y, w, h);
  const View d = ViewOf(dst), s = ViewOf(thrown);
  ForEachBlock(*t, w, h, 4, [&](int c, int r, std::int64_t dx, std::int64_t dy, std::int64_t dp, int bw, int bh) {
    const std::int64_t ux = dp >= 1 ? dx * 256 / dp : 0, uy = dp >= 1 ? dy * 256 / dp : 0;
    const std::int64_t rx = t->random[(10 * r + c) & 255], ry = t->random[(16 * r + c) & 255];
    trans::BlendRect(d, static_cast<int>(c + ((ux * rx * reach) >> 16) + x),
                     static_cast<int>(r + ((uy * ry * reach) >> 16) + y), s, c, r, bw, bh, level);
  });
  return 0;
}

}  // namespace

int TransScatterIn(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h, int progress,
                   int) {
  if (progress <= 0) return 0;
  if (progress >= 256) return CopyDib(dst, x, y, to, x, y, w, h) ? 1 : 0;
  const std::int64_t wh = std::int64_t{w} + h;
  return ScatterBlocks(dst, from, to, x, y, w, h, wh - ((wh * progress) >> 8), progress);
}

int TransScatterOut(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h, int progress,
                    int) {
  if (progress <= 0) return 0;
  if (progress >= 256) return CopyDib(dst, x, y, to, x, y, w, h) ? 1 : 0;
  const std::int64_t wh = std::int64_t{w} + h;
  return ScatterBlocks(dst, to, from, x, y, w, h, wh - (((256 - std::int64_t{progress}) * wh) >> 8), 255 - progress);
}

int TransScatterSpin(CDib* dst, CDib* to, CDib*, int x, int y, int, int, int w, int h, int progress, int) {
  if (progress <= 0) return 0;
  if (progress >= 256) return CopyDib(dst, x, y, to, x, y, w, h) ? 1 : 0;
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  const View d = ViewOf(dst), s = ViewOf(to);
  const std::int64_t p = progress, wh = std::int64_t{w} + h;
  const std::int64_t turn = 512 - 2 * p;
  const std::int64_t g = wh - ((wh * p) >> 8);
  const std::int64_t cx = Cos(*t, turn - 128), cy = Cos(*t, turn);
  ForEachBlock(*t, w, h, 2, [&](int c, int r, std::int64_t dx, std::int64_t dy, std::int64_t dp, int bw, int bh) {
    const std::int64_t ux = dp >= 1 ? ((cx * dx * 256) >> 16) / dp : 0;
    const std::int64_t uy = dp >= 1 ? ((cy * dy * 256) >> 16) / dp : 0;
    trans::CopyRect(d, static_cast<int>(c + ((g * ux) >> 8) + x), static_cast<int>(r + ((g * uy) >> 8) + y), s, c, r,
                    bw, bh);
  });
  return 0;
}

// Row waves: no special case at either end of the progress range.
namespace {

// Rows of `to` shifted by 2 x (255 - p) x the cosine of the row index plus a phase.
int CosineRows(CDib* dst, CDib* to, int x, int y, int w, int h, int progress, int phase) {
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  const View d = ViewOf(dst), s = ViewOf(to);
  for (int i = 0; i < h; ++i) {
    const std::int64_t off = (Cos(*t, std::int64_t{i} + phase) * (255 - std::int64_t{progress}) * 2) >> 16;
    trans::CopyRect(d, static_cast<int>(x + off), y + i, s, 0, i, w, 1);
  }
  return 0;
}

}  // namespace

int TransWaveCos(CDib* dst, CDib* to, CDib*, int x, int y, int, int, int w, int h, int progress, int) {
  return CosineRows(dst, to, x, y, w, h, progress, 0);
}

int TransWaveSin(CDib* dst, CDib* to, CDib*, int x, int y, int, int, int w, int h, int progress, int) {
  return CosineRows(dst, to, x, y, w, h, progress, -256);
}

int TransWaveFade(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int, int h, int progress, int) {
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  for (int i = 0; i < h; ++i) {
    const std::int64_t off = (std::int64_t{t->cosine[(i & 63) * 8]} * (255 - std::int64_t{progress})) >> 16;
    trans::FadeRow(dst, static_cast<int>(x + off), y + i, to, from, 0, i, 800, progress);
  }
  return 0;
}

int TransWaveSlide(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h, int progress,
                   int) {
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  const std::int64_t p = progress;
  const int level = static_cast<int>(255 - (p * p) / 256);
  for (int i = 0; i < h; ++i) {
    const int off = static_cast<int>((std::int64_t{t->cosine[(i & 63) * 8]} * p) >> 16);
    CopyDib(dst, x, y + i, to, x, y + i, off >= 0 ? off : w, 1);
    // the old picture faded over the new one laid first
    trans::FadeRow(dst, x + off, y + i, from, to, 0, i, 800, level);
  }
  return 0;
}

namespace {

// sqrt(dx^2 + dy^2) + 1, truncated, for every pixel of the screen: it does not
// depend on progress, so it is worked out once.
const std::vector<std::uint16_t>& RippleRadii() {
  static const std::vector<std::uint16_t> radii = [] {
    std::vector<std::uint16_t> r(800 * 600);
    for (int j = 0; j < 600; ++j) {
      for (int k = 0; k < 800; ++k) {
        const int dx = k - 400, dy = j - 300;
        r[j * 800 + k] = static_cast<std::uint16_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) + 1.0);
      }
    }
    return r;
  }();
  return radii;
}

}  // namespace

// Rings from the centre of the 800 x 600 screen, moving outward with progress;
// the vertical part of each displacement also brightens or darkens the pixel.
int TransRipple(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h, int progress, int) {
  if (progress >= 256) return CopyDib(dst, x, y, to, x, y, w, h) ? 1 : 0;
  if (progress <= 0) return 0;
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  const View d = ViewOf(dst), s = ViewOf(to), f = ViewOf(from);
  if (!s.bits) return 0;
  const AreaClip c = ClipArea(800, 600, {{&d, 0, 0}, {&f, 0, 0}});
  const std::int64_t p = progress;
  int af[256], at[256];
  for (int v = 0; v < 256; ++v) {
    af[v] = static_cast<int>((v * (256 - p)) >> 8);
    at[v] = static_cast<int>((v * p) >> 8);
  }
  // the displacement amount of each ring radius (the screen's corners are at 501)
  int amount[514];
  for (int l = 1; l < 514; ++l) {
    const int wave = Cos(*t, 8 * std::int64_t{l} - 64 * p - 128) >> 13;
    const int lc = std::min(l, 512);
    amount[l] = ((512 - lc) * wave) / 512;
  }
  const std::vector<std::uint16_t>& radii = RippleRadii();
  static const std::vector<double> reciprocal = [] {
    std::vector<double> r(513);
    for (int l = 1; l <= 512; ++l) r[l] = 1.0 / l;
    return r;
  }();
  // the source point is kept inside the picture it is read from
  const int maxX = std::min(792, s.width - 1), maxY = std::min(592, s.height - 1);
  for (int j = c.i0; j < c.i1; ++j) {
    const int dy = j - 300;
    std::uint32_t* out = d.Row(j);
    const std::uint32_t* old = f.Row(j);
    const std::uint16_t* radius = &radii[static_cast<std::size_t>(j) * 800];
    for (int k = c.j0; k < c.j1; ++k) {
      const int dx = k - 400;
      const int l0 = radius[k];
      const int m = amount[l0];
      const int l = std::min(l0, 512);
      int ox = 0, oy = 0;
      if (m != 0) {
        // (dy * m) / l truncated toward zero; the products are below 4096, so the
        // double quotient nudged away from zero never crosses a whole number
        const double inv = reciprocal[l];
        const int vy = dy * m, vx = dx * m;
        oy = static_cast<int>(vy * inv + (vy < 0 ? -1e-9 : 1e-9));
        ox = static_cast<int>(vx * inv + (vx < 0 ? -1e-9 : 1e-9));
      }
      const int px = std::clamp(k + ox, 0, maxX), py = std::clamp(j + oy, 0, maxY);
      const std::uint32_t nv = s.Row(py)[px], ov = old[k];
      const int b = std::clamp(af[ov & 0xFF] + at[nv & 0xFF] + 2 * oy, 0, 255);
      const int g = std::clamp(af[(ov >> 8) & 0xFF] + at[(nv >> 8) & 0xFF] + 2 * oy, 0, 255);
      const int r = std::clamp(af[(ov >> 16) & 0xFF] + at[(nv >> 16) & 0xFF] + 2 * oy, 0, 255);
      out[k] = (out[k] & 0xFF000000u) | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
               static_cast<std::uint32_t>(b);
    }
  }
  return 0;
}
