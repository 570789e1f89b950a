// The search screen from SCR_SEARCH to a hotspot's script: the pictures and
// the mask, the fade-in, the icons and the band, the click table, the
// close-up and its frame, the counters, the cursor per state, the menus, and
// the masks, ids and scenes the tables do not cover.
#include <cstring>

#include "investigation/search_tables.h"
#include "tests/mapsearch/host_fixture.h"
#include "tools/lib/cur_writer.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {
namespace {

std::uint32_t Back(int scene) { return 0x101010u + 0x010000u * static_cast<std::uint32_t>(scene); }
std::uint32_t CloseUp(int scene) { return 0x202020u + 0x010000u * static_cast<std::uint32_t>(scene); }
std::uint32_t IconColour(int icon) { return 0x0000F0u + 0x200000u * static_cast<std::uint32_t>(icon); }
const char* const kBackNames[10] = {"bg55s", "bg56s", "bg05s", "bg57s", "bg58s",
                                    "bg64s", "bg49s", "bg48s", "bg52s", "bg54s"};
// Hotspot id k covers x 10 + 70 (k - 1) to + 60, y 100 to 200 (k = 1 to 11);
// id 3 also covers the band's edge, x 300 to 360, y 30 to 90.
RECT IdRect(int k) { return RECT{10 + 70 * (k - 1), 100, 70 + 70 * (k - 1), 200}; }
POINT In(int k) { return POINT{IdRect(k).left + 30, 150}; }

std::string Mask() {
  std::vector<std::uint32_t> px(800 * 600, 0);
  for (int k = 1; k <= 11; ++k) {
    const RECT r = IdRect(k);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) px[y * 800 + x] = static_cast<std::uint32_t>(k);
  }
  for (int y = 30; y < 90; ++y)
    for (int x = 300; x < 360; ++x) px[y * 800 + x] = 3;
  tools::BmpImage image{800, 600, std::move(px)};
  return tools::EncodeBmp(image, tools::BmpOptions{});
}

class Search : public HostFixture {
 protected:
  void SetUp() override {
    // the cursor file beside the program
    tools::CursorPicture p;
    p.width = p.height = 32;
    p.hotX = 10;
    p.hotY = 12;
    p.argb.assign(32 * 32, 0xFF336699u);
    h_.dir().Write("cursor1.cur", tools::EncodeCursor({p}));
    g_SearchCursor = nullptr;
    HostFixture::SetUp();
    const std::string mask = Mask();
    for (int s = 0; s < 10; ++s) {
      const std::string stem = kBackNames[s];
      Picture("bmp/" + stem + ".bmp", 800, 600, 0xFF000000u | Back(s));
      h_.dir().Write("bmp/" + stem.substr(0, 5) + "_m.bmp", mask);
      if (g_SearchScenes[s].closeUp) {
        const std::string up = stem.substr(0, 4) + "u";
        Picture("bmp/" + up + ".bmp", 800, 600, 0xFF000000u | CloseUp(s));
        h_.dir().Write("bmp/" + up + "_m.bmp", mask);
      }
    }
    std::vector<std::uint32_t> icons(220 * 51);
    for (int y = 0; y < 51; ++y)
      for (int x = 0; x < 220; ++x) icons[y * 220 + x] = 0xFF000000u | IconColour(x / 55);
    Picture("system/search_p.bmp", 220, 51, icons, 32);
    std::memset(g_SystemData.cgSeen, 0, sizeof g_SystemData.cgSeen);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0x777777);
  }

  // SCR_SEARCH_RESET, SCR_SEARCH and the entry; the fade still to run.
  void Enter(int scene, bool reset = true) {
    Run(std::string(reset ? "SCR_SEARCH_RESET\n" : "") + "SCR_SEARCH scene=" + std::to_string(scene) + "\nSCR_END\n",
        reset ? 2 : 1);
    ASSERT_EQ(mode(), MODE_SEARCH);
    Move(400, 300);
    Step();
    ASSERT_EQ(s().subState, 1);
  }
  void Searching(int scene, bool reset = true) {
    Enter(scene, reset);
    At(s().stepStart, 300);
    Step();
    ASSERT_EQ(s().subState, 2);
  }
  // Points at id k for two frames (the icon follows the id of the frame before).
  void Point(int k) {
    const POINT p = In(k);
    Move(p.x, p.y);
    Step(2);
  }
  // Each hotspot script records itself in variable 9.
  void HotspotScript(const char* name, int mark) {
    tools::ScriptAssembly a = tools::AssembleScriptText("SCR_SET_VAR var=9 value=" + std::to_string(mark) + "\n", name);
    ASSERT_TRUE(a.ok());
    h_.dir().Write(std::string("script/") + name, std::string(a.file.begin(), a.file.end()));
  }
  // The icon's colour at its top-left corner for a mouse at (x, y).
  static std::uint32_t IconAt(int x, int y, bool zoom = false) { return Px(x, zoom ? y - 18 : y - 51); }
  HCURSOR Shown() const { return h_.ShownCursor(); }
};

