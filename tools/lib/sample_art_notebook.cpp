/*
 * Draws a five-tab notebook's page backgrounds and the sheets of cells that go over them, and
 * writes the text of its entries. WriteNotebookArt makes the two output folders, then runs one
 * function per group of files, each returning false if a write fails. Small tables near the top
 * drive the output: an entry's id or day number picks its row, column or file name, so a new entry
 * must still fit the canvas it is drawn on. Positions in PageBase are paired with offsets inside
 * the cell sheets, and moving one side alone shifts the lit look off its base. One lettering
 * object serves every sheet.
 */
#include "tools/lib/sample_art_notebook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

namespace fs = std::filesystem;

// Packs 0xAARRGGBB, so Colour(255, 58, 48, 38) is 0xFF3A3026. Parts must lie in 0 to 255, as
// nothing masks them and a larger value would spill into its neighbour. The casts come before the
// shifts because 255 << 24 does not fit a signed int.
constexpr std::uint32_t Colour(int a, int r, int g, int b) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
         static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// The notebook's colours: paper, ink, the red of what is chosen, the tabs.
constexpr std::uint32_t kPaper = Colour(255, 242, 234, 216);
constexpr std::uint32_t kPaperDark = Colour(255, 226, 214, 190);
constexpr std::uint32_t kRule = Colour(255, 205, 190, 160);
constexpr std::uint32_t kInk = Colour(255, 58, 48, 38);
constexpr std::uint32_t kRed = Colour(255, 168, 44, 36);
constexpr std::uint32_t kTab = Colour(255, 132, 96, 64);
constexpr std::uint32_t kTabLit = Colour(255, 196, 150, 92);
constexpr std::uint32_t kDim = Colour(170, 0, 0, 0);

// Lettering takes red, green and blue as separate numbers, so text colours are kept apart from the
// packed ones; the three below repeat the values of kInk, kRed and kPaper and should change with
// them.
struct Ink {
  int r, g, b;
};
constexpr Ink kInkText{58, 48, 38};
constexpr Ink kRedText{168, 44, 36};
constexpr Ink kPaleText{242, 234, 216};

void Outline(Canvas& c, int x, int y, int w, int h, std::uint32_t colour) { c.Frame(x, y, w, h, 1, colour); }

// The notebook's lettering: ink of a colour, left-aligned or centred in a box.
class NoteLettering {
 public:
  void Draw(Canvas& c, int x, int y, int height, const std::string& utf8, Ink ink) {
    lettering_.Draw(c, x, y, height, utf8, ink.r, ink.g, ink.b);
  }
  // Centres across only; y is still the top of the text. A text wider than w gives a negative
  // offset and starts left of the box.
  void Centre(Canvas& c, int x, int y, int w, int height, const std::string& utf8, Ink ink) {
    Draw(c, x + (w - lettering_.Width(height, utf8)) / 2, y, height, utf8, ink);
  }

 private:
  Lettering lettering_;
};

// Built on the first call and kept until the program ends, so all sheets share one instance.
NoteLettering& Letters() {
  static NoteLettering letters;
  return letters;
}

// Converts first and then widens line breaks. Working on CP932 bytes is sound here because the
// second byte of a double-byte character is at least 0x40 and can't be mistaken for '\n'.
bool WriteText(const fs::path& path, const std::string& utf8) {
  std::string text = platform::Utf8ToCp932(utf8);
  std::string out;
  for (char ch : text) {
    if (ch == '\n') out += "\r\n";
    else out += ch;
  }
  // Binary mode keeps the "\r\n" built above as it is; text mode on Windows would make it
  // "\r\r\n". If the file can't be opened the stream stays failed and the result is false.
  std::ofstream f(path, std::ios::binary);
  f << out;
  return static_cast<bool>(f);
}

// ---- the story's notebook -------------------------------------------------

