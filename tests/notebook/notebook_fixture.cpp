/*
 * Builds the notebook's picture sheets in memory, gives every cell a colour that encodes its sheet
 * and place, and drives the running game over them. A test can thus tell from one screen pixel
 * which cell was drawn. SetUp writes the sheets before it starts the program, then leaves the game
 * in a mode that stands still. The input helpers change the shared mouse state and run frames,
 * while the Add functions write straight into g_Scenario, which the tests fill before opening the
 * notebook.
 */
#include "tests/notebook/notebook_fixture.h"

#include <cstdio>
#include <cstring>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "tools/lib/bmp_writer.h"
#include "tools/lib/ogg_writer.h"

namespace velmora::test {
namespace {

// A rectangle of one colour; an argb of 0 cuts a see-through hole into cells listed before it.
struct Cell {
  int x, y, w, h;
  std::uint32_t argb;  // 0xAARRGGBB
};

// Rgb leaves the top byte 0, which these sheets use for see-through pixels.
constexpr std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }

// Pixels no cell covers stay 0, see-through. Cells are painted in list order and replace what is
// below without blending, so a later one wins. Parts past the right or bottom edge are cut off; x
// and y must not be negative.
std::string Sheet(int w, int h, const std::vector<Cell>& cells) {
  tools::BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0)};
  for (const Cell& c : cells)
    for (int y = c.y; y < c.y + c.h && y < h; ++y)
      for (int x = c.x; x < c.x + c.w && x < w; ++x) img.pixels[static_cast<std::size_t>(y) * w + x] = c.argb;
  tools::BmpOptions o;
  // 32 bits keep the fourth byte, which carries the see-through parts.
  o.bitCount = 32;
  return tools::EncodeBmp(img, o);
}

std::string Flat(int w, int h, std::uint32_t rgb) { return Sheet(w, h, {{0, 0, w, h, Opaque(rgb)}}); }

// A picture with a 24-pixel frame of one colour around another: a zoom that
// crops the frame away shows only the inner colour.
std::string Framed(int w, int h, std::uint32_t frame, std::uint32_t inner) {
  return Sheet(w, h, {{0, 0, w, h, Opaque(frame)}, {24, 24, w - 48, h - 48, Opaque(inner)}});
}

