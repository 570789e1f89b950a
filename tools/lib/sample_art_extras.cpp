/*
 * Draws the gallery, music room and event pictures in code. Text, Centred, Disc and Stroke are the
 * basic tools, Room builds the backdrop both screens start from, and the picture functions return
 * finished canvases that WriteExtrasArt saves. The panorama and the first clock scene are drawn
 * once and used twice: shrunk into the first thumbnail sheet and saved at full size. Positions on
 * the screens come from small index functions, while the parts sheets pack their cells at offsets
 * of their own.
 */
#include "tools/lib/sample_art_extras.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

namespace fs = std::filesystem;

const std::uint32_t kGold = Argb(255, 214, 184, 112);
const std::uint32_t kFace = Argb(255, 54, 50, 86);
const std::uint32_t kEdge = Argb(255, 150, 136, 90);
// Letter colours hold no alpha, since Text takes them apart into red, green and blue for
// Lettering.
constexpr std::uint32_t kInkPale = 0xE8E0CC, kInkDark = 0x1E1A28;
// A thumbnail keeps the 4 to 3 shape of an 800 by 600 picture, and a sheet of four by three of
// them is 720 by 405.
constexpr int kThumbW = 180, kThumbH = 135;

void Text(Lettering& letters, Canvas& c, int x, int y, int height, const std::string& utf8, std::uint32_t rgb) {
  letters.Draw(c, x, y, height, utf8, static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
               static_cast<int>(rgb & 0xFF));
}

void Centred(Lettering& letters, Canvas& c, int x, int y, int bw, int bh, int height, const std::string& utf8,
             std::uint32_t rgb) {
  Text(letters, c, x + (bw - letters.Width(height, utf8)) / 2, y + (bh - height) / 2, height, utf8, rgb);
}

void Disc(Canvas& c, int cx, int cy, int r, std::uint32_t colour) {
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i)
      if (i * i + j * j <= r * r) c.Put(cx + i, cy + j, colour);
}

// A straight stroke of the given thickness from (x0, y0) to (x1, y1).
void Stroke(Canvas& c, double x0, double y0, double x1, double y1, int r, std::uint32_t colour) {
  // The extra step avoids a division by zero when both ends coincide, and it keeps neighbouring
  // discs no more than a pixel apart, so the stroke has no gaps.
  const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0)) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    Disc(c, static_cast<int>(x0 + (x1 - x0) * t), static_cast<int>(y0 + (y1 - y0) * t), r, colour);
  }
}

// The screens' common room: a deep blue wall, the header band with its title,
// the back button and the strip the tabs sit on.
Canvas Room(Lettering& letters, const std::string& title) {
  Canvas c(800, 600);
  c.Fill([](int x, int y) {
    const int shade = 18 + y * 14 / 600 + ((x + y) % 64 == 0 ? 4 : 0);
    return Argb(255, shade, shade + 4, shade + 22);
  });
  c.Rect(0, 0, 800, 60, Argb(255, 28, 30, 58));
  c.Rect(21, 60, 413, 1, kGold);
  Text(letters, c, 24, 18, 24, title, 0xE8D8A8);
  c.Rect(732, 22, 60, 26, Argb(255, 48, 44, 80));
  c.Frame(732, 22, 60, 26, 1, kEdge);
  Centred(letters, c, 732, 22, 60, 26, 16, "戻る", kInkPale);
  c.Rect(370, 566, 430, 32, Argb(255, 14, 14, 30));
  return c;
}

// kind runs from 1 to 3, as it indexes the labels after subtracting one; any other value would
// read outside the table.
void Tab(Lettering& letters, Canvas& c, int x, int y, int kind, bool lit) {
  static const char* const kLabels[3] = {"ＣＧ", "シーン", "音楽"};
  c.Rect(x, y, 128, 20, lit ? kGold : kFace);
  c.Frame(x, y, 128, 20, 1, kEdge);
  Centred(letters, c, x, y, 128, 20, 16, kLabels[kind - 1], lit ? kInkDark : kInkPale);
}

// The height is the caller's, 26 in the gallery sheet and 24 in the music sheet; the width of 60
// matches the button in Room.
void BackLit(Lettering& letters, Canvas& c, int x, int y, int h) {
  c.Rect(x, y, 60, h, Argb(255, 120, 104, 60));
  c.Frame(x, y, 60, h, 1, kGold);
  Centred(letters, c, x, y, 60, h, 16, "戻る", 0xFFF6D2);
}

// ---- the gallery ---------------------------------------------------------

int SlotX(int s) { return 16 + 196 * (s % 4); }
// Slots run left to right, then down, four to a row: slot 5 lies at (212, 231).
int SlotY(int s) { return 80 + 151 * (s / 4); }

