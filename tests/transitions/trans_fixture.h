// Pictures for the transition tests: surfaces filled from a formula, so every
// expected pixel can be worked out by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "graphics/dib.h"
#include "graphics/transition.h"

namespace transtest {

using PixelFn = std::function<std::uint32_t(int x, int y)>;

inline std::unique_ptr<CDib> MakeSurface(int w, int h, const PixelFn& fn) {
  auto d = std::make_unique<CDib>();
  d->Create(nullptr, w, h, 32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) d->SetPixel(x, y, fn(x, y));
  }
  return d;
}

inline std::uint32_t Pack(int a, int r, int g, int b) {
  return (static_cast<std::uint32_t>(a & 0xFF) << 24) | (static_cast<std::uint32_t>(r & 0xFF) << 16) |
         (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(b & 0xFF);
}

// The old picture, the new picture, and what the screen showed before the first frame.
inline std::uint32_t OldPixel(int x, int y) { return Pack(0x40, (x + y) & 0xFF, y & 0xFF, x & 0xFF); }
inline std::uint32_t NewPixel(int x, int y) { return Pack(0x80, 255 - (y & 0xFF), (x ^ y) & 0xFF, (3 * x) & 0xFF); }
inline std::uint32_t ScreenPixel(int x, int y) { return Pack(0xC0, 17, (x * 7 + y) & 0xFF, 99); }

inline int Ch(std::uint32_t p, int n) { return static_cast<int>((p >> (8 * n)) & 0xFF); }

// An 800 x 600 scene: dst showing the screen picture, `from` and `to`.
struct Scene {
  std::unique_ptr<CDib> dst, to, from;
  explicit Scene(int w = 800, int h = 600)
      : dst(MakeSurface(w, h, ScreenPixel)), to(MakeSurface(w, h, NewPixel)), from(MakeSurface(w, h, OldPixel)) {}

  int Run(int effect, int progress, int x = 0, int y = 0, int sx = 0, int sy = 0, int w = 800, int h = 600,
          int flag = 0) {
    return DrawTransition(effect, dst.get(), to.get(), from.get(), x, y, sx, sy, w, h, progress, flag);
  }
  std::uint32_t At(int x, int y) const { return dst->GetPixel(x, y); }
};

// Makes a rule picture the current one for the life of the object.
class ScopedMask {
 public:
  explicit ScopedMask(const PixelFn& fn, int w = 800, int h = 600) : mask_(MakeSurface(w, h, fn)) {
    previous_ = g_TransMask;
    g_TransMask = mask_.get();
  }
  ~ScopedMask() { g_TransMask = previous_; }
  ScopedMask(const ScopedMask&) = delete;
  ScopedMask& operator=(const ScopedMask&) = delete;

 private:
  std::unique_ptr<CDib> mask_;
  CDib* previous_ = nullptr;
};

}  // namespace transtest
