// Rectangle, strip and circle wipes: the new picture revealed by plain
// rectangle copies whose size grows with progress. Apart from the circle they
// work on the whole 800 x 600 screen.
#include <cmath>

#include "graphics/transition_common.h"

namespace {

using trans::Reveal;

// Turns a progress out of 256 into the rectangles to copy for one frame. Nothing is remembered
// between calls; the geometry is worked out afresh from the arguments. The four directional blinds
// share DrawBlinds, which lays the old picture first, while the circle, the splits, the boxes and
// the blinds running out or in leave the destination as it was outside their rectangles. In the
// strip wipes a strip's number is also its delay: strip k starts to open once the step count n
// passes k.
inline int StripWidth(int n, int k) { return std::min(20, n - k); }

}  // namespace

int TransCircle(CDib* dst, CDib* to, CDib*, int x, int y, int, int, int w, int h, int progress, int) {
  if (const auto end = trans::AtEnd(progress, dst, to, x, y, x, y, w, h)) return *end;
  // d is the circle's diameter. It grows to w + h, never less than the area's diagonal, so the
  // corners are reached by progress 256. For 800 x 600 at progress 128 it is 128 * 1400 / 256 =
  // 700.
  const std::int64_t d = std::int64_t{progress} * (std::int64_t{w} + h) >> 8;
  const std::int64_t halfW = w >> 1, halfH = h >> 1;
  for (std::int64_t i = halfH - (d >> 1); i <= halfH + (d >> 1) - 1; ++i) {
    const std::int64_t dy = i - halfH;
    // The squared chord of the row dy from the centre. With d = 700, row 0 of 600 has dy = -300
    // and a chord of sqrt(130000), cut to 360.
    const std::int64_t chord2 = d * d - 4 * dy * dy;
    const std::int64_t g = chord2 > 0 ? static_cast<std::int64_t>(std::sqrt(static_cast<double>(chord2))) : 0;
    const std::int64_t c = std::max<std::int64_t>(halfW - (g >> 1), 0);
    const std::int64_t width = c + g > w ? w - c : g;
    const std::int64_t r = std::max<std::int64_t>(i, 0);  // rows above the area repeat row 0
    const std::int64_t height = r + 1 > h ? h - r : 1;
    Reveal(dst, to, x + c, y + r, width, height);
  }
  return 0;
}