Canvas GalleryBase(Lettering& letters) {
  Canvas c = Room(letters, "ＣＧギャラリー");
  for (int s = 0; s < 12; ++s) {
    c.Rect(SlotX(s) - 4, SlotY(s) - 4, kThumbW + 8, kThumbH + 8, Argb(255, 10, 10, 22));
    c.Frame(SlotX(s) - 4, SlotY(s) - 4, kThumbW + 8, kThumbH + 8, 1, Argb(255, 70, 64, 96));
  }
  for (int k = 0; k < 9; ++k) {
    c.Rect(508 + 24 * k, 25, 20, 20, kFace);
    c.Frame(508 + 24 * k, 25, 20, 20, 1, kEdge);
    Centred(letters, c, 508 + 24 * k, 25, 20, 20, 14, std::to_string(k + 1), kInkPale);
  }
  return c;
}

Canvas GalleryParts(Lettering& letters) {
  Canvas c(384, 233);
  for (int k = 0; k < 9; ++k) {
    // the page's marker: a gold disc round its number, 3 px outside the button
    Disc(c, 34 * k + 17, 17, 13, kGold);
    // The markers repeat every 34 px, so the nine of them end at 306, where the lit back button
    // starts.
    Centred(letters, c, 34 * k + 7, 7, 20, 20, 14, std::to_string(k + 1), kInkDark);
  }
  BackLit(letters, c, 306, 0, 26);
  for (int k = 1; k <= 3; ++k) Tab(letters, c, 128 * (k - 1), 34, k, false);
  Tab(letters, c, 0, 54, 1, true);
  // A tab is 128 by 20, so this frame surrounds it with 2 px on each side.
  c.Frame(0, 74, 132, 24, 2, kGold);
  c.Rect(136, 74, 40, 18, Argb(220, 16, 16, 28));  // the counter's plate
  c.Frame(136, 74, 40, 18, 1, kGold);
  // In the same way 2 px larger on each side than a thumbnail; the paler line after it goes over
  // the frame's inner pixel.
  c.Frame(180, 74, 184, 139, 2, kGold);
  c.Frame(181, 75, 182, 137, 1, Argb(140, 255, 240, 190));
  // the locked tile: a dark card with a padlock
  c.Rect(0, 98, kThumbW, kThumbH, Argb(235, 16, 16, 28));
  c.Frame(74, 138, 32, 30, 4, Argb(255, 90, 86, 110));
  // The body covers the lower side of the shackle, and the keyhole has to come last or the body
  // would hide it.
  c.Rect(70, 160, 40, 32, Argb(255, 90, 86, 110));
  Disc(c, 90, 172, 4, Argb(255, 16, 16, 28));
  return c;
}

// The clock town at dusk, 1600 wide: roofs, the clock tower right of centre.
Canvas Panorama() {
  Canvas c(1600, 600);
  c.Fill([](int x, int y) {
    if (y < 380) return Argb(255, 60 + y / 4, 50 + y / 6, 110 - y / 8);
    return Argb(255, 40, 34 + (x % 97 < 3 ? 10 : 0), 44);
  });
  for (int i = 0; i < 16; ++i) {
    const int x = i * 100 + 10, top = 300 + (i * 37) % 60;
    c.Rect(x, top, 80, 380 - top, Argb(255, 30 + i % 3 * 6, 26, 40));
    for (int w = 0; w < 3; ++w) c.Rect(x + 12 + w * 22, top + 20, 8, 10, Argb(255, 230, 190, 90));
  }
  // The tower comes after the houses so that it stands in front of those it overlaps.
  c.Rect(1040, 120, 90, 260, Argb(255, 70, 56, 50));
  Disc(c, 1085, 180, 34, Argb(255, 236, 226, 196));
  Stroke(c, 1085, 180, 1085, 156, 2, Argb(255, 30, 20, 16));
  Stroke(c, 1085, 180, 1103, 180, 2, Argb(255, 30, 20, 16));
  return c;
}

