#include "tools/lib/sample_art_replay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

constexpr int kThumbW = 180, kThumbH = 135;
const std::uint32_t kGold = Argb(255, 214, 184, 112);

// Top-left of scene s's slot on the list.
int SlotX(int s) { return 16 + 196 * (s % 4); }
int SlotY(int s) { return 80 + 151 * (s / 4); }

// The list: a deep blue room with a header band, a sunken bed under every
// slot, the back button and the strip the tabs sit on.
Canvas Base() {
  Canvas c(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const int shade = 18 + y * 14 / 600 + ((x + y) % 64 == 0 ? 4 : 0);
      c.Put(x, y, Argb(255, shade, shade + 4, shade + 22));
    }
  c.Rect(0, 0, 800, 60, Argb(255, 28, 30, 58));
  c.Rect(21, 60, 413, 1, kGold);
  for (int i = 0; i < 5; ++i) c.Disc(40 + i * 22, 30, 6, Argb(255, 120, 108, 72));  // a row of film holes
  for (int s = 0; s < 12; ++s) {
    c.Rect(SlotX(s) - 4, SlotY(s) - 4, kThumbW + 8, kThumbH + 8, Argb(255, 10, 10, 22));
    c.Frame(SlotX(s) - 4, SlotY(s) - 4, kThumbW + 8, kThumbH + 8, 1, Argb(255, 70, 64, 96));
  }
  // the back button: an arrow pointing left
  c.Rect(732, 22, 60, 26, Argb(255, 48, 44, 80));
  c.Frame(732, 22, 60, 26, 1, Argb(255, 150, 136, 90));
  for (int i = 0; i < 10; ++i) c.Rect(748 + i, 35 - i / 2, 1, 1 + i, Argb(255, 220, 210, 170));
  c.Rect(758, 33, 20, 4, Argb(255, 220, 210, 170));
  c.Rect(370, 566, 430, 32, Argb(255, 14, 14, 30));
  return c;
}

// A tab of 128x20 with its sign: a framed picture, a strip of film, a note.
void Tab(Canvas& c, int x, int y, int kind, bool lit) {
  const std::uint32_t face = lit ? Argb(255, 214, 184, 112) : Argb(255, 54, 50, 86);
  const std::uint32_t ink = lit ? Argb(255, 30, 26, 40) : Argb(255, 200, 190, 160);
  c.Rect(x, y, 128, 20, face);
  c.Frame(x, y, 128, 20, 1, Argb(255, 150, 136, 90));
  const int cx = x + 64, cy = y + 10;
  if (kind == 1) {
    c.Frame(cx - 10, cy - 6, 20, 12, 2, ink);
  } else if (kind == 2) {
    c.Rect(cx - 12, cy - 5, 24, 10, ink);
    for (int i = 0; i < 4; ++i) c.Rect(cx - 10 + i * 6, cy - 3, 3, 6, face);
  } else {
    c.Disc(cx - 3, cy + 4, 3, ink);
    c.Rect(cx, cy - 7, 2, 11, ink);
    c.Rect(cx, cy - 7, 6, 2, ink);
  }
}

Canvas Parts() {
  Canvas c(452, 233);
  // the back button lit
  c.Rect(306, 0, 60, 26, Argb(255, 120, 104, 60));
  c.Frame(306, 0, 60, 26, 1, kGold);
  for (int i = 0; i < 10; ++i) c.Rect(322 + i, 13 - i / 2, 1, 1 + i, Argb(255, 255, 246, 210));
  c.Rect(332, 11, 20, 4, Argb(255, 255, 246, 210));
  for (int k = 1; k <= 3; ++k) Tab(c, 128 * (k - 1), 34, k, false);
  Tab(c, 128, 54, 2, true);
  c.Frame(0, 74, 132, 24, 2, kGold);        // tab hover frame
  c.Frame(180, 74, 184, 139, 2, kGold);     // slot hover frame
  c.Frame(181, 75, 182, 137, 1, Argb(140, 255, 240, 190));
  // the locked tile: a dark card with a padlock
  c.Rect(0, 98, kThumbW, kThumbH, Argb(235, 16, 16, 28));
  c.Frame(74, 138, 32, 30, 4, Argb(255, 90, 86, 110));
  c.Rect(70, 160, 40, 32, Argb(255, 90, 86, 110));
  c.Disc(90, 172, 4, Argb(255, 16, 16, 28));
  return c;
}

// Scene 0, the epilogue: the hall at dawn, the tall clock going again and
// Saya beside it. The others are plain numbered cards (the sample has one
// scene).
Canvas Thumbnails() {
  Canvas c(720, 405, Argb(255, 30, 30, 44));
  for (int y = 0; y < kThumbH; ++y)
    for (int x = 0; x < kThumbW; ++x) {
      const bool floor = y > 96;
      const int light = std::max(0, 60 - std::abs(x - 120) / 2);
      c.Put(x, y, floor ? Argb(255, 70 + y / 4, 46 + y / 6, 30) : Argb(255, 96 + light, 70 + light / 2, 50));
    }
  c.Rect(40, 22, 30, 90, Argb(255, 60, 34, 20));  // the clock case
  c.Disc(55, 42, 11, Argb(255, 236, 226, 196));   // its face
  c.Rect(54, 33, 2, 10, Argb(255, 30, 20, 16));
  c.Rect(55, 41, 8, 2, Argb(255, 30, 20, 16));
  c.Disc(120, 52, 9, Argb(255, 236, 204, 178));    // Saya
  c.Disc(120, 47, 10, Argb(255, 60, 30, 20));
  c.Rect(106, 62, 28, 56, Argb(255, 150, 50, 60));
  for (int s = 1; s < 12; ++s) {
    const int x = kThumbW * (s % 4), y = kThumbH * (s / 4);
    c.Frame(x + 8, y + 8, kThumbW - 16, kThumbH - 16, 1, Argb(255, 70, 70, 96));
    for (int d = 0; d < s; ++d) c.Disc(x + 20 + (d % 6) * 26, y + 50 + (d / 6) * 30, 5, Argb(255, 90, 90, 120));
  }
  return c;
}

}  // namespace

bool WriteReplayArt(const std::filesystem::path& dir) {
  bool ok = Base().Write(dir / "scene_base.bmp");
  ok &= Parts().Write(dir / "scene_p.bmp");
  ok &= Thumbnails().Write(dir / "sam_scene01.bmp");
  return ok;
}

}  // namespace velmora::tools
