// Feeds arbitrary bytes to the BMP reader and the import into a surface.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/bmp.h"
#include "graphics/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Headers may legally ask for up to 16384 x 16384 pixels; keep the fuzzer's
  // memory small by skipping inputs that claim more than 4M pixels.
  if (size >= 26) {
    std::int32_t w, h;
    std::memcpy(&w, data + 18, 4);
    std::memcpy(&h, data + 22, 4);
    if (w > 0 && h > 0 && static_cast<long long>(w) * h > (4 << 20)) return 0;
  }
  static CDib* surface = [] {
    auto* d = new CDib;
    d->Create(nullptr, 4, 4, 32);
    return d;
  }();
  auto dib = ReadBmpBytes(data, size, &surface->bitCount);
  if (dib) surface->ImportDib(std::move(dib), 0);
  return 0;
}
