// curwrite --seeds DIR   small cursors of every depth the game reads (fuzzing seeds)
// curwrite --sample DIR  the sample game's search cursor, DIR/cursor1.cur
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

// The search cursor: a magnifier whose lens centre is the hot spot, its rim
// dark against light pictures and a light edge against dark ones.
CursorPicture Magnifier() {
  CursorPicture p;
  p.width = p.height = 32;
  p.hotX = 12;
  p.hotY = 12;
  p.bitCount = 32;
  p.argb.resize(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int d = (x - 12) * (x - 12) + (y - 12) * (y - 12);
      const bool handle = x >= 18 && y >= 18 && x < 30 && y < 30 && x - y >= -2 && x - y <= 2;
      std::uint32_t c = 0;
      if (d <= 9 * 9 && d > 7 * 7) c = 0xFF3A2A1Eu;
      else if (d <= 10 * 10 && d > 9 * 9) c = 0xFFF0E6C8u;
      else if (d <= 7 * 7) c = 0x40C8DCFFu;
      else if (handle) c = 0xFF5A3C28u;
      p.argb[static_cast<std::size_t>(y) * 32 + x] = c;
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
  const bool sample = argc == 3 && std::strcmp(argv[1], "--sample") == 0;
  if (argc != 3 || (!sample && std::strcmp(argv[1], "--seeds") != 0)) {
    std::fprintf(stderr, "usage: curwrite --seeds DIR | --sample DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[2];
  std::filesystem::create_directories(dir);
  if (sample) return Write(dir / "cursor1.cur", EncodeCursor({Magnifier()})) ? 0 : 1;
  bool ok = true;
  for (int bits : {1, 4, 8, 24, 32}) ok &= Write(dir / ("ring" + std::to_string(bits) + ".cur"), EncodeCursor({Ring(8, bits)}));
  ok &= Write(dir / "mask_only.cur", EncodeCursor({Ring(16, 32, true)}));
  ok &= Write(dir / "two_sizes.cur", EncodeCursor({Ring(16, 8), Ring(32, 32)}));
  return ok ? 0 : 1;
}