struct Person {
  // Row in the name sheets and number of the photo. Ids start at 1, since 0 stands for the unknown
  // person, and the name sheets have room up to 4.
  int id;
  const char* name;
  const char* reading;
  int coat[3], hair[3];
};
const Person kPersons[] = {
    {1, "真壁透", "まかべ　とおる", {60, 64, 86}, {40, 34, 30}},
    {2, "桐生沙耶", "きりゅう　さや", {150, 70, 80}, {50, 36, 30}},
    {3, "早瀬修一", "はやせ　しゅういち", {90, 110, 80}, {70, 50, 30}},
    {4, "桐生宗一郎", "きりゅう　そういちろう", {80, 70, 60}, {200, 200, 200}},
};
// Indexed by the row drawn in job.bmp and relation.bmp. Entry 0 is empty and the loops start at 1,
// so row 0 stays blank; both lists need five entries.
const char* const kJobs[] = {"", "探偵", "屋敷の姪", "時計職人の弟子", "時計職人"};
const char* const kRelations[] = {"", "本人", "依頼人", "参考人", "故人"};

struct Item {
  // Also the cell in the proof name sheets: id / 20 is the column and id % 20 the row, so 23 sits
  // in column 1, row 3. Two columns hold ids up to 39.
  int id;
  const char* name;
};
const Item kItems[] = {{1, "止まった柱時計"}, {11, "振り子"}, {21, "懐中時計"}, {23, "倒れた脚立"}};
// The sizes of these three lists are repeated by hand as counts in ItemSheets, so a new value
// needs its count raised too.
const char* const kAttrA[] = {"", "書斎", "廊下", "広間"};
const char* const kAttrB[] = {"", "止まっている", "外れていた", "倒れていた"};
const char* const kAttrC[] = {"", "九時十分", "不明"};

struct Diary {
  // day is the row in the diary sheets and number the title's column. Days run on across months: 8
  // is the first of October and 35 the first of November in Calendar, which makes day 12 the fifth
  // of October.
  int day, number;
  const char* date;
  const char* title;
};
const Diary kDiary[] = {
    {1, 1, "一日目", "時計屋敷に着く"},
    {12, 1, "十月五日", "柱時計が止まる"},
    {36, 1, "十一月二日", "懐中時計の持ち主"},
};

const char* const kPageNames[5] = {"人物", "証拠品", "日記", "地図", "相関図"};