TEST_F(Search, TheSceneItsMaskAndTheFadeIn) {
  Enter(3);
  EXPECT_EQ(s().windowStyle, 5);  // set by the reset
  EXPECT_STREQ(g_GameMain->layerName[1], "bg57s.bmp");
  EXPECT_EQ(Rgb(cdib[1], 400, 300), Back(3));
  EXPECT_EQ(Rgb(cdib[1], 790, 500), kTab);
  EXPECT_EQ(Rgb(cdib[5], 790, 500), Back(3));
  EXPECT_EQ(Rgb(cdib[2], In(4).x, In(4).y), 4u);
  EXPECT_EQ(Rgb(cdib[0], 400, 300), 0x777777u);
  EXPECT_EQ(Rgb(cdib[3], 60, 0), IconColour(1));
  EXPECT_EQ(cdib[4], nullptr);
  At(s().stepStart, 299);
  Step();
  EXPECT_EQ(s().subState, 1);
  EXPECT_EQ(Px(600, 300), Mix(Back(3), 0x777777, 254));
  At(s().stepStart, 300);
  Step();
  EXPECT_EQ(s().subState, 2);
  EXPECT_EQ(Px(600, 300), Back(3));
  // Ctrl, effects off, skip mode or a click end the fade at once
  g_GameMain->mode = MODE_SCRIPT;
  s().subState = 0;
  for (int how = 0; how < 4; ++how) {
    Enter(0);
    if (how == 0) g_MouseState->ctrl = 1;
    if (how == 1) s().skipEffects = 1;
    if (how == 2) s().skipMode = 1;
    if (how == 3) Left();
    Step();
    EXPECT_EQ(s().subState, 2) << how;
    EXPECT_EQ(g_MouseState->ctrl | g_MouseState->lButton, 0);
    s().skipEffects = s().skipMode = 0;
    g_GameMain->mode = MODE_SCRIPT;
    s().subState = 0;
  }
}

TEST_F(Search, TheIconFollowsThePreviousFramesHotspotAndTheBandShowsNone) {
  Searching(0);
  const POINT p = In(2);
  Move(p.x, p.y);
  Step();
  EXPECT_EQ(s().searchHotspot, 2);
  EXPECT_EQ(IconAt(p.x, p.y), IconColour(0));  // drawn before the id was read
  Step();
  EXPECT_EQ(IconAt(p.x, p.y), IconColour(1));
  EXPECT_EQ(Px(p.x + 54, p.y - 1), IconColour(1));
  EXPECT_EQ(Px(p.x - 1, p.y - 1), Back(0));
  EXPECT_EQ(Px(p.x, p.y), Back(0));  // the icon's bottom edge is at the mouse
  // the band: y 60 is outside the search area, y 61 inside
  const struct {
    int y;
    bool area;
  } band[] = {{60, false}, {61, true}};
  for (const auto& b : band) {
    Move(320, b.y);
    Step(2);
    EXPECT_EQ(s().searchHotspot, b.area ? 3 : 0) << b.y;
    EXPECT_EQ(IconAt(320, b.y), b.area ? IconColour(1) : Back(0)) << b.y;
  }
  Move(0, 300);
  Step(2);
  EXPECT_EQ(Px(0, 249), Back(0));
  // once hotspot 1 of scene 0 has run its script, it shows the zoom icon
  s().searchCount[0] = 1;
  Point(1);
  EXPECT_EQ(IconAt(In(1).x, In(1).y, true), IconColour(3));
  EXPECT_EQ(Px(In(1).x, In(1).y - 19), Back(0));
}