// The hall's tall clock; the variants stop its hands at other times.
Canvas ClockScene(int variant) {
  Canvas c(800, 600);
  c.Fill([](int x, int y) {
    if (y > 470) return Argb(255, 70 + y / 8, 46 + y / 12, 30);
    const int light = std::max(0, 80 - std::abs(x - 520) / 4);
    return Argb(255, 96 + light / 2, 70 + light / 3, 50);
  });
  c.Rect(300, 60, 200, 500, Argb(255, 60, 34, 20));
  Disc(c, 400, 170, 80, Argb(255, 236, 226, 196));
  for (int h = 0; h < 12; ++h) {
    // Angles count clockwise from twelve, hence the sine for x and the subtracted cosine for y.
    const double a = h * 3.14159265 / 6;
    Disc(c, 400 + static_cast<int>(68 * std::sin(a)), 170 - static_cast<int>(68 * std::cos(a)), 4,
         Argb(255, 40, 30, 24));
  }
  // nine o'clock, ten past nine, and the pendulum cut loose
  const double hour[3] = {9.0, 9.17, 9.17}, minute[3] = {0, 10, 10};
  // variant must be 0, 1 or 2. An hour is 30 degrees and a minute 6: nine o'clock turns the short
  // hand to 270 degrees, pointing left to x = 360, and ten minutes put the long hand at 60
  // degrees.
  const double ha = hour[variant] * 3.14159265 / 6, ma = minute[variant] * 3.14159265 / 30;
  Stroke(c, 400, 170, 400 + 40 * std::sin(ha), 170 - 40 * std::cos(ha), 4, Argb(255, 30, 20, 16));
  Stroke(c, 400, 170, 400 + 62 * std::sin(ma), 170 - 62 * std::cos(ma), 2, Argb(255, 30, 20, 16));
  // Only variant 2 moves the bob, 60 px to the right; the rod keeps its upper end.
  const int swing = variant == 2 ? 60 : 0;
  Stroke(c, 400, 260, 400 + swing, 480, 2, Argb(255, 200, 170, 90));
  Disc(c, 400 + swing, 490, 22, Argb(255, 214, 184, 112));
  return c;
}

// A picture shrunk to a thumbnail cell (nearest pixel).
void Shrink(Canvas& sheet, int s, const Canvas& picture) {
  const int x0 = kThumbW * (s % 4), y0 = kThumbH * (s / 4);
  // Integer scaling keeps the index inside the picture: for 800 by 600 the last cell pixel (179,
  // 134) reads (795, 595). Width and height scale separately, so the panorama, 1600 wide, comes
  // out squeezed to half its natural width.
  for (int y = 0; y < kThumbH; ++y)
    for (int x = 0; x < kThumbW; ++x)
      sheet.Put(x0 + x, y0 + y, picture.px[static_cast<std::size_t>(y * picture.h / kThumbH) * picture.w +
                                           x * picture.w / kThumbW]);
}

// Sheet p: numbered cards, with the sample's own pictures on the first page.
Canvas Thumbnails(Lettering& letters, int page, const Canvas& panorama, const Canvas& clock) {
  Canvas c(720, 405, Argb(255, 30, 30, 44));
  for (int s = 0; s < 12; ++s) {
    const int x = kThumbW * (s % 4), y = kThumbH * (s / 4);
    c.Frame(x + 8, y + 8, kThumbW - 16, kThumbH - 16, 1, Argb(255, 70, 70, 96));
    // Numbers run on across the sheets: page 8, slot 11 gives 108.
    Centred(letters, c, x, y, kThumbW, kThumbH, 24, std::to_string(page * 12 + s + 1), 0x6A6A88);
  }
  if (page == 0) {
    Shrink(c, 0, panorama);
    Shrink(c, 2, clock);
  }
  return c;
}

Canvas CounterDigits(Lettering& letters) {
  Canvas c(176, 16);
  for (int d = 0; d < 10; ++d) Centred(letters, c, 16 * d, 0, 16, 16, 14, std::to_string(d), 0xFFF0C0);
  Centred(letters, c, 160, 0, 16, 16, 14, "/", 0xFFF0C0);
  return c;
}

// ---- the music room ------------------------------------------------------

constexpr int kTracks = 26;
// Thirteen tracks fill a column before the next begins, so track 13 is at (423, 67).
int RowX(int i) { return 26 + 397 * (i / 13); }
int RowY(int i) { return 67 + 31 * (i % 13); }

std::string TrackLabel(int i) {
  static const char* const kFiles[kTracks] = {
      "bgm01a", "bgm01b", "bgm02a", "bgm02b", "bgm03a", "bgm03b", "bgm04a", "bgm04b", "bgm05",
      "bgm06",  "bgm07",  "bgm08a", "bgm08b", "bgm09",  "bgm10a", "bgm10b", "bgm11a", "bgm11b",
      "bgm12",  "bgm13",  "bgm14a", "bgm14b", "bgm15",  "bgm16",  "bgm17",  "opa"};
  char label[32];
  std::snprintf(label, sizeof label, "%02d  %s", i + 1, kFiles[i]);
  return label;
}