namespace {

enum class Blinds { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

// The old picture laid whole, then the new one's 20-pixel strips opening in
// the given direction, strip k min(20, n - k) wide, from strip firstStrip on.
void DrawBlinds(CDib* dst, CDib* to, CDib* from, int progress, Blinds kind, int firstStrip) {
  CopyDib(dst, 0, 0, from, 0, 0, 800, 600);
  // Strip k has its full 20 pixels at n = k + 20, so the 40 columns finish at n = 59 (progress
  // 252) and the 30 rows already at n = 49 (progress 210).
  const int n = static_cast<int>(std::int64_t{progress} * 60 / 256);
  const bool columns = kind == Blinds::LeftToRight || kind == Blinds::RightToLeft;
  const bool forward = kind == Blinds::LeftToRight || kind == Blinds::TopToBottom;
  const int strips = columns ? 40 : 30;
  const int last = 20 * (strips - 1);  // where the last strip starts
  for (int k = firstStrip; k < strips; ++k) {
    // This is the left or top edge in both directions: strips opening in backward order, from 780
    // or 580 down, still grow rightward or downward.
    const int at = forward ? 20 * k : last - 20 * k;
    if (columns) {
      Reveal(dst, to, at, 0, StripWidth(n, k), 600);
    } else {
      Reveal(dst, to, 0, at, 800, StripWidth(n, k));
    }
  }
}

}  // namespace

int TransBlindsLR(CDib* dst, CDib* to, CDib* from, int, int, int, int, int, int, int progress, int) {
  DrawBlinds(dst, to, from, progress, Blinds::LeftToRight, 0);
  return 0;
}

int TransBlindsRL(CDib* dst, CDib* to, CDib* from, int, int, int, int, int, int, int progress, int) {
  DrawBlinds(dst, to, from, progress, Blinds::RightToLeft, 0);
  return 0;
}

// In the two vertical blinds x names the first strip that opens; earlier strips keep `from`.
int TransBlindsTB(CDib* dst, CDib* to, CDib* from, int x, int, int, int, int, int, int progress, int) {
  DrawBlinds(dst, to, from, progress, Blinds::TopToBottom, std::max(x, 0));
  return 0;
}

int TransBlindsBT(CDib* dst, CDib* to, CDib* from, int x, int, int, int, int, int, int progress, int) {
  DrawBlinds(dst, to, from, progress, Blinds::BottomToTop, std::max(x, 0));
  return 0;
}

int TransSplitOpenH(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  const std::int64_t a = std::int64_t{progress} * 400 >> 8;
  Reveal(dst, to, 400 - a, 0, 2 * a, 600);
  return 0;
}

int TransSplitCloseH(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  const std::int64_t a = std::int64_t{progress} * 400 >> 8;
  Reveal(dst, to, 0, 0, a, 600);
  Reveal(dst, to, 800 - a, 0, a, 600);
  return 0;
}

int TransSplitOpenV(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  const std::int64_t b = std::int64_t{progress} * 300 >> 8;
  Reveal(dst, to, 0, 300 - b, 800, 2 * b);
  return 0;
}

int TransSplitCloseV(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  const std::int64_t b = std::int64_t{progress} * 300 >> 8;
  Reveal(dst, to, 0, 0, 800, b);
  Reveal(dst, to, 0, 600 - b, 800, b);
  return 0;
}

int TransBoxOpen(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  const std::int64_t a = std::int64_t{progress} * 400 >> 8, b = std::int64_t{progress} * 300 >> 8;
  Reveal(dst, to, 400 - a, 300 - b, 2 * a, 2 * b);
  return 0;
}

int TransBoxCorner(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  Reveal(dst, to, 0, 0, std::int64_t{progress} * 800 >> 8, std::int64_t{progress} * 600 >> 8);
  return 0;
}

int TransStretchV(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  // Rows above c repeat row c, the rest show their own. At progress 128 c is 299, so rows 0 to 298
  // repeat row 299.
  const int c = static_cast<std::int16_t>(std::int64_t{progress} * 599 >> 8);
  for (int i = 0; i < 600; ++i) CopyDib(dst, 0, i, to, 0, i < c ? c : i, 800, 1);
  return 0;
}

int TransStretchH(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  const int c = static_cast<std::int16_t>(std::int64_t{progress} * 799 >> 8);
  const trans::SurfaceView d = trans::ViewOf(dst), t = trans::ViewOf(to);
  // The row loop further down writes through raw row pointers without clipping, so it needs both
  // surfaces to hold the full 800 x 600.
  if (d.width < 800 || d.height < 600 || t.width < 800 || t.height < 600) {
    // column by column, each copy cut to the surfaces
    for (int i = 0; i < 800; ++i) CopyDib(dst, i, 0, to, i < c ? c : i, 0, 1, 600);
    return 0;
  }
  // the same copies row by row, for speed
  for (int r = 0; r < 600; ++r) {
    std::uint32_t* out = d.Row(r);
    const std::uint32_t* in = t.Row(r);
    const int repeat = std::clamp(c, 0, 800);
    if (repeat > 0 && c < 800) std::fill(out, out + repeat, in[c]);
    std::copy(in + repeat, in + 800, out + repeat);
  }
  return 0;
}

int TransBlindsOut(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  const int n = static_cast<int>(std::int64_t{progress} * 60 / 256);
  for (int k = 0; k < 40; ++k) {
    // For k = 0 both copies are the same strip. The left strips reach x 0 at k = 20, the right
    // ones x 780 at k = 19; later ones fall outside the screen, so the picture is complete at n =
    // 40.
    Reveal(dst, to, 400 + 20 * k, 0, StripWidth(n, k), 600);
    Reveal(dst, to, 400 - 20 * k, 0, StripWidth(n, k), 600);
  }
  return 0;
}

int TransBlindsIn(CDib* dst, CDib* to, CDib*, int, int, int, int, int, int, int progress, int) {
  // With 40 steps instead of 60 the two runs meet at the end: strip 20, at x 400, is full at n =
  // 40, exactly progress 256.
  const int n = static_cast<int>(std::int64_t{progress} * 40 / 256);
  for (int k = 0; k < 40; ++k) {
    Reveal(dst, to, 20 * k, 0, StripWidth(n, k), 600);
    Reveal(dst, to, 800 - 20 * k, 0, StripWidth(n, k), 600);
  }
  return 0;
}
