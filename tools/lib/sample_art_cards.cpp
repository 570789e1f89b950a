#include "tools/lib/sample_art_cards.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

namespace fs = std::filesystem;

// Text centred on cx.
void Centred(Lettering& ink, Canvas& c, int cx, int y, int height, const std::string& utf8, int r, int g, int b) {
  ink.Draw(c, cx - ink.Width(height, utf8) / 2, y, height, utf8, r, g, b);
}

// A small repeatable generator, so the pictures are the same on every build.
struct Lcg {
  std::uint32_t state;
  int Next(int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
  }
};

bool EyeCatch(const fs::path& sys, Lettering& ink) {
  // a night-blue ground with a pale moon on the left; the title builds on the right
  Canvas base(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const double d = std::hypot(x - 200.0, y - 240.0);
      const int glow = d < 90 ? 200 : std::max(0, 60 - static_cast<int>((d - 90) / 6));
      base.Put(x, y, Argb(255, 14 + glow / 2 + y / 40, 20 + glow / 2 + y / 30, 48 + glow / 3 + y / 20));
    }
  bool ok = base.Write(sys / "eye_base.bmp", 24);
  // the title block (360 x 110) and the subtitle (200 x 24) below it
  Canvas title(360, 134);
  Centred(ink, title, 180, 14, 72, "幕間", 236, 224, 190);
  title.Rect(20, 100, 320, 2, Argb(200, 236, 224, 190));
  Centred(ink, title, 100, 110, 20, "VELMORA", 200, 190, 160);
  ok &= title.Write(sys / "eye_t.bmp", 32);
  return ok;
}

bool ChapterCard(const fs::path& sys, Lettering& ink) {
  // a sepia card darkening towards its edges
  Canvas card(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const double v = std::hypot((x - 400.0) / 400.0, (y - 300.0) / 300.0);
      const int dim = static_cast<int>(std::min(1.0, v) * 90);
      card.Put(x, y, Argb(255, 150 - dim, 120 - dim, 80 - dim));
    }
  bool ok = card.Write(sys / "maku_base.bmp", 24);
  // the film bars, 800 x 80 each, with their sprocket holes clear
  Canvas bars(800, 160, Argb(255, 12, 10, 8));
  for (int bar = 0; bar < 2; ++bar)
    for (int x = 10; x < 800; x += 50) bars.Rect(x, 80 * bar + (bar == 0 ? 40 : 16), 24, 24, 0);
  ok &= bars.Write(sys / "maku_w.bmp", 32);
  // eighteen cells of grain: dust and the odd scratch, mostly clear
  Canvas noise(1200, 1800);
  Lcg rng{0x5EED};
  for (int n = 0; n < 18; ++n) {
    const int cx = 400 * (n % 3), cy = 300 * (n / 3);
    for (int k = 0; k < 260; ++k) {
      // one draw per statement: the order in which a call's arguments are
      // evaluated differs between compilers, and with it the grain
      const int v = 40 + rng.Next(160);
      const int x = cx + rng.Next(400);
      const int y = cy + rng.Next(220);
      const int alpha = 90 + rng.Next(120);
      noise.Put(x, y, Argb(alpha, v, v - 10, v - 20));
    }
    for (int k = 0; k < 1 + rng.Next(2); ++k) {
      const int x = cx + rng.Next(400), top = cy + rng.Next(100), len = 60 + rng.Next(120);
      for (int y = top; y < std::min(top + len, cy + 220); ++y) noise.Put(x, y, Argb(110, 220, 210, 190));
    }
  }
  ok &= noise.Write(sys / "noise.bmp", 32);
  // the title of chapter 1, 230 x 440: the number above, the name below
  Canvas title(230, 440);
  Centred(ink, title, 115, 20, 64, "第一章", 40, 28, 18);
  const char* name[] = {"止", "ま", "っ", "た", "時", "計"};
  for (int i = 0; i < 6; ++i) Centred(ink, title, 115, 110 + 52 * i, 46, name[i], 60, 40, 24);
  ok &= title.Write(sys / "maku_t_01.bmp", 32);
  return ok;
}

// The credits of the rolls: 400 wide (the first roll shows all of it, the
// second the left 320) and 3950 rows; the last lines are where the second
// roll comes to rest.
bool Credits(const fs::path& sys, Lettering& ink) {
  Canvas roll(400, 3950);
  struct Line {
    const char* text;
    int size;
  };
  const Line lines[] = {
      {"ヴェルモラ", 40}, {"", 0},          {"企画", 18},         {"霧島 一", 26},      {"", 0},
      {"シナリオ", 18},   {"霧島 一", 26},  {"朝倉 ゆき", 26},    {"", 0},              {"キャラクター", 18},
      {"柳 千尋", 26},    {"", 0},          {"背景", 18},         {"森田 航", 26},      {"", 0},
      {"音楽", 18},       {"白石 奏", 26},  {"", 0},              {"効果音", 18},       {"白石 奏", 26},
      {"", 0},            {"プログラム", 18}, {"ヴェルモラ開発室", 26}, {"", 0},       {"声の出演", 18},
      {"真壁 透", 22},    {"桐生 沙耶", 22}, {"早瀬 修一", 22},   {"", 0},              {"協力", 18},
      {"時計塔保存会", 22}, {"", 0},        {"制作", 18},         {"ヴェルモラ開発室", 26},
  };
  int y = 200;
  for (const Line& line : lines) {
    if (line.size > 0) Centred(ink, roll, 160, y, line.size, line.text, 236, 230, 214);
    y += line.size >= 26 ? 70 : line.size > 0 ? 44 : 90;
  }
  // the end: at rest in the middle of the second roll's column
  Centred(ink, roll, 160, 3880, 36, "おわり", 236, 230, 214);
  return roll.Write(sys / "s_r_font01.bmp", 32);
}

}  // namespace

bool WriteCardsArt(const fs::path& sys) {
  fs::create_directories(sys);
  Lettering ink;
  bool ok = EyeCatch(sys, ink);
  ok &= ChapterCard(sys, ink);
  ok &= Credits(sys, ink);
  return ok;
}

}  // namespace velmora::tools
