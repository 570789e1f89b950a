#include "tools/lib/title_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/title_screen.h"
#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

// A 5x7 capital-letter font, one row a byte (bit 4 the left column).
const std::uint8_t* Glyph(char ch) {
  static const std::uint8_t kFont[26][7] = {
      {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
      {30, 17, 17, 17, 17, 17, 30}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
      {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
      {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
      {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
      {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
      {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
      {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
      {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31},
  };
  static const std::uint8_t kBlank[7] = {};
  return ch >= 'A' && ch <= 'Z' ? kFont[ch - 'A'] : kBlank;
}

// Text width at a scale: 6 columns a letter, the last gap dropped.
int TextWidth(const std::string& s, int scale) { return s.empty() ? 0 : (static_cast<int>(s.size()) * 6 - 1) * scale; }

void Text(Canvas& c, int x, int y, const std::string& s, int scale, std::uint32_t colour) {
  for (char ch : s) {
    const std::uint8_t* g = Glyph(ch);
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (g[row] & (16 >> col)) c.Rect(x + col * scale, y + row * scale, scale, scale, colour);
    x += 6 * scale;
  }
}

void TextCentred(Canvas& c, int cx, int cy, const std::string& s, int scale, std::uint32_t colour) {
  Text(c, cx - TextWidth(s, scale) / 2, cy - 7 * scale / 2, s, scale, colour);
}

// A full-screen card: a vertical gradient between two colours with centred words.
Canvas Card(std::uint32_t top, std::uint32_t bottom, const std::string& line1, const std::string& line2) {
  Canvas c(800, 600);
  for (int y = 0; y < 600; ++y) {
    const int t = y * 255 / 599;
    auto ch = [&](int shift) {
      const int a = static_cast<int>((top >> shift) & 0xFF), b = static_cast<int>((bottom >> shift) & 0xFF);
      return a + (b - a) * t / 255;
    };
    c.Rect(0, y, 800, 1, Argb(255, ch(16), ch(8), ch(0)));
  }
  TextCentred(c, 400, 280, line1, 6, Argb(255, 240, 235, 220));
  if (!line2.empty()) TextCentred(c, 400, 350, line2, 3, Argb(255, 200, 190, 170));
  return c;
}

const char* const kLabels[5] = {"START", "LOAD", "CONFIG", "EXTRA", "QUIT"};

}  // namespace

bool WriteTitleArt(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  bool ok = true;
  ok &= Card(0x101018, 0x202034, "SAMPLE", "PRESENTS").Write(dir / "logo01.bmp");
  ok &= Card(0x181010, 0x342020, "A MYSTERY", "IN ONE EVENING").Write(dir / "logo02.bmp");
  ok &= Card(0x101810, 0x203420, "VELMORA", "").Write(dir / "logo04.bmp");

  // the background: a night sky over a dark staircase rising to the left
  Canvas bg(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const int star = ((x * 7919 + y * 104729) % 997) == 0 ? 120 : 0;
      bg.Put(x, y, Argb(255, 20 + y / 20 + star, 24 + y / 16 + star, 60 + y / 10 + star));
    }
  for (int i = 0; i < 5; ++i) {
    const RECT& r = kTitleItemRect[i];
    bg.Rect(r.left - 40, r.bottom, 260, 6, Argb(255, 50, 45, 70));
  }
  ok &= bg.Write(dir / "title_bg.bmp");

  // labels: normal, hover (brighter with an underline) and large, one row an item
  Canvas normal(kTitleLabelW, 5 * kTitleLabelH), hover(kTitleHoverW, 5 * kTitleLabelH),
      large(kTitleLargeW, 5 * kTitleLabelH);
  for (int i = 0; i < 5; ++i) {
    const int row = i * kTitleLabelH, cy = row + kTitleLabelH / 2;
    TextCentred(normal, kTitleLabelW / 2, cy, kLabels[i], 2, Argb(255, 210, 205, 190));
    hover.Rect(0, row + 6, kTitleHoverW, kTitleLabelH - 12, Argb(110, 90, 80, 150));
    Text(hover, 2, cy - 7, kLabels[i], 2, Argb(255, 255, 240, 180));
    hover.Rect(2, cy + 10, TextWidth(kLabels[i], 2), 2, Argb(255, 255, 220, 120));
    TextCentred(large, kTitleLargeW / 2, cy, kLabels[i], 3, Argb(255, 255, 250, 230));
  }
  ok &= normal.Write(dir / "title_p.bmp");
  ok &= hover.Write(dir / "title_p01.bmp");
  ok &= large.Write(dir / "title_p00.bmp");

  // ambient strips: soft glows fading out at their edges
  Canvas ambient(489, 555);
  for (int k = 0; k < 8; ++k) {
    const int w = kTitleAmbientRect[k][2], h = kTitleAmbientRect[k][3], top = kTitleAmbientSrcY[k];
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
        const double fall = std::max(0.0, 1.0 - dx * dx - dy * dy);
        ambient.Put(x, top + y, Argb(static_cast<int>(fall * 200), 120 + k * 15, 140, 230 - k * 12));
      }
  }
  ok &= ambient.Write(dir / "title_p02.bmp");

  // the opening's geometric pieces
  Canvas pieces(377, 640);
  const std::uint32_t gold = Argb(255, 200, 170, 90), deep = Argb(255, 60, 40, 90);
  pieces.Rect(0, 0, 289, 40, gold);
  pieces.Rect(0, 40, 37, 600, gold);
  pieces.Rect(37, 40, 210, 210, deep);
  pieces.Rect(47, 50, 190, 190, Argb(255, 90, 60, 130));
  pieces.Rect(37, 250, 130, 28, gold);
  pieces.Rect(247, 40, 65, 600, Argb(255, 120, 90, 50));
  pieces.Rect(312, 40, 65, 600, Argb(255, 150, 110, 60));
  ok &= pieces.Write(dir / "title_p03.bmp");

  // the title logo (left half) and its shadow (right half): the name stacked
  // upright, as the pieces of the opening frame it
  Canvas logo(578, 600);
  const std::string name = "VELMORA";
  for (int half = 0; half < 2; ++half) {
    const int x0 = half * 289;
    const std::uint32_t ink = half ? Argb(160, 0, 0, 0) : Argb(255, 245, 230, 190);
    for (std::size_t i = 0; i < name.size(); ++i)
      TextCentred(logo, x0 + 144, 90 + static_cast<int>(i) * 62, std::string(1, name[i]), 7, ink);
    logo.Rect(x0 + 20, 520, 249, 4, ink);
  }
  ok &= logo.Write(dir / "title_p04.bmp");
  return ok;
}

}  // namespace velmora::tools