Canvas MusicBase(Lettering& letters) {
  Canvas c = Room(letters, "サウンドルーム");
  for (int i = 0; i < kTracks; ++i) {
    c.Rect(RowX(i), RowY(i), 350, 25, Argb(255, 22, 24, 44));
    Text(letters, c, RowX(i) + 12, RowY(i) + 3, 18, TrackLabel(i), 0xA8A090);
  }
  // Each frame is 2 px larger on every side than the 95 by 35 sign cells of MusicParts.
  for (int k = 0; k < 3; ++k) c.Frame(222 + 110 * k, 496, 99, 39, 1, Argb(255, 70, 64, 96));
  return c;
}

// A transport sign centred in a 95x35 cell: 0 previous, 1 stop, 2 next, 3 play.
void Sign(Canvas& c, int x, int y, int kind, std::uint32_t ink) {
  const int cx = x + 47, cy = y + 17;
  auto tri = [&](int tipX, int dir) {
    for (int j = 0; j < 10; ++j) c.Rect(dir > 0 ? tipX - j : tipX, cy - j, j + 1, 2 * j + 1, ink);
  };
  // Previous and next place two shapes, each 10 px wide, with 2 px between them. Any kind not
  // listed falls to play.
  switch (kind) {
    case 0: tri(cx - 10, -1); tri(cx + 2, -1); break;
    case 1: c.Rect(cx - 8, cy - 8, 16, 16, ink); break;
    case 2: tri(cx + 10, 1); tri(cx - 2, 1); break;
    default: tri(cx + 8, 1); break;
  }
}

Canvas MusicParts(Lettering& letters) {
  Canvas c(384, 163);
  for (int k = 1; k <= 3; ++k) Tab(letters, c, 128 * (k - 1), 0, k, false);
  Tab(letters, c, 256, 20, 3, true);
  c.Frame(0, 40, 132, 24, 2, kGold);
  BackLit(letters, c, 132, 40, 24);
  for (int hovered = 0; hovered < 2; ++hovered)
    for (int k = 0; k < 4; ++k) {
      const int x = 95 * k, y = hovered ? 99 : 64;
      c.Rect(x, y, 95, 35, hovered ? Argb(255, 120, 104, 60) : kFace);
      c.Frame(x, y, 95, 35, 1, hovered ? kGold : kEdge);
      Sign(c, x, y, k, hovered ? 0xFFF6D2 : kInkPale);
    }
  c.Frame(0, 134, 354, 29, 2, kGold);
  return c;
}

Canvas LitRows(Lettering& letters) {
  Canvas c(700, 403);
  for (int i = 0; i < kTracks; ++i) {
    // The columns touch at 350 px here, while RowX spaces them 397 px apart; the row step of 31 px
    // is the same in both.
    const int x = 350 * (i / 13), y = 31 * (i % 13);
    c.Rect(x, y, 350, 25, Argb(255, 150, 126, 70));
    Text(letters, c, x + 12, y + 3, 18, TrackLabel(i), 0xFFF6D2);
    // Each bar is 3 px taller than the one before and starts 3 px higher, so they all end at y +
    // 20.
    for (int b = 0; b < 4; ++b) c.Rect(x + 320 + b * 6, y + 16 - b * 3, 4, 4 + b * 3, Argb(255, 255, 246, 210));
  }
  return c;
}

}  // namespace

bool WriteExtrasArt(const fs::path& dir) {
  const fs::path sys = dir / "system", bmp = dir / "bmp";
  // create_directories throws when it fails, so a folder that cannot be made is not reported as
  // false.
  fs::create_directories(sys);
  fs::create_directories(bmp);
  Lettering letters;
  bool ok = GalleryBase(letters).Write(sys / "cg_base.bmp");
  ok &= GalleryParts(letters).Write(sys / "cg_p.bmp");
  const Canvas panorama = Panorama();
  const Canvas clock[3] = {ClockScene(0), ClockScene(1), ClockScene(2)};
  for (int p = 0; p < 9; ++p) {
    char name[32];
    std::snprintf(name, sizeof name, "sam_%02d.bmp", p + 1);
    ok &= Thumbnails(letters, p, panorama, clock[0]).Write(sys / name);
  }
  ok &= CounterDigits(letters).Write(sys / "cg_num02.bmp");
  ok &= panorama.Write(bmp / "e001.bmp", 24);
  ok &= clock[0].Write(bmp / "e003.bmp", 24);
  ok &= clock[1].Write(bmp / "e003k1.bmp", 24);
  ok &= clock[2].Write(bmp / "e003k2.bmp", 24);
  ok &= MusicBase(letters).Write(sys / "music_base.bmp");
  ok &= MusicParts(letters).Write(sys / "music_p.bmp");
  ok &= LitRows(letters).Write(sys / "music_p2.bmp");
  return ok;
}

}  // namespace velmora::tools
