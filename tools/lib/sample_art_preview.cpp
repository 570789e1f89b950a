/*
 * Paints lettering sheets, a closing panel and night photographs, and saves each as a BMP.
 * WritePreviewArt makes the folder and then calls the four groups in turn, handing one Lettering
 * to everything that has text. Text reaches a canvas through Centred, which measures a string
 * before drawing it in its rectangle. The photographs use no canvas: Photo computes a palette
 * index for each pixel from the size, two sky colours and a seed, so the same table gives the same
 * pictures.
 */
#include "tools/lib/sample_art_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/bmp_writer.h"
#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

namespace fs = std::filesystem;

// Clock strokes and the closing frame use this colour. Centred passes the same three channels as
// plain numbers, so change both together or the dials no longer match the lettering.
const std::uint32_t kInk = Argb(255, 236, 226, 200);

// One piece of a sheet: its rectangle and the text drawn in it, centred.
struct Text {
  int x, y, w, h;
  const char* utf8;
  int height;
};

// Half of the space left over goes before the text. In a box 62 high, lettering of height 40
// starts (62 - 40) / 2 = 11 rows down. Text wider than its box gets a negative offset and spills
// over both sides, because nothing clips to the box, only to the canvas.
void Centred(Lettering& l, Canvas& c, const Text& t) {
  const int w = l.Width(t.height, t.utf8);
  l.Draw(c, t.x + (t.w - w) / 2, t.y + (t.h - t.height) / 2, t.height, t.utf8, 236, 226, 200);
}

// A sheet transparent around its lettering.
bool Sheet(Lettering& l, const fs::path& path, int w, int h, const std::vector<Text>& texts) {
  // The default fill is 0, alpha included, so only pixels touched by lettering become visible.
  Canvas c(w, h);
  for (const Text& t : texts) Centred(l, c, t);
  return c.Write(path);
}

// A ring of a clock face in a square piece.
void Dial(Canvas& c, int x, int y, int size, bool hands) {
  // A square of 121 gives a radius of 54.5 around a centre 60.5 from its corner. Ring and hands
  // come from separate calls: with hands set the ring is left out. Squares of equal size therefore
  // hold parts that share a centre.
  const double r = size / 2.0 - 6, cx = x + size / 2.0, cy = y + size / 2.0;
  for (int j = y; j < y + size; ++j)
    for (int i = x; i < x + size; ++i) {
      // Half a pixel is added to measure from pixel centres; the ring is then about five pixels
      // thick, 2.5 to either side of r.
      const double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy);
      if (!hands && std::abs(d - r) < 2.5) c.Put(i, j, kInk);
    }
  if (!hands) return;
  // ten past nine: the hour hand near nine, the minute hand on two
  for (double t = 0; t < 1; t += 0.002) {
    // Angles run clockwise from twelve, hence sine for x and minus cosine for y, which grows
    // downwards. Nine hours and ten minutes make 275 degrees, just above the left horizontal; ten
    // minutes make 60 degrees. The 500 steps of t are far more than the longest hand has pixels,
    // so no gaps appear.
    const double h = (9 + 10 / 60.0) / 12 * 2 * M_PI, m = 10 / 60.0 * 2 * M_PI;
    // Each point is widened to three pixels across.
    for (int k = -1; k <= 1; ++k) {
      c.Put(static_cast<int>(cx + std::sin(h) * t * r * 0.55) + k, static_cast<int>(cy - std::cos(h) * t * r * 0.55), kInk);
      c.Put(static_cast<int>(cx + std::sin(m) * t * r * 0.85) + k, static_cast<int>(cy - std::cos(m) * t * r * 0.85), kInk);
    }
  }
}

// A line of single characters, each centred in its 60x64 cell from x0 on.
std::vector<Text> Letters(int x0, int y, const std::vector<const char*>& chars) {
  // The returned pieces keep the pointers in chars, so the strings must outlive them; string
  // literals do.
  std::vector<Text> out;
  for (std::size_t i = 0; i < chars.size(); ++i) out.push_back({x0 + 60 * static_cast<int>(i), y, 60, 64, chars[i], 48});
  return out;
}

