// The map movement screen from SCR_MAP_MOVE to the chosen place's script:
// the labelled map and its fade-in, the hit rectangles, the name and preview
// opening, the leaving flash and the fade to black, the tables' scripts, the
// visited flags, the rows beyond the tables, and the side menu and right click.
#include <cstring>

#include "graphics/degree.h"
#include "graphics/transition.h"
#include "investigation/map_tables.h"
#include "scenario/side_menu.h"
#include "tests/mapsearch/map_fixture.h"

namespace velmora::test {
namespace {

TEST_F(MapMove, TheLabelledMapFadesInOverBlackWhereTheMapIsClear) {
  Enter(3, 0);
  // slot 1: black under the map's clear corner, the tab, the labels of row 3
  EXPECT_EQ(Rgb(cdib[1], 5, 5), 0u);
  EXPECT_EQ(Rgb(cdib[1], 400, 100), kMap);
  EXPECT_EQ(Rgb(cdib[1], 785, 459), kTab);
  EXPECT_EQ(Rgb(cdib[1], 720, 459), kMap);
  for (int place : {0, 1, 2, 4, 5, 8}) {
    const RECT& r = g_MapPlaceRect[place];
    EXPECT_EQ(Rgb(cdib[1], r.left, r.top), place == 1 ? Normal(1) : Normal(place)) << place;
  }
  EXPECT_EQ(Rgb(cdib[1], 421, 244), kMap);  // place 3 is not on row 3
  EXPECT_EQ(Rgb(cdib[5], 182, 242), kMap);  // the clean map has no labels
  EXPECT_EQ(Rgb(cdib[5], 790, 500), kMap);  // nor the tab
  EXPECT_EQ(Rgb(cdib[0], 400, 100), 0x777777u);  // where the fade starts from

  // one fade frame: the crossfade at elapsed x 255 / 500
  At(s().stepStart, 250);
  Step();
  EXPECT_EQ(s().subState, 1);
  CDib expected;
  expected.Create(nullptr, 800, 600, 32);
  expected.FillRect(0, 0, 800, 600, 0x777777);
  DrawTransition(TRANS_CROSSFADE, &expected, cdib[1], cdib[0], 0, 0, 0, 0, 800, 600, 127, 0);
  EXPECT_EQ(Px(400, 100), Rgb(&expected, 400, 100));
  EXPECT_NE(Px(400, 100), kMap);
  At(s().stepStart, 499);
  Step();
  EXPECT_EQ(s().subState, 1);  // 254: still fading
  At(s().stepStart, 500);
  Step();
  EXPECT_EQ(s().subState, 2);
  EXPECT_EQ(s().fadeLevel, 255);
  EXPECT_EQ(Px(400, 100), kMap);
}

TEST_F(MapMove, CtrlEffectsOffSkipModeOrAClickEndTheFadeIn) {
  enum { kCtrl, kEffects, kSkip, kClick };
  for (int how : {kCtrl, kEffects, kSkip, kClick}) {
    SCOPED_TRACE(how);
    Enter(0, 0);
    if (how == kCtrl) g_MouseState->ctrl = 1;
    if (how == kEffects) s().skipEffects = 1;
    if (how == kSkip) s().skipMode = 1;
    if (how == kClick) Left();
    Step();
    EXPECT_EQ(s().subState, 2);
    EXPECT_EQ(g_MouseState->ctrl | g_MouseState->lButton, 0);
    EXPECT_EQ(Px(400, 100), kMap);
    s().skipEffects = s().skipMode = 0;
    g_GameMain->mode = MODE_SCRIPT;
    s().subState = 0;
  }
}

TEST_F(MapMove, OnlyTheInsetHitRectangleReacts) {
  Choosing(13);  // places 0 1 2 3 4 5 8
  struct Case {
    int x, y, hover;
  } cases[] = {
      {182 + 9, 242 + 7, 1}, {182 + 8, 242 + 7, 0}, {182 + 9, 242 + 6, 0},  // place 0's top-left corner
      {286 - 10, 270 - 8, 1}, {286 - 9, 270 - 8, 0}, {286 - 10, 270 - 7, 0},  // and its bottom-right
      {421 + 9, 244 + 7, 4}, {539 - 10, 272 - 8, 4}, {691 + 9, 263 + 7, 7},
      {258, 304, 2}, {246, 315, 3}, {258, 305, 0},  // places 1 and 2 overlap; their hit rectangles do not
      {690, 295, 0}, {725, 283, 7}, {725, 284, 0},  // place 9 is not on row 13
  };
  for (const Case& c : cases) {
    Move(c.x, c.y);
    Step();
    EXPECT_EQ(s().mapHover, c.hover) << c.x << "," << c.y;
  }
}

TEST_F(MapMove, TheNameOpensFromItsMiddleAndThePreviewWidensFromTheCentre) {
  Choosing(0);  // places 1 2 5
  Point(5);
  At(s().stepStart, 1000);
  Step();
  ASSERT_EQ(s().mapHover, 3);
  ASSERT_EQ(s().mapHoverPhase, 1);
  const std::uint32_t t0 = s().stepStart;
  // the highlighted label at once
  EXPECT_EQ(Px(559, 308), High(5));
  EXPECT_EQ(Px(615, 335), High(5));

  // 150 ms: d = 12, level 127, angle 45: the strip 255 x sin 45 + 1 = 181 columns
  At(t0, 150);
  Step();
  const int strip = static_cast<int>(255 * SinDeg(45)) + 1;
  ASSERT_EQ(strip, 181);
  EXPECT_EQ(Px(343 + strip - 1, 518), kStripBack);
  EXPECT_EQ(Px(343 + strip, 518), kMap);
  // the name's rows 0..11 at y 530..541 and rows 36..47 at y 541..552, at level
  // 127, over the strip's 22 rows and the map below them
  EXPECT_EQ(Px(400, 529), kStripBack);
  EXPECT_EQ(Px(400, 530), Mix(NameTop(5), kStripBack, 127));
  EXPECT_EQ(Px(400, 539), Mix(NameTop(5), kStripBack, 127));
  EXPECT_EQ(Px(400, 541), Mix(NameBottom(5), Mix(NameTop(5), kMap, 127), 127));
  EXPECT_EQ(Px(400, 552), Mix(NameBottom(5), kMap, 127));
  EXPECT_EQ(Px(400, 553), kMap);
  // the preview: the 276 x 127 crop 12 pixels inside the cell, stretched over
  // 300 x 151, so its frame shows 12 x 300 / 276 columns wide at the edges
  EXPECT_EQ(Px(41, 442), Mix(PreviewEdge(5, false), kMap, 127));
  EXPECT_EQ(Px(41 + 150, 442 + 75), Mix(PreviewMid(5, false), kMap, 127));
  EXPECT_EQ(Px(41 + 14, 442 + 75), Mix(PreviewMid(5, false), kMap, 127));
  EXPECT_EQ(Px(41 + 12, 442 + 75), Mix(PreviewEdge(5, false), kMap, 127));

  // 12 ms in: d 0, nothing of the name; the crop is the centre only, at level 10
  At(t0, 12);
  Step();
  EXPECT_EQ(Px(400, 541), kMap);
  EXPECT_EQ(Px(343 + 13, 518), kStripBack);  // 255 x sin 3 + 1 columns
  EXPECT_EQ(Px(343 + 14, 518), kMap);
  EXPECT_EQ(Px(41, 442), Mix(PreviewMid(5, false), kMap, 10));
  EXPECT_EQ(Px(340, 592), Mix(PreviewMid(5, false), kMap, 10));

  // 300 ms: settled, everything whole and opaque
  At(t0, 300);
  Step();
  EXPECT_EQ(s().mapHoverPhase, 2);
  EXPECT_EQ(Px(343, 518), NameTop(5));
  EXPECT_EQ(Px(598, 540), NameTop(5));
  EXPECT_EQ(Px(400, 541), NameBottom(5));
  EXPECT_EQ(Px(400, 564), NameBottom(5));
  EXPECT_EQ(Px(400, 565), kMap);
  EXPECT_EQ(Px(41, 442), PreviewEdge(5, false));
  EXPECT_EQ(Px(41 + 24, 442 + 24), PreviewMid(5, false));
  EXPECT_EQ(Px(340, 592), PreviewEdge(5, false));

  // pointing away restores the label, the preview area and the strip
  Move(400, 100);
  Step();
  EXPECT_EQ(s().mapHoverPhase, 0);
  EXPECT_EQ(Px(559, 308), Normal(5));
  EXPECT_EQ(Px(41, 442), kMap);
  EXPECT_EQ(Px(400, 541), kMap);
}

TEST_F(MapMove, CrossingOverlappingHotspotsInOneFrameRestartsTheOpening) {
  Choosing(0);
  Point(1);
  Step();
  At(s().stepStart, 400);
  Step();
  ASSERT_EQ(s().mapHoverPhase, 2);
  Point(2);
  At(s().stepStart, 1000);
  Step();
  EXPECT_EQ(s().mapHover, 2);
  EXPECT_EQ(s().mapHoverPhase, 1);
  EXPECT_EQ(s().stepStart, timeGetTime() - 8);  // the frame's sleep came after
  // the new highlight first, then place 1's rectangle restored over it: the
  // part of place 2 inside place 1's rectangle shows the labelled map
  EXPECT_EQ(Px(300, 320), High(2));
  EXPECT_EQ(Px(240, 310), Normal(2));  // as the labelled map has it
  EXPECT_EQ(Px(250, 311), Rgb(cdib[1], 250, 311));
  EXPECT_EQ(Px(211, 284), Normal(1));
}

TEST_F(MapMove, TheChosenLabelFlashesTheOthersFadeThenBlackThenItsScript) {
  Choosing(0);
  PlaceScript("00a_0119_0130.s", 2);
  Point(2);
  Step();
  g_SeVolume = -1;
  Left();
  Step();
  ASSERT_EQ(s().subState, 3);
  EXPECT_EQ(g_MouseState->lButton, 0);
  EXPECT_NE(g_SeChannel[0], nullptr);  // the click sound, at the effect volume
  EXPECT_EQ(g_SeVolume.load(), 37);
  // slot 5: the settled name and preview of the chosen place, and the tab
  EXPECT_EQ(Rgb(cdib[5], 343, 518), NameTop(2));
  EXPECT_EQ(Rgb(cdib[5], 41, 442), PreviewEdge(2, false));
  EXPECT_EQ(Rgb(cdib[5], 790, 500), kTab);
  EXPECT_EQ(Rgb(cdib[5], 211, 284), kMap);

  // 125 ms: s 12, t 6, level 63, pulse 180 x sin 45 = 127
  const std::uint32_t t0 = s().stepStart;
  At(t0, 125);
  Step();
  EXPECT_EQ(s().fadeLevel, 63);
  const int pulse = static_cast<int>(180 * SinDeg(45));
  ASSERT_EQ(pulse, 127);
  const RECT& r = g_MapPlaceRect[2];
  // another label at 255 - 63 over the clean map
  EXPECT_EQ(Px(211, 284), Mix(Normal(1), kMap, 192));
  // the chosen one: its normal label over itself faded, then the glow and the highlight at the pulse
  const std::uint32_t faded = Mix(Normal(2), Mix(Normal(2), kMap, 192), 63);
  EXPECT_EQ(Px(r.left + 40, r.top + 14), Mix(High(2), Glow(faded, High(2), pulse), pulse));
  // the glow's stretched rectangle: (w + 12) x (28 + 6) from (left - 6, top - 3)
  EXPECT_EQ(Px(r.right + 5, r.top - 3), Glow(kMap, High(2), pulse));
  EXPECT_EQ(Px(r.right + 6, r.top - 3), kMap);
  EXPECT_EQ(Px(r.right + 5, r.top - 4), kMap);
  EXPECT_EQ(Px(r.right + 5, r.bottom + 2), Glow(kMap, High(2), pulse));
  EXPECT_EQ(Px(r.right + 5, r.bottom + 3), kMap);
  EXPECT_EQ(Px(r.left - 6, 320), Glow(kMap, High(2), pulse));
  EXPECT_EQ(Px(r.left - 7, 320), kMap);

  At(t0, 499);
  Step();
  EXPECT_EQ(s().subState, 3);
  At(t0, 500);
  Step();
  ASSERT_EQ(s().subState, 4);
  EXPECT_EQ(s().mapVisited[1], 1);
  EXPECT_EQ(Rgb(cdib[0], 400, 100), 0u);  // the fade's black target
  const std::uint32_t t1 = s().stepStart;
  At(t1, 250);
  Step();
  CDib expected;
  expected.Create(nullptr, 800, 600, 32);
  DrawTransition(TRANS_CROSSFADE, &expected, cdib[0], cdib[1], 0, 0, 0, 0, 800, 600, 127, 0);
  EXPECT_EQ(Px(400, 100), Rgb(&expected, 400, 100));
  EXPECT_NE(Px(400, 100), kMap);
  At(t1, 500);
  Step();
  EXPECT_EQ(s().subState, 5);
  EXPECT_EQ(Px(400, 100), 0u);
  Step();
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().subState, 0);
  EXPECT_STREQ(g_GameMain->scriptName, "00a_0119_0130.s");
  for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
  ASSERT_NE(cdib[0], nullptr);  // slot 0 stays, black
  EXPECT_EQ(Rgb(cdib[0], 400, 300), 0u);
  Step();
  EXPECT_EQ(s().scriptVars[9], 2);
}

TEST_F(MapMove, EachEndOfTheLeavingAndTheFadeToBlack) {
  enum { kCtrl, kEffects, kSkip, kClick };
  for (int how : {kCtrl, kEffects, kSkip, kClick}) {
    SCOPED_TRACE(how);
    Choosing(1);
    Point(5);
    Step();
    Left();
    Step();
    ASSERT_EQ(s().subState, 3);
    for (int state : {3, 4}) {
      if (how == kCtrl) g_MouseState->ctrl = 1;
      if (how == kEffects) s().skipEffects = 1;
      if (how == kSkip) s().skipMode = 1;
      if (how == kClick) Left();
      At(s().stepStart, 1);
      Step();
      EXPECT_EQ(s().subState, state + 1);
      s().skipEffects = s().skipMode = 0;
      g_MouseState->ctrl = g_MouseState->lButton = 0;
    }
    EXPECT_EQ(Px(400, 100), 0u);
    g_GameMain->mode = MODE_SCRIPT;
    s().subState = 0;
  }
}

TEST_F(MapMove, VisitedPositionsStayGreyedWithTheFlagAndBelongToPositions) {
  Choosing(0);
  Choose(1);  // position 1 of row 0
  EXPECT_EQ(s().mapVisited[0], 1);
  // row 2 with the flag: position 1 (place 0) is greyed and cannot be pointed at
  Choosing(2, 1);
  EXPECT_EQ(Rgb(cdib[1], 182, 242), Visited(0));
  EXPECT_EQ(Rgb(cdib[1], 211, 284), Normal(1));
  Point(0);
  Step();
  EXPECT_EQ(s().mapHover, 0);
  Left();
  Step();
  EXPECT_EQ(s().subState, 2);
  g_MouseState->lButton = 0;
  // entering with flag 0 clears the flags
  g_GameMain->mode = MODE_SCRIPT;
  s().subState = 0;
  Choosing(2, 0);
  EXPECT_EQ(s().mapVisited[0], 0);
  EXPECT_EQ(Rgb(cdib[1], 182, 242), Normal(0));
}

TEST_F(MapMove, ARowAllVisitedOffersNothingButTheMenus) {
  std::memset(s().mapVisited, 1, 7);
  Choosing(0, 1);
  for (int place : {1, 2, 5}) {
    Point(place);
    Left();
    Step();
    EXPECT_EQ(s().mapHover, 0);
    EXPECT_EQ(s().subState, 2);
  }
  g_MouseState->lButton = 0;
  Right();
  Step();
  EXPECT_EQ(mode(), MODE_SYSTEM_MENU);
}

TEST_F(MapMove, RowsBeyondTheTablesOfferNoPlaceAndTheMenusStillWork) {
  Choosing(21);
  for (int place = 0; place < 10; ++place) {
    EXPECT_EQ(Rgb(cdib[1], g_MapPlaceRect[place].left + 20, g_MapPlaceRect[place].top + 10), kMap);
    Point(place);
    Step();
    EXPECT_EQ(s().mapHover, 0);
  }
  OpenPanel();
  EXPECT_EQ(Px(720, 459), kTab);
  EXPECT_EQ(Px(740, 459), kPanel);
}

TEST_F(MapMove, RowSeventeenTakesTheOtherPreviewSheet) {
  Choosing(17);  // places 0 2 5 9
  Point(9);
  Step();
  At(s().stepStart, 300);
  Step();
  EXPECT_EQ(Px(41, 442), PreviewEdge(9, true));
}

TEST_F(MapMove, EveryTableScriptIsStartedByItsRowAndPosition) {
  // position 7 of row 13 is entry 98, the first slot of row 14
  const struct {
    int row, position;
    const char* script;
  } cases[] = {{13, 7, "10a_0401_0550.s"}, {14, 1, "11a_0402_0720.s"}, {20, 5, "12a_0410_0440.s"},
               {11, 4, "10a_0330_0650.s"}};
  int mark = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    PlaceScript(c.script, ++mark);
    Choosing(c.row);
    Choose(g_MapDestTable[c.row][c.position - 1]);
    EXPECT_STREQ(g_GameMain->scriptName, c.script);
    Step();
    EXPECT_EQ(s().scriptVars[9], mark);
  }
  // and every named entry lies on a position of its row
  int named = 0;
  for (int r = 0; r < kMapRowCount; ++r)
    for (int k = 1; k <= g_MapDestCount[r]; ++k) {
      EXPECT_NE(g_MapScriptTable[r * 7 + k], nullptr) << r << " " << k;
      ++named;
    }
  for (const char* name : g_MapScriptTable) named -= name != nullptr;
  EXPECT_EQ(named, 0);
}

