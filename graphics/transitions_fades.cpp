// Fades, soft wipes and rule dissolves: the effects that mix the old and the
// new picture colour by colour.
#include "graphics/transition_common.h"

using trans::AreaClip;
using trans::Channel;
using trans::ClipArea;
using trans::LevelTable;
using trans::View;
using trans::ViewOf;
using trans::ScaleColour;
using trans::WithColour;

int TransCrossfade(CDib* dst, CDib* to, CDib* from, int x, int y, int sx, int sy, int w, int h,
                   int progress, int) {
  if (progress < 0) return 1;
  if (progress >= 256) {
    CopyDib(dst, x, y, to, sx, sy, w, h);
    return 1;
  }
  // without an old picture the screen fades from what it already shows
  dst->CrossFade(from ? from : dst, x, y, to, sx, sy, w, h, progress);
  return 0;
}

namespace {

// Effects 4 and 37 work on every other row, starting at the parity kept in `to`.
template <typename Mix>
int InterlacedFade(CDib* dst, CDib* to, CDib* from, bool needsFrom, int x, int y, int sx, int sy,
                   int w, int h, int progress, Mix mix) {
  if (progress <= 0) return 0;
  if (progress >= 256) return CopyDib(dst, x, y, to, sx, sy, w, h) ? 1 : 0;
  if (needsFrom && !from) return 0;
  const View d = ViewOf(dst), t = ViewOf(to), f = ViewOf(from);
  const bool useFrom = needsFrom;
  const int first = to->parity;
  const int rows = (h + 1) / 2;
  // the rows are the surfaces' own rows (y and sy are not used): r0, r0 + 2, ...
  const int limit = first + 2 * rows;
  const AreaClip c = useFrom ? ClipArea(w, limit, {{&d, x, 0}, {&t, sx, 0}, {&f, x, 0}})
                             : ClipArea(w, limit, {{&d, x, 0}, {&t, sx, 0}});
  for (int n = 0; n < rows; ++n) {
    const int r = first + 2 * n;
    if (r < c.i0 || r >= c.i1) continue;
    std::uint32_t* drow = d.Row(r) + x;
    const std::uint32_t* trow = t.Row(r) + sx;
    const std::uint32_t* frow = useFrom ? f.Row(r) + x : nullptr;
    for (int j = c.j0; j < c.j1; ++j) {
      drow[j] = mix(drow[j], trow[j], frow ? frow[j] : 0);
    }
  }
  to->parity = to->parity == 0 ? 1 : 0;
  return 0;
}

}  // namespace

int TransFadeInterlaced(CDib* dst, CDib* to, CDib*, int x, int y, int sx, int sy, int w, int h,
                        int progress, int) {
  // d + Tp[t] - Tp[d] per channel, modulo 256: each lane carries a bias of 256
  // so the difference never borrows from its neighbour
  const std::uint32_t p = static_cast<std::uint32_t>(std::clamp(progress, 0, 256));
  return InterlacedFade(dst, to, nullptr, false, x, y, sx, sy, w, h, progress,
                        [p](std::uint32_t d, std::uint32_t t, std::uint32_t) {
                          const std::uint32_t tp = ScaleColour(t, p), dp = ScaleColour(d, p);
                          const std::uint32_t rb = ((d & trans::kRedBlue) + 0x01000100u + (tp & trans::kRedBlue) -
                                                    (dp & trans::kRedBlue)) & trans::kRedBlue;
                          const std::uint32_t g =
                              ((d & trans::kGreen) + 0x10000u + (tp & trans::kGreen) - (dp & trans::kGreen)) & trans::kGreen;
                          return (d & 0xFF000000u) | rb | g;
                        });
}

int TransFadeNegative(CDib* dst, CDib* to, CDib* from, int x, int y, int sx, int sy, int w, int h,
                      int progress, int) {
  const std::uint32_t p = static_cast<std::uint32_t>(std::clamp(progress, 0, 256));
  return InterlacedFade(dst, to, from, true, x, y, sx, sy, w, h, progress,
                        [p](std::uint32_t d, std::uint32_t t, std::uint32_t f) {
                          return (d & 0xFF000000u) | (ScaleColour(~t, p) + ScaleColour(f, 256 - p));
                        });
}