bool SheetsA(Lettering& l, const fs::path& dir) {
  bool ok = Sheet(l, dir / "yokoku_p01.bmp", 270, 266,
                  {{0, 0, 170, 62, "時計が", 40},
                   {0, 62, 170, 62, "止まった", 40},
                   {0, 124, 170, 62, "夜", 40},
                   {0, 186, 270, 40, "屋敷に残された謎", 26},
                   {0, 226, 270, 40, "鐘はひとつだけ鳴った", 24}});
  // The & in &= does not short-circuit, so each later sheet is still written after one has failed,
  // and ok stays false.
  ok &= Sheet(l, dir / "yokoku_p02.bmp", 366, 306,
              {{0, 0, 120, 122, "次", 80},
               {0, 122, 120, 122, "回", 80},
               {120, 0, 246, 120, "時計屋敷", 56},
               {120, 120, 114, 112, "九時", 48},
               {234, 120, 114, 112, "十分", 48},
               {0, 244, 304, 62, "真相は、時の中に", 34}});
  Canvas p03(496, 618);
  Centred(l, p03, {0, 0, 496, 118, "止まった時計の告白", 48});
  Centred(l, p03, {0, 118, 120, 122, "予", 80});
  Centred(l, p03, {0, 240, 120, 122, "告", 80});
  Dial(p03, 120, 118, 121, false);
  Dial(p03, 241, 118, 121, true);
  const std::vector<std::vector<const char*>> rows = {
      {"失", "わ", "れ", "た", "一", "分"},
      {"鐘", "が", "告", "げ", "る", "嘘"},
      {"消", "え", "た", "足", "音"},
      {"最", "後", "の", "鐘", "が", "鳴", "る"},
  };
  // One left edge for each entry of rows; the loop below runs over both, so they must keep the
  // same length. Rows are 64 high from y 362, so the fourth covers 554 to 618, the bottom of the
  // canvas.
  const int x0[4] = {35, 31, 68, 3};
  for (int b = 0; b < 4; ++b)
    for (const Text& t : Letters(x0[b], 362 + 64 * b, rows[static_cast<std::size_t>(b)])) Centred(l, p03, t);
  ok &= p03.Write(dir / "yokoku_p03.bmp");
  Canvas p04(496, 242);
  for (const Text& t : std::vector<Text>{{124, 0, 124, 121, "真", 96},
                                         {248, 0, 124, 121, "実", 96},
                                         {372, 0, 124, 121, "へ", 96},
                                         {0, 121, 121, 121, "時", 96}})
    Centred(l, p04, t);
  Dial(p04, 0, 0, 121, false);
  for (const Text& t : Letters(129, 121, {"針", "を", "戻", "す", "時"})) Centred(l, p04, t);
  ok &= p04.Write(dir / "yokoku_p04.bmp");
  ok &= Sheet(l, dir / "yokoku_p05.bmp", 598, 222,
              {{0, 0, 598, 64, "あの夜、屋敷で何が起きたのか", 40},
               {0, 64, 598, 64, "すべての時計が、答えを知っている", 36},
               {0, 128, 148, 94, "次回", 64},
               {148, 128, 148, 28, "時計屋敷の夜", 22}});
  return ok;
}

