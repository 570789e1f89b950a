// Small surfaces with chosen pixels for the graphics tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "graphics/dib.h"
#include "graphics/kernels.h"

namespace velmora::test {

// A w x h surface filled with one value.
inline std::unique_ptr<CDib> MakeSurface(int w, int h, std::uint32_t fill = 0) {
  auto d = std::make_unique<CDib>();
  d->Create(nullptr, w, h, 32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d->SetPixel(x, y, fill);
  return d;
}

// A surface whose pixel (x, y) is f(x, y).
template <class F>
std::unique_ptr<CDib> MakePattern(int w, int h, F f) {
  auto d = MakeSurface(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d->SetPixel(x, y, f(x, y));
  return d;
}

inline std::vector<std::uint32_t> RowOf(const CDib& d, int y) {
  std::vector<std::uint32_t> r;
  for (int x = 0; x < d.GetWidth(); ++x) r.push_back(d.GetPixel(x, y));
  return r;
}

// The two kernel builds, for tests that run both.
enum class Build { Plain, Mmx };
inline int LevelOf(Build b) { return b == Build::Plain ? CPU_NO_MMX : CPU_MMX_CMOV; }
inline const char* NameOf(Build b) { return b == Build::Plain ? "plain" : "mmx"; }

}  // namespace velmora::test
