// Pixel-pattern and random transitions: shaken rows, random-length lines,
// mosaics and an ordered dither.
#include "graphics/transition_common.h"
#include "platform/random.h"
#include "platform/time.h"

using trans::AreaClip;
using trans::ClipArea;
using trans::SurfaceView;
using trans::ViewOf;

namespace {

int Jitter(CDib* dst, CDib* to, int x, int y, int w, int h, int amplitude) {
  for (int i = 0; i < h; ++i) {
    const int offset = platform::rand() % amplitude - amplitude / 2;
    CopyDib(dst, x + offset, y + i, to, 0, y + i, w, 1);
  }
  return 0;
}

}  // namespace

int TransJitterIn(CDib* dst, CDib* to, CDib*, int x, int y, int, int, int w, int h, int progress, int) {
  if (const auto end = trans::AtEnd(progress, dst, to, x, y, x, y, w, h)) return *end;
  // the tables reseed the generator when they are first built, before the first row
  EnsureTransTables();
  return Jitter(dst, to, x, y, w, h, 256 - progress);
}

int TransJitterOut(CDib* dst, CDib* to, CDib*, int x, int y, int, int, int w, int h, int progress, int) {
  if (const auto end = trans::AtEnd(progress, dst, to, x, y, x, y, w, h)) return *end;
  return Jitter(dst, to, x, y, w, h, progress);
}

namespace {

enum class Lines { LeftToRight, TopToBottom, RightToLeft, BottomToTop };

// Fresh random lengths on every call, mixed with the clock, so no two runs match.
int RandomLines(CDib* dst, CDib* to, int progress, Lines kind) {
  const bool rows = kind == Lines::LeftToRight || kind == Lines::RightToLeft;
  const int count = rows ? 600 : 800;
  int unit[800];
  for (int i = 0; i < count; ++i) {
    const std::uint32_t product = static_cast<std::uint32_t>(platform::rand()) * timeGetTime();
    unit[i] = static_cast<int>(product % 10u) + 16;
  }
  const int k = static_cast<std::int16_t>(((5 * std::int64_t{progress}) >> 5) + 1);
  const SurfaceView d = ViewOf(dst), t = ViewOf(to);
  if (!rows && d.width >= 800 && d.height >= 600 && t.width >= 800 && t.height >= 600) {
    // the same column copies walked row by row, for speed
    for (int r = 0; r < 600; ++r) {
      std::uint32_t* out = d.Row(r);
      const std::uint32_t* in = t.Row(r);
      for (int c = 0; c < 800; ++c) {
        const int b = unit[c] * k;
        if (kind == Lines::TopToBottom ? r < b : r >= 600 - b) out[c] = in[c];
      }
    }
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    const int b = unit[i] * k;
    if (b <= 0) continue;
    switch (kind) {
      case Lines::LeftToRight: CopyDib(dst, 0, i, to, 0, i, b, 1); break;
      case Lines::TopToBottom: CopyDib(dst, i, 0, to, i, 0, 1, b); break;
      case Lines::RightToLeft: CopyDib(dst, 800 - b, i, to, 800 - b, i, b, 1); break;
      case Lines::BottomToTop: CopyDib(dst, i, 600 - b, to, i, 600 - b, 1, b); break;
    }
  }
  return 0;
}

}  // namespace

int TransLinesLR(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  return RandomLines(dst, to, progress, Lines::LeftToRight);
}
int TransLinesTB(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  return RandomLines(dst, to, progress, Lines::TopToBottom);
}
int TransLinesRL(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  return RandomLines(dst, to, progress, Lines::RightToLeft);
}
int TransLinesBT(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  return RandomLines(dst, to, progress, Lines::BottomToTop);
}

namespace {

// Every pixel of an n x n block takes the pixel of `to` at the block's corner.
int Mosaic(CDib* dst, CDib* to, int w, int h, std::int64_t n) {
  // a progress outside the range gives no usable block size: keep it at least 1
  const int size = static_cast<int>(std::clamp<std::int64_t>(n, 1, 1 << 20));
  const SurfaceView d = ViewOf(dst), t = ViewOf(to);
  const AreaClip c = ClipArea(w, h, {{&d, 0, 0}, {&t, 0, 0}});
  if (c.Empty()) return 0;
  for (int by = 0; by < c.i1; by += size) {
    const int rowEnd = std::min(by + size, c.i1);
    for (int bx = 0; bx < c.j1; bx += size) {
      const std::uint32_t v = t.At(bx, by);
      const int colEnd = std::min(bx + size, c.j1);
      for (int r = by; r < rowEnd; ++r) std::fill(d.Row(r) + bx, d.Row(r) + colEnd, v);
    }
  }
  return 0;
}

}  // namespace

int TransMosaicOut(CDib* dst, CDib* to, CDib*, int, int, int, int, int w, int h, int progress, int) {
  return Mosaic(dst, to, w, h, std::int64_t{progress} * 32 / 256 + 1);
}

int TransMosaicIn(CDib* dst, CDib* to, CDib*, int, int, int, int, int w, int h, int progress, int) {
  return Mosaic(dst, to, w, h, (256 - std::int64_t{progress}) * 32 / 256 + 1);
}

namespace {
constexpr std::uint16_t kDitherLevels[8] = {0x2080, 0xA0A0, 0xA1A4, 0xA5A5, 0xADA7, 0xAFAF, 0xEFBF, 0xFFFF};
constexpr std::uint16_t kDitherColumns[4] = {0xF000, 0x0F00, 0x00F0, 0x000F};
constexpr std::uint16_t kDitherRows[4] = {0x8888, 0x4444, 0x2222, 0x1111};
}  // namespace

int TransDither(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  // the level table covers 0-255: below it nothing is drawn, beyond it every pixel
  if (progress < 0) return 0;
  const std::uint16_t level = kDitherLevels[std::min(progress / 32, 7)];
  const SurfaceView d = ViewOf(dst), t = ViewOf(to);
  const AreaClip c = ClipArea(800, 600, {{&d, 0, 0}, {&t, 0, 0}});
  for (int r = c.i0; r < c.i1; ++r) {
    const std::uint16_t rowLevel = level & kDitherRows[r & 3];
    if (!rowLevel) continue;
    std::uint32_t* out = d.Row(r);
    const std::uint32_t* in = t.Row(r);
    for (int col = c.j0; col < c.j1; ++col) {
      if (rowLevel & kDitherColumns[col & 3]) out[col] = (out[col] & 0xFF000000u) | (in[col] & 0x00FFFFFFu);
    }
  }
  return 0;
}