// The page base: the scene dimmed around the notebook, the paper, the tabs
// (the open page's joined to the paper), and the page's own furniture.
bool PageBase(const fs::path& sys, int page) {
  Canvas c(800, 600, kDim);
  c.Rect(40, 20, 755, 572, kPaper);
  Outline(c, 40, 20, 755, 572, kRule);
  for (int i = 0; i < 5; ++i) {
    const int y = 62 + 100 * i;
    // The open tab is 36 wide and ends at x = 40, covering the paper's frame line there; the
    // others end at x = 34 and leave a gap.
    c.Rect(5, y, i == page ? 36 : 30, 85, i == page ? kPaper : kTab);
    const char* label = kPageNames[i];
    // the tab's label, one character under another
    std::string text = label;
    int ty = y + 8;
    for (std::size_t k = 0; k < text.size();) {
      // Length of one UTF-8 character, told from its first byte. Only one-byte and three-byte
      // characters are handled, which covers the labels in kPageNames; a two-byte or four-byte one
      // would be cut apart.
      const std::size_t n = (static_cast<unsigned char>(text[k]) >= 0xE0) ? 3 : 1;
      Letters().Draw(c, 11, ty, 18, text.substr(k, n), i == page ? kInkText : kPaleText);
      ty += 20;
      k += n;
    }
  }
  // binding rings along the spine
  for (int y = 40; y < 580; y += 36) c.Disc(410, y, 4, kRule);
  Letters().Draw(c, 56, 60, 24, kPageNames[page], kInkText);
  Letters().Draw(c, 736, 32, 14, "閉じる", kInkText);
  if (page <= 2) {
    // 21 lines make 20 rows, from y = 105 to 525, matching the 20 numbers in each column of
    // Numbers.
    for (int r = 0; r <= 20; ++r) c.Rect(52, 105 + 21 * r, page == 0 ? 336 : 300, 1, kRule);
    if (page > 0) {
      // page buttons: first, previous, next, last
      static const char* const kArrows[4] = {"≪", "＜", "＞", "≫"};
      // Left edges of the button cells. Disc and arrow use the same offsets as in Parts, so a lit
      // cell placed at (xs[b], 535) covers its button exactly.
      const int xs[4] = {116, 173, 252, 310};
      for (int b = 0; b < 4; ++b) {
        c.Disc(xs[b] + 18, 553, 16, kPaperDark);
        Letters().Draw(c, xs[b] + 9, 544, 18, kArrows[b], kInkText);
      }
    }
  }
  if (page == 0) {
    Outline(c, 438, 104, 137, 170, kRule);
    Letters().Draw(c, 585, 120, 14, "氏名", kInkText);
    Letters().Draw(c, 585, 172, 14, "職業", kInkText);
    Letters().Draw(c, 585, 214, 14, "関係", kInkText);
  }
  if (page == 1) {
    Outline(c, 438, 104, 109, 138, kRule);
    Letters().Draw(c, 556, 130, 14, "場所", kInkText);
    Letters().Draw(c, 556, 172, 14, "状態", kInkText);
    Letters().Draw(c, 556, 214, 14, "時刻", kInkText);
  }
  // As large as one month's cell in note_p02.bmp, 216 by 140.
  if (page == 2) c.Rect(500, 110, 216, 140, kPaperDark);
  // The box for the entry's text starts higher on the evidence page, whose picture frame is
  // shorter, yet ends at y = 526 on all three pages.
  if (page <= 2) Outline(c, 431, page == 1 ? 252 : 294, 357, page == 1 ? 274 : 232, kRule);
  if (page == 3) {
    // the house and its grounds, seen from above
    c.Rect(150, 130, 620, 300, kPaperDark);
    Outline(c, 420, 230, 260, 150, kInk);
    Outline(c, 520, 230, 1, 150, kInk);
    c.Disc(600, 300, 6, kRule);
    // Multiplying and wrapping gives a scatter that is the same on every run: i = 6 lands at (202,
    // 238). x stays below 380, clear of the house outline at 420.
    for (int i = 0; i < 40; ++i) c.Disc(180 + (i * 37) % 200, 160 + (i * 53) % 240, 3, Colour(255, 150, 170, 120));
    c.Rect(154, 83, 69, 24, kPaperDark);
    c.Rect(226, 83, 69, 24, kPaperDark);
    Letters().Centre(c, 154, 87, 69, 14, "調査地点", kInkText);
    Letters().Centre(c, 226, 87, 69, 14, "場所", kInkText);
    // One pixel larger on each side than the 300 by 151 pictures from MapPictures.
    Outline(c, 40, 441, 302, 153, kRule);
  }
  char name[40];
  std::snprintf(name, sizeof name, "note_base%02d.bmp", page);
  return c.Write(sys / name);
}

// Tab hovers, the close button's and the page buttons' lit looks.
bool Parts(const fs::path& sys) {
  // Five tab cells of 30 fill the first 150 pixels and four button cells of 37 the rest, which
  // gives the width of 298.
  Canvas c(298, 113);
  for (int i = 0; i < 5; ++i) {
    c.Rect(30 * i, 0, 30, 85, kTabLit);
    std::string text = kPageNames[i];
    int ty = 8;
    for (std::size_t k = 0; k < text.size();) {
      const std::size_t n = (static_cast<unsigned char>(text[k]) >= 0xE0) ? 3 : 1;
      Letters().Draw(c, 30 * i + 6, ty, 18, text.substr(k, n), kPaleText);
      ty += 20;
      k += n;
    }
  }
  // The word sits 12 right and 6 down in its cell. PageBase draws it at (736, 32), so the cell
  // belongs at (724, 26).
  c.Rect(0, 85, 72, 28, Colour(255, 250, 232, 200));
  Outline(c, 0, 85, 72, 28, kRed);
  Letters().Draw(c, 12, 91, 14, "閉じる", kRedText);
  static const char* const kArrows[4] = {"≪", "＜", "＞", "≫"};
  for (int b = 1; b <= 4; ++b) {
    const int x = 113 + 37 * b;
    c.Disc(x + 18, 18, 16, kTabLit);
    Letters().Draw(c, x + 9, 9, 18, kArrows[b - 1], kPaleText);
  }
  return c.Write(sys / "note_p.bmp");
}

