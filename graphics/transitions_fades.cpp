// Fades, soft wipes and rule dissolves: the effects that mix the old and the
// new picture colour by colour.
#include <type_traits>

#include "graphics/simd.h"
#include "graphics/transition_common.h"

using trans::AreaClip;
using trans::Channel;
using trans::ClipArea;
using trans::LevelTable;
using trans::SurfaceView;
using trans::ViewOf;
using trans::ScaleColour;
using trans::WithColour;
#if VELMORA_SIMD_SSE2
using simd::LerpByLanes;
using simd::Load4;
using simd::Store4;
#endif
#if VELMORA_SIMD_AVX2
using simd::LerpByLanes8;
using simd::Load8;
using simd::Store8;
#endif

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
  if (const auto end = trans::AtEnd(progress, dst, to, x, y, sx, sy, w, h)) return *end;
  if (needsFrom && !from) return 0;
  const SurfaceView d = ViewOf(dst), t = ViewOf(to), f = ViewOf(from);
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
  const SurfaceView d = ViewOf(dst), t = ViewOf(to);
  const SurfaceView f = from ? ViewOf(from) : d;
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
  const SurfaceView d = ViewOf(dst), t = ViewOf(to), f = ViewOf(from);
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

// The soft wipes end one step early, on the whole screen.
std::optional<int> WipeEnd(CDib* dst, CDib* to, int progress) {
  return trans::AtEnd(progress, dst, to, 0, 0, 0, 0, 800, 600, 255);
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
  const SurfaceView d = ViewOf(dst), t = ViewOf(to);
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
  if (const auto end = WipeEnd(dst, to, progress)) return *end;
  const int a = static_cast<std::uint16_t>(progress * 1056 >> 8);
  ColumnRamp ramp;
  ramp.Add(a - 255, 256, 255, -1);  // column a - i at level i (columns past 800 are off the screen)
  DrawColumnRamp(dst, to, y, sy, ramp);
  return 0;
}

int TransWipeRL(CDib* dst, CDib* to, CDib*, int, int y, int, int sy, int, int, int progress, int) {
  if (const auto end = WipeEnd(dst, to, progress)) return *end;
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
  if (const auto end = WipeEnd(dst, to, progress)) return *end;
  const int b = static_cast<std::uint16_t>(progress * 856 >> 8);
  DrawRowRamp(dst, to, b, -1, 256);
  return 0;
}

int TransWipeBT(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  if (const auto end = WipeEnd(dst, to, progress)) return *end;
  const int b = static_cast<std::uint16_t>(progress * 856 >> 8);
  DrawRowRamp(dst, to, 600 - b, 1, 256);
  return 0;
}

int TransWipeOutH(CDib* dst, CDib* to, CDib*, int, int y, int, int sy, int, int, int progress, int) {
  if (const auto end = WipeEnd(dst, to, progress)) return *end;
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
  if (const auto end = WipeEnd(dst, to, progress)) return *end;
  const int a = static_cast<std::uint16_t>(progress * 856 >> 9);
  for (int i = 0; i < 256 && i <= a; ++i) {
    RampLine(dst, to, Ramp::Row, 300 - a + i, 0, 0, i);
    RampLine(dst, to, Ramp::Row, 300 + a - i, 0, 0, i);
  }
  return 0;
}

// Rule dissolves: the blue byte of the rule picture orders the pixels, the
// brightest changing first. Without a rule picture there is nothing to order by.
namespace {

#if VELMORA_SIMD_AVX2
// Eight pixels at a time where the processor has AVX2: the same sums lane for
// lane. Each returns the first column it left undone.

// The hard rule for progress 0-255, its level worked out in lanes.
VELMORA_AVX2 int HardRuleRowAvx2(std::uint32_t* d, const std::uint32_t* t, const std::uint32_t* f, const std::uint32_t* m,
                              int j, int end, int progress, int pp) {
  const __m256i low = _mm256_set1_epi32(0xFF), p16 = _mm256_set1_epi32(progress), pp16 = _mm256_set1_epi32(pp);
  const __m256i full = _mm256_set1_epi32(256), zero = _mm256_setzero_si256();
  for (; j + 8 <= end; j += 8) {
    const __m256i v = _mm256_and_si256(Load8(m + j), low);
    const __m256i k = _mm256_min_epi16(_mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(v, p16), 8), pp16), full);
    const __m256i dv = Load8(d + j), tv = Load8(t + j);
    const __m256i mixed = LerpByLanes8(Load8(f + j), tv, k, dv);
    const __m256i copy = _mm256_cmpeq_epi32(k, full), keep = _mm256_cmpeq_epi32(k, zero);
    Store8(d + j, _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(copy, keep), mixed),
                                  _mm256_or_si256(_mm256_and_si256(tv, copy), _mm256_and_si256(dv, keep))));
  }
  return j;
}