// The sheets are made once and written into each test's game folder.
std::vector<std::pair<std::string, std::string>> MakeSheets() {
  std::vector<std::pair<std::string, std::string>> out;
  auto put = [&](const std::string& name, const std::string& bytes) { out.emplace_back("system/" + name, bytes); };
  // the base of each page: opaque, with a see-through band at the top and
  // under the right half of the evidence page's buttons
  for (int p = 0; p < 5; ++p) {
    char name[32];
    std::snprintf(name, sizeof name, "note_base%02d.bmp", p);
    std::vector<Cell> cells = {{0, 20, 800, 580, Opaque(BaseColour(p))}};
    // The hole spans x 250 to 359 and y 530 to 579, which takes in the points (270, 550) and (328,
    // 550) where the tests press the third and fourth page buttons.
    if (p == 1) cells.push_back({250, 530, 110, 50, 0});
    put(name, Sheet(800, 600, cells));
  }
  std::vector<Cell> parts;
  for (int i = 1; i <= 5; ++i) parts.push_back({30 * (i - 1), 0, 30, 85, Opaque(Rgb(0x80, 0, i))});
  parts.push_back({0, 85, 72, 28, Opaque(Rgb(0x80, 0, 6))});
  // The four page buttons lie at x 150, 187, 224 and 261, right after the five 30-pixel cells, and
  // end at the sheet's width of 298.
  for (int b = 1; b <= 4; ++b) parts.push_back({113 + 37 * b, 0, 37, 37, Opaque(Rgb(0x81, 0, b))});
  put("note_p.bmp", Sheet(298, 113, parts));

  std::vector<Cell> numbers;
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 20; ++r) numbers.push_back({35 * c, 20 * r, 35, 20, Opaque(Rgb(0x20, c, r))});
  // Below the number grid: the new-entry mark (0x21) and the marker of a selected row (0x22).
  numbers.push_back({35, 400, 25, 14, Opaque(Rgb(0x21, 0, 0))});
  numbers.push_back({0, 400, 20, 20, Opaque(Rgb(0x22, 0, 0))});
  put("note_no.bmp", Sheet(350, 420, numbers));

  // One column per name stage, one row per person. Stages count from 1 in the colour but from 0 in
  // the position: person 3 at stage 2 is the cell at x 132, y 60 of note_name01.bmp, coloured
  // 0x300203.
  auto names = [&](const char* file, int tag, int cw, int ch) {
    std::vector<Cell> cells;
    for (int s = 1; s <= 3; ++s)
      for (int id = 0; id < 45; ++id) cells.push_back({cw * (s - 1), ch * id, cw, ch, Opaque(Rgb(tag, s, id))});
    put(file, Sheet(cw * 3, ch * 45, cells));
  };
  names("note_name01.bmp", 0x30, 132, 20);
  names("note_name02.bmp", 0x31, 162, 13);
  names("note_name03.bmp", 0x32, 132, 20);
  names("note_name04.bmp", 0x35, 132, 20);
  auto rows = [&](const char* file, int tag, int w) {
    std::vector<Cell> cells;
    for (int v = 0; v < 10; ++v) cells.push_back({0, 20 * v, w, 20, Opaque(Rgb(tag, 0, v))});
    put(file, Sheet(w, 200, cells));
  };
  rows("job.bmp", 0x33, 165);
  rows("relation.bmp", 0x34, 162);
  // Only these photos exist: 0 stands in for a person without one, the rest belong to the persons
  // the tests add.
  for (int id : {0, 3, 5, 7}) {
    char name[32];
    std::snprintf(name, sizeof name, "note_photo%02d.bmp", id);
    put(name, Flat(135, 168, Rgb(0x36, 0, id)));
  }

  // 120 items in six columns of twenty: id 85 is column 4, row 5, so x 1000, y 100, and 0x400405
  // in the first sheet.
  auto items = [&](const char* file, int tag) {
    std::vector<Cell> cells;
    for (int id = 0; id < 120; ++id) cells.push_back({250 * (id / 20), 20 * (id % 20), 250, 20, Opaque(Rgb(tag, id / 20, id % 20))});
    put(file, Sheet(1500, 400, cells));
  };
  items("proof_name01.bmp", 0x40);
  items("proof_name02.bmp", 0x41);
  rows("proof_name03.bmp", 0x42, 159);
  rows("proof_name04.bmp", 0x43, 159);
  rows("proof_name05.bmp", 0x44, 159);
  for (int n : {0, 3, 6, 24}) {
    char name[32];
    std::snprintf(name, sizeof name, "item0%02d.bmp", n);
    put(name, Flat(107, 136, Rgb(0x45, 0, n)));
  }

  // calendar: markers, and month sheets opaque only in their top-left corner
  put("note_p02.bmp", Sheet(648, 160, {{0, 140, 30, 19, Opaque(Rgb(0x50, 0, 1))},
                                        {30, 140, 32, 20, Opaque(Rgb(0x50, 0, 2))},
                                        {216, 0, 20, 10, Opaque(Rgb(0x51, 0, 1))},
                                        {432, 0, 20, 10, Opaque(Rgb(0x51, 0, 2))}}));
  // One row per day, a date cell and then four titles. Day 35, number 2 has its title at x 270, y
  // 700; the sheet is 70 + 4 * 200 = 870 wide.
  auto diary = [&](const char* file, int dateTag, int titleTag) {
    std::vector<Cell> cells;
    for (int a = 0; a < 55; ++a) {
      cells.push_back({0, 20 * a, 70, 20, Opaque(Rgb(dateTag, 0, a))});
      for (int b = 1; b <= 4; ++b) cells.push_back({70 + 200 * (b - 1), 20 * a, 200, 20, Opaque(Rgb(titleTag, b, a))});
    }
    put(file, Sheet(870, 1100, cells));
  };
  diary("diary_p01.bmp", 0x52, 0x53);
  diary("diary_p02.bmp", 0x54, 0x55);

  // map
  put("note_p03.bmp", Sheet(256, 46, {{0, 0, 69, 24, Opaque(Rgb(0x60, 0, 0))},
                                      {69, 0, 69, 24, Opaque(Rgb(0x60, 0, 1))},
                                      {138, 0, 69, 24, Opaque(Rgb(0x60, 0, 2))},
                                      {0, 24, 256, 22, Opaque(Rgb(0x61, 0, 0))}}));
  static const int kWidths[19] = {90, 43, 67, 104, 55, 43, 91, 43, 79, 91, 43, 42, 51, 43, 68, 43, 70, 67, 42};
  std::vector<Cell> labels;
  for (int n = 1; n <= 19; ++n) {
    // Each label's four copies are packed at its own width, so their x differs from row to row.
    // The widest, 104, fills the sheet: 4 * 104 = 416.
    const int w = kWidths[n - 1];
    for (int k = 0; k < 4; ++k) labels.push_back({w * k, 17 * (n - 1), w, 17, Opaque(Rgb(0x62, k, n))});
  }
  // These two cells cover the start of label 1's third copy, which begins at x 2 * 90 = 180. They
  // must come after the labels, or the label would paint over them.
  labels.push_back({180, 0, 16, 15, Opaque(Rgb(0x66, 0, 0))});
  labels.push_back({196, 0, 16, 15, Opaque(Rgb(0x66, 0, 1))});
  put("note_map_p.bmp", Sheet(416, 17 * 19, labels));
  for (int n : {2, 5}) {
    char name[40];
    // Two framed pictures stacked in one sheet, the upper with 1 in its colour and the lower with
    // 2; both frames are 24 pixels wide, as in Framed.
    std::snprintf(name, sizeof name, "note_area%02d.bmp", n);
    put(name, Sheet(300, 302, {{0, 0, 300, 151, Opaque(Rgb(0x63, 1, n))}, {24, 24, 252, 103, Opaque(Rgb(0x67, 1, n))},
                               {0, 151, 300, 151, Opaque(Rgb(0x63, 2, n))}, {24, 175, 252, 103, Opaque(Rgb(0x67, 2, n))}}));
    // captions are opaque in a band from x 20 to 236 of their column, so the bar shows at both ends
    std::snprintf(name, sizeof name, "note_map_m%02d.bmp", n);
    put(name, Sheet(512, 48, {{20, 0, 216, 24, Opaque(Rgb(0x64, 1, n))}, {20, 24, 216, 24, Opaque(Rgb(0x65, 1, n))},
                              {276, 0, 216, 24, Opaque(Rgb(0x64, 2, n))}, {276, 24, 216, 24, Opaque(Rgb(0x65, 2, n))}}));
  }
  put("note_mur03.bmp", Framed(300, 151, Rgb(0x68, 0, 3), Rgb(0x69, 0, 3)));
  put("note_mur_m03.bmp", Sheet(256, 48, {{20, 0, 216, 24, Opaque(Rgb(0x6A, 0, 3))}, {20, 24, 216, 24, Opaque(Rgb(0x6B, 0, 3))}}));

  // chart
  std::vector<Cell> arrows;
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 4; ++y) arrows.push_back({8 * x, 8 * y, 8, 8, Opaque(Rgb(0x70, x, y))});
  put("correl_yaji.bmp", Sheet(16, 32, arrows));
  std::vector<Cell> portraits;
  // Five portraits to a row: number 7 is at x 116, y 65.
  for (int a = 0; a < 15; ++a) portraits.push_back({(a % 5) * 58, (a / 5) * 65, 58, 65, Opaque(Rgb(0x71, 0, a))});
  put("correl_p01.bmp", Sheet(290, 195, portraits));
  std::vector<Cell> nodeLabels;
  for (int b = 0; b < 10; ++b) nodeLabels.push_back({0, 14 * b, 58, 14, Opaque(Rgb(0x72, 0, b))});
  put("correl_p02.bmp", Sheet(58, 140, nodeLabels));
  std::vector<Cell> relLabels;
  for (int r = 0; r < 43; ++r)
    for (int c = 0; c < 2; ++c) relLabels.push_back({78 * c, 14 * r, 78, 14, Opaque(Rgb(0x73, c, r))});
  put("correl_p03.bmp", Sheet(156, 602, relLabels));
  return out;
}