// Entry numbers by column and row, the new-entry mark and the selection marker.
bool Numbers(const fs::path& sys) {
  // Ten columns of 20 cells, 35 by 20 each, hold 1 to 200 down the columns: column 1, row 2 is 23.
  // The last 20 pixel rows are kept for the two marks.
  Canvas c(350, 420);
  for (int col = 0; col < 10; ++col)
    for (int r = 0; r < 20; ++r) {
      char text[8];
      std::snprintf(text, sizeof text, "%d", 20 * col + r + 1);
      // right of where the new-entry mark overlaps the cell
      Letters().Draw(c, 35 * col + 8, 20 * r + 3, 14, text, kInkText);
    }
  c.Rect(35, 400, 25, 14, kRed);
  Letters().Draw(c, 36, 401, 11, "NEW", kPaleText);
  // A wedge pointing right: rows widen from 1 to 6 pixels, then narrow back to 1.
  for (int j = 0; j < 12; ++j) c.Rect(4, 404 + j, j < 6 ? j + 1 : 12 - j, 1, kRed);
  return c.Write(sys / "note_no.bmp");
}

bool PersonSheets(const fs::path& sys) {
  bool ok = true;
  // list names (normal and chosen), detail names and readings; stage 0 is the cell at (0, 0)
  struct Sheet {
    const char* file;
    int cw, ch, font;
    Ink ink;
    bool reading;
  } sheets[] = {{"note_name01.bmp", 132, 20, 16, kInkText, false},
                {"note_name02.bmp", 162, 13, 11, kInkText, true},
                {"note_name03.bmp", 132, 20, 18, kInkText, false},
                {"note_name04.bmp", 132, 20, 16, kRedText, false}};
  for (const Sheet& s : sheets) {
    // Five rows, for the unknown person and ids 1 to 4. The right half stays empty except in
    // note_name01.bmp, where it holds the marker.
    Canvas c(2 * s.cw, s.ch * 5);
    Letters().Draw(c, 2, 1, s.font, s.reading ? "？" : "？？？", s.ink);
    for (const Person& p : kPersons) Letters().Draw(c, 2, s.ch * p.id + 1, s.font, s.reading ? p.reading : p.name, s.ink);
    // Made a std::string so that the text is compared and not the pointers.
    if (std::string(s.file) == "note_name01.bmp")  // the people page's selection marker
      for (int j = 0; j < 12; ++j) c.Rect(132 + 4, 4 + j, j < 6 ? j + 1 : 12 - j, 1, kRed);
    ok &= c.Write(sys / s.file);
  }
  Canvas jobs(165, 20 * 5), relations(162, 20 * 5);
  for (int v = 1; v < 5; ++v) {
    Letters().Draw(jobs, 5, 20 * v + 2, 15, kJobs[v], kInkText);
    Letters().Draw(relations, 2, 20 * v + 2, 15, kRelations[v], kInkText);
  }
  ok &= jobs.Write(sys / "job.bmp");
  ok &= relations.Write(sys / "relation.bmp");
  // photos: head and shoulders on a pale ground; 00 is the unknown face
  for (int id = 0; id <= 4; ++id) {
    Canvas c(135, 168, Colour(255, 214, 206, 190));
    // Stays null for id 0, which selects the greys below and the question mark.
    const Person* p = nullptr;
    for (const Person& q : kPersons)
      if (q.id == id) p = &q;
    const std::uint32_t coat = p ? Colour(255, p->coat[0], p->coat[1], p->coat[2]) : Colour(255, 120, 120, 120);
    const std::uint32_t hair = p ? Colour(255, p->hair[0], p->hair[1], p->hair[2]) : Colour(255, 90, 90, 90);
    const std::uint32_t skin = p ? Colour(255, 236, 204, 178) : Colour(255, 150, 150, 150);
    // The shoulders widen by a pixel on each side per row, from 20 across at y = 110 to 134 at y =
    // 167, just inside the 135 wide photo.
    for (int y = 110; y < 168; ++y) c.Rect(67 - (y - 100), y, 2 * (y - 100), 1, coat);
    c.Disc(67, 70, 30, skin);
    // A larger disc cut off at y = 62, so that it caps the head. It has to follow the skin disc,
    // whose upper part it covers.
    for (int y = 36; y < 62; ++y)
      for (int x = 35; x < 100; ++x)
        if ((x - 67) * (x - 67) + (y - 66) * (y - 66) < 34 * 34) c.Put(x, y, hair);
    if (!p) Letters().Draw(c, 58, 58, 24, "？", kPaleText);
    Outline(c, 0, 0, 135, 168, kInk);
    char name[40];
    std::snprintf(name, sizeof name, "note_photo%02d.bmp", id);
    ok &= c.Write(sys / name);
  }
  return ok;
}

