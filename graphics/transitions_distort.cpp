// Distortions driven by the shared lookup tables: swirls, scatters, row waves
// and the ripple. The per-pixel and per-block work covers the w x h area from
// the top-left corner of the surfaces.
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "graphics/simd.h"
#include "graphics/transition_common.h"

using trans::AreaClip;
using trans::Channel;
using trans::ClipArea;
using trans::SurfaceView;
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

// Workers made once that draw bands of one frame's rows at the same time: Run
// hands band 0 to the calling thread and 1.. to the workers and returns when
// every band is done. Each band writes only its own rows, so the picture is the
// same as one thread drawing them in order.
class BandPool {
 public:
  static BandPool& Instance() {
    static BandPool pool;
    return pool;
  }
  int Bands() const { return static_cast<int>(workers_.size()) + 1; }
  // The processors this process may run on: a program held to fewer than the
  // machine has (taskset, a container's share) gets no more workers than it
  // can run at once, since more would only take turns on the same cores.
  static int UsableCpus() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    const unsigned cpus = std::thread::hardware_concurrency();
    return cpus == 0 ? 1 : static_cast<int>(cpus);
  }
  void Run(const std::function<void(int)>& band) {
    if (workers_.empty()) {
      band(0);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = &band;
      pending_ = static_cast<int>(workers_.size());
      ++generation_;
    }
    start_.notify_all();
    band(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
  }
  ~BandPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    start_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

 private:
  BandPool() {
    const int n = std::min(UsableCpus(), 8) - 1;
    for (int i = 0; i < n; ++i) workers_.emplace_back([this, i] { Work(i + 1); });
  }
  void Work(int index) {
    unsigned seen = 0;
    for (;;) {
      const std::function<void(int)>* job = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        start_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
        job = job_;
      }
      (*job)(index);
      std::lock_guard<std::mutex> lock(mutex_);
      if (--pending_ == 0) done_.notify_one();
    }
  }
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  const std::function<void(int)>* job_ = nullptr;
  unsigned generation_ = 0;
  int pending_ = 0;
  bool stop_ = false;
};

// rows(from, to) over [first, last) split into one run of rows per band of
// the pool, all drawn before it returns.
template <typename Rows>
void RunInBands(int first, int last, Rows rows) {
  BandPool& pool = BandPool::Instance();
  const int runs = std::max(1, std::min(pool.Bands(), last - first));
  const int per = (last - first + runs - 1) / runs;
  const std::function<void(int)> band = [&](int index) {
    const int from = first + index * per, to = std::min(last, from + per);
    if (from < to) rows(from, to);
  };
  pool.Run(band);
}

// One row of the turn: src[j] is the pixel of s that area column j comes from,
// or out[j] itself when that point lies outside s. Int is the width of the
// products cos x offset; the caller picks 32 bits only when none can overflow.
template <typename Int>
void SwirlRow(const std::int32_t* dist, const int* column, const std::int64_t* zoomed, const Int* cosByQ,
              const Int* sinByQ, std::int64_t rmax, std::int64_t cx, std::int64_t cy, Int zy, const SurfaceView& s,
              const std::uint32_t* out, std::uint32_t* src, int j0, int j1) {
  const std::uint64_t sw = static_cast<std::uint64_t>(s.width), sh = static_cast<std::uint64_t>(s.height);
  for (int j = j0; j < j1; ++j) {
    // no pixel of the area lies farther from the centre than the corner
    const std::size_t q = static_cast<std::size_t>((rmax - dist[column[j]]) >> 16);
    const Int cs = cosByQ[q], sn = sinByQ[q];
    const Int zx = static_cast<Int>(zoomed[j]);
    const std::int64_t sx = cx + std::int64_t{static_cast<Int>(cs * zx) >> 16} - std::int64_t{static_cast<Int>(sn * zy) >> 16};
    const std::int64_t sy = cy + std::int64_t{static_cast<Int>(sn * zx) >> 16} + std::int64_t{static_cast<Int>(cs * zy) >> 16};
    const bool inside = static_cast<std::uint64_t>(sx) < sw && static_cast<std::uint64_t>(sy) < sh;
    // an outside point reads the first pixel instead, and keeps its own
    const std::size_t at = inside ? static_cast<std::size_t>(sy) * sw + static_cast<std::size_t>(sx) : 0;
    const std::uint32_t v = s.pixels[at];
    src[j] = inside ? v : out[j];
  }
}