int TransCrossfadeLut(CDib* dst, CDib* to, CDib* from, int x, int y, int sx, int sy, int w, int h,
                      int progress, int) {
  if (progress <= 0) return 0;
  // beyond the end the new picture stays as it is at the end
  const std::uint32_t p = static_cast<std::uint32_t>(std::min(progress, 256));
  const View d = ViewOf(dst), t = ViewOf(to);
  const View f = from ? ViewOf(from) : d;
  const AreaClip c = ClipArea(w, h, {{&d, x, y}, {&t, sx, sy}, {&f, x, y}});
  for (int i = c.i0; i < c.i1; ++i) {
    std::uint32_t* drow = d.Row(y + i) + x;
    const std::uint32_t* trow = t.Row(sy + i) + sx;
    const std::uint32_t* frow = f.Row(y + i) + x;
    int j = c.j0;
    // four at a time; each group is read whole before it is written, so the old
    // picture may be the screen itself
    for (; j + 4 <= c.j1; j += 4) trans::AddScaled4(trow + j, p, frow + j, 256 - p, drow + j);
    for (; j < c.j1; ++j) {
      drow[j] = (drow[j] & 0xFF000000u) | (ScaleColour(trow[j], p) + ScaleColour(frow[j], 256 - p));
    }
  }
  return 0;
}

int TransFadeGrey(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h,
                  int progress, int) {
  const View d = ViewOf(dst), t = ViewOf(to), f = ViewOf(from);
  const bool towardNew = progress >= 128;
  if (!towardNew && !from) return 0;
  const AreaClip c = towardNew ? ClipArea(w, h, {{&d, x, y}, {&t, x, y}})
                               : ClipArea(w, h, {{&d, x, y}, {&t, x, y}, {&f, x, y}});
  const int r = static_cast<int>((2 * std::int64_t{progress}) % 256);
  if (r >= 0) {
    // the same sums, two channels at a time
    const std::uint32_t k = static_cast<std::uint32_t>(r);
    for (int i = c.i0; i < c.i1; ++i) {
      std::uint32_t* drow = d.Row(y + i) + x;
      const std::uint32_t* trow = t.Row(y + i) + x;
      const std::uint32_t* frow = towardNew ? nullptr : f.Row(y + i) + x;
      const std::uint32_t ks[4] = {k, k, k, k};
      int j = c.j0;
      for (; j + 4 <= c.j1; j += 4) {
        std::uint32_t grey[4];
        for (int n = 0; n < 4; ++n) {
          const std::uint32_t tv = trow[j + n];
          grey[n] = (Channel(tv, 0) + Channel(tv, 8) + Channel(tv, 16)) / 3 * 0x010101u;
        }
        if (towardNew) {
          trans::Lerp4(grey, trow + j, ks, drow + j);
        } else {
          trans::Lerp4(frow + j, grey, ks, drow + j);
        }
      }
      for (; j < c.j1; ++j) {
        const std::uint32_t tv = trow[j];
        const std::uint32_t o = (Channel(tv, 0) + Channel(tv, 8) + Channel(tv, 16)) / 3;
        const std::uint32_t grey = o * 0x010101u;
        drow[j] = towardNew ? trans::Lerp(grey, tv, k, drow[j]) : trans::Lerp(frow[j], grey, k, drow[j]);
      }
    }
    return 0;
  }
  for (int i = c.i0; i < c.i1; ++i) {
    std::uint32_t* drow = d.Row(y + i) + x;
    const std::uint32_t* trow = t.Row(y + i) + x;
    const std::uint32_t* frow = towardNew ? nullptr : f.Row(y + i) + x;
    for (int j = c.j0; j < c.j1; ++j) {
      const std::uint32_t tv = trow[j];
      const int o = static_cast<int>(Channel(tv, 0) + Channel(tv, 8) + Channel(tv, 16)) / 3;
      int ch[3];
      for (int k = 0; k < 3; ++k) {
        if (towardNew) {
          ch[k] = o + (((static_cast<int>(Channel(tv, 8 * k)) - o) * r) >> 8);
        } else {
          const int fc = static_cast<int>(Channel(frow[j], 8 * k));
          ch[k] = fc + (((o - fc) * r) >> 8);
        }
      }
      drow[j] = WithColour(drow[j], ch[0], ch[1], ch[2]);
    }
  }
  return 0;
}