bool ItemSheets(const fs::path& sys) {
  bool ok = true;
  // Both passes place the names alike and differ only in ink, so the red sheet can replace the
  // plain one cell for cell.
  for (auto [file, ink] : {std::pair{"proof_name01.bmp", kInkText}, {"proof_name02.bmp", kRedText}}) {
    Canvas c(500, 400);
    // columns of 20 ids: 21 and 23 sit in the second
    for (const Item& it : kItems) Letters().Draw(c, 250 * (it.id / 20) + 2, 20 * (it.id % 20) + 2, 16, it.name, ink);
    ok &= c.Write(sys / file);
  }
  struct Attr {
    const char* file;
    const char* const* values;
    int count;
  } attrs[] = {{"proof_name03.bmp", kAttrA, 4}, {"proof_name04.bmp", kAttrB, 4}, {"proof_name05.bmp", kAttrC, 3}};
  for (const Attr& a : attrs) {
    Canvas c(159, 20 * a.count);
    for (int v = 1; v < a.count; ++v) Letters().Draw(c, 2, 20 * v + 2, 15, a.values[v], kInkText);
    ok &= c.Write(sys / a.file);
  }
  // item pictures: 00 the pendulum clock, 03 a pendulum, 04 a pocket watch, 05 a ladder
  for (int n : {0, 3, 4, 5}) {
    Canvas c(107, 136, Colour(255, 214, 206, 190));
    const std::uint32_t wood = Colour(255, 120, 80, 50), brass = Colour(255, 200, 160, 60);
    if (n == 0) {
      c.Rect(28, 10, 50, 116, wood);
      c.Disc(53, 38, 20, Colour(255, 240, 236, 220));
      c.Rect(52, 24, 2, 14, kInk);
      c.Rect(52, 38, 10, 2, kInk);
      c.Rect(52, 62, 2, 40, brass);
      c.Disc(53, 104, 8, brass);
    } else if (n == 3) {
      c.Rect(52, 14, 3, 80, brass);
      c.Disc(53, 100, 16, brass);
    } else if (n == 4) {
      c.Disc(53, 74, 34, brass);
      c.Disc(53, 74, 28, Colour(255, 240, 236, 220));
      c.Rect(52, 52, 2, 22, kInk);
      c.Rect(52, 73, 14, 2, kInk);
      c.Disc(53, 34, 6, brass);
    } else {
      for (int y = 12; y < 126; ++y) {
        c.Put(30 + (y - 12) / 8, y, wood);
        c.Put(31 + (y - 12) / 8, y, wood);
        c.Put(76 - (y - 12) / 8, y, wood);
        c.Put(77 - (y - 12) / 8, y, wood);
      }
      // Each rung starts beside the left rail and loses two pixels for each one the rails move in:
      // at y = 44 the rails' inner edges are 35 and 72 and the rung fills 36 to 71.
      for (int y = 24; y < 126; y += 20) c.Rect(32 + (y - 12) / 8, y, 44 - (y - 12) / 4, 3, wood);
    }
    Outline(c, 0, 0, 107, 136, kInk);
    char name[40];
    std::snprintf(name, sizeof name, "item0%02d.bmp", n);
    ok &= c.Write(sys / name);
  }
  return ok;
}