#if VELMORA_SIMD_AVX2
// SwirlRow<std::int32_t> eight pixels at a time, for processors with AVX2; the
// caller makes sure every sum and the pixel index of s fit 32 bits and that s
// has pixels. Returns how many leading pixels of [j0, j1) it did. The turn of
// a run of pixels is looked up first, their source points worked out together,
// and only then read, so the reads of neighbouring pixels overlap.
VELMORA_AVX2 int SwirlRowAvx2(const std::int32_t* dist, const int* column, const std::int32_t* zoomed,
                              const std::int32_t* cosByQ, const std::int32_t* sinByQ, std::int32_t rmax,
                              std::int32_t cx, std::int32_t cy, std::int32_t zy, const SurfaceView& s,
                              const std::uint32_t* out, std::uint32_t* src, int j0, int j1) {
  constexpr int kRun = 64;
  alignas(32) std::int32_t cs[kRun], sn[kRun], at[kRun], inside[kRun];
  alignas(32) std::uint32_t got[kRun];
  const __m256i vcx = _mm256_set1_epi32(cx), vcy = _mm256_set1_epi32(cy);
  const __m256i vzy = _mm256_set1_epi32(zy), vw = _mm256_set1_epi32(s.width), vh = _mm256_set1_epi32(s.height);
  const __m256i none = _mm256_set1_epi32(-1);
  int j = j0;
  while (j1 - j >= 8) {
    const int n = std::min(kRun, (j1 - j) & ~7);
    for (int e = 0; e < n; ++e) {
      // no pixel of the area lies farther from the centre than the corner
      const std::size_t q = static_cast<std::size_t>((rmax - dist[column[j + e]]) >> 16);
      cs[e] = cosByQ[q];
      sn[e] = sinByQ[q];
    }
    for (int e = 0; e < n; e += 8) {
      const __m256i c8 = _mm256_load_si256(reinterpret_cast<const __m256i*>(cs + e));
      const __m256i s8 = _mm256_load_si256(reinterpret_cast<const __m256i*>(sn + e));
      const __m256i zx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(zoomed + j + e));
      const __m256i sx = _mm256_add_epi32(vcx, _mm256_sub_epi32(_mm256_srai_epi32(_mm256_mullo_epi32(c8, zx), 16),
                                                                _mm256_srai_epi32(_mm256_mullo_epi32(s8, vzy), 16)));
      const __m256i sy = _mm256_add_epi32(vcy, _mm256_add_epi32(_mm256_srai_epi32(_mm256_mullo_epi32(s8, zx), 16),
                                                                _mm256_srai_epi32(_mm256_mullo_epi32(c8, vzy), 16)));
      const __m256i in =
          _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(sx, none), _mm256_cmpgt_epi32(vw, sx)),
                           _mm256_and_si256(_mm256_cmpgt_epi32(sy, none), _mm256_cmpgt_epi32(vh, sy)));
      // a point outside s reads its first pixel, and keeps its own below
      _mm256_store_si256(reinterpret_cast<__m256i*>(at + e),
                         _mm256_and_si256(in, _mm256_add_epi32(_mm256_mullo_epi32(sy, vw), sx)));
      _mm256_store_si256(reinterpret_cast<__m256i*>(inside + e), in);
    }
    for (int e = 0; e < n; ++e) got[e] = s.pixels[at[e]];
    for (int e = 0; e < n; e += 8) {
      const __m256i own = simd::Load8(out + j + e);
      const __m256i read = _mm256_load_si256(reinterpret_cast<const __m256i*>(got + e));
      const __m256i in = _mm256_load_si256(reinterpret_cast<const __m256i*>(inside + e));
      simd::Store8(src + j + e, _mm256_blendv_epi8(own, read, in));
    }
    j += n;
  }
  return j;
}
#endif

