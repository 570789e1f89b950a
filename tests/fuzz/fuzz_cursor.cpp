// Feeds arbitrary bytes to the .cur reader; every image it accepts must be
// whole: its pixels match its size and the hot spot lies on it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/cursor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::CursorImage image;
  if (!platform::ParseCursorFile(data, size, &image)) return 0;
  if (image.width < 1 || image.height < 1 || image.width > 256 || image.height > 256) std::abort();
  if (image.argb.size() != static_cast<std::size_t>(image.width) * image.height) std::abort();
  if (image.hotX < 0 || image.hotY < 0 || image.hotX >= image.width || image.hotY >= image.height) std::abort();
  return 0;
}
