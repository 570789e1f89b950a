// curwrite --seeds DIR   small cursors of every depth the game reads (fuzzing seeds)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/lib/cur_writer.h"
#include "tools/lib/ogg_writer.h"

using velmora::tools::CursorPicture;
using velmora::tools::EncodeCursor;

namespace {

CursorPicture Ring(int side, int bits, bool maskOnly = false) {
  CursorPicture p;
  p.width = p.height = side;
  p.hotX = side / 3;
  p.hotY = side / 3;
  p.bitCount = bits;
  p.maskOnly = maskOnly;
  p.argb.resize(static_cast<std::size_t>(side) * side);
  const int c = side / 2;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int d = (x - c) * (x - c) + (y - c) * (y - c);
      const bool on = d < c * c && d > (c - 3) * (c - 3);
      // a palette of two colours at the low depths, a gradient above
      const std::uint32_t colour = bits <= 8 ? (x < c ? 0xFFFFFFFFu : 0xFFFF0000u)
                                             : 0xFF000000u | static_cast<std::uint32_t>(x * 8 << 16 | y * 8 << 8);
      p.argb[static_cast<std::size_t>(y) * side + x] = on ? colour : 0;
    }
  return p;
}

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  std::string error;
  if (bytes.empty() || !velmora::tools::WriteBytes(path.string(), bytes, &error)) {
    std::fprintf(stderr, "curwrite: %s: %s\n", path.string().c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--seeds") != 0) {
    std::fprintf(stderr, "usage: curwrite --seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[2];
  std::filesystem::create_directories(dir);
  bool ok = true;
  for (int bits : {1, 4, 8, 24, 32}) ok &= Write(dir / ("ring" + std::to_string(bits) + ".cur"), EncodeCursor({Ring(8, bits)}));
  ok &= Write(dir / "mask_only.cur", EncodeCursor({Ring(16, 32, true)}));
  ok &= Write(dir / "two_sizes.cur", EncodeCursor({Ring(16, 8), Ring(32, 32)}));
  return ok ? 0 : 1;
}