bool SheetsB(Lettering& l, const fs::path& dir) {
  bool ok = Sheet(l, dir / "yokoku02_p01.bmp", 620, 116,
                  {{0, 0, 284, 64, "もうひとつの夜", 40},
                   {0, 64, 544, 26, "あの日、時計塔の鐘は十二回鳴るはずだった", 22},
                   {0, 90, 620, 26, "だが鳴ったのは、たったひとつ", 22}});
  ok &= Sheet(l, dir / "yokoku02_p02.bmp", 700, 66, {{0, 0, 700, 66, "真夜中に止まった、もうひとつの時計", 40}});
  ok &= Sheet(l, dir / "yokoku02_p03.bmp", 570, 88,
              {{0, 0, 570, 44, "鍵を持っていたのは誰か", 38}, {0, 44, 570, 44, "扉の向こうで、誰が待っていたのか", 32}});
  ok &= Sheet(l, dir / "yokoku02_p04.bmp", 524, 42, {{0, 0, 524, 42, "九時十分、すべてが止まる", 36}});
  ok &= Sheet(l, dir / "yokoku02_p05.bmp", 296, 94, {{0, 0, 148, 94, "次回", 64}, {148, 0, 148, 28, "もうひとつの夜", 20}});
  return ok;
}

// The closing picture: an opaque dark panel with the title down its middle.
bool Closing(Lettering& l, const fs::path& path) {
  Canvas c(200, 520, Argb(255, 12, 12, 28));
  c.Frame(6, 6, 188, 508, 2, kInk);
  const char* title[] = {"時", "計", "屋", "敷"};
  // Four cells of 110 starting at 40 end at 480, which leaves 40 above and below in the 520-high
  // panel.
  for (int i = 0; i < 4; ++i) Centred(l, c, {0, 40 + 110 * i, 200, 110, title[i], 90});
  return c.Write(path);
}

// A night photograph of the mansion in 256 colours of its own: a sky from
// `top` down to `horizon`, the moon, the house against the sky with lit windows.
bool Photo(const fs::path& path, int w, int h, int seed, std::uint32_t top, std::uint32_t horizon) {
  BmpOptions o;
  // The pixels below hold palette indices, not colours: 0 to 199 for the sky from top to horizon,
  // then 200 to 203 for the four solid colours.
  o.bitCount = 8;
  for (int i = 0; i < 200; ++i) {
    auto ch = [&](int s) {
      // The channels are signed so that b - a may be negative. Dividing by 199 makes entry 0
      // exactly top and entry 199 exactly horizon; red going from 10 to 64 is 10 + 54 * 100 / 199
      // = 37 at entry 100.
      const int a = static_cast<int>((top >> s) & 0xFF), b = static_cast<int>((horizon >> s) & 0xFF);
      return static_cast<std::uint32_t>(a + (b - a) * i / 199) << s;
    };
    o.palette.push_back(ch(16) | ch(8) | ch(0));
  }
  while (o.palette.size() < 256) o.palette.push_back(0x101018);
  // These indices exist only after the filler loop has grown the palette to 256 entries, so the
  // assignments must follow it.
  o.palette[200] = 0x0C0C14;  // the house
  o.palette[201] = 0xE8C070;  // its windows
  o.palette[202] = 0xF4F0DC;  // the moon
  o.palette[203] = 0xFFFFFF;  // stars
  BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  // The remainders keep the house inside the picture: left stays below half the width and right
  // below five sixths. At 1000 x 750 with seed 1, ground is 562, roof 250, left 287 and right 620.
  // The width must be at least 4 and the height at least 6, or a remainder divides by zero.
  const int ground = h * 3 / 4, roof = h / 3, left = w / 4 + (seed * 37) % (w / 4), right = left + w / 3;
  const int moonX = w / 8 + (seed * 151) % (w * 3 / 4), moonY = h / 8 + (seed * 53) % (h / 6), moonR = h / 14;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Row 281 of a ground line at 562 gives index 100. Rows below the ground line would pass 199
      // and are held there until the ground overwrites them.
      std::uint32_t v = static_cast<std::uint32_t>(std::min(199, y * 200 / ground));
      // A hash of position and seed scatters stars over roughly one pixel in 997. The arithmetic
      // is unsigned because the products overflow, which is defined only for unsigned types.
      const unsigned star = ((static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u) ^
                             (static_cast<unsigned>(seed) * 83492791u)) % 997u;
      // Later tests overwrite earlier ones: stars cover sky, the moon covers stars, house and
      // ground cover the moon, and windows cover the house.
      if (y < ground && star == 0) v = 203;
      if ((x - moonX) * (x - moonX) + (y - moonY) * (y - moonY) < moonR * moonR) v = 202;
      const int peak = roof - std::abs(x - (left + right) / 2) / 3;
      const bool house = x >= left && x < right && y >= peak;
      const bool tower = std::abs(x - left - 40) < 30 && y >= roof - h / 6;
      if (y >= ground || house || tower) v = 200;
      // Windows repeat every 70 columns and 90 rows, each 19 wide and 39 high, and the last test
      // leaves some dark depending on the seed. The house and roof tests come first, so both
      // remainders work on values that are not negative.
      if (house && y > roof + 20 && y < ground - 30 && (x - left) % 70 > 30 && (x - left) % 70 < 50 &&
          (y - roof) % 90 > 30 && (y - roof) % 90 < 70 && ((x / 70 + y / 90 + seed) % 3) != 0)
        v = 201;
      img.pixels[static_cast<std::size_t>(y) * w + x] = v;
    }
  return WriteBmpFile(path.string(), img, o);
}