// Turns each pixel about the centre by an angle that grows toward the middle.
// zoom(v) scales a column or row offset (the same rule on both axes);
// combine(out, src, j0, j1) gives the new pixels of a row from the gathered
// ones, and must leave a pixel whose source is itself unchanged.
template <typename Zoom, typename Combine>
void Swirl(const TransTables& t, const SurfaceView& d, const SurfaceView& s, int w, int h, std::int64_t speed, Zoom zoom,
           Combine combine) {
  const int cx = w / 2, cy = h / 2;
  const std::int64_t rmax = Distance(t, cy, cx);
  const AreaClip c = ClipArea(w, h, {{&d, 0, 0}});
  if (c.Empty() || !s.pixels) return;
  // what depends on the column alone, worked out once per frame
  static std::vector<std::int64_t> zoomed;
  static std::vector<std::int32_t> zoomed32;
  static std::vector<int> column;
  static std::vector<std::uint32_t> gathered;
  zoomed.resize(static_cast<std::size_t>(c.j1));
  column.resize(static_cast<std::size_t>(c.j1));
  gathered.resize(static_cast<std::size_t>(c.j1));
  std::int64_t zmax = 0;
  for (int j = c.j0; j < c.j1; ++j) {
    zoomed[j] = zoom(std::int64_t{j} - cx);
    zmax = std::max(zmax, std::abs(zoomed[j]));
    column[j] = static_cast<int>(std::min<std::int64_t>(std::abs(std::int64_t{j} - cx), TransTables::kDistanceColumns - 1));
  }
  for (int i = c.i0; i < c.i1; ++i) zmax = std::max(zmax, std::abs(zoom(std::int64_t{i} - cy)));
  // the turn depends only on q = (Rmax - d) >> 16, the whole pixels inside the
  // corner's distance: its cosine and sine per q, once per frame
  static std::vector<std::int64_t> cosByQ, sinByQ;
  static std::vector<std::int32_t> cosByQ32, sinByQ32;
  const std::size_t qCount = static_cast<std::size_t>(rmax >> 16) + 2;
  cosByQ.resize(qCount);
  sinByQ.resize(qCount);
  cosByQ32.resize(qCount);
  sinByQ32.resize(qCount);
  std::int64_t cmax = 0;
  for (std::size_t q = 0; q < qCount; ++q) {
    std::int64_t a = (static_cast<std::int64_t>(q) * speed) >> 7;
    a = a >= 0 ? (a & 511) : a % 512;
    const std::int64_t k = (512 - a) & 511;
    cosByQ[q] = t.cosine[k];
    sinByQ[q] = t.cosine[(k - 128) & 511];
    cosByQ32[q] = t.cosine[k];
    sinByQ32[q] = t.cosine[(k - 128) & 511];
    cmax = std::max({cmax, std::abs(cosByQ[q]), std::abs(sinByQ[q])});
  }
  // 32-bit products when every cosine x offset fits
  const bool narrow = zmax <= 32767 && cmax <= 65536;
#if VELMORA_SIMD_AVX2
  // and eight at a time when the sums and the pixel index of s fit as well
  constexpr std::int64_t kLarge = std::int64_t{1} << 30;
  const bool wide = narrow && simd::HasAvx2() && w < kLarge && h < kLarge && rmax < kLarge && s.width > 0 &&
                    s.height > 0 && std::int64_t{s.width} * s.height < kLarge;
  if (wide) {
    zoomed32.resize(static_cast<std::size_t>(c.j1));
    for (int j = c.j0; j < c.j1; ++j) zoomed32[j] = static_cast<std::int32_t>(zoomed[j]);
  }
#endif
  const auto gather = [&](int i, const std::uint32_t* out, std::uint32_t* src, int j0, int j1) {
    const std::int64_t dy = i - cy;
    const std::int64_t zy = zoom(dy);
    const std::int32_t* dist = t.distance[std::min<std::int64_t>(std::abs(dy), TransTables::kDistanceRows - 1)];
    if (narrow) {
#if VELMORA_SIMD_AVX2
      if (wide)
        j0 = SwirlRowAvx2(dist, column.data(), zoomed32.data(), cosByQ32.data(), sinByQ32.data(),
                          static_cast<std::int32_t>(rmax), cx, cy, static_cast<std::int32_t>(zy), s, out, src, j0, j1);
#endif
      SwirlRow<std::int32_t>(dist, column.data(), zoomed.data(), cosByQ32.data(), sinByQ32.data(), rmax, cx, cy,
                             static_cast<std::int32_t>(zy), s, out, src, j0, j1);
    } else {
      SwirlRow<std::int64_t>(dist, column.data(), zoomed.data(), cosByQ.data(), sinByQ.data(), rmax, cx, cy, zy, s,
                             out, src, j0, j1);
    }
  };
  if (d.pixels == s.pixels) {
    // turning a surface into itself: each pixel reads what the ones before it left
    for (int i = c.i0; i < c.i1; ++i) {
      std::uint32_t* out = d.Row(i);
      for (int j = c.j0; j < c.j1; ++j) {
        gather(i, out, gathered.data(), j, j + 1);
        combine(out, gathered.data(), j, j + 1);
      }
    }
    return;
  }
  // the source points of neighbouring pixels lie close together, so the area is
  // gathered in small tiles (a band of rows, a few columns at a time) to keep
  // the picture read from in the cache
  constexpr int kBand = 16, kTile = 32;
  const std::size_t stride = static_cast<std::size_t>(c.j1);
  // the rows split into one run of whole 16-row bands per thread; each run
  // gathers into a buffer of its own
  BandPool& pool = BandPool::Instance();
  const int bands = (c.i1 - c.i0 + kBand - 1) / kBand;
  const int runs = std::min(pool.Bands(), bands);
  const int perRun = runs > 0 ? (bands + runs - 1) / runs : 0;
  const std::function<void(int)> run = [&](int index) {
    if (index >= runs) return;
    const int from = c.i0 + index * perRun * kBand, to = std::min(c.i1, from + perRun * kBand);
    std::vector<std::uint32_t> buffer(stride * kBand);
    for (int i0 = from; i0 < to; i0 += kBand) {
      const int i1 = std::min(to, i0 + kBand);
      for (int j0 = c.j0; j0 < c.j1; j0 += kTile) {
        const int j1 = std::min(c.j1, j0 + kTile);
        for (int i = i0; i < i1; ++i) gather(i, d.Row(i), buffer.data() + (i - i0) * stride, j0, j1);
      }
      for (int i = i0; i < i1; ++i) combine(d.Row(i), buffer.data() + (i - i0) * stride, c.j0, c.j1);
    }
  };
  pool.Run(run);
}