// Soft wipes: a ramp of 256 lines, level 0 at the leading edge, blended over
// what the screen already shows.
namespace {

enum class Ramp { Column, Row };

void RampLine(CDib* dst, CDib* to, Ramp kind, int at, int y, int sy, int level) {
  if (kind == Ramp::Column) {
    FadeDib(dst, at, y, to, nullptr, at, sy, 1, 600, level);
  } else {
    FadeDib(dst, 0, at, to, nullptr, 0, at, 800, 1, level);
  }
}

bool WipeLimits(CDib* dst, CDib* to, int progress, int& result) {
  if (progress <= 0) {
    result = 0;
    return true;
  }
  if (progress >= 255) {
    result = CopyDib(dst, 0, 0, to, 0, 0, 800, 600) ? 1 : 0;
    return true;
  }
  return false;
}

}  // namespace

namespace {

// A run of ramp columns: column first + n is blended at level level0 + step * n.
struct ColumnSpan {
  int first, count, level0, step;
};

// The column ramp of one frame: one run, or two meeting at the centre.
struct ColumnRamp {
  ColumnSpan span[2];
  int count = 0;
  void Add(int first, int count, int level0, int step) { span[this->count++] = ColumnSpan{first, count, level0, step}; }
};

// Blends the ramp's columns over the full-height screen, walked row by row
// (the columns of one run are independent; a column in both runs is blended
// once by each, as it would be line by line).
void DrawColumnRamp(CDib* dst, CDib* to, int y, int sy, const ColumnRamp& ramp) {
  const View d = ViewOf(dst), t = ViewOf(to);
  if (y != 0 || sy != 0 || d.width < 800 || d.height < 600 || t.width < 800 || t.height < 600) {
    for (int k = 0; k < ramp.count; ++k) {
      const ColumnSpan& s = ramp.span[k];
      for (int n = 0; n < s.count; ++n) RampLine(dst, to, Ramp::Column, s.first + n, y, sy, s.level0 + s.step * n);
    }
    return;
  }
  for (int k = 0; k < ramp.count; ++k) {
    const ColumnSpan& s = ramp.span[k];
    // level 0 draws nothing: keep to the columns of level 1 and above, on the screen
    int n0 = std::max(0, -s.first), n1 = std::min(s.count, 800 - s.first);
    if (n0 < n1 && s.level0 + s.step * n0 <= 0) ++n0;
    if (n0 < n1 && s.level0 + s.step * (n1 - 1) <= 0) --n1;
    if (n0 >= n1) continue;
    for (int r = 0; r < 600; ++r) {
      std::uint32_t* out = d.Row(r) + s.first;
      const std::uint32_t* in = t.Row(r) + s.first;
      int n = n0;
      for (; n + 4 <= n1; n += 4) {
        const std::uint32_t l[4] = {static_cast<std::uint32_t>(s.level0 + s.step * n),
                                    static_cast<std::uint32_t>(s.level0 + s.step * (n + 1)),
                                    static_cast<std::uint32_t>(s.level0 + s.step * (n + 2)),
                                    static_cast<std::uint32_t>(s.level0 + s.step * (n + 3))};
        trans::BlendLevel4(in + n, l, out + n);
      }
      for (; n < n1; ++n) out[n] = trans::BlendLevel(in[n], out[n], static_cast<std::uint32_t>(s.level0 + s.step * n));
    }
  }
}

}  // namespace

int TransWipeLR(CDib* dst, CDib* to, CDib*, int, int y, int, int sy, int, int, int progress, int) {
  int result;
  if (WipeLimits(dst, to, progress, result)) return result;
  const int a = static_cast<std::uint16_t>(progress * 1056 >> 8);
  ColumnRamp ramp;
  ramp.Add(a - 255, 256, 255, -1);  // column a - i at level i (columns past 800 are off the screen)
  DrawColumnRamp(dst, to, y, sy, ramp);
  return 0;
}