TEST_F(MapMove, MapMoveTwiceWithTheFlagZeroAndNotAndTheFlagJump) {
  PlaceScript("00a_0119_0110.s", 5);
  Run(R"(
    SCR_JUMP_MAP_FLAG target=@flagged
    SCR_SET_VAR var=3 value=1
    SCR_MAP_MOVE row=0 flag=0
    @flagged: SCR_SET_VAR var=4 value=1
    SCR_END
  )", 3);
  ASSERT_EQ(mode(), MODE_MAP_MOVE);
  EXPECT_EQ(s().scriptVars[3], 1);
  Move(400, 100);
  Step();
  Left();
  Step();
  Choose(5);
  EXPECT_STREQ(g_GameMain->scriptName, "00a_0119_0110.s");
  EXPECT_EQ(s().mapVisited[2], 1);
  Run(R"(
    SCR_MAP_MOVE row=1 flag=2
    SCR_JUMP_MAP_FLAG target=@flagged
    SCR_SET_VAR var=3 value=2
    @flagged: SCR_SET_VAR var=4 value=2
  )", 1);
  Move(400, 100);
  Step();
  EXPECT_EQ(s().mapFlag, 2);
  EXPECT_EQ(Rgb(cdib[1], g_MapPlaceRect[5].left, g_MapPlaceRect[5].top), Visited(5));  // position 3 again
  g_GameMain->mode = MODE_SCRIPT;
  s().subState = 0;
  Step(2);
  EXPECT_EQ(s().scriptVars[3], 1);
  EXPECT_EQ(s().scriptVars[4], 2);
}

