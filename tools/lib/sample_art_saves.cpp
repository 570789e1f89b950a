#include "tools/lib/sample_art_saves.h"

#include <cstdint>
#include <string>

#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

namespace fs = std::filesystem;

const std::uint32_t kGold = Argb(255, 214, 184, 112);
constexpr int kInk[3] = {240, 230, 200};
constexpr int kDark[3] = {40, 30, 20};

// The page frame: a veil over the game screen, the title, six tabs and the
// back button. The tabs and the button are where the screens test the cursor.
Canvas Base(Lettering& l, const char* title) {
  Canvas c(800, 600, Argb(170, 12, 14, 30));
  c.Rect(0, 0, 800, 80, Argb(230, 20, 22, 44));
  c.Rect(0, 78, 800, 2, kGold);
  l.Draw(c, 24, 22, 36, title, kInk[0], kInk[1], kInk[2]);
  const int tabs[6][2] = {{645, 665}, {669, 689}, {693, 712}, {716, 736}, {740, 759}, {762, 782}};
  for (int k = 0; k < 6; ++k) {
    const int x = tabs[k][0], w = tabs[k][1] - tabs[k][0];
    c.Rect(x, 25, w, 20, Argb(255, 36, 34, 64));
    c.Frame(x, 25, w, 20, 1, kGold);
    l.Draw(c, x + w / 2 - 4, 27, 16, std::to_string(k + 1), kInk[0], kInk[1], kInk[2]);
  }
  c.Rect(732, 62, 47, 15, Argb(255, 36, 34, 64));
  c.Frame(732, 62, 47, 15, 1, kGold);
  l.Draw(c, 741, 63, 13, "戻る", kInk[0], kInk[1], kInk[2]);
  return c;
}

// The parts sheet: slot boxes at (0,0) hovered and (0,93), tab highlights at
// (34k,186), the back highlight at (204,186), the box at (0,220) with its
// question and its two answers, highlights at (0,410)/(106,410), glows at
// (0,454)/(106,454).
Canvas Parts(Lettering& l, const char* question) {
  Canvas c(428, 498);
  for (int hover = 0; hover < 2; ++hover) {
    const int y = hover ? 0 : 93;
    c.Rect(0, y, 376, 93, hover ? Argb(200, 70, 60, 40) : Argb(150, 30, 30, 56));
    c.Frame(0, y, 376, 93, hover ? 2 : 1, hover ? Argb(255, 250, 230, 170) : kGold);
    c.Rect(30, y + 8, 103, 78, Argb(255, 10, 10, 20));  // the bed of the picture
  }
  for (int k = 0; k < 6; ++k) c.Frame(34 * k + 4, 190, 26, 26, 2, Argb(255, 250, 230, 170));
  c.Frame(204, 186, 60, 27, 2, Argb(255, 250, 230, 170));
  c.Rect(0, 220, 370, 190, Argb(240, 26, 24, 46));
  c.Frame(0, 220, 370, 190, 2, kGold);
  l.Draw(c, 40, 260, 20, question, kInk[0], kInk[1], kInk[2]);
  // the answers stand where the box's yes and no rectangles are: (88,112) and
  // (218,112) of the box, 91 x 32
  for (int a = 0; a < 2; ++a) {
    const int x = a ? 218 : 88;
    c.Rect(x, 220 + 112, 91, 32, Argb(255, 40, 38, 70));
    c.Frame(x, 220 + 112, 91, 32, 1, kGold);
    l.Draw(c, x + (91 - l.Width(18, a ? "いいえ" : "はい")) / 2, 220 + 119, 18, a ? "いいえ" : "はい", kInk[0], kInk[1],
           kInk[2]);
    c.Frame(106 * a + 4, 410 + 4, 98, 36, 2, Argb(255, 250, 230, 170));
    c.Rect(106 * a + 8, 454 + 8, 90, 28, Argb(120, 120, 100, 40));
  }
  return c;
}

// "01".."60" stacked in 18 x 74 cells.
Canvas Labels(Lettering& l) {
  Canvas c(18 * 60, 74);
  for (int n = 0; n < 60; ++n) {
    const std::string s = std::to_string(n / 10) + std::to_string(n % 10);
    c.Rect(18 * n + 2, 4, 14, 66, Argb(255, 214, 184, 112));
    l.Draw(c, 18 * n + 5, 20, 14, s.substr(0, 1), kDark[0], kDark[1], kDark[2]);
    l.Draw(c, 18 * n + 5, 38, 14, s.substr(1, 1), kDark[0], kDark[1], kDark[2]);
  }
  return c;
}

// Digits 0..9 in 11 x 15 cells, then the date and time marks.
Canvas Digits(Lettering& l) {
  Canvas c(132, 15);
  const char* marks[2] = {"/", ":"};
  for (int d = 0; d < 12; ++d)
    l.Draw(c, 11 * d + 2, 0, 14, d < 10 ? std::to_string(d) : std::string(marks[d - 10]), kDark[0], kDark[1],
           kDark[2]);
  return c;
}

// The 32 event pictures' covers, 99 x 74, five to a row, each its own hue and name.
Canvas Covers(Lettering& l) {
  static const char* const kNames[32] = {"e006", "e018", "e019", "e020", "e027", "e028", "e035", "e036",
                                         "e044", "e045", "e047", "e051", "e052", "e053", "e056", "e057",
                                         "e058", "e063", "e064", "e065", "e066", "e069", "e070", "e071",
                                         "e072", "e077", "e078", "e079", "e080", "e081", "e082", "e083"};
  Canvas c(495, 74 * 7);
  for (int k = 0; k < 32; ++k) {
    const int x = (k % 5) * 99, y = (k / 5) * 74;
    c.Rect(x, y, 99, 74, Argb(255, 60 + 5 * k, 40 + 3 * k, 120 - 2 * k));
    c.Frame(x, y, 99, 74, 1, kGold);
    l.Draw(c, x + 30, y + 28, 16, kNames[k], kInk[0], kInk[1], kInk[2]);
  }
  return c;
}

// Rows of 82 x 15 labels.
Canvas Rows(Lettering& l, const char* const* labels, int n) {
  Canvas c(82, 15 * n);
  for (int i = 0; i < n; ++i) l.Draw(c, 2, 15 * i, 14, labels[i], kDark[0], kDark[1], kDark[2]);
  return c;
}

}  // namespace

bool WriteSavesArt(const fs::path& dir) {
  Lettering l;
  static const char* const kChapters[6] = {"序章", "第一章", "第二章", "第三章", "第四章", "終章"};
  static const char* const kDays[7] = {"一日目", "二日目", "三日目", "四日目", "五日目", "六日目", "七日目"};
  bool ok = Base(l, "セーブ").Write(dir / "save_base.bmp");
  ok &= Base(l, "ロード").Write(dir / "load_base.bmp");
  ok &= Parts(l, "この場所に記録しますか？").Write(dir / "save_parts.bmp");
  ok &= Parts(l, "この記録を読み込みますか？").Write(dir / "load_parts.bmp");
  ok &= Labels(l).Write(dir / "FilleNo.bmp");
  ok &= Digits(l).Write(dir / "number.bmp");
  ok &= Covers(l).Write(dir / "ssam.bmp");
  ok &= Rows(l, kChapters, 6).Write(dir / "curtain.bmp");
  ok &= Rows(l, kDays, 7).Write(dir / "s_day.bmp");
  return ok;
}

}  // namespace velmora::tools