// The calendar's two month sheets (grid and day numbers over a clear ground,
// so the today marker drawn under them shows), and its two markers.
bool Calendar(const fs::path& sys) {
  Canvas c(648, 160);
  // Gives a day's place inside its month cell, in columns 30 apart from x = 4. Day 8 is alone in
  // the last column of its row; day 12 goes to column 3 at (94, 59). Valid from day 8 on.
  auto cell = [](int day, int* x, int* y) {
    if (day == 8) *x = 184, *y = 39;
    else if (day <= 22) *x = 4 + 30 * ((day - 9) % 7), *y = 59 + 20 * ((day - 9) / 7);
    else if (day <= 27) {
      // This week has only five days, so columns 3 and 5 are skipped and the plain column formula
      // can't be used.
      static const int xs[5] = {4, 34, 64, 124, 184};
      *x = xs[day - 23], *y = 99;
    } else if (day <= 34) *x = 4 + 30 * (day - 28), *y = 119;
    else *x = 4 + 30 * ((day - 35) % 7), *y = 39 + 20 * ((day - 35) / 7);
  };
  for (int month = 0; month < 2; ++month) {
    // The sheet is three cells of 216; the months take the second and third, and the first is left
    // to the markers.
    const int ox = 216 * (month + 1);
    Letters().Draw(c, ox + 80, 6, 16, month == 0 ? "十月" : "十一月", kInkText);
    static const char* const kWeek[7] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int j = 0; j < 7; ++j) Letters().Draw(c, ox + 12 + 30 * j, 24, 11, kWeek[j], j == 0 ? kRedText : kInkText);
    const int first = month == 0 ? 8 : 35, last = month == 0 ? 34 : 52;
    for (int day = first; day <= last; ++day) {
      int x, y;
      cell(day, &x, &y);
      char text[8];
      std::snprintf(text, sizeof text, "%d", day - first + 1);
      Letters().Draw(c, ox + x + 8, y + 3, 12, text, kInkText);
    }
  }
  c.Rect(0, 140, 30, 19, Colour(150, 250, 210, 80));
  // Two ellipses one pixel apart in width make a thicker ring. A step of two degrees moves about
  // half a pixel at radius 15, so the line has no gaps.
  for (int a = 0; a < 360; a += 2) {
    const double r = a * 3.14159265 / 180;
    c.Put(30 + 16 + static_cast<int>(14 * std::cos(r)), 140 + 10 + static_cast<int>(9 * std::sin(r)), kRed);
    c.Put(30 + 16 + static_cast<int>(15 * std::cos(r)), 140 + 10 + static_cast<int>(9.5 * std::sin(r)), kRed);
  }
  bool ok = c.Write(sys / "note_p02.bmp");
  for (auto [file, ink] : {std::pair{"diary_p01.bmp", kInkText}, {"diary_p02.bmp", kRedText}}) {
    // 40 rows, one per day number, so an entry's day must stay below 40.
    Canvas d(470, 20 * 40);
    for (const Diary& e : kDiary) {
      Letters().Draw(d, 2, 20 * e.day + 3, 14, e.date, ink);
      // Number 1 puts the title at x = 72, right of the date; each further number would go 200 to
      // the right.
      Letters().Draw(d, 200 * e.number - 130 + 2, 20 * e.day + 2, 16, e.title, ink);
    }
    ok &= d.Write(sys / file);
  }
  return ok;
}

