// What the sample game's picture programs paint with: a 32-bit canvas
// (0xAARRGGBB, top row first) written as a BMP, and Japanese lettering drawn
// by the game's own glyph renderer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CGlyphRenderer;

namespace velmora::tools {

std::uint32_t Argb(int a, int r, int g, int b);
inline std::uint32_t Rgb(int r, int g, int b) { return Argb(0, r, g, b); }

struct Canvas {
  int w, h;
  std::vector<std::uint32_t> px;
  Canvas(int width, int height, std::uint32_t fill = 0)
      : w(width), h(height), px(static_cast<std::size_t>(width) * height, fill) {}
  std::uint32_t& At(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
  void Put(int x, int y, std::uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) At(x, y) = c;
  }
  void Rect(int x, int y, int rw, int rh, std::uint32_t c) {
    for (int j = y; j < y + rh; ++j)
      for (int i = x; i < x + rw; ++i) Put(i, j, c);
  }
  void Frame(int x, int y, int rw, int rh, int t, std::uint32_t c) {
    Rect(x, y, rw, t, c);
    Rect(x, y + rh - t, rw, t, c);
    Rect(x, y, t, rh, c);
    Rect(x + rw - t, y, t, rh, c);
  }
  void Disc(int cx, int cy, int r, std::uint32_t c) {
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i)
        if (i * i + j * j <= r * r) Put(cx + i, cy + j, c);
  }
  template <class F>
  void Fill(F f) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) At(x, y) = f(x, y);
  }
  bool Write(const std::filesystem::path& path, int bits = 32) const;
};

// Japanese text drawn with the game's own glyph renderer (IPA Mincho), as
// opaque ink of colour over the canvas at (x, y) with the given height.
class Lettering {
 public:
  Lettering();
  ~Lettering();
  void Draw(Canvas& c, int x, int y, int height, const std::string& utf8, int r, int g, int b);
  // The advance of the text at that height, in pixels.
  int Width(int height, const std::string& utf8);

 private:
  std::unique_ptr<CGlyphRenderer> renderer_;
};

}  // namespace velmora::tools
