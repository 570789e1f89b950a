#include "tools/lib/sample_art_ending.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

namespace fs = std::filesystem;

int Mix(int a, int b, double t) { return static_cast<int>(a + (b - a) * std::clamp(t, 0.0, 1.0)); }

// The hall at dawn: a pale window light behind the pendulum clock, which runs again.
bool Hall(const fs::path& path) {
  Canvas c(800, 600);
  c.Fill([](int x, int y) {
    const double t = y / 600.0, glow = std::exp(-std::pow((x - 560) / 220.0, 2));
    return Rgb(Mix(70, 200, (1 - t) * glow + 0.2), Mix(60, 170, (1 - t) * glow + 0.15), Mix(70, 140, (1 - t) * glow));
  });
  c.Rect(0, 470, 800, 130, Rgb(60, 40, 30));            // the floor
  c.Rect(480, 140, 160, 40, Rgb(90, 60, 40));           // the window's frame
  c.Rect(250, 60, 120, 420, Rgb(80, 50, 30));           // the clock's case
  c.Rect(262, 80, 96, 96, Rgb(225, 215, 185));          // its face
  c.Frame(262, 80, 96, 96, 4, Rgb(160, 130, 60));
  const double cx = 310, cy = 128;
  for (double t = 0; t < 1; t += 0.004) {
    // ten past nine no more: the hands stand at a quarter past six, running
    c.Put(static_cast<int>(cx + std::sin(3.3) * t * 26), static_cast<int>(cy - std::cos(3.3) * t * 26), Rgb(30, 20, 10));
    c.Put(static_cast<int>(cx + std::sin(1.57) * t * 40), static_cast<int>(cy - std::cos(1.57) * t * 40), Rgb(30, 20, 10));
  }
  c.Rect(270, 200, 80, 240, Rgb(50, 30, 20));           // the pendulum's window
  for (int y = 210; y < 400; ++y) c.Put(310 + (y - 210) / 12, y, Rgb(200, 170, 80));
  for (int j = -14; j <= 14; ++j)
    for (int i = -14; i <= 14; ++i)
      if (i * i + j * j < 196) c.Put(326 + i, 404 + j, Rgb(210, 180, 90));
  return c.Write(path, 24);
}

// The square at night, wider than the pan's window: the clock tower on the
// right, the houses' lit windows on the left.
bool Square(const fs::path& path) {
  Canvas c(700, 380);
  c.Fill([](int, int y) { return Rgb(Mix(20, 50, y / 380.0), Mix(24, 40, y / 380.0), Mix(60, 70, y / 380.0)); });
  for (int k = 0; k < 60; ++k) c.Put((k * 97) % 700, (k * 53) % 200, Rgb(230, 230, 200));  // stars
  for (int h = 0; h < 6; ++h) {
    const int x = 20 + h * 70, top = 220 - (h % 3) * 25;
    c.Rect(x, top, 60, 380 - top, Rgb(30, 28, 40));
    for (int w = 0; w < 3; ++w) c.Rect(x + 10 + (w % 2) * 24, top + 20 + w * 40, 14, 18, Rgb(230, 190, 100));
  }
  c.Rect(520, 60, 80, 320, Rgb(40, 36, 50));            // the tower
  c.Rect(505, 40, 110, 24, Rgb(50, 44, 60));
  for (int j = -28; j <= 28; ++j)
    for (int i = -28; i <= 28; ++i)
      if (i * i + j * j < 784) c.Put(560 + i, 120 + j, Rgb(225, 215, 170));
  c.Rect(0, 340, 700, 40, Rgb(36, 32, 34));             // the paving
  return c.Write(path, 24);
}

// The last credits, dark on clear: the roll is drawn by its alpha over white.
bool Credits(const fs::path& path) {
  Canvas c(320, 3950);
  Lettering l;
  const struct {
    const char* utf8;
    int height;
    int y;
  } lines[] = {
      {"時計屋敷の夜", 32, 200},   {"真壁透", 24, 520},       {"桐生沙耶", 24, 580},
      {"早瀬修一", 24, 640},       {"脚本", 20, 900},         {"ベルモラ制作室", 24, 940},
      {"絵", 20, 1200},            {"ビットマップ書き", 24, 1240}, {"音楽", 20, 1500},
      {"オッグ書き", 24, 1540},    {"声", 20, 1800},          {"合成音声の皆さん", 24, 1840},
      {"制作", 20, 2400},          {"ベルモラ", 28, 2440},    {"遊んでくれて", 24, 3300},
      {"ありがとう", 24, 3340},    {"了", 32, 3700},
  };
  for (const auto& t : lines) {
    const int w = l.Width(t.height, t.utf8);
    l.Draw(c, (320 - w) / 2, t.y, t.height, t.utf8, 60, 50, 40);
  }
  return c.Write(path);
}

// A soft round particle of the given size: pale gold, its alpha falling off
// towards the edge.
bool Particle(const fs::path& path, int size) {
  Canvas c(size, size);
  const double r = size / 2.0;
  c.Fill([&](int x, int y) {
    const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
    const int a = d >= 1 ? 0 : static_cast<int>(255 * (1 - d * d));
    return Argb(a, 230, 200, 120);
  });
  return c.Write(path);
}

}  // namespace

bool WriteEndingArt(const fs::path& dir) {
  fs::create_directories(dir / "bmp");
  fs::create_directories(dir / "system");
  bool ok = Hall(dir / "bmp" / "e075a.bmp");
  ok &= Square(dir / "bmp" / "f027a.bmp");
  ok &= Credits(dir / "system" / "s_r_font03.bmp");
  ok &= Particle(dir / "system" / "tama_01.bmp", 24);
  ok &= Particle(dir / "system" / "tama_02.bmp", 16);
  ok &= Particle(dir / "system" / "tama_03.bmp", 8);
  return ok;
}

}  // namespace velmora::tools
