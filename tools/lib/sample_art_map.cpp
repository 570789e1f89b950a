#include "tools/lib/sample_art_map.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "investigation/map_tables.h"
#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

namespace fs = std::filesystem;

const std::uint32_t kPaper = Argb(255, 226, 214, 182);
const std::uint32_t kStreet = Argb(255, 196, 180, 146);
const std::uint32_t kRiver = Argb(255, 120, 150, 170);
const std::uint32_t kInk = Argb(255, 64, 50, 40);
const std::uint32_t kGold = Argb(255, 190, 160, 90);

// The ten places, as the map's labels, names and previews call them.
const char* const kPlaceNames[kMapPlaceCount] = {"駅前広場", "時計屋敷", "庭園",     "商店街", "教会",
                                                 "時計工房", "港",       "灯台",     "図書館", "病院"};

void Disc(Canvas& c, int cx, int cy, int radius, std::uint32_t colour) {
  for (int j = -radius; j <= radius; ++j)
    for (int i = -radius; i <= radius; ++i)
      if (i * i + j * j <= radius * radius) c.Put(cx + i, cy + j, colour);
}

void Centre(Lettering& l, Canvas& c, int x, int y, int w, int height, const std::string& text, int r, int g, int b) {
  l.Draw(c, x + (w - l.Width(height, text)) / 2, y, height, text, r, g, b);
}

// The town: paper with streets and a river, a small house under each place.
Canvas Map(Lettering& l) {
  Canvas c(800, 600, kPaper);
  c.Fill([](int x, int y) {
    const int grain = (x * 7 + y * 13) % 23 == 0 ? 10 : 0;
    return Argb(255, 226 - grain, 214 - grain, 182 - grain - y / 60);
  });
  for (int x = 0; x < 800; ++x) {
    const int mid = 400 + static_cast<int>(30 * std::sin(x / 70.0));
    c.Rect(x, mid, 1, 26, kRiver);
  }
  for (int y : {230, 300, 350}) c.Rect(0, y, 800, 8, kStreet);
  for (int x : {200, 350, 550, 700}) c.Rect(x, 60, 8, 330, kStreet);
  for (int n = 0; n < kMapPlaceCount; ++n) {
    const RECT& r = g_MapPlaceRect[n];
    const int cx = (r.left + r.right) / 2;
    c.Rect(cx - 6, r.top - 12, 12, 10, Argb(255, 150, 90, 60));
    c.Rect(cx - 8, r.top - 16, 16, 4, kInk);
  }
  c.Frame(20, 20, 760, 560, 3, kGold);
  l.Draw(c, 40, 30, 28, "時計町", 64, 50, 40);
  return c;
}

// The labels: for each place a 28-pixel row of three plaques (normal, greyed
// once visited, lit when pointed at), each as wide as the place's hotspot.
Canvas Labels(Lettering& l) {
  Canvas c(354, 28 * kMapPlaceCount);
  for (int n = 0; n < kMapPlaceCount; ++n) {
    const int w = g_MapPlaceRect[n].right - g_MapPlaceRect[n].left;
    for (int v = 0; v < 3; ++v) {
      const int x = v * w, y = 28 * n;
      const std::uint32_t face = v == 0 ? Argb(230, 70, 50, 40) : v == 1 ? Argb(200, 110, 110, 110) : Argb(245, 170, 60, 40);
      c.Rect(x + 1, y + 3, w - 2, 22, face);
      c.Frame(x + 1, y + 3, w - 2, 22, 1, v == 1 ? Argb(220, 160, 160, 160) : kGold);
      const int ink = v == 1 ? 190 : 250;
      Centre(l, c, x, y + 6, w, 16, kPlaceNames[n], ink, ink, v == 1 ? ink : 220);
    }
  }
  return c;
}

// The names: a 256 x 48 cell a place, the name centred on the cell's middle
// row so that it opens from there; under them the strip's background.
Canvas Names(Lettering& l) {
  Canvas c(256, 502);
  for (int n = 0; n < kMapPlaceCount; ++n) Centre(l, c, 0, 48 * n + 12, 256, 24, kPlaceNames[n], 250, 240, 210);
  for (int y = 480; y < 502; ++y)
    for (int x = 0; x < 256; ++x) c.Put(x, y, Argb(200 - (x > 200 ? (x - 200) * 3 : 0), 30, 24, 40));
  c.Rect(0, 480, 256, 1, kGold);
  return c;
}

// A preview of each place: sky and ground of its own colours, a building.
Canvas Previews() {
  Canvas c(600, 755);
  for (int n = 0; n < kMapPlaceCount; ++n) {
    const int x0 = 300 * (n % 2), y0 = 151 * (n / 2);
    for (int y = 0; y < 151; ++y)
      for (int x = 0; x < 300; ++x) {
        const bool sky = y < 90;
        c.Put(x0 + x, y0 + y,
              sky ? Argb(255, 60 + n * 12, 80 + y / 2, 150 - n * 6) : Argb(255, 80 + n * 8, 70 + (y - 90) / 3, 50));
      }
    c.Rect(x0 + 90 + n * 8, y0 + 40, 90, 60, Argb(255, 150, 110, 80));
    c.Rect(x0 + 80 + n * 8, y0 + 30, 110, 12, kInk);
    c.Frame(x0, y0, 300, 151, 2, kGold);
  }
  return c;
}

