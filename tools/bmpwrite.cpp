// bmpwrite --seeds DIR   small pictures of every depth (fuzzing seeds)
// bmpwrite --sample DIR  the pictures of the sample game, below DIR
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/lib/bmp_writer.h"
#include "tools/lib/sample_art.h"
#include "tools/lib/sample_art_cards.h"
#include "tools/lib/sample_art_ending.h"
#include "tools/lib/sample_art_extras.h"
#include "tools/lib/sample_art_infer.h"
#include "tools/lib/sample_art_map.h"
#include "tools/lib/sample_art_menus.h"
#include "tools/lib/sample_art_preview.h"
#include "tools/lib/sample_art_replay.h"
#include "tools/lib/sample_art_saves.h"
#include "tools/lib/title_art.h"

using velmora::tools::BmpImage;
using velmora::tools::BmpOptions;
using velmora::tools::WriteBmpFile;

namespace {

// Calls f once per pixel, top row first, which is the order BmpImage expects. What f returns is
// stored unchanged, so it may be a colour or a palette index, depending on the depth the picture
// is written with.
template <class F>
BmpImage Paint(int w, int h, F f) {
  BmpImage img{w, h, {}};
  img.pixels.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels[static_cast<std::size_t>(y) * w + x] = f(x, y);
  return img;
}

// Clamps each channel to 0..255 before packing, so a formula that runs over cannot spill into its
// neighbour: 7 * 37 = 259 becomes 255. The top byte stays 0, and a caller that needs alpha must
// add it.
std::uint32_t Rgb(int r, int g, int b) {
  auto c = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

// Writes one plain file per depth, a second one with colour masks from 16 bits up, and one with a
// short palette. A failed write clears ok but the remaining files are still attempted.
bool Seeds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  bool ok = true;
  const int depths[] = {1, 4, 8, 16, 24, 32};
  for (int n : depths) {
    BmpOptions o;
    o.bitCount = n;
    // Low depths get the full 2^n colours, which EncodeBmp records as a colour count of 0.
    if (n <= 8)
      for (int i = 0; i < (1 << n); ++i) o.palette.push_back(Rgb(i * 37, i * 11, 255 - i));
    // Keeps palette indices in range, for example 15 at 4 bits. From 16 bits up, -1 converts to
    // all ones and leaves the colour whole.
    const int mask = n <= 8 ? (1 << n) - 1 : -1;
    // Seven pixels do not fill a multiple of four bytes except at 32 bits, so the other depths
    // exercise row padding; at 24 bits 21 bytes become 24. The last term moves the top byte by
    // 0x40 per column, which gives the 32-bit file varied fourth bytes.
    BmpImage img = Paint(7, 3, [&](int x, int y) {
      return (static_cast<std::uint32_t>(x) * 0x2F1B37u + static_cast<std::uint32_t>(y) * 0x91C3A5u + 0x40000000u * static_cast<std::uint32_t>(x % 4)) &
             static_cast<std::uint32_t>(mask);
    });
    ok &= WriteBmpFile((dir / ("depth" + std::to_string(n) + ".bmp")).string(), img, o);
    // The same pixels again; only the compression field, the masks and the sizes and offsets that
    // depend on them differ.
    if (n >= 16) {
      o.bitfields = true;
      ok &= WriteBmpFile((dir / ("fields" + std::to_string(n) + ".bmp")).string(), img, o);
    }
  }
  // The pixels use indices 0, 1 and 2 but the table has two colours, so a reader meets an index
  // past the end of the palette.
  BmpOptions shortTable{8, {0x112233, 0x445566}};
  ok &= WriteBmpFile((dir / "short_table.bmp").string(), Paint(5, 2, [](int x, int) { return x % 3u; }), shortTable);
  return ok;
}

// Original pictures of the sample game: two backgrounds, a keyed character
// sprite and a window frame with per-pixel alpha.
bool Sample(const std::filesystem::path& dir) {
  // The directories must exist before the first write, because opening an output stream does not
  // create them.
  for (const char* sub : {"bmp", "chara", "system"}) std::filesystem::create_directories(dir / sub);
  bool ok = true;
  BmpOptions rgb{24, {}};
  ok &= WriteBmpFile((dir / "bmp" / "bg02_study.bmp").string(), Paint(800, 600, [](int x, int y) {
                       // a dusk-lit study: warm wall, darker floor, a window
                       if (x > 520 && x < 700 && y > 90 && y < 300) return Rgb(60 + y / 6, 70 + y / 5, 140);
                       // The window test above ends at row 299, so it cannot overlap the floor,
                       // which starts at 421. The floor darkens downwards, its red falling from 70
                       // to 41 at row 599.
                       if (y > 420) return Rgb(70 - (y - 420) / 6, 45, 30);
                       return Rgb(150 - y / 8, 110 - y / 9, 80 - y / 12);
                     }), rgb);
  ok &= WriteBmpFile((dir / "bmp" / "bg03_garden.bmp").string(), Paint(800, 600, [](int x, int y) {
                       if (y < 260) return Rgb(90 + y / 4, 130 + y / 5, 200);
                       // Swings the green by up to 12 either way, repeating about every 251
                       // columns (2 * pi * 40).
                       const int wave = static_cast<int>(12 * std::sin(x / 40.0));
                       return Rgb(40, 110 + wave + (y - 260) / 8, 50);
                     }), rgb);
  ok &= WriteBmpFile((dir / "chara" / "ch_detective.bmp").string(), Paint(300, 500, [](int x, int y) {
                       // a silhouette on pure green, the colour key
                       const int cx = x - 150;
                       // Compares squared distances, which gives a circle of radius 55 around
                       // (150, 90) without a square root.
                       const bool head = cx * cx + (y - 90) * (y - 90) < 55 * 55;
                       // The half width grows from 60 at the shoulders to 129 in the last row, so
                       // the body stays inside the 300 columns.
                       const bool body = y > 150 && std::abs(cx) < 60 + (y - 150) / 5;
                       if (head) return Rgb(230, 200, 170);
                       if (body) return Rgb(70, 60, 90);
                       return Rgb(0, 255, 0);
                     }), rgb);
  BmpOptions alpha{32, {}};
  ok &= WriteBmpFile((dir / "system" / "window.bmp").string(), Paint(760, 160, [](int x, int y) {
                       // A border four pixels wide: 760 - 4 = 756 and 160 - 4 = 156.
                       const bool edge = x < 4 || y < 4 || x >= 756 || y >= 156;
                       const std::uint32_t a = edge ? 255 : 160;
                       // Rgb leaves the top byte empty, so the alpha can be combined in. The
                       // colours are stored as they are, not multiplied by it.
                       return (a << 24) | (edge ? Rgb(220, 200, 150) : Rgb(20, 20, 40));
                     }), alpha);
  // The &= operator does not short-circuit, so each of these writers runs even when an earlier one
  // has failed.
  ok &= velmora::tools::WriteTitleArt(dir / "system");
  ok &= velmora::tools::WriteSampleArt(dir);
  ok &= velmora::tools::WriteReplayArt(dir / "system");
  ok &= velmora::tools::WriteCardsArt(dir / "system");
  ok &= velmora::tools::WritePreviewArt(dir / "system");
  ok &= velmora::tools::WriteMenuArt(dir / "system");
  ok &= velmora::tools::WriteSavesArt(dir / "system");
  ok &= velmora::tools::WriteInferenceArt(dir / "system");
  ok &= velmora::tools::WriteMapArt(dir);
  ok &= velmora::tools::WriteEndingArt(dir);
  ok &= velmora::tools::WriteExtrasArt(dir);
  return ok;
}

}  // namespace

// Exits with 0 when all files were written, 1 when a write failed and 2 for wrong arguments. The
// argument count is tested first, so argv[1] and argv[2] are there when they are read.
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--seeds") == 0) return Seeds(argv[2]) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "--sample") == 0) return Sample(argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: bmpwrite --seeds DIR | --sample DIR\n");
  return 2;
}
