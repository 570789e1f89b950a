// A view of 32-bit pixels in rows of `width` (no padding): a surface's pixels,
// the window's framebuffer, or a picture the quad walk reads. It owns nothing;
// an empty view (no pixels) has no rows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct SurfaceView {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;

  bool Empty() const { return !pixels || width <= 0 || height <= 0; }
  std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * width; }
  std::uint32_t& At(int x, int y) const { return Row(y)[x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

}  // namespace platform