// The static local is filled on the first call in the process; later tests only write the finished
// bytes again.
void WriteSheets(const Harness& h) {
  static const auto sheets = MakeSheets();
  for (const auto& [name, bytes] : sheets) h.dir().Write(name, bytes);
}

}  // namespace

std::uint32_t BaseColour(int page) { return Rgb(0x90, 0x10, page); }

// Runs the game's own blend on a single pixel instead of working out the result, so the expected
// colour has the same rounding as the screen.
std::uint32_t Over(std::uint32_t c, std::uint32_t under, int level) {
  CDib dst, src;
  dst.Create(nullptr, 1, 1, 32);
  src.Create(nullptr, 1, 1, 32);
  dst.SetPixel(0, 0, 0xFF000000u | under);
  src.SetPixel(0, 0, 0xFF000000u | c);
  BlendDibLevel(&dst, 0, 0, &src, 0, 0, 1, 1, level);
  return dst.GetPixel(0, 0) & 0xFFFFFF;
}

void NotebookTest::SetUp() {
  WriteSheets(h_);
  // 2205 samples at 22050 a second: a tone of a tenth of a second.
  h_.dir().Write("se/sys_010.ogg", tools::EncodeOgg(tools::MakeTone(2205, 1, 22050, 880, 0.2), 1, 22050));
  ASSERT_TRUE(h_.Start());
  g_GameMain->mode = 7;  // a mode without a step: the game stands still
  Run();
  // The global owns the snapshot, so the old one is deleted before it is replaced.
  delete g_ScreenSnapshot;
  g_ScreenSnapshot = new CDib;
  g_ScreenSnapshot->Create(nullptr, 800, 600, 32);
  g_ScreenSnapshot->Fill(kSnapshot, nullptr);  // fourth byte 0
}