// The colour of the turned picture, the fourth byte kept.
inline void CopyColourRow(std::uint32_t* out, const std::uint32_t* src, int j0, int j1) {
  for (int j = j0; j < j1; ++j) out[j] = (out[j] & 0xFF000000u) | (src[j] & 0x00FFFFFFu);
}

// Lerp(a, b, p, out) along a row, where a and b are each the row itself or the
// gathered pixels; the fourth byte kept.
template <bool SourceFirst>
void LerpRow(std::uint32_t* out, const std::uint32_t* src, int j0, int j1, std::uint32_t p) {
  const std::uint32_t k[4] = {p, p, p, p};
  int j = j0;
  for (; j + 4 <= j1; j += 4) {
    if (SourceFirst) {
      trans::Lerp4(src + j, out + j, k, out + j);
    } else {
      trans::Lerp4(out + j, src + j, k, out + j);
    }
  }
  for (; j < j1; ++j) out[j] = SourceFirst ? trans::Lerp(src[j], out[j], p, out[j]) : trans::Lerp(out[j], src[j], p, out[j]);
}

inline std::int64_t Unzoomed(std::int64_t v) { return v; }

}  // namespace

int TransSwirlZoom(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h, int progress,
                   int flag) {
  if (const auto end = trans::AtEnd(progress, dst, to, x, y, x, y, w, h)) return *end;
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  const std::int64_t p = progress;
  const SurfaceView d = ViewOf(dst);
  if (flag == 0) {
    CopyDib(dst, x, y, to, x, y, w, h);
    Swirl(*t, d, ViewOf(from), w, h, 2 * p, [p](std::int64_t v) { return v * 256 / (256 - p); },
          CopyColourRow);
  } else {
    CopyDib(dst, x, y, from, x, y, w, h);
    Swirl(*t, d, ViewOf(to), w, h, 2 * (256 - p), [p](std::int64_t v) { return v * 256 / p; },
          CopyColourRow);
  }
  return 0;
}

