// A game saved on the map from the side menu's save item, loaded again from
// the load item of another map: the load resumes the saved row with its
// greyed position, and the screen is the one that was saved, pixel for pixel
// (golden beside the hand-worked parts).
#include "tests/mapsearch/map_fixture.h"
#include "tests/saves/slot_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

class MapSave : public MapMove {
 protected:
  void SetUp() override {
    // the save and load screens' pictures and sounds, before the game starts
    WriteFixtures(h_, "save");
    WriteFixtures(h_, "load");
    const std::string tone = tools::EncodeOgg(tools::MakeTone(2205, 1, 22050, 880, 0.2), 1, 22050);
    h_.dir().Write("se/sys_a002.ogg", tone);
    h_.dir().Write("se/sys_f003.ogg", tone);
    std::filesystem::create_directories(h_.dir().path() / "save");
    MapMove::SetUp();
  }
  // One frame with Ctrl down: the screens' fades end at once.
  void Skip() {
    g_MouseState->ctrl = 1;
    Step();
    g_MouseState->ctrl = 0;
  }
  void Click(int x, int y) {
    Move(x, y);
    Step();
    Left();
    Step();
  }
  // The side menu's item (2 save, 3 load) clicked on the collapsed map.
  void OpenItem(int item) {
    OpenPanel();
    const POINT at = s().sideMenuItemPos[item];
    Click(at.x + 20, at.y + 12);
    Step();  // the screen's set-up
    Skip();  // and its fade in
  }
  // Slot i of the page picked and the box answered yes.
  void Pick(int i) {
    Click(16 + SlotX(i) + 300, 83 + SlotY(i) + 40);
    Skip();
    Click(349, 342);
  }
  void Script(const char* name, const char* text) {
    tools::ScriptAssembly a = tools::AssembleScriptText(text, name);
    ASSERT_TRUE(a.ok());
    h_.dir().Write(std::string("script/") + name, std::string(a.file.begin(), a.file.end()));
  }
  // The map's fade-in run to its end, the mouse away from every place.
  void FadedIn() {
    Move(400, 100);
    for (int n = 0; n < 8 && !(mode() == MODE_MAP_MOVE && s().subState == 2); ++n) {
      if (mode() == MODE_MAP_MOVE && s().subState == 1) At(s().stepStart, 500);
      Step();
    }
    ASSERT_EQ(mode(), MODE_MAP_MOVE);
    ASSERT_EQ(s().subState, 2);
    Step();
  }
};

TEST_F(MapSave, AMapSaveLoadsBackToTheSameMapScreen) {
  // row 3's position 2 leads back to the row, keeping what was visited;
  // position 1 goes on to row 0, afresh
  Script(g_MapScriptTable[3 * kMapRowWidth + 2], "SCR_MAP_MOVE row=3 flag=1\nSCR_END\n");
  Script(g_MapScriptTable[3 * kMapRowWidth + 1], "SCR_MAP_MOVE row=0 flag=0\nSCR_END\n");
  Choosing(3);
  Choose(g_MapDestTable[3][1]);
  Step();  // the script enters the map again
  FadedIn();
  ASSERT_EQ(s().mapVisited[1], 1);
  CDib saved;
  ASSERT_TRUE(saved.Create(nullptr, 800, 600, 32));
  CopyDib(&saved, 0, 0, Screen(), 0, 0, 800, 600);

  OpenItem(2);
  ASSERT_EQ(mode(), MODE_SAVE);
  Pick(0);
  ASSERT_EQ(g_SaveScreen->state, 10);
  Step();
  Skip();
  ASSERT_EQ(g_SaveScreen->state, 3);
  Right();  // back to the map
  for (int n = 0; n < 6 && mode() == MODE_SAVE; ++n) Skip();
  ASSERT_EQ(mode(), MODE_MAP_MOVE);

  // the story goes on to another map, afresh, which opens the load screen
  Choose(g_MapDestTable[3][0]);
  Step();
  FadedIn();
  ASSERT_EQ(s().mapRow, 0);
  ASSERT_EQ(s().mapVisited[1], 0);
  OpenItem(3);
  ASSERT_EQ(mode(), MODE_LOAD);
  Pick(0);
  for (int n = 0; n < 12 && mode() == MODE_LOAD; ++n) Skip();
  ASSERT_EQ(mode(), MODE_SCRIPT);
  Step();  // the saved script's map command
  FadedIn();

  EXPECT_EQ(s().mapRow, 3);
  EXPECT_EQ(s().mapVisited[1], 1);
  EXPECT_TRUE(MatchesGolden(*Screen(), "map_after_load"));
  int differ = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) differ += (Px(x, y) != (saved.GetPixel(x, y) & kRgb)) ? 1 : 0;
  EXPECT_EQ(differ, 0);
  // by hand: the clear corner black, the map, the tab, row 3's labels with
  // its second position greyed
  EXPECT_EQ(Px(5, 5), 0u);
  EXPECT_EQ(Px(400, 100), kMap);
  EXPECT_EQ(Px(790, 500), kTab);
  EXPECT_EQ(Px(784, 500), kMap);
  for (int k = 1; k <= g_MapDestCount[3]; ++k) {
    const int n = g_MapDestTable[3][k - 1];
    const RECT& r = g_MapPlaceRect[n];
    EXPECT_EQ(Px(r.left, r.top + 27), k == 2 ? Visited(n) : Normal(n)) << k;
  }
  // the greyed position cannot be chosen; the others can
  Point(g_MapDestTable[3][1]);
  Step();
  EXPECT_EQ(s().mapHover, 0);
  Point(g_MapDestTable[3][0]);
  Step();
  EXPECT_EQ(s().mapHover, 1);
}

}  // namespace
}  // namespace velmora::test