// The map: view buttons and caption bar, place labels and markers, and the
// pictures and captions that open over them.
bool MapPictures(const fs::path& sys) {
  bool ok = true;
  Canvas b(256, 46);
  b.Rect(0, 0, 69, 24, kTabLit);
  b.Rect(69, 0, 69, 24, kTab);
  b.Rect(138, 0, 69, 24, kTab);
  Letters().Centre(b, 0, 4, 69, 14, "▼", kPaleText);
  Letters().Centre(b, 69, 4, 69, 14, "調査地点", kPaleText);
  Letters().Centre(b, 138, 4, 69, 14, "場所", kPaleText);
  b.Rect(0, 24, 256, 22, Colour(200, 58, 48, 38));
  ok &= b.Write(sys / "note_p03.bmp");

  // place 7 (the house, first variant) and place 5 (the garden, second variant)
  Canvas labels(416, 17 * 19);
  struct Label {
    int n, w, variant;
    const char* text;
  } shown[] = {{7, 91, 1, "時計屋敷"}, {5, 55, 2, "庭園"}};
  for (const Label& l : shown) {
    // Each variant takes two cells side by side, plain then lit. Place 5 is 55 wide, so its second
    // variant starts at x = 110 with the lit cell at 165, in row 4 at y = 68.
    const int x = 2 * l.w * (l.variant - 1), y = 17 * (l.n - 1);
    labels.Rect(x, y, l.w, 17, kPaperDark);
    labels.Rect(x + l.w, y, l.w, 17, kTabLit);
    Letters().Centre(labels, x, y + 2, l.w, 13, l.text, kInkText);
    Letters().Centre(labels, x + l.w, y + 2, l.w, 13, l.text, kPaleText);
  }
  // Both markers lie in row 0, which is place 1's, so they don't touch the labels drawn above.
  labels.Disc(180 + 8, 7, 6, kRed);
  labels.Disc(196 + 8, 7, 7, Colour(255, 240, 120, 60));
  ok &= labels.Write(sys / "note_map_p.bmp");

  // Variants are stacked 151 apart and only the chosen row is painted: row 1 of 2 starts at y =
  // 151 and leaves plain paper above it.
  auto picture = [&](const fs::path& path, int rows, int row, std::uint32_t sky, std::uint32_t ground) {
    Canvas c(300, 151 * rows, kPaperDark);
    const int top = 151 * row;
    for (int y = 0; y < 151; ++y) c.Rect(0, top + y, 300, 1, y < 90 ? sky : ground);
    c.Rect(110, top + 40, 80, 60, Colour(255, 110, 80, 60));
    c.Disc(150, top + 30, 12, Colour(255, 240, 236, 220));
    Outline(c, 0, top, 300, 151, kInk);
    return c.Write(path);
  };
  // Here variants stand side by side, 256 apart, so the garden's second caption is centred in x =
  // 256 to 511.
  auto caption = [&](const fs::path& path, int columns, int column, const char* text) {
    Canvas c(256 * columns, 48);
    Letters().Centre(c, 256 * column, 12, 256, 24, text, kPaleText);
    return c.Write(path);
  };
  ok &= picture(sys / "note_area07.bmp", 1, 0, Colour(255, 40, 50, 90), Colour(255, 90, 80, 60));
  ok &= picture(sys / "note_area05.bmp", 2, 1, Colour(255, 150, 180, 210), Colour(255, 90, 130, 70));
  ok &= caption(sys / "note_map_m07.bmp", 1, 0, "時計屋敷");
  ok &= caption(sys / "note_map_m05.bmp", 2, 1, "庭園と廊下");
  static const char* const kMarkers[3] = {"書斎の柱時計", "廊下の脚立", "庭の日時計"};
  for (int m = 1; m <= 3; ++m) {
    char name[40];
    std::snprintf(name, sizeof name, "note_mur%02d.bmp", m);
    ok &= picture(sys / name, 1, 0, Colour(255, 70 + 30 * m, 60, 50), Colour(255, 60, 50, 40));
    std::snprintf(name, sizeof name, "note_mur_m%02d.bmp", m);
    ok &= caption(sys / name, 1, 0, kMarkers[m - 1]);
  }
  return ok;
}