// The soft rule; offset is reach - 256 cut to -256..256.
VELMORA_AVX2 int SoftRuleRowAvx2(std::uint32_t* d, const std::uint32_t* t, const std::uint32_t* f, const std::uint32_t* m,
                              int j, int end, int offset) {
  const __m256i low = _mm256_set1_epi32(0xFF), zero = _mm256_setzero_si256();
  const __m256i off = _mm256_set1_epi32(offset & 0xFFFF);
  const __m256i span = _mm256_set1_epi32(64), top = _mm256_set1_epi32(255);
  for (; j + 8 <= end; j += 8) {
    const __m256i v = _mm256_and_si256(Load8(m + j), low);
    const __m256i r = _mm256_min_epi16(_mm256_max_epi16(_mm256_add_epi16(v, off), zero), span);
    const __m256i k = _mm256_min_epi16(_mm256_slli_epi16(r, 2), top);
    Store8(d + j, LerpByLanes8(Load8(f + j), Load8(t + j), k, Load8(d + j)));
  }
  return j;
}
#endif

}  // namespace

int TransMask(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h, int progress,
              int) {
  if (!g_TransMask || !from) return 0;
  const SurfaceView d = ViewOf(dst), t = ViewOf(to), f = ViewOf(from), m = ViewOf(g_TransMask);
  const AreaClip c = ClipArea(w, h, {{&d, x, y}, {&t, x, y}, {&f, x, y}, {&m, x, y}});
  // the progress term is (p * p) >> 8, worked out rather than looked up, so any
  // progress is safe: from 256 on every pixel is the new picture's
  const std::int64_t pp = (std::int64_t{progress} * progress) >> 8;
  std::int64_t level[256];
  for (int v = 0; v < 256; ++v) level[v] = ((v * std::int64_t{progress}) >> 8) + pp;
#if VELMORA_SIMD_SSE2
  // the weight is the level cut to 0-256: 0 keeps the pixel as it was, 256 takes
  // the whole pixel of `to`, anything between mixes. Inside 0-255 the level is
  // worked out in 16-bit lanes (v * p stays below 65536); elsewhere it is read
  // from the table
  const bool inLanes = progress >= 0 && progress < 256;
  alignas(16) std::uint32_t weight[256];
  for (int v = 0; v < 256; ++v) weight[v] = static_cast<std::uint32_t>(std::clamp<std::int64_t>(level[v], 0, 256));
  const __m128i low = _mm_set1_epi32(0xFF), p16 = _mm_set1_epi32(progress & 0xFFFF);
  const __m128i pp16 = _mm_set1_epi32(static_cast<int>(pp & 0xFFFF)), full = _mm_set1_epi32(256);
  const __m128i zero = _mm_setzero_si128();
#endif
#if VELMORA_SIMD_AVX2
  const bool avx2 = simd::HasAvx2();
#endif
  // one pass over the rows, with the weights in lanes or from the table
  const auto draw = [&](auto inLanesTag) {
    constexpr bool kInLanes = decltype(inLanesTag)::value;
    (void)kInLanes;
    for (int i = c.i0; i < c.i1; ++i) {
      std::uint32_t* drow = d.Row(y + i) + x;
      const std::uint32_t* trow = t.Row(y + i) + x;
      const std::uint32_t* frow = f.Row(y + i) + x;
      const std::uint32_t* mrow = m.Row(y + i) + x;
      int j = c.j0;
#if VELMORA_SIMD_AVX2
      if constexpr (kInLanes) {
        if (avx2) j = HardRuleRowAvx2(drow, trow, frow, mrow, j, c.j1, progress, static_cast<int>(pp));
      }
#endif
#if VELMORA_SIMD_SSE2
      for (; j + 4 <= c.j1; j += 4) {
        __m128i k;
        if constexpr (kInLanes) {
          const __m128i v = _mm_and_si128(Load4(mrow + j), low);
          // at most 254 + 254: the 16-bit lanes hold it, and the cut to 256
          // keeps the upper half of each 32-bit lane zero
          k = _mm_min_epi16(_mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(v, p16), 8), pp16), full);
        } else {
          k = _mm_set_epi32(static_cast<int>(weight[mrow[j + 3] & 0xFF]), static_cast<int>(weight[mrow[j + 2] & 0xFF]),
                            static_cast<int>(weight[mrow[j + 1] & 0xFF]), static_cast<int>(weight[mrow[j] & 0xFF]));
        }
        const __m128i dv = Load4(drow + j), tv = Load4(trow + j);
        const __m128i mixed = LerpByLanes(Load4(frow + j), tv, k, dv);
        const __m128i copy = _mm_cmpeq_epi32(k, full), keep = _mm_cmpeq_epi32(k, zero);
        const __m128i chosen = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(copy, keep), mixed),
                                            _mm_or_si128(_mm_and_si128(tv, copy), _mm_and_si128(dv, keep)));
        Store4(drow + j, chosen);
      }
