#include "tools/lib/sample_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/sample_art_config.h"
#include "tools/lib/sample_art_notebook.h"
#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

namespace fs = std::filesystem;

// A standing figure with soft edges (per-pixel alpha): head, hair, coat.
Canvas Figure(int coatR, int coatG, int coatB, int hairR, int hairG, int hairB, bool longHair) {
  Canvas c(300, 560);
  c.Fill([&](int x, int y) {
    const double cx = x - 150.0;
    auto edge = [](double d) { return std::clamp(static_cast<int>((1.0 - d) * 255.0 * 14.0), 0, 255); };
    // head and hair
    const double head = std::sqrt(cx * cx + (y - 110.0) * (y - 110.0)) / 52.0;
    const double hair = std::sqrt(cx * cx + (y - 98.0) * (y - 98.0)) / 60.0;
    const bool hairBelow = longHair && y > 100 && y < 250 && std::abs(cx) < 62 && std::abs(cx) > 34;
    if (head < 1.0 && !(y < 96 && hair < 1.0)) {
      const int shade = static_cast<int>(20 * cx / 52.0);
      return Argb(edge(head), 236 - shade, 204 - shade, 178 - shade);
    }
    if (hair < 1.0 || hairBelow) return Argb(hairBelow ? 255 : edge(hair), hairR, hairG, hairB);
    // neck, then the coat widening to the hem
    if (y >= 155 && y < 180 && std::abs(cx) < 16) return Argb(255, 220, 188, 160);
    if (y >= 175) {
      const double half = 58 + (y - 175) * 0.22;
      const double d = std::abs(cx) / half;
      if (d < 1.0) {
        const int fold = (static_cast<int>(std::abs(cx)) % 37 < 2) ? 18 : 0;
        const int light = static_cast<int>(30 * (1.0 - d)) - fold - (y - 175) / 20;
        return Argb(edge(d), coatR + light, coatG + light, coatB + light);
      }
    }
    return 0u;
  });
  return c;
}

bool Backgrounds(const fs::path& bmp) {
  bool ok = true;
  // the station square at night: lamps, a clock tower, wet stones
  Canvas night(800, 600);
  night.Fill([](int x, int y) {
    if (y < 380) {
      const bool tower = x > 360 && x < 440 && y > 60;
      const bool clock = (x - 400) * (x - 400) + (y - 120) * (y - 120) < 26 * 26;
      if (clock) return Rgb(230, 220, 170);
      if (tower) return Rgb(40, 36, 50);
      const bool star = ((x * 7919 + y * 104729) % 997) == 0;
      return star ? Rgb(240, 240, 255) : Rgb(14, 18 + y / 20, 46 + y / 8);
    }
    const int glow = std::max(0, 60 - std::abs(x - 160) / 3) + std::max(0, 60 - std::abs(x - 640) / 3);
    const int stone = ((x / 50 + y / 25) % 2) * 8;
    return Rgb(40 + glow / 2 + stone, 38 + glow / 2 + stone, 46 + glow / 4 + stone);
  });
  for (int lamp : {160, 640}) {
    night.Rect(lamp - 3, 250, 6, 140, Rgb(30, 30, 30));
    for (int j = -18; j <= 18; ++j)
      for (int i = -18; i <= 18; ++i)
        if (i * i + j * j < 18 * 18) night.Put(lamp + i, 240 + j, Rgb(255, 230, 150));
  }
  ok &= night.Write(bmp / "bg01_square.bmp", 24);
  // a wide corridor of the old house for the pan: 1600 x 600
  Canvas hall(1600, 600);
  hall.Fill([](int x, int y) {
    if (y > 470) return Rgb(90 - (y - 470) / 5, 60, 40);
    const bool door = (x % 320) > 120 && (x % 320) < 200 && y > 200;
    if (door) return Rgb(80, 50, 30);
    const bool frame = (x % 320) > 40 && (x % 320) < 90 && y > 110 && y < 200;
    if (frame) return Rgb(170, 150, 90);
    return Rgb(120 + (x % 64 < 2 ? -20 : 0), 100, 80);
  });
  ok &= hall.Write(bmp / "bg04_hall.bmp", 24);
  // the event picture: the stopped clock, close up
  Canvas cg(800, 600);
  cg.Fill([](int x, int y) {
    const double d = std::sqrt((x - 400.0) * (x - 400.0) + (y - 300.0) * (y - 300.0));
    if (d < 220) {
      const double a = std::atan2(y - 300.0, x - 400.0);
      const bool hand1 = std::abs(std::fmod(a + 3.14159 * 2.5, 3.14159 * 2) - 3.14159 * 0.5) < 0.03 && d < 170;
      const bool hand2 = std::abs(a + 0.9) < 0.05 && d < 120;
      if (hand1 || hand2) return Rgb(20, 20, 20);
      if (d > 205) return Rgb(150, 120, 50);
      return Rgb(240, 232, 210);
    }
    return Rgb(30, 20, 16);
  });
  ok &= cg.Write(bmp / "ev_clock.bmp", 24);
  // the rule pictures of the dissolves: a diagonal sweep with ripples
  Canvas rule(800, 600);
  rule.Fill([](int x, int y) {
    const int v = (x + y) * 255 / 1400 + static_cast<int>(10 * std::sin(x / 23.0));
    return Rgb(v, v, v);
  });
  ok &= rule.Write(bmp / "mask01.bmp", 24);
  // and a circle opening from the middle
  rule.Fill([](int x, int y) {
    const double d = std::sqrt((x - 400.0) * (x - 400.0) + (y - 300.0) * (y - 300.0));
    const int v = static_cast<int>(d * 255 / 500);
    return Rgb(v, v, v);
  });
  ok &= rule.Write(bmp / "mask02.bmp", 24);
  return ok;
}