bool Photos(const fs::path& dir) {
  struct P {
    const char* name;
    int w, h;
    std::uint32_t top, horizon;
  };
  const P photos[] = {
      {"base01_1", 1000, 750, 0x0A1030, 0x40506C}, {"base01_2", 1000, 750, 0x140A28, 0x6A4060},
      {"base02_1", 1000, 750, 0x06182A, 0x2E6A78}, {"base02_2", 1000, 750, 0x0A0A18, 0x505870},
      {"base03_1", 1000, 750, 0x181006, 0x7A5430}, {"base03_2", 1000, 750, 0x0C1420, 0x486C88},
      {"base04_1", 1000, 750, 0x100818, 0x603868}, {"base04_2", 1000, 750, 0x08141C, 0x3C7070},
      {"base05_1", 1000, 750, 0x1C0A0A, 0x844030}, {"base05_2", 1000, 750, 0x0A0C24, 0x38407C},
      {"base07_1", 1000, 750, 0x060A14, 0x28344C}, {"base07_2", 1000, 750, 0x14141C, 0x707480},
      {"base08_1", 1000, 750, 0x200C04, 0xB06030}, {"base09_1", 1000, 750, 0x04040C, 0x202840},
      {"yokoku02_b01", 1000, 750, 0x0C1428, 0x546C90}, {"yokoku02_b02", 1000, 650, 0x180C20, 0x704878},
      {"yokoku02_b03", 1000, 750, 0x081818, 0x307868}, {"yokoku02_b04", 1000, 650, 0x1A1408, 0x806C38},
      {"yokoku02_b05", 1000, 700, 0x0A0A20, 0x40448C}, {"yokoku02_b06", 800, 1000, 0x060814, 0x3C4C78},
      {"yokoku02_b10", 1000, 650, 0x140808, 0x7C3C3C}, {"yokoku02_b11", 1000, 650, 0x08100C, 0x3C6C50},
  };
  bool ok = true;
  int seed = 1;
  // The seed is the entry's position in the table, so inserting or moving an entry changes the
  // house, moon and stars of those after it.
  for (const P& p : photos) ok &= Photo(dir / (std::string(p.name) + ".bmp"), p.w, p.h, seed++, p.top, p.horizon);
  return ok;
}

}  // namespace

bool WritePreviewArt(const fs::path& dir) {
  // An existing folder is fine. A failure here throws filesystem_error instead of returning false.
  fs::create_directories(dir);
  Lettering l;
  bool ok = SheetsA(l, dir) && SheetsB(l, dir);
  ok &= Closing(l, dir / "yokoku_p06.bmp");
  ok &= Photos(dir);
  return ok;
}

}  // namespace velmora::tools