int TransWipeRL(CDib* dst, CDib* to, CDib*, int, int y, int, int sy, int, int, int progress, int) {
  int result;
  if (WipeLimits(dst, to, progress, result)) return result;
  const int a = static_cast<std::uint16_t>(progress * 1056 >> 8);
  ColumnRamp ramp;
  ramp.Add(800 - a, 256, 0, 1);  // column 800 - a + i at level i
  DrawColumnRamp(dst, to, y, sy, ramp);
  return 0;
}

namespace {

// Row ramp lines first + step * i at level i, none below row 600.
void DrawRowRamp(CDib* dst, CDib* to, int first, int step, int lines) {
  for (int i = 0; i < lines; ++i) {
    if (first + step * i <= 600) RampLine(dst, to, Ramp::Row, first + step * i, 0, 0, i);
  }
}

}  // namespace

int TransWipeTB(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  int result;
  if (WipeLimits(dst, to, progress, result)) return result;
  const int b = static_cast<std::uint16_t>(progress * 856 >> 8);
  DrawRowRamp(dst, to, b, -1, 256);
  return 0;
}

int TransWipeBT(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  int result;
  if (WipeLimits(dst, to, progress, result)) return result;
  const int b = static_cast<std::uint16_t>(progress * 856 >> 8);
  DrawRowRamp(dst, to, 600 - b, 1, 256);
  return 0;
}

int TransWipeOutH(CDib* dst, CDib* to, CDib*, int, int y, int, int sy, int, int, int progress, int) {
  int result;
  if (WipeLimits(dst, to, progress, result)) return result;
  const int a = progress * 1056 >> 9;
  // columns 400 - a + i and 400 + a - i at level i, for i up to a
  const int lines = std::min(256, a + 1);
  ColumnRamp ramp;
  if (lines > 0) {
    ramp.Add(400 - a, lines, 0, 1);
    ramp.Add(400 + a - (lines - 1), lines, lines - 1, -1);
  }
  DrawColumnRamp(dst, to, y, sy, ramp);
  return 0;
}

int TransWipeOutV(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  int result;
  if (WipeLimits(dst, to, progress, result)) return result;
  const int a = static_cast<std::uint16_t>(progress * 856 >> 9);
  for (int i = 0; i < 256 && i <= a; ++i) {
    RampLine(dst, to, Ramp::Row, 300 - a + i, 0, 0, i);
    RampLine(dst, to, Ramp::Row, 300 + a - i, 0, 0, i);
  }
  return 0;
}

