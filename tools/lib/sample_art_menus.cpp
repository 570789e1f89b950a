#include "tools/lib/sample_art_menus.h"

#include <cstdint>
#include <string>

#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

namespace fs = std::filesystem;

// A triangle pointing up (or down) with its tip at (cx, tipY).
void Arrow(Canvas& c, int cx, int tipY, int size, bool up, std::uint32_t colour) {
  for (int j = 0; j < size; ++j) c.Rect(cx - j, up ? tipY + j : tipY - j, 2 * j + 1, 1, colour);
}

// Text in colour (0x00RRGGBB) with its top-left at (x, y).
void Text(Lettering& letters, Canvas& c, int x, int y, int height, const std::string& utf8, std::uint32_t rgb) {
  letters.Draw(c, x, y, height, utf8, static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
               static_cast<int>(rgb & 0xFF));
}

// Text centred in the box (x, y, bw, bh).
void Centred(Lettering& letters, Canvas& c, int x, int y, int bw, int bh, int height, const std::string& utf8,
             std::uint32_t rgb) {
  Text(letters, c, x + (bw - letters.Width(height, utf8)) / 2, y + (bh - height) / 2, height, utf8, rgb);
}

const std::uint32_t kGold = Argb(255, 214, 184, 112);
const std::uint32_t kPanel = Argb(235, 16, 18, 34);
constexpr std::uint32_t kInkPale = 0xE8E0CC, kInkLit = 0xFFE8A0, kInkDim = 0x8C8470;

// The scroll arrows of the backlog, as drawn in a 52-wide cell whose top is y.
void BacklogArrows(Canvas& c, int x, int y, int kind, std::uint32_t colour) {
  const int cx = x + 26;
  switch (kind) {
    case 0: Arrow(c, cx, y + 14, 12, true, colour); Arrow(c, cx, y + 28, 12, true, colour); break;   // page up
    case 1: Arrow(c, cx, y + 18, 12, true, colour); break;                                            // line up
    case 2: Arrow(c, cx, y + 36, 12, false, colour); break;                                           // line down
    default: Arrow(c, cx, y + 30, 12, false, colour); Arrow(c, cx, y + 44, 12, false, colour); break;  // page down
  }
}

bool Backlog(const fs::path& sys, Lettering& letters) {
  bool ok = true;
  Canvas base(800, 600, Argb(175, 6, 8, 20));
  base.Rect(738, 0, 62, 600, Argb(205, 4, 6, 14));
  for (int k = 0; k < 4; ++k) base.Frame(2, 2 + 150 * k, 718, 146, 1, Argb(90, 214, 184, 112));
  const std::uint32_t dim = Argb(255, 110, 96, 64);
  const int tops[4] = {370, 426, 466, 516};  // where page up, line up, line down and page down are drawn
  for (int kind = 0; kind < 4; ++kind) BacklogArrows(base, 746, tops[kind], kind, dim);
  Centred(letters, base, 740, 572, 58, 26, 18, "戻る", kInkDim);
  ok &= base.Write(sys / "backlog_base.bmp");

  Canvas parts(110, 224);
  const int cellTops[4] = {0, 60, 110, 164};
  for (int kind = 0; kind < 4; ++kind) BacklogArrows(parts, 0, cellTops[kind], kind, kGold);
  Centred(letters, parts, 52, 26, 58, 26, 18, "戻る", kInkLit);
  ok &= parts.Write(sys / "backlog_p.bmp");

  Canvas lit(718, 146, Argb(48, 140, 160, 220));
  lit.Frame(0, 0, 718, 146, 1, Argb(220, 214, 184, 112));
  ok &= lit.Write(sys / "backlog_w.bmp");
  return ok;
}

// A box panel with its frame.
void Panel(Canvas& c, int x, int y, int w, int h) {
  c.Rect(x, y, w, h, kPanel);
  c.Frame(x + 3, y + 3, w - 6, h - 6, 1, kGold);
}

// The Yes/No row as drawn in a box at (x, y): Yes at 82, No at 212 across.
void AnswerRow(Canvas& c, int x, int y, Lettering& letters) {
  Centred(letters, c, x + 82, y + 106, 104, 44, 22, "はい", kInkPale);
  Centred(letters, c, x + 212, y + 106, 104, 44, 22, "いいえ", kInkPale);
}

