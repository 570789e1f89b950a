// Writes Windows BMP files of 1, 4, 8, 16, 24 or 32 bits per pixel for test
// fixtures, golden images and the sample game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::tools {

struct BmpImage {
  int width = 0;
  int height = 0;
  // Top row first. For 1 to 8 bits each value is a palette index; otherwise
  // the colour as 0xAARRGGBB (the fourth byte is written only at 32 bits).
  std::vector<std::uint32_t> pixels;
};

struct BmpOptions {
  int bitCount = 24;
  // Palette entries as 0x00RRGGBB; written as given (biClrUsed = its size,
  // or 0 when it has the full 2^n entries).
  std::vector<std::uint32_t> palette;
  bool bitfields = false;  // BI_BITFIELDS with three masks after the header
  bool topDown = false;    // a negative height, rows top row first
};

// The file's bytes.
std::string EncodeBmp(const BmpImage& image, const BmpOptions& options);
// Writes the file; false when it cannot be written.
bool WriteBmpFile(const std::string& path, const BmpImage& image, const BmpOptions& options);

}  // namespace velmora::tools