void NotebookTest::TearDown() {}

CMouseState& NotebookTest::mouse() { return *g_MouseState; }

// Only moves the pointer; hovers follow on the next Run, which is why tests run a frame between At
// and Click.
void NotebookTest::At(int x, int y) {
  mouse().x = x;
  mouse().y = y;
}

// The button is down for exactly one frame and cleared by hand, so the next Run does not see it
// still pressed.
void NotebookTest::Click() {
  mouse().lButton = 1;
  Run();
  mouse().lButton = 0;
}

void NotebookTest::MiddleClick() {
  mouse().mButton = 1;
  Run();
  mouse().mButton = 0;
}

void NotebookTest::RightClick() {
  mouse().rButton = 1;
  Run();
  mouse().rButton = 0;
}

// The pointer is first moved to the corner, so no row or button lights when the page appears. The
// first frame makes the screen, the second sees Ctrl; the checks then confirm that the notebook is
// ready for input.
void NotebookTest::Open() {
  At(0, 0);
  g_GameMain->returnMode = 7;
  g_GameMain->mode = MODE_NOTEBOOK;
  Run();
  mouse().ctrl = 1;
  Run();
  mouse().ctrl = 0;
  ASSERT_NE(g_NotebookScreen, nullptr);
  ASSERT_EQ(nb().state, 2);
}

std::uint32_t NotebookTest::Px(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF; }

std::uint32_t NotebookTest::SlotPx(int slot, int x, int y) { return cdib[slot]->GetPixel(x, y) & 0xFFFFFF; }

// Tabs are 100 pixels apart, from y 100 for page 0 to y 500 for page 4.
void NotebookTest::Tab(int p) {
  At(20, 100 + 100 * p);
  Run();
  Click();
  ASSERT_EQ(nb().page, p);
}

// The bytes are written as given, so a test passes text already in the game's encoding.
void NotebookTest::Page(const std::string& name, const std::string& text) const { h_.dir().Write("script/" + name, text); }

// Adding a listed person again updates the stage and the new-entry flag but keeps the old place in
// the list.
void AddPerson(int id, int nameStage) {
  CScenario& s = *g_Scenario;
  s.personNameStage[id] = static_cast<std::uint8_t>(nameStage);
  s.personKnown[id] = 1;
  for (int i = 0; i < s.personCount; ++i)
    if (s.personList[i] == id) return;
  s.personList[s.personCount++] = static_cast<std::uint8_t>(id);
}

// As with persons, a repeated id is not listed twice; the set obtained flag is what shows as the
// new-entry mark until the item is selected.
void AddItem(int id, int stage) {
  CScenario& s = *g_Scenario;
  s.evidenceStage[id] = static_cast<std::uint8_t>(stage);
  s.evidenceObtained[id] = 1;
  for (int i = 0; i < s.evidenceCount; ++i)
    if (s.evidenceList[i] == id) return;
  s.evidenceList[s.evidenceCount++] = static_cast<std::uint8_t>(id);
}

// Appends without looking for duplicates, so one day can have several entries.
void AddDiary(int day, int number) {
  CScenario& s = *g_Scenario;
  s.diaryA[s.diaryCount] = static_cast<std::uint8_t>(day);
  s.diaryB[s.diaryCount] = static_cast<std::uint8_t>(number);
  ++s.diaryCount;
}

}  // namespace velmora::test