int TransSwirlFade(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h, int progress,
                   int flag) {
  if (const auto end = trans::AtEnd(progress, dst, to, x, y, x, y, w, h)) return *end;
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  const std::uint32_t p = static_cast<std::uint32_t>(progress);
  const SurfaceView d = ViewOf(dst);
  if (flag == 0) {
    // (dst * p + src * (256 - p)) >> 8
    CopyDib(dst, x, y, to, x, y, w, h);
    Swirl(*t, d, ViewOf(from), w, h, 2 * std::int64_t{p}, Unzoomed,
          [p](std::uint32_t* out, const std::uint32_t* src, int j0, int j1) { LerpRow<true>(out, src, j0, j1, p); });
  } else {
    // (src * p + dst * (256 - p)) >> 8
    CopyDib(dst, x, y, from, x, y, w, h);
    Swirl(*t, d, ViewOf(to), w, h, 2 * (256 - std::int64_t{p}), Unzoomed,
          [p](std::uint32_t* out, const std::uint32_t* src, int j0, int j1) { LerpRow<false>(out, src, j0, j1, p); });
  }
  return 0;
}

int TransSwirlIn(CDib* dst, CDib* to, CDib*, int x, int y, int, int, int w, int h, int progress, int) {
  if (const auto end = trans::AtEnd(progress, dst, to, x, y, x, y, w, h, 255)) return *end;
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  const std::uint32_t p = static_cast<std::uint32_t>(progress);
  Swirl(*t, ViewOf(dst), ViewOf(to), w, h, 2 * (255 - std::int64_t{p}), Unzoomed,
        [p](std::uint32_t* out, const std::uint32_t* src, int j0, int j1) { LerpRow<false>(out, src, j0, j1, p); });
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
  const SurfaceView d = ViewOf(dst), s = ViewOf(thrown);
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
  if (const auto end = trans::AtEnd(progress, dst, to, x, y, x, y, w, h)) return *end;
  const std::int64_t wh = std::int64_t{w} + h;
  return ScatterBlocks(dst, from, to, x, y, w, h, wh - ((wh * progress) >> 8), progress);
}

int TransScatterOut(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h, int progress,
                    int) {
  if (const auto end = trans::AtEnd(progress, dst, to, x, y, x, y, w, h)) return *end;
  const std::int64_t wh = std::int64_t{w} + h;
  return ScatterBlocks(dst, to, from, x, y, w, h, wh - (((256 - std::int64_t{progress}) * wh) >> 8), 255 - progress);
}

