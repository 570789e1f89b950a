// Writes Windows cursor (.cur) files for test fixtures, fuzzing seeds and the
// sample game: one or more BMP-style images of 1, 4, 8, 24 or 32 bits, each
// with its hot spot and its one-bit mask.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::tools {

struct CursorPicture {
  int width = 0;  // 1 to 256
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  // Top row first, 0xAARRGGBB. Below 32 bits a pixel whose alpha is under 128
  // is masked out (clear); the others take their colour from a palette made
  // of the picture's colours (at most 2^bits of them).
  std::vector<std::uint32_t> argb;
  int bitCount = 32;
  // 32 bits: write the alpha bytes as 0, so the mask alone gives the shape
  bool maskOnly = false;
};

// The file's bytes; empty when a picture cannot be written at its depth.
std::string EncodeCursor(const std::vector<CursorPicture>& pictures);

}  // namespace velmora::tools