bool Characters(const fs::path& chara) {
  bool ok = true;
  ok &= Figure(70, 60, 90, 40, 30, 30, false).Write(chara / "ch_makabe.bmp");
  ok &= Figure(150, 50, 60, 60, 30, 20, true).Write(chara / "ch_saya.bmp");
  ok &= Figure(60, 90, 70, 20, 20, 24, false).Write(chara / "ch_hayase.bmp");
  return ok;
}

bool SystemPictures(const fs::path& sys) {
  bool ok = true;
  Lettering letters;
  const std::uint32_t gold = Argb(255, 210, 190, 140);
  // horizontal window: a dark panel (drawn with the window alpha), its frame and layer
  Canvas panel(800, 120, Argb(255, 16, 18, 34));
  ok &= panel.Write(sys / "window.bmp");
  Canvas frame(800, 120);
  frame.Frame(8, 4, 784, 112, 2, gold);
  ok &= frame.Write(sys / "window_w.bmp");
  Canvas layer(800, 120);
  layer.Rect(24, 12, 752, 1, Argb(120, 210, 190, 140));
  ok &= layer.Write(sys / "window_l.bmp");
  // vertical writing: the whole screen veiled, a frame at the right
  Canvas veil(800, 600, Argb(255, 8, 10, 20));
  ok &= veil.Write(sys / "window2.bmp");
  Canvas veilFrame(800, 600);
  veilFrame.Frame(20, 20, 760, 560, 1, gold);
  ok &= veilFrame.Write(sys / "window2_w.bmp");
  // letterbox: the black band of the captions
  ok &= Canvas(800, 120, Argb(255, 0, 0, 0)).Write(sys / "window3.bmp");
  // name plate: panel, frame and the names, cells of 128 x 26 down the columns
  ok &= Canvas(160, 40, Argb(255, 24, 20, 40)).Write(sys / "win_name.bmp");
  Canvas plateFrame(160, 40);
  plateFrame.Frame(0, 0, 160, 40, 2, gold);
  ok &= plateFrame.Write(sys / "win_name_w.bmp");
  Canvas names(640, 260);
  const char* cast[] = {"真壁透", "桐生沙耶", "早瀬修一"};
  for (int k = 0; k < 3; ++k) letters.Draw(names, 128 * (k / 10) + 4, 26 * (k % 10) + 2, 22, cast[k], 240, 230, 200);
  ok &= names.Write(sys / "w_name.bmp");
  // place and day indicator
  ok &= Canvas(220, 70, Argb(255, 16, 18, 34)).Write(sys / "win_area.bmp");
  Canvas areaFrame(220, 70);
  areaFrame.Frame(0, 0, 220, 70, 2, gold);
  ok &= areaFrame.Write(sys / "win_area_w.bmp");
  Canvas areaLayer(200, 20);
  areaLayer.Rect(0, 18, 200, 1, Argb(160, 210, 190, 140));
  ok &= areaLayer.Write(sys / "win_area_l.bmp");
  Canvas places(380, 160);
  // cells by the place-label table: bg01 is cell 0, bg02 cell 1, bg03 cell 3, bg04 cell 4
  const struct {
    int cell;
    const char* name;
  } placeNames[] = {{0, "駅前広場"}, {1, "時計屋敷・書斎"}, {3, "時計屋敷・庭"}, {4, "時計屋敷・廊下"}};
  for (const auto& p : placeNames)
    letters.Draw(places, 190 * (p.cell / 10) + 2, 16 * (p.cell % 10), 14, p.name, 240, 230, 200);
  ok &= places.Write(sys / "w_area.bmp");
  Canvas days(288, 280);
  const char* dayNames[] = {"一日目", "二日目", "三日目"};
  for (int d = 0; d < 3; ++d) letters.Draw(days, 144 * (d / 10) + 4, 28 * (d % 10) + 2, 22, dayNames[d], 250, 240, 210);
  ok &= days.Write(sys / "w_day.bmp");
  // quick-menu panel and buttons: cells of 64 x 62 (disabled, normal, lit)
  Canvas menu(80, 38);
  menu.Frame(0, 0, 80, 38, 1, Argb(180, 210, 190, 140));
  ok &= menu.Write(sys / "win_menu.bmp");
  for (const char* name : {"window_p.bmp", "window2_p.bmp", "window_p3.bmp"}) {
    Canvas buttons(600, 62);
    for (int cell = 0; cell < 9; ++cell) {
      const int level = cell == 6 ? 110 : cell == 8 ? 255 : 190;
      const int x0 = cell * 64 + 16;
      buttons.Rect(x0, 14, 32, 36, Argb(level, 120, 60, 40));  // a closed notebook
      buttons.Rect(x0 + 4, 18, 2, 28, Argb(level, 230, 210, 160));
    }
    ok &= buttons.Write(sys / name);
  }
  // click-wait icons: the growing diamond of the horizontal window (8 cells of 60 x 60)
  Canvas wait(480, 60);
  for (int cell = 0; cell < 8; ++cell) {
    const int r = 4 + cell * 2;
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i)
        if (std::abs(i) + std::abs(j) <= r) wait.Put(cell * 60 + 30 + i, 30 + j, Argb(230, 230, 210, 150));
  }
  ok &= wait.Write(sys / "c_wait.bmp");
  // and the bobbing arrow of the other styles: 5 frames of 28 x 18
  for (const char* name : {"click_wait00.bmp", "click_wait01.bmp", "click_wait02.bmp", "click_wait03.bmp"}) {
    Canvas arrow(140, 18);
    for (int f = 0; f < 5; ++f) {
      const int dy = f < 3 ? f : 5 - f;
      for (int j = 0; j < 10; ++j)
        for (int i = j; i < 20 - j; ++i) arrow.Put(f * 28 + 4 + i, 4 + dy + j, Argb(230, 230, 210, 150));
    }
    ok &= arrow.Write(sys / name);
  }
  // choice pictures: a veil over the scene, and the 507 x 72 box frame, its
  // hovered face and its normal face one under the other
  ok &= Canvas(800, 600, Argb(110, 0, 0, 0)).Write(sys / "select_base.bmp");
  Canvas choice(507, 216);
  choice.Frame(0, 0, 507, 72, 2, gold);
  choice.Rect(2, 74, 503, 68, Argb(200, 150, 120, 60));
  choice.Rect(2, 146, 503, 68, Argb(190, 16, 18, 34));
  ok &= choice.Write(sys / "select_p.bmp");
  Canvas timer(64, 64);
  for (int j = 0; j < 64; ++j)
    for (int i = 0; i < 64; ++i)
      if ((i - 32) * (i - 32) + (j - 32) * (j - 32) < 28 * 28) timer.Put(i, j, Argb(200, 230, 210, 150));
  ok &= timer.Write(sys / "t_icon.bmp");
  // the picture characters of the text: a heart, a note, a star... in cells of 24
  Canvas gaiji(240, 24);
  for (int cell = 0; cell < 10; ++cell)
    for (int j = 0; j < 24; ++j)
      for (int i = 0; i < 24; ++i) {
        const int dx = i - 12, dy = j - 12;
        const bool on = cell % 2 ? std::abs(dx) + std::abs(dy) < 9 : dx * dx + dy * dy < 64;
        if (on) gaiji.Put(cell * 24 + i, j, Argb(255, 240, 200, 120));
      }
  ok &= gaiji.Write(sys / "gaiji.bmp");
  return ok;
}

}  // namespace

bool WriteSampleArt(const fs::path& dir) {
  for (const char* sub : {"bmp", "chara", "system"}) fs::create_directories(dir / sub);
  return Backgrounds(dir / "bmp") && Characters(dir / "chara") && SystemPictures(dir / "system") &&
         WriteConfigArt(dir / "system") && WriteNotebookArt(dir);
}

}  // namespace velmora::tools