int TransScatterSpin(CDib* dst, CDib* to, CDib*, int x, int y, int, int, int w, int h, int progress, int) {
  if (const auto end = trans::AtEnd(progress, dst, to, x, y, x, y, w, h)) return *end;
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  const SurfaceView d = ViewOf(dst), s = ViewOf(to);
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
  const SurfaceView d = ViewOf(dst), s = ViewOf(to);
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

#if VELMORA_SIMD_AVX2
// The displaced pixels of one ripple row, eight at a time, for processors with
// AVX2; the caller makes sure the pixel index of s fits 32 bits. Every
// numerator is below 4096 in size and every divisor at most 512, so a true
// quotient lies at least 1/512 from the next whole number while the single
// precision quotient is within 1/4096 of it: truncating it gives exactly the
// integer quotient. Returns how many leading pixels of [k0, k1) it did.
VELMORA_AVX2 int RippleRowAvx2(const std::uint16_t* radius, const int* amount, int j, int k0,
                                                  int k1, int maxX, int maxY, const SurfaceView& s, std::uint32_t* moved,
                                                  std::int16_t* lift) {
  const __m256i vdy = _mm256_set1_epi32(j - 300), vj = _mm256_set1_epi32(j);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i zero = _mm256_setzero_si256(), top = _mm256_set1_epi32(512);
  const __m256i vmx = _mm256_set1_epi32(maxX), vmy = _mm256_set1_epi32(maxY), vw = _mm256_set1_epi32(s.width);
  // the lookups and reads one at a time (they are quicker so than as gathers)
  alignas(32) std::int32_t ms[800], at8[800];
  const int k8 = k0 + ((k1 - k0) & ~7);
  for (int k = k0; k < k8; ++k) ms[k] = amount[radius[k]];
  int k = k0;
  for (; k < k8; k += 8) {
    const __m256i l0 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(radius + k)));
    const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ms + k));
    const __m256 l = _mm256_cvtepi32_ps(_mm256_min_epi32(l0, top));
    const __m256i vk = _mm256_add_epi32(_mm256_set1_epi32(k), lanes);
    const __m256i vdx = _mm256_sub_epi32(vk, _mm256_set1_epi32(400));
    const __m256i oy = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi32(vdy, m)), l));
    const __m256i ox = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi32(vdx, m)), l));
    const __m256i px = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(vk, ox), zero), vmx);
    const __m256i py = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(vj, oy), zero), vmy);
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(py, vw), px);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at8 + k), at);
    const __m256i twice = _mm256_add_epi32(oy, oy);
    const __m128i packed = _mm_packs_epi32(_mm256_castsi256_si128(twice), _mm256_extracti128_si256(twice, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lift + k), packed);
  }
  for (int e = k0; e < k8; ++e) moved[e] = s.pixels[at8[e]];
  return k;
}
#endif