TEST_F(Search, TheClickTableByScene) {
  const struct {
    int scene, count0, id;
    const char* script;  // null: close-up or nothing
    bool closeUp;
  } cases[] = {
      {0, 0, 1, "00a_0229_0200a.s", false}, {0, 1, 1, nullptr, true},  {0, 0, 7, "00a_0229_0200g.s", false},
      {8, 1, 1, nullptr, true},             {8, 0, 8, "15a_0413_0710h.s", false},
      {3, 1, 1, nullptr, true},             {3, 0, 3, "03a_0312_0300c.s", false}, {3, 0, 4, nullptr, false},
      {4, 1, 1, "06a_0316_0200a.s", false}, {4, 2, 1, nullptr, true},  {4, 0, 2, "06a_0316_0200b.s", false},
      {4, 0, 3, nullptr, false},            {1, 5, 1, "01a_0305_0200a.s", false}, {5, 0, 10, "06a_0316_0300j.s", false},
      {6, 0, 5, "07a_0317_0700e.s", false}, {9, 3, 1, "15a_0413_0800a.s", false},
  };
  int mark = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " id " << c.id << " count " << c.count0);
    if (c.script) HotspotScript(c.script, ++mark);
    Searching(c.scene);
    s().searchCount[0] = static_cast<std::uint8_t>(c.count0);
    Point(c.id);
    Left();
    Step();
    if (c.script) {
      ASSERT_EQ(s().subState, 3);
      Step();
      EXPECT_EQ(mode(), MODE_SCRIPT);
      EXPECT_STREQ(g_GameMain->scriptName, c.script);
      EXPECT_EQ(s().searchCount[c.id - 1], c.id == 1 ? c.count0 + 1 : 1);
      Step();
      EXPECT_EQ(s().scriptVars[9], mark);
    } else if (c.closeUp) {
      EXPECT_EQ(s().subState, 0);
      EXPECT_EQ(s().searchZoom, 1);
      EXPECT_EQ(g_MouseState->lButton, 0);
      Step();
      EXPECT_STREQ(g_GameMain->layerName[1], (std::string(kBackNames[c.scene]).substr(0, 4) + "u.bmp").c_str());
      EXPECT_EQ(Rgb(cdib[1], 400, 300), CloseUp(c.scene));
      const int seen = c.scene == 3 ? 90 : c.scene == 4 ? 240 : c.scene == 8 ? 850 : -1;
      for (int e : {90, 240, 850}) EXPECT_EQ(g_SystemData.cgSeen[e], e == seen ? 1 : 0) << e;
      std::memset(g_SystemData.cgSeen, 0, sizeof g_SystemData.cgSeen);
      g_GameMain->mode = MODE_SCRIPT;
      s().subState = 0;
    } else {
      // nothing: the click stays set and the screen goes on searching
      EXPECT_EQ(s().subState, 2);
      EXPECT_EQ(g_MouseState->lButton, 1);
      g_MouseState->lButton = 0;
      g_GameMain->mode = MODE_SCRIPT;
      s().subState = 0;
    }
  }
}