bool ChartPictures(const fs::path& sys) {
  bool ok = true;
  // arrowheads: up, down, left, right; black then red
  Canvas arrows(16, 32);
  for (int col = 0; col < 2; ++col) {
    const std::uint32_t c = col ? Colour(255, 212, 0, 0) : Colour(255, 0, 0, 0);
    // Four steps of two pixels build each 8 by 8 head: step 0 is the tip, 2 across at offset 3,
    // and step 3 the base, the full 8 across.
    for (int i = 0; i < 4; ++i) {
      arrows.Rect(8 * col + 3 - i, i * 2 + 0, 2 + 2 * i, 2, c);           // up
      arrows.Rect(8 * col + 3 - i, 8 + 6 - i * 2, 2 + 2 * i, 2, c);       // down
      arrows.Rect(8 * col + i * 2, 16 + 3 - i, 2, 2 + 2 * i, c);          // left
      arrows.Rect(8 * col + 6 - i * 2, 24 + 3 - i, 2, 2 + 2 * i, c);      // right
    }
  }
  ok &= arrows.Write(sys / "correl_yaji.bmp");
  // The portraits fit five people in one row. The relation sheet has 43 rows of 14, enough for
  // relation 42.
  Canvas portraits(290, 65), nodeLabels(58, 14 * 5), relLabels(156, 602);
  for (const Person& p : kPersons) {
    // These sheets have no cell for an unknown person, so person 1 takes cell 0, unlike in the
    // name sheets.
    const int a = p.id - 1;
    const int x = (a % 5) * 58;
    portraits.Rect(x, 0, 58, 65, Colour(255, 214, 206, 190));
    portraits.Rect(x + 14, 40, 30, 25, Colour(255, p.coat[0], p.coat[1], p.coat[2]));
    portraits.Disc(x + 29, 26, 13, Colour(255, 236, 204, 178));
    portraits.Rect(x + 16, 10, 26, 8, Colour(255, p.hair[0], p.hair[1], p.hair[2]));
    Outline(portraits, x, 0, 58, 65, kInk);
    nodeLabels.Rect(0, 14 * a, 58, 14, kPaper);
    Letters().Centre(nodeLabels, 0, 14 * a + 1, 58, 12, p.name, kInkText);
  }
  ok &= portraits.Write(sys / "correl_p01.bmp");
  ok &= nodeLabels.Write(sys / "correl_p02.bmp");
  struct Rel {
    int k;
    const char* text;
  } rels[] = {{2, "依頼"}, {3, "叔父と姪"}, {19, "師弟"}};
  // relation k's label is row k (relation 1's is row 0)
  for (const Rel& r : rels) Letters().Draw(relLabels, 2, 14 * (r.k == 1 ? 0 : r.k) + 1, 12, r.text, kInkText);
  ok &= relLabels.Write(sys / "correl_p03.bmp");
  return ok;
}

// The letter and first number of a file name point to a kPersons id (c), a kItems id (i) or a
// kDiary day (d): i21_01.tx is the text for item 21.
bool TextPages(const fs::path& script) {
  struct Page {
    const char* name;
    const char* text;
  } pages[] = {
      {"c01_01.tx", "東京から来た私立探偵。\n時計屋敷の主人の死について、姪から調べてほしいと頼まれた。"},
      {"c02_01.tx", "時計屋敷の主人、桐生宗一郎の姪。\n屋敷の時計がすべて九時十分で止まったと言う。"},
      {"c03_01.tx", "宗一郎の弟子の時計職人。\n九時十分には、廊下で脚立に上っていたと言う。"},
      {"c04_01.tx", "時計屋敷の主人。十日前に亡くなった。\n形見の柱時計は、屋敷で一番古い。"},
      {"i01_01.tx", "書斎の柱時計。\n針は九時十分を指したまま動かない。"},
      {"i11_01.tx", "柱時計から外れていた振り子。\n誰かが外したのか、落ちたのか。"},
      {"i21_01.tx", "宗一郎の懐中時計。\n止まった時刻は、柱時計と同じだった。"},
      {"d01_01.tx", "終電で時計屋敷のある町に着いた。\n時計塔の鐘が、一つだけ鳴った。"},
      {"d12_01.tx", "書斎の柱時計が止まった日。\nその夜、屋敷のすべての時計が止まった。"},
      {"d36_01.tx", "懐中時計の持ち主がわかった。\n十一月に入ってからのことだ。"},
  };
  bool ok = true;
  for (const Page& p : pages) ok &= WriteText(script / p.name, p.text);
  return ok;
}

}  // namespace

bool WriteNotebookArt(const fs::path& dir) {
  const fs::path sys = dir / "system", script = dir / "script";
  fs::create_directories(sys);
  fs::create_directories(script);
  bool ok = true;
  for (int page = 0; page < 5; ++page) ok &= PageBase(sys, page);
  // The chain stops at the first function that fails, leaving later groups unwritten, whereas the
  // loop above tries all five pages. Sheets within one group are still all attempted.
  ok &= Parts(sys) && Numbers(sys) && PersonSheets(sys) && ItemSheets(sys) && Calendar(sys) && MapPictures(sys) &&
        ChartPictures(sys) && TextPages(script);
  return ok;
}

}  // namespace velmora::tools