TEST_F(MapMove, TheRightClickOpensTheSystemMenuOnlyWhileThePanelIsCollapsed) {
  Choosing(0);
  Point(1);
  Step();
  OpenPanel();
  Right();
  Step();
  EXPECT_EQ(mode(), MODE_MAP_MOVE);
  g_MouseState->rButton = 0;
  g_VoiceChannel[0] = new CVoiceChannel;
  g_SeChannel[1] = new CSeChannel;
  Point(1);
  Step();  // collapses; place 1 pointed at
  ASSERT_EQ(s().sideMenuState, 0);
  ASSERT_EQ(s().mapHover, 1);
  Right();
  Step();
  EXPECT_EQ(mode(), MODE_SYSTEM_MENU);
  EXPECT_EQ(g_GameMain->returnMode, MODE_MAP_MOVE);
  EXPECT_EQ(s().openedFromPlay, 1);
  EXPECT_EQ(g_MouseState->rButton, 0);
  EXPECT_EQ(g_VoiceChannel[0], nullptr);
  EXPECT_EQ(g_SeChannel[1], nullptr);
  // the snapshot is the labelled map without the highlight; the hover starts afresh
  ASSERT_NE(g_ScreenSnapshot, nullptr);
  EXPECT_EQ(Rgb(g_ScreenSnapshot, 211, 284), Normal(1));
  EXPECT_EQ(Rgb(g_ScreenSnapshot, 790, 500), kTab);
  EXPECT_EQ(Rgb(cdib[0], 211, 284), High(1));  // slot 0: the screen as it was
  EXPECT_EQ(s().mapHover, 0);
  // back from the menu: the screen resumes choosing and draws the hover again
  g_GameMain->mode = MODE_MAP_MOVE;
  CopyDib(Screen(), 0, 0, g_ScreenSnapshot, 0, 0, 800, 600);
  Step();
  EXPECT_EQ(s().subState, 2);
  EXPECT_EQ(s().mapHover, 1);
  EXPECT_EQ(Px(211, 284), High(1));
}

}  // namespace
}  // namespace velmora::test
