// The deduction screens run by the real program on the fake clock, over
// fixture sheets in which every cell is one flat, opaque colour that names it,
// so a pixel tells which cell was drawn where and at which level.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "investigation/item_pictures.h"
#include "shell/game_main.h"
#include "tests/sequences/sequence_fixture.h"

namespace velmora::test {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kScene = 0x6C5A48;   // the game picture in slot 0
constexpr std::uint32_t kShade = 0x102030;   // "system\infer_black.bmp"
constexpr std::uint32_t kPanel = 0x405060;   // the panel right of x 200
constexpr std::uint32_t kPanelEdge = 0x7080F0;  // the panel's first ten columns
constexpr std::uint32_t kMark = 0xF01010;    // the pick mark
constexpr std::uint32_t kDecide = 0x10F010;  // the decide button
constexpr std::uint32_t kDecideLit = 0x80FF80;
constexpr std::uint32_t kCover = 0x202020;  // the disabled cover
constexpr std::uint32_t kPageLit = 0xE0E000;  // page-button hover cells b = 1..4 add b

// Colours of the cells, by what they show.
inline std::uint32_t NumberColour(int c, int r) { return 0x800000u + 0x080000u * c + 0x000800u * r + 0x11u; }
inline std::uint32_t NameColour(int s, int id) { return 0x004000u + 0x400000u * s + 0x000400u * id + 0x22u; }
inline std::uint32_t PickedColour(int s, int id) { return 0x00C000u + 0x200000u * s + 0x000100u * id + 0x33u; }
inline std::uint32_t ItemColour(int id) { return 0x300000u + 0x000100u * id + 0x44u; }
inline std::uint32_t ItemPictureColour(int n) { return 0x500000u + 0x000100u * n + 0x55u; }
inline std::uint32_t PhotoColour(int id) { return 0x600000u + 0x000100u * id + 0x66u; }
inline std::uint32_t HeadColour(int s, int id) { return 0x700000u + 0x100000u * s + 0x000100u * id + 0x77u; }
inline std::uint32_t DetailNameColour(int s, int id) { return 0x900000u + 0x100000u * s + 0x000100u * id + 0x88u; }
inline std::uint32_t RowColour(int sheet, int v) { return 0x000000u + 0x100000u * sheet + 0x000800u * v + 0x99u; }

// A level blend of opaque pixels; from 255 on the source is copied whole.
inline std::uint32_t AtLevel(std::uint32_t s, std::uint32_t d, int level) { return level >= 255 ? s : Mix(s, d, level); }

class InferenceFixture : public SequenceFixture {
 protected:
  void SetUp() override {
    SequenceFixture::SetUp();
    Picture("system/infer_black.bmp", 800, 600, kOpaque | kShade, 32);
    // the panels: transparent over the list's 200 columns, a bright edge, then flat
    for (const char* panel : {"system/infer_00.bmp", "system/inrer_01.bmp"})
      Sheet(panel, 800, 600, 0, {{200, 0, 10, 600, kOpaque | kPanelEdge}, {210, 0, 590, 600, kOpaque | kPanel}});
    Sheet("system/infer_p.bmp", 328, 278, 0,
          {{308, 190, 20, 20, kOpaque | kMark}, {208, 190, 100, 40, kOpaque | kDecide},
           {208, 230, 100, 40, kOpaque | kDecideLit}, {0, 234, 104, 44, kOpaque | 0x3030C0},
           {104, 234, 104, 44, kOpaque | 0xC03030}});
    std::vector<Piece> numbers;
    for (int c = 0; c < 10; ++c)
      for (int r = 0; r < 20; ++r) numbers.push_back({35 * c, 20 * r, 35, 20, kOpaque | NumberColour(c, r)});
    Sheet("system/note_no.bmp", 350, 420, 0, numbers);
    // person sheets: stages 1 and 2, ids 0..44; the cover sits at stage 2 of id 1
    std::vector<Piece> names, picked, heads, detail;
    for (int s = 1; s <= 2; ++s)
      for (int id = 0; id < 45; ++id) {
        const bool cover = s == 2 && id == 1;
        names.push_back({132 * (s - 1), 20 * id, 132, 20, kOpaque | (cover ? kCover : NameColour(s, id))});
        picked.push_back({132 * (s - 1), 20 * id, 132, 20, kOpaque | PickedColour(s, id)});
        heads.push_back({162 * (s - 1), 13 * id, 162, 13, kOpaque | HeadColour(s, id)});
        detail.push_back({132 * (s - 1), 20 * id, 132, 20, kOpaque | DetailNameColour(s, id)});
      }
    Sheet("system/note_name01.bmp", 264, 900, 0, names);
    Sheet("system/note_name04.bmp", 264, 900, 0, picked);
    Sheet("system/note_name02.bmp", 324, 585, 0, heads);
    Sheet("system/note_name03.bmp", 264, 900, 0, detail);
    RowSheet("system/job.bmp", 1, 3);
    RowSheet("system/relation.bmp", 2, 0);
    RowSheet("system/proof_name03.bmp", 3, 0);
    RowSheet("system/proof_name04.bmp", 4, 0);
    RowSheet("system/proof_name05.bmp", 5, 0);
    for (int id = 0; id < 45; ++id) Picture(Numbered("system/note_photo%02d.bmp", id), 135, 168, kOpaque | PhotoColour(id));
    // evidence names: 250x20 cells, 20 ids a column, ids 0..259
    std::vector<Piece> items;
    for (int id = 0; id < 260; ++id) items.push_back({250 * (id / 20), 20 * (id % 20), 250, 20, kOpaque | ItemColour(id)});
    Sheet("system/proof_name01.bmp", 3250, 400, 0, items);
    std::vector<Piece> pages;
    for (int b = 1; b <= 4; ++b) pages.push_back({113 + 37 * b, 0, 37, 37, kOpaque | (kPageLit + b)});
    Sheet("system/note_p.bmp", 300, 37, 0, pages);
    for (int n = 0; n < 45; ++n) Picture(Numbered("system/item0%02d.bmp", n), 107, 136, kOpaque | ItemPictureColour(n));
  }
  static std::string Numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
  }
  // A sheet of 20-pixel rows v = 0..19, cells from x0 on.
  void RowSheet(const std::string& name, int sheet, int x0) {
    std::vector<Piece> rows;
    for (int v = 0; v < 20; ++v) rows.push_back({x0, 20 * v, 162, 20, kOpaque | RowColour(sheet, v)});
    Sheet(name, 165, 400, 0, rows);
  }
  // The game picture, and the script's text run until the deduction mode.
  void Begin(const std::string& script, std::uint8_t untilMode) {
    Load(script);
    for (int i = 0; i < 400 && mode() != untilMode; ++i) ASSERT_EQ(ScriptTest::Run(1), 1);
    ASSERT_EQ(mode(), untilMode);
    if (!cdib[0]) {
      cdib[0] = new CDib;
      cdib[0]->Create(nullptr, 800, 600, 32);
    }
    cdib[0]->FillRect(0, 0, 800, 600, kScene);
    Mark();
  }
  // The mouse at (x, y), and a frame at t0 + ms.
  void Move(int x, int y) {
    h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    h_.Pump();
  }
  // A click as the window delivers it: pressed for one frame at (x, y), released.
  void ClickAt(int x, int y, DWORD ms) {
    Move(x, y);
    Left(true);
    FrameAt(ms);
    Left(false);
  }
  // Script text: persons (id, stage) listed in order.
  static std::string Persons(std::initializer_list<std::pair<int, int>> list) {
    std::string out;
    for (auto [id, stage] : list)
      out += "SCR_ADD_PERSON person=" + std::to_string(id) + " stage=" + std::to_string(stage) + "\n";
    return out;
  }
  // The centre of a person's list entry at position j (0-based).
  static int PersonX(int j) { return 94 + 170 * (j / 20) + 60; }
  static int PersonY(int j) { return 106 + 21 * (j % 20) + 10; }
  static int RowY(int r) { return 106 + 21 * r + 10; }
};

}  // namespace velmora::test
