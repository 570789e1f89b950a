// The map movement screen's fixture: sheets of one flat colour per cell (the
// names' two halves, the label variants, preview cells framed in a second
// colour), a map with a clear corner, and helpers that enter and choose.
#pragma once

#include <string>

#include "investigation/map_tables.h"
#include "tests/mapsearch/host_fixture.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {

constexpr std::uint32_t kMap = 0x102030;
constexpr std::uint32_t kStripBack = 0x0000C0;
inline std::uint32_t Normal(int n) { return 0x002000u + 0x000100u * static_cast<std::uint32_t>(n); }
inline std::uint32_t Visited(int n) { return 0x005000u + 0x000100u * static_cast<std::uint32_t>(n); }
inline std::uint32_t High(int n) { return 0x008000u + 0x000100u * static_cast<std::uint32_t>(n); }
inline std::uint32_t NameTop(int n) { return 0x400000u + 0x010000u * static_cast<std::uint32_t>(n); }
inline std::uint32_t NameBottom(int n) { return 0x800000u + 0x010000u * static_cast<std::uint32_t>(n); }
// Each preview cell: a 24-pixel frame of one colour around a centre of another.
inline std::uint32_t PreviewEdge(int n, bool other) { return (other ? 0x600010u : 0x200010u) + static_cast<std::uint32_t>(n); }
inline std::uint32_t PreviewMid(int n, bool other) { return (other ? 0x700020u : 0x300020u) + static_cast<std::uint32_t>(n); }

inline int LabelW(int n) { return g_MapPlaceRect[n].right - g_MapPlaceRect[n].left; }

class MapMove : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // the map, with a clear corner where the black under it shows
    std::vector<std::uint32_t> map(800 * 600, 0xFF000000u | kMap);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) map[y * 800 + x] = 0;
    Picture("system/map_move.bmp", 800, 600, map, 32);
    std::vector<std::uint32_t> names(256 * 502, 0);
    for (int n = 0; n < 10; ++n)
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 256; ++x) names[(48 * n + y) * 256 + x] = 0xFF000000u | (y < 24 ? NameTop(n) : NameBottom(n));
    for (int y = 480; y < 502; ++y)
      for (int x = 0; x < 256; ++x) names[y * 256 + x] = 0xFF000000u | kStripBack;
    Picture("system/map_move_p.bmp", 256, 502, names, 32);
    std::vector<std::uint32_t> labels(354 * 280, 0);
    for (int n = 0; n < 10; ++n) {
      const int w = LabelW(n);
      for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 3 * w; ++x)
          labels[(28 * n + y) * 354 + x] = 0xFF000000u | (x < w ? Normal(n) : x < 2 * w ? Visited(n) : High(n));
    }
    Picture("system/map_move_p01.bmp", 354, 280, labels, 32);
    for (bool other : {false, true}) {
      std::vector<std::uint32_t> previews(600 * 755, 0);
      for (int n = 0; n < 10; ++n)
        for (int y = 0; y < 151; ++y)
          for (int x = 0; x < 300; ++x) {
            const bool edge = x < 24 || y < 24 || x >= 276 || y >= 127;
            previews[(151 * (n / 2) + y) * 600 + 300 * (n % 2) + x] =
                0xFF000000u | (edge ? PreviewEdge(n, other) : PreviewMid(n, other));
          }
      Picture(other ? "system/map_move_p03.bmp" : "system/map_move_p02.bmp", 600, 755, previews, 32);
    }
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0x777777);
  }

  // SCR_MAP_MOVE and the screen's entry; the fade-in still to run.
  void Enter(int row, int flag, const std::string& after = "SCR_END\n") {
    Run("SCR_MAP_MOVE row=" + std::to_string(row) + " flag=" + std::to_string(flag) + "\n" + after, 1);
    ASSERT_EQ(mode(), MODE_MAP_MOVE);
    Move(400, 100);
    Step();  // entry
    ASSERT_EQ(s().subState, 1);
  }
  // Entered and faded in, choosing.
  void Choosing(int row, int flag = 0) {
    Enter(row, flag);
    At(s().stepStart, 500);
    Step();
    ASSERT_EQ(s().subState, 2);
  }
  // The middle of a place's hit rectangle.
  static POINT Middle(int place) {
    const RECT& r = g_MapPlaceRect[place];
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Point(int place) {
    const POINT p = Middle(place);
    Move(p.x, p.y);
  }
  // A script for each name of the table reached: it records itself in variable 9.
  void PlaceScript(const char* name, int mark) {
    tools::ScriptAssembly a = tools::AssembleScriptText("SCR_SET_VAR var=9 value=" + std::to_string(mark) + "\n", name);
    ASSERT_TRUE(a.ok());
    h_.dir().Write(std::string("script/") + name, std::string(a.file.begin(), a.file.end()));
  }
  // Clicks position k and runs the leaving, the fade and the start of the script.
  void Choose(int place) {
    Point(place);
    Step();
    Left();
    Step();
    ASSERT_EQ(s().subState, 3);
    Left();
    Step();  // the leaving ends at once
    ASSERT_EQ(s().subState, 4);
    Left();
    Step();
    ASSERT_EQ(s().subState, 5);
    Step();
    ASSERT_EQ(mode(), MODE_SCRIPT);
  }
};

}  // namespace velmora::test