// The side quick menu: the 15-column tab, then the panel with its six items.
Canvas SidePanel(Lettering& l) {
  Canvas c(80, 141);
  c.Rect(0, 0, 15, 141, Argb(230, 90, 60, 40));
  c.Rect(6, 50, 3, 40, kGold);
  c.Rect(15, 0, 65, 141, Argb(215, 24, 20, 34));
  c.Frame(15, 0, 65, 141, 1, kGold);
  const struct {
    int y;
    const char* text;
  } items[6] = {{5, "スキップ"}, {30, "オート"}, {53, "セーブ"}, {75, "ロード"}, {97, "設定"}, {119, "終了"}};
  for (const auto& it : items) l.Draw(c, 22, it.y, 14, it.text, 240, 230, 200);
  return c;
}

// The search's icons, 55 x 51 each: the magnifier, the magnifier over a
// hotspot, the leave arrow and the zoom magnifier.
Canvas SearchIcons() {
  Canvas c(220, 51);
  for (int icon = 0; icon < 4; ++icon) {
    const int x0 = 55 * icon;
    if (icon == 2) {
      for (int j = 0; j < 14; ++j) c.Rect(x0 + 10 + j, 25 - j, 2, 2 * j + 1, Argb(230, 230, 210, 150));
      c.Rect(x0 + 24, 20, 20, 11, Argb(230, 230, 210, 150));
      continue;
    }
    const std::uint32_t rim = icon == 1 ? Argb(255, 220, 70, 50) : Argb(255, 200, 180, 120);
    Disc(c, x0 + 30, 18, 14, rim);
    Disc(c, x0 + 30, 18, 11, Argb(90, 200, 220, 255));
    for (int k = 0; k < 14; ++k) c.Rect(x0 + 4 + k, 44 - k, 4, 4, Argb(255, 90, 60, 40));
    if (icon == 3) {
      c.Rect(x0 + 24, 17, 13, 3, Argb(255, 250, 240, 210));
      c.Rect(x0 + 29, 12, 3, 13, Argb(255, 250, 240, 210));
    }
  }
  return c;
}

// The study seen for the search: a desk on the left, the tall clock on the
// right; and its mask, the desk id 1 and the clock id 2.
Canvas Study() {
  Canvas c(800, 600);
  c.Fill([](int x, int y) {
    if (y > 430) return Argb(255, 70 - (y - 430) / 6, 45, 30);
    return Argb(255, 140 - y / 8 + (x % 80 == 0 ? 10 : 0), 104 - y / 9, 76 - y / 12);
  });
  c.Rect(80, 330, 300, 24, Argb(255, 110, 70, 40));  // the desk top
  c.Rect(100, 354, 20, 120, Argb(255, 90, 56, 32));
  c.Rect(340, 354, 20, 120, Argb(255, 90, 56, 32));
  c.Rect(180, 318, 60, 12, Argb(255, 240, 232, 210));  // papers on it
  c.Rect(560, 120, 110, 360, Argb(255, 96, 60, 34));    // the tall clock
  Disc(c, 615, 190, 40, Argb(255, 236, 226, 200));
  c.Rect(613, 160, 4, 32, kInk);
  c.Rect(615, 188, 24, 4, kInk);
  return c;
}

Canvas StudyMask() {
  Canvas c(800, 600, Rgb(0, 0, 0));
  c.Rect(80, 300, 300, 180, Rgb(0, 0, 1));
  c.Rect(560, 120, 110, 360, Rgb(0, 0, 2));
  return c;
}

// The close-up of the desk: its papers, a letter among them (id 3).
Canvas Desk(Lettering& l) {
  Canvas c(800, 600);
  c.Fill([](int x, int y) { return Argb(255, 110 + (x + y) % 9, 70 + y / 30, 40); });
  c.Frame(81, 87, 639, 481, 3, kGold);
  c.Rect(150, 180, 220, 150, Argb(255, 236, 228, 206));
  c.Rect(420, 260, 240, 170, Argb(255, 244, 236, 214));  // the letter
  l.Draw(c, 440, 290, 24, "九時十分に", 60, 48, 40);
  l.Draw(c, 440, 330, 24, "振り子を", 60, 48, 40);
  return c;
}

Canvas DeskMask() {
  Canvas c(800, 600, Rgb(0, 0, 0));
  c.Rect(420, 260, 240, 170, Rgb(0, 0, 3));
  return c;
}

}  // namespace

bool WriteMapArt(const fs::path& dir) {
  const fs::path sys = dir / "system", bmp = dir / "bmp";
  fs::create_directories(sys);
  fs::create_directories(bmp);
  Lettering l;
  bool ok = Map(l).Write(sys / "map_move.bmp");
  ok &= Names(l).Write(sys / "map_move_p.bmp");
  ok &= Labels(l).Write(sys / "map_move_p01.bmp");
  ok &= Previews().Write(sys / "map_move_p02.bmp");
  ok &= SidePanel(l).Write(sys / "map_win.bmp");
  ok &= SearchIcons().Write(sys / "search_p.bmp");
  // the masks are read by their blue byte: written without alpha, exactly
  ok &= Study().Write(bmp / "bg55s.bmp", 24);
  ok &= StudyMask().Write(bmp / "bg55s_m.bmp", 24);
  ok &= Desk(l).Write(bmp / "bg55u.bmp", 24);
  ok &= DeskMask().Write(bmp / "bg55u_m.bmp", 24);
  return ok;
}

}  // namespace velmora::tools