bool ExitSheet(const fs::path& path, bool replay, Lettering& letters) {
  Canvas c(784, 380);
  const char* back = replay ? "リストへ戻る" : "タイトルへ戻る";
  const char* question = replay ? "リストに戻りますか？" : "タイトルに戻りますか？";
  const char* items[2] = {back, "ゲームを終了する"};
  // the three-item box, its items where they are drawn: (76, 23), (76, 88), (284, 144)
  Panel(c, 370, 0, 370, 190);
  for (int i = 0; i < 2; ++i) Centred(letters, c, 370 + 76, 23 + 65 * i, 234, 46, 24, items[i], kInkPale);
  Centred(letters, c, 370 + 284, 144, 76, 34, 14, "キャンセル", kInkPale);
  // highlights and glows of the items
  for (int i = 0; i < 2; ++i) {
    c.Rect(370, 190 + 46 * i, 234, 46, Argb(235, 70, 58, 32));
    c.Frame(370, 190 + 46 * i, 234, 46, 1, kGold);
    Centred(letters, c, 370, 190 + 46 * i, 234, 46, 24, items[i], kInkLit);
    c.Rect(370, 282 + 46 * i, 234, 46, Argb(200, 120, 100, 60));
  }
  c.Rect(708, 190, 76, 34, Argb(235, 70, 58, 32));
  Centred(letters, c, 708, 190, 76, 34, 14, "キャンセル", kInkLit);
  c.Rect(708, 224, 76, 34, Argb(200, 120, 100, 60));
  // the two confirmation boxes with their questions and the Yes/No row
  const char* questions[2] = {question, "ゲームを終了しますか？"};
  for (int b = 0; b < 2; ++b) {
    Panel(c, 0, 190 * b, 370, 190);
    Centred(letters, c, 0, 190 * b + 30, 370, 50, 22, questions[b], kInkPale);
    AnswerRow(c, 0, 190 * b, letters);
  }
  // Yes and No lit, then their glows
  const char* answers[2] = {"はい", "いいえ"};
  for (int a = 0; a < 2; ++a) {
    c.Rect(604, 190 + 44 * a, 104, 44, Argb(235, 70, 58, 32));
    c.Frame(604, 190 + 44 * a, 104, 44, 1, kGold);
    Centred(letters, c, 604, 190 + 44 * a, 104, 44, 22, answers[a], kInkLit);
    c.Rect(604, 278 + 44 * a, 104, 44, Argb(200, 120, 100, 60));
  }
  return c.Write(path);
}

bool SystemMenu(const fs::path& sys, Lettering& letters) {
  bool ok = true;
  Canvas base(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) base.Put(x, y, Argb(40 + x * 170 / 800, 6, 8, 20));
  ok &= base.Write(sys / "sys_m_base.bmp");

  Canvas strip(140, 600, Argb(210, 14, 16, 32));
  strip.Rect(136, 0, 2, 600, kGold);
  const char* word = "SYSTEM";
  for (int i = 0; word[i]; ++i)
    Centred(letters, strip, 0, 150 + 48 * i, 136, 48, 36, std::string(1, word[i]), 0x8C7A50);
  ok &= strip.Write(sys / "sys_m_moji.bmp");

  const char* labels[6] = {"設定", "履歴", "ロード", "セーブ", "終了", "戻る"};
  const int lit[6][4] = {{242, 0, 98, 46},  {242, 46, 120, 52}, {242, 98, 80, 50},
                         {242, 148, 80, 48}, {242, 196, 70, 48}, {242, 244, 84, 50}};
  Canvas items(390, 297);
  for (int k = 0; k < 6; ++k) {
    // the hover bar fades in from the left
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 155; ++x) items.Put(x, 40 * k + y, Argb(x * 170 / 155, 120, 90, 40));
    const int w = letters.Width(20, labels[k]);
    Text(letters, items, 155 + 87 - 8 - w, 40 * k + 10, 20, labels[k], kInkPale);
    const int* l = lit[k];
    Centred(letters, items, l[0], l[1], l[2], l[3], 26, labels[k], kInkLit);
  }
  for (int x = 0; x < 390; ++x) items.Rect(x, 294, 1, 3, Argb(40 + x * 200 / 390, 214, 184, 112));
  ok &= items.Write(sys / "sys_m_p02.bmp");
  return ok;
}

}  // namespace

bool WriteMenuArt(const fs::path& dir) {
  fs::create_directories(dir);
  Lettering letters;
  bool ok = Backlog(dir, letters);
  ok &= ExitSheet(dir / "EXIT_P.bmp", false, letters);
  ok &= ExitSheet(dir / "EXIT_P01.bmp", true, letters);
  ok &= SystemMenu(dir, letters);
  return ok;
}

}  // namespace velmora::tools
