/*
 * Builds maps of per-pixel source offsets and draws surfaces through them. The generators size a
 * map and fill a circle around its centre, and BltDisplace then adds each entry to the source
 * position it reads, so an offset says where a pixel comes from, not where it goes. Pixels the map
 * does not cover are copied undisplaced.
 */
#include "graphics/displacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/dib.h"
#include "graphics/pixel_buf.h"

void CDisplaceMap::Resize(int w, int h) {
  if (w <= 0 || h <= 0 || w > MAX_DIB_SIDE || h > MAX_DIB_SIDE) w = h = 0;
  offsets.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), POINT{0, 0});
  rows.resize(static_cast<std::size_t>(h));
  // Row pointers point into offsets, so they are rebuilt after every assign, which may move the
  // storage.
  for (int i = 0; i < h; ++i) rows[i] = offsets.data() + static_cast<std::size_t>(i) * w;
  width = w;
  height = h;
}

void CDisplaceMap::GetSize(int* w, int* h) const {
  if (w) *w = width;
  if (h) *h = height;
}

const POINT* CDisplaceMap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  return &offsets[static_cast<std::size_t>(y) * width + x];
}

namespace {

// Fills the circle of the map with offset(dx, dy, d2); outside it stays (0, 0).
template <class F>
void MakeMap(CDisplaceMap* map, int w, int h, int k, F offset) {
  if (!map || k == 0) return;
  map->Resize(w, h);
  w = map->width;
  h = map->height;
  // This is the squared radius: a 100 x 100 map gives 2500, so the circle reaches 50 pixels from
  // the centre.
  const long long limit = static_cast<long long>(w) * h / 4;
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      const long long dx = j - w / 2, dy = i - h / 2;
      const long long d2 = dx * dx + dy * dy;
      map->rows[i][j] = d2 >= limit ? POINT{0, 0} : offset(dx, dy, d2);
    }
}

// Rotates (dx, dy) by a radians and returns the step from the old point to the new one: (10, 0)
// turned a quarter gives (-10, 10).
POINT Turned(long long dx, long long dy, double a) {
  const double x = static_cast<double>(dx), y = static_cast<double>(dy);
  return POINT{static_cast<LONG>(std::trunc(x * std::cos(a) - y * std::sin(a)) - x),
               static_cast<LONG>(std::trunc(x * std::sin(a) + y * std::cos(a)) - y)};
}

}  // namespace

void MakePinchMap(CDisplaceMap* map, int w, int h, int k) {
  MakeMap(map, w, h, k, [k](long long dx, long long dy, long long) {
    // With k = 2, a pixel 30 right of the centre gets -15 and reads 15 from it, which magnifies
    // the middle.
    return POINT{static_cast<LONG>(-(dx / k)), static_cast<LONG>(-(dy / k))};
  });
}

void MakeSwirlMap(CDisplaceMap* map, int w, int h, int k) {
  MakeMap(map, w, h, k, [k](long long dx, long long dy, long long d2) {
    // The angle grows with distance from the centre, by one radian every k pixels.
    return Turned(dx, dy, std::sqrt(static_cast<double>(d2)) / k);
  });
}

void MakeTwirlMap(CDisplaceMap* map, int w, int h, int k) {
  const double m = std::max(w / 2, h / 2);
  MakeMap(map, w, h, k, [k, m](long long dx, long long dy, long long d2) {
    // The turn is k radians at the centre and falls to zero at distance m.
    return Turned(dx, dy, (m - std::sqrt(static_cast<double>(d2))) / m * k);
  });
}

int CPixelBuf::BltDisplace(CDib* src, const CDisplaceMap* map, int x, int y, const RECT* srcRect, RECT* clip) {
  if (!map || SetupBlt(src, x, y, srcRect, nullptr, clip) != 0) return 0;
  CPixelBuf& s = *src->buffer;
  const RECT S = bltSrc, D = bltDst;
  // Map entries count from the requested corner, not the clipped one, so clipping does not shift
  // the distortion.
  const long long originX = srcRect ? srcRect->left : 0, originY = srcRect ? srcRect->top : 0;
  for (int j = 0; j < D.bottom - D.top; ++j)
    for (int i = 0; i < D.right - D.left; ++i) {
      const long long mx = S.left + i - originX, my = S.top + j - originY;
      const POINT* o = mx <= INT32_MAX && my <= INT32_MAX ? map->At(static_cast<int>(mx), static_cast<int>(my)) : nullptr;
      const POINT off = o ? *o : POINT{0, 0};
      // offsets that lead outside the source read its nearest edge pixel
      const long long sx = std::clamp<long long>(static_cast<long long>(S.left) + i + off.x, 0, s.rect.right - 1);
      const long long sy = std::clamp<long long>(static_cast<long long>(S.top) + j + off.y, 0, s.rect.bottom - 1);
      rows[D.top + j][D.left + i] = s.rows[sy][sx];
    }
  return 0;
}