// Rule dissolves: the blue byte of the rule picture orders the pixels, the
// brightest changing first. Without a rule picture there is nothing to order by.
int TransMask(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h, int progress,
              int) {
  if (!g_TransMask || !from) return 0;
  const View d = ViewOf(dst), t = ViewOf(to), f = ViewOf(from), m = ViewOf(g_TransMask);
  const AreaClip c = ClipArea(w, h, {{&d, x, y}, {&t, x, y}, {&f, x, y}, {&m, x, y}});
  // the progress term is (p * p) >> 8, worked out rather than looked up, so any
  // progress is safe: from 256 on every pixel is the new picture's
  const std::int64_t pp = (std::int64_t{progress} * progress) >> 8;
  std::int64_t level[256];
  std::uint32_t weight[256], mixMask[256], copyMask[256], keepMask[256];
  for (int v = 0; v < 256; ++v) {
    level[v] = ((v * std::int64_t{progress}) >> 8) + pp;
    weight[v] = static_cast<std::uint32_t>(std::clamp<std::int64_t>(level[v], 0, 256));
    copyMask[v] = level[v] > 255 ? 0xFFFFFFFFu : 0u;
    keepMask[v] = level[v] <= 0 ? 0xFFFFFFFFu : 0u;
    mixMask[v] = ~(copyMask[v] | keepMask[v]);
  }
  for (int i = c.i0; i < c.i1; ++i) {
    std::uint32_t* drow = d.Row(y + i) + x;
    const std::uint32_t* trow = t.Row(y + i) + x;
    const std::uint32_t* frow = f.Row(y + i) + x;
    const std::uint32_t* mrow = m.Row(y + i) + x;
    int j = c.j0;
    for (; j + 4 <= c.j1; j += 4) {
      // four at a time with the weight cut to 0-256, then the two ends chosen by
      // mask: above 255 the whole pixel of `to`, 0 or below the pixel as it was
      const std::uint32_t v[4] = {mrow[j] & 0xFF, mrow[j + 1] & 0xFF, mrow[j + 2] & 0xFF, mrow[j + 3] & 0xFF};
      std::uint32_t out[4] = {drow[j], drow[j + 1], drow[j + 2], drow[j + 3]};
      const std::uint32_t k[4] = {weight[v[0]], weight[v[1]], weight[v[2]], weight[v[3]]};
      trans::Lerp4(frow + j, trow + j, k, out);
#if defined(__SSE2__)
      const __m128i mix = _mm_set_epi32(static_cast<int>(mixMask[v[3]]), static_cast<int>(mixMask[v[2]]),
                                        static_cast<int>(mixMask[v[1]]), static_cast<int>(mixMask[v[0]]));
      const __m128i copy = _mm_set_epi32(static_cast<int>(copyMask[v[3]]), static_cast<int>(copyMask[v[2]]),
                                         static_cast<int>(copyMask[v[1]]), static_cast<int>(copyMask[v[0]]));
      const __m128i keep = _mm_set_epi32(static_cast<int>(keepMask[v[3]]), static_cast<int>(keepMask[v[2]]),
                                         static_cast<int>(keepMask[v[1]]), static_cast<int>(keepMask[v[0]]));
      const __m128i chosen = _mm_or_si128(
          _mm_or_si128(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out)), mix),
                       _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(trow + j)), copy)),
          _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(drow + j)), keep));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(drow + j), chosen);
#else
      for (int n = 0; n < 4; ++n) {
        drow[j + n] = (out[n] & mixMask[v[n]]) | (trow[j + n] & copyMask[v[n]]) | (drow[j + n] & keepMask[v[n]]);
      }
#endif
    }
    for (; j < c.j1; ++j) {
      const std::int64_t k = level[mrow[j] & 0xFF];
      if (k > 255) {
        drow[j] = trow[j];
      } else if (k > 0) {
        drow[j] = trans::Lerp(frow[j], trow[j], static_cast<std::uint32_t>(k), drow[j]);
      }
    }
  }
  return 0;
}

int TransMaskSoft(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h,
                  int progress, int) {
  if (!g_TransMask || !from) return 0;
  const View d = ViewOf(dst), t = ViewOf(to), f = ViewOf(from), m = ViewOf(g_TransMask);
  const AreaClip c = ClipArea(w, h, {{&d, x, y}, {&t, x, y}, {&f, x, y}, {&m, x, y}});
  const std::int64_t reach = std::int64_t{progress} * 320 / 256;
  std::uint32_t edge[256];
  for (int v = 0; v < 256; ++v) {
    const int l = 256 - v;
    edge[v] = reach <= l ? 0 : reach >= l + 64 ? 255 : static_cast<std::uint32_t>(4 * (reach - l));
  }
  for (int i = c.i0; i < c.i1; ++i) {
    std::uint32_t* drow = d.Row(y + i) + x;
    const std::uint32_t* trow = t.Row(y + i) + x;
    const std::uint32_t* frow = f.Row(y + i) + x;
    const std::uint32_t* mrow = m.Row(y + i) + x;
    int j = c.j0;
    for (; j + 4 <= c.j1; j += 4) {
      const std::uint32_t k[4] = {edge[mrow[j] & 0xFF], edge[mrow[j + 1] & 0xFF], edge[mrow[j + 2] & 0xFF],
                                  edge[mrow[j + 3] & 0xFF]};
      trans::Lerp4(frow + j, trow + j, k, drow + j);
    }
    for (; j < c.j1; ++j) drow[j] = trans::Lerp(frow[j], trow[j], edge[mrow[j] & 0xFF], drow[j]);
  }
  return 0;
}