TEST_F(Search, TheCloseUpItsFrameAndTheWaysBack) {
  HotspotScript("03a_0312_0300d.s", 4);
  Searching(3);
  s().searchCount[0] = 1;
  Point(1);
  Left();
  Step(2);  // the close-up opens
  ASSERT_EQ(s().subState, 1);
  At(s().stepStart, 300);
  Step();
  ASSERT_EQ(s().subState, 2);
  EXPECT_EQ(Px(400, 300), CloseUp(3));
  // inside the frame (81..719, 87..567) the magnifier; outside the leave icon
  const struct {
    int x, y;
    bool inside;
  } edges[] = {{81, 87, true}, {80, 300, false}, {400, 86, false}, {719, 567, true}, {720, 300, false}, {400, 568, false}};
  for (const auto& e : edges) {
    Move(e.x, e.y);
    Step();
    EXPECT_EQ(IconAt(e.x, e.y), e.inside ? IconColour(0) : IconColour(2)) << e.x << "," << e.y;
  }
  // a right click goes back to the normal view, never to the system menu
  Right();
  Step();
  EXPECT_EQ(mode(), MODE_SEARCH);
  EXPECT_EQ(s().subState, 0);
  EXPECT_EQ(s().searchZoom, 0);
  Step();
  EXPECT_STREQ(g_GameMain->layerName[1], "bg57s.bmp");
  // into the close-up again; a left click outside the frame leaves it too
  At(s().stepStart, 300);
  Step();
  Point(1);
  Left();
  Step(3);
  At(s().stepStart, 300);
  Step();
  ASSERT_EQ(s().searchZoom, 1);
  Move(50, 300);
  Left();
  Step();
  EXPECT_EQ(s().subState, 0);
  EXPECT_EQ(s().searchZoom, 0);
  // in the close-up every id runs its script: id 4 of scene 3 here
  s().searchZoom = 1;
  Step();
  At(s().stepStart, 300);
  Step();
  Point(4);
  Left();
  Step(2);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_STREQ(g_GameMain->scriptName, "03a_0312_0300d.s");
  // and the close-up stays open for the next search, which is not reset
  EXPECT_EQ(s().searchZoom, 1);
  EXPECT_STREQ(g_GameMain->layerName[1], "bg57u.bmp");
}

TEST_F(Search, StartingAScriptCountsKeepsTheSlotsAndLeavesTheCleanPicture) {
  HotspotScript("00a_0229_0200b.s", 1);
  Searching(0);
  s().searchCount[1] = 254;
  Point(2);
  Left();
  Step(2);
  ASSERT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().searchCount[1], 255);
  EXPECT_EQ(s().windowShown, 0);
  for (int slot : {0, 1, 2, 3, 5, 6}) EXPECT_NE(cdib[slot], nullptr) << slot;
  EXPECT_EQ(Rgb(cdib[1], 790, 500), Back(0));  // no tab in the scene's layer
  EXPECT_EQ(Rgb(cdib[0], 790, 500), Back(0));
  EXPECT_EQ(Px(790, 500), Back(0));
  EXPECT_EQ(Px(In(2).x, In(2).y - 30), Back(0));  // no icon: there is no fade-out
  EXPECT_STREQ(g_GameMain->layerName[1], "bg55s.bmp");
  EXPECT_EQ(h_.ShownCursor(), LoadCursorA(nullptr, IDC_ARROW));
  // the counter stops at 255; the next search without a reset sees the counts
  Searching(2, false);
  EXPECT_EQ(s().searchCount[1], 255);
  HotspotScript("02a_0307_0300b.s", 2);
  Point(2);
  Left();
  Step(2);
  EXPECT_EQ(s().searchCount[1], 255);
}

TEST_F(Search, HotspotScriptsJumpOnTheCountersBackIntoTheSearch) {
  // the hotspot's script searches again until it has run twice
  const char* loop = R"(
    SCR_JUMP_SEARCH_COUNT hotspot=1 count=2 target=@done
    SCR_SEARCH scene=0
    @done: SCR_SET_VAR var=9 value=77
    SCR_END
  )";
  tools::ScriptAssembly a = tools::AssembleScriptText(loop, "00a_0229_0200b.s");
  ASSERT_TRUE(a.ok());
  h_.dir().Write("script/00a_0229_0200b.s", std::string(a.file.begin(), a.file.end()));
  Searching(0);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    Point(2);
    Left();
    Step(2);
    ASSERT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(s().searchCount[1], run);
    Step(2);
    if (run == 1) {
      ASSERT_EQ(mode(), MODE_SEARCH);
      Step();
      At(s().stepStart, 300);
      Step();
    }
  }
  EXPECT_EQ(s().scriptVars[9], 77);
}