// Rings from the centre of the 800 x 600 screen, moving outward with progress;
// the vertical part of each displacement also brightens or darkens the pixel.
int TransRipple(CDib* dst, CDib* to, CDib* from, int x, int y, int, int, int w, int h, int progress, int) {
  if (const auto end = trans::AtEnd(progress, dst, to, x, y, x, y, w, h)) return *end;
  const TransTables* t = EnsureTransTables();
  if (!t) return 0;
  const SurfaceView d = ViewOf(dst), s = ViewOf(to), f = ViewOf(from);
  if (!s.pixels) return 0;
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
  // v / l truncated for 0 <= v < 2^32 / l as (v * magic[l]) >> 32 with
  // magic[l] = 2^32 / l + 1; here v is below 4096 and l at most 512
  static const std::vector<std::uint64_t> magic = [] {
    std::vector<std::uint64_t> r(513);
    for (std::uint64_t l = 1; l <= 512; ++l) r[l] = (std::uint64_t{1} << 32) / l + 1;
    return r;
  }();
  const auto quotient = [](int v, std::uint64_t mg) {
    const std::uint64_t a = static_cast<std::uint64_t>(v < 0 ? -v : v);
    const int q = static_cast<int>((a * mg) >> 32);
    return v < 0 ? -q : q;
  };
  // the source point is kept inside the picture it is read from
  const int maxX = std::min(792, s.width - 1), maxY = std::min(592, s.height - 1);
#if VELMORA_SIMD_AVX2
  const bool wide = simd::HasAvx2() && maxX >= 0 && maxY >= 0 &&
                    std::int64_t{s.width} * s.height < (std::int64_t{1} << 30);
#endif
  // rows [from, to): each row reads only `to` (at its displaced points) and
  // its own row of the old picture, and writes only itself
  const auto rows = [&](int from, int to) {
    // per row: the displaced pixels of `to` and twice the vertical displacement
    std::vector<std::uint32_t> moved(800);
    std::vector<std::int16_t> lift(800);
    for (int j = from; j < to; ++j) {
      const int dy = j - 300;
      std::uint32_t* out = d.Row(j);
      const std::uint32_t* old = f.Row(j);
      const std::uint16_t* radius = &radii[static_cast<std::size_t>(j) * 800];
      int k0 = c.j0;
#if VELMORA_SIMD_AVX2
      if (wide) k0 = RippleRowAvx2(radius, amount, j, k0, c.j1, maxX, maxY, s, moved.data(), lift.data());
#endif
      for (int k = k0; k < c.j1; ++k) {
        const int l0 = radius[k];
        const int m = amount[l0];
        const std::uint64_t mg = magic[std::min(l0, 512)];
        // (dy * m) / l and (dx * m) / l truncated toward zero
        const int oy = quotient(dy * m, mg), ox = quotient((k - 400) * m, mg);
        const int px = std::clamp(k + ox, 0, maxX), py = std::clamp(j + oy, 0, maxY);
        moved[k] = s.Row(py)[px];
        lift[k] = static_cast<std::int16_t>(2 * oy);
      }
      int k = c.j0;
#if VELMORA_SIMD_SSE2
      // four pixels at a time: each scaled channel is at most 255 * 255 and their
      // sum at most 255, so 16-bit lanes hold every step; the signed pack clamps
      // the lifted sum to 0-255 as the pixel-wise form does
      const __m128i zero = _mm_setzero_si128();
      const __m128i kf = _mm_set1_epi16(static_cast<short>(256 - p)), kt = _mm_set1_epi16(static_cast<short>(p));
      for (; k + 4 <= c.j1; k += 4) {
        const __m128i ov = simd::Load4(old + k), nv = simd::Load4(&moved[k]), keep = simd::Load4(out + k);
        const __m128i l4 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&lift[k]));
        const __m128i l2 = _mm_unpacklo_epi16(l4, l4);
        const __m128i lLo = _mm_unpacklo_epi32(l2, l2), lHi = _mm_unpackhi_epi32(l2, l2);
        const __m128i lo = _mm_add_epi16(_mm_add_epi16(simd::MulShift(_mm_unpacklo_epi8(ov, zero), kf),
                                                       simd::MulShift(_mm_unpacklo_epi8(nv, zero), kt)),
                                         lLo);
        const __m128i hi = _mm_add_epi16(_mm_add_epi16(simd::MulShift(_mm_unpackhi_epi8(ov, zero), kf),
                                                       simd::MulShift(_mm_unpackhi_epi8(nv, zero), kt)),
                                         lHi);
        simd::Store4(out + k, simd::KeepFourthByte(_mm_packus_epi16(lo, hi), keep));
      }
#endif
      for (; k < c.j1; ++k) {
        const std::uint32_t nv = moved[k], ov = old[k];
        const int b = std::clamp(af[ov & 0xFF] + at[nv & 0xFF] + lift[k], 0, 255);
        const int g = std::clamp(af[(ov >> 8) & 0xFF] + at[(nv >> 8) & 0xFF] + lift[k], 0, 255);
        const int r = std::clamp(af[(ov >> 16) & 0xFF] + at[(nv >> 16) & 0xFF] + lift[k], 0, 255);
        out[k] = (out[k] & 0xFF000000u) | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
                 static_cast<std::uint32_t>(b);
      }
    }
  };
  if (d.pixels == s.pixels) {
    // rippling a picture into itself: later rows read what earlier ones wrote
    rows(c.i0, c.i1);
    return 0;
  }
  RunInBands(c.i0, c.i1, rows);
  return 0;
}
