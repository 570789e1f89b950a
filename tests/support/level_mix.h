// The level blends' rule for one pixel, channel by channel: s at level l
// over d, each weighted product shifted down by 8; level 255 is s itself and
// level 0 is d.
#pragma once

#include <cstdint>

namespace velmora::test {

inline std::uint32_t Mix(std::uint32_t s, std::uint32_t d, int l) {
  if (l >= 255) return s;
  if (l <= 0) return d;
  std::uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const std::uint32_t a = (s >> (c * 8)) & 0xFF, b = (d >> (c * 8)) & 0xFF;
    out |= (((a * static_cast<std::uint32_t>(l)) >> 8) + ((b * static_cast<std::uint32_t>(255 - l)) >> 8)) << (c * 8);
  }
  return out;
}

}  // namespace velmora::test