TEST_F(Search, IdsMasksAndScenesBeyondTheTablesGiveNoHotspot) {
  // id 11 and id 8 of scene 0 (which has seven): no hotspot
  Searching(0);
  for (int k : {11, 8}) {
    Point(k);
    EXPECT_EQ(s().searchHotspot, 0) << k;
    Left();
    Step();
    EXPECT_EQ(s().subState, 2);
    g_MouseState->lButton = 0;
  }
  // a scene past the table: no picture, no hotspot; the menus still work
  g_GameMain->mode = MODE_SCRIPT;
  s().subState = 0;
  Searching(10);
  EXPECT_STREQ(g_GameMain->layerName[1], "");
  Point(1);
  EXPECT_EQ(s().searchHotspot, 0);
  OpenPanel();
  EXPECT_EQ(Px(740, 500), kPanel);
  // a mask smaller than the screen: nothing where it has no pixels
  g_GameMain->mode = MODE_SCRIPT;
  s().subState = 0;
  Picture("bmp/bg56s_m.bmp", 100, 100, 0xFF000001u);
  Searching(1);
  Move(50, 80);
  Step(2);
  EXPECT_EQ(s().searchHotspot, 1);
  Point(2);
  EXPECT_EQ(s().searchHotspot, 0);
  // a close-up asked of a scene without one: its normal view
  g_GameMain->mode = MODE_SCRIPT;
  s().subState = 0;
  s().searchZoom = 1;
  Searching(6, false);
  EXPECT_EQ(s().searchZoom, 0);
  EXPECT_STREQ(g_GameMain->layerName[1], "bg49s.bmp");
}

TEST_F(Search, TheCursorPerStateAndTheArrowOnEveryExit) {
  Enter(0);
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(g_SearchCursor, nullptr);
  At(s().stepStart, 300);
  Step();
  EXPECT_EQ(Shown(), arrow);  // the fade's last frame: the class's arrow still
  Step();
  EXPECT_EQ(Shown(), g_SearchCursor);
  EXPECT_EQ(GetClassLongA(h_.window(), GCL_HCURSOR), static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(g_SearchCursor)));
  platform::CursorImage image;
  ASSERT_TRUE(h_.ShownCursorImage(&image));
  EXPECT_EQ(image.hotX, 10);
  EXPECT_EQ(image.argb[0], 0xFF336699u);
  // sliding and open: the arrow; collapsed again: the search cursor
  Move(790, 500);
  Step();
  EXPECT_EQ(Shown(), arrow);
  At(s().stepStart, 300);
  Step();
  EXPECT_EQ(Shown(), arrow);
  Move(400, 300);
  Step(2);
  EXPECT_EQ(Shown(), g_SearchCursor);
  // the right click opens the system menu with the arrow
  g_VoiceChannel[0] = new CVoiceChannel;
  Right();
  Step();
  EXPECT_EQ(mode(), MODE_SYSTEM_MENU);
  EXPECT_EQ(g_GameMain->returnMode, MODE_SEARCH);
  EXPECT_EQ(s().openedFromPlay, 1);
  EXPECT_EQ(g_VoiceChannel[0], nullptr);
  EXPECT_EQ(Shown(), arrow);
  ASSERT_NE(g_ScreenSnapshot, nullptr);
  EXPECT_EQ(Rgb(g_ScreenSnapshot, 790, 500), kTab);
  EXPECT_EQ(Rgb(g_ScreenSnapshot, 400, 260), Back(0));  // without the icon
  // back from the menu the screen redraws everything from slot 1
  g_GameMain->mode = MODE_SEARCH;
  cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0);
  Step();
  EXPECT_EQ(Px(700, 100), Back(0));
  EXPECT_EQ(Shown(), g_SearchCursor);
  // a side item: the load screen, with the arrow and the click sound
  OpenPanel();
  Move(750, 540);
  Step();
  g_SeVolume = -1;
  Left();
  Step();
  EXPECT_EQ(mode(), MODE_LOAD);
  EXPECT_EQ(Shown(), arrow);
  EXPECT_EQ(g_SeVolume.load(), 37);
  EXPECT_EQ(g_MouseState->lButton, 0);
}

TEST_F(Search, WithoutTheCursorFileTheArrowServes) {
  std::filesystem::remove(h_.dir().path() / "cursor1.cur");
  Searching(0);
  EXPECT_EQ(g_SearchCursor, nullptr);
  EXPECT_EQ(Shown(), LoadCursorA(nullptr, IDC_ARROW));
}

}  // namespace
}  // namespace velmora::test