#endif
      for (; j < c.j1; ++j) {
        const std::int64_t k = level[mrow[j] & 0xFF];
        if (k > 255) {
          drow[j] = trow[j];
        } else if (k > 0) {
          drow[j] = trans::Lerp(frow[j], trow[j], static_cast<std::uint32_t>(k), drow[j]);
        }
      }
    }
  };
#if VELMORA_SIMD_SSE2
  if (inLanes) {
    draw(std::true_type{});
    return 0;
  }
#endif
  draw(std::false_type{});
  return 0;
}

int TransMaskSoft(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h,
                  int progress, int) {
  if (!g_TransMask || !from) return 0;
  const SurfaceView d = ViewOf(dst), t = ViewOf(to), f = ViewOf(from), m = ViewOf(g_TransMask);
  const AreaClip c = ClipArea(w, h, {{&d, x, y}, {&t, x, y}, {&f, x, y}, {&m, x, y}});
  const std::int64_t reach = std::int64_t{progress} * 320 / 256;
  std::uint32_t edge[256];
  for (int v = 0; v < 256; ++v) {
    const int l = 256 - v;
    edge[v] = reach <= l ? 0 : reach >= l + 64 ? 255 : static_cast<std::uint32_t>(4 * (reach - l));
  }
#if VELMORA_SIMD_SSE2
  // the same edge in lanes: min(255, 4 * clamp(v + reach - 256, 0, 64)); the
  // offset is cut to -256..256 first, past which every pixel is 0 or 255 alike
  const __m128i low = _mm_set1_epi32(0xFF), zero = _mm_setzero_si128();
  const int cut = static_cast<int>(std::clamp<std::int64_t>(reach - 256, -256, 256));
  const __m128i offset = _mm_set1_epi32(cut & 0xFFFF);
  const __m128i span = _mm_set1_epi32(64), top = _mm_set1_epi32(255);
#endif
#if VELMORA_SIMD_AVX2
  const bool avx2 = simd::HasAvx2();
#endif
  for (int i = c.i0; i < c.i1; ++i) {
    std::uint32_t* drow = d.Row(y + i) + x;
    const std::uint32_t* trow = t.Row(y + i) + x;
    const std::uint32_t* frow = f.Row(y + i) + x;
    const std::uint32_t* mrow = m.Row(y + i) + x;
    int j = c.j0;
#if VELMORA_SIMD_AVX2
    if (avx2) j = SoftRuleRowAvx2(drow, trow, frow, mrow, j, c.j1, cut);
#endif
#if VELMORA_SIMD_SSE2
    for (; j + 4 <= c.j1; j += 4) {
      const __m128i v = _mm_and_si128(Load4(mrow + j), low);
      // signed 16-bit lanes; the upper half of each 32-bit lane ends at zero
      const __m128i r = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(v, offset), zero), span);
      const __m128i k = _mm_min_epi16(_mm_slli_epi16(r, 2), top);
      Store4(drow + j, LerpByLanes(Load4(frow + j), Load4(trow + j), k, Load4(drow + j)));
    }
#endif
    for (; j < c.j1; ++j) drow[j] = trans::Lerp(frow[j], trow[j], edge[mrow[j] & 0xFF], drow[j]);
  }
  return 0;
}
