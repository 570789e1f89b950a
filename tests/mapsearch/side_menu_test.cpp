// The side quick menu in its hosts: the tab and the slide, the hit rectangles'
// edges and the panel's, the items' highlights and the screens they open and
// come back from, and the skip and auto indicators with their end by a click.
#include <cstring>

#include "tests/mapsearch/map_fixture.h"

namespace velmora::test {
namespace {

using SideMenu = MapMove;

TEST_F(SideMenu, TheTabSlidesThePanelOutByItsFormula) {
  Choosing(0);
  Move(790, 500);
  Step();
  ASSERT_EQ(s().sideMenuState, 1);
  const std::uint32_t t0 = s().stepStart;
  // w = elapsed x 76 / 300: the left w + 15 columns at x 785 - w, until w passes 65
  const struct {
    std::uint32_t ms;
    int w;
    int state;
  } cases[] = {{0, 0, 1}, {150, 38, 1}, {260, 65, 1}, {261, -1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    At(t0, c.ms);
    Step();
    EXPECT_EQ(s().sideMenuState, c.state);
    const int left = c.w < 0 ? 720 : 785 - c.w;
    EXPECT_EQ(Px(left - 1, 500), kMap);
    EXPECT_EQ(Px(left, 500), kTab);
    EXPECT_EQ(Px(left + 14, 599), kTab);
    if (c.w != 0) {
      EXPECT_EQ(Px(left + 15, 459), kPanel);
    }
  }
  // while it slides and once open, the tab no longer reacts
  EXPECT_EQ(s().sideMenuHover, 0);
}

TEST_F(SideMenu, BothEdgesOfEachRectangleAndOfThePanel) {
  Choosing(0);
  // collapsed: only the tab
  const struct {
    int x, y, hover;
  } collapsed[] = {{785, 459, 1}, {784, 459, 0}, {798, 598, 1}, {799, 598, 0}, {798, 599, 0}, {750, 470, 0}};
  for (const auto& c : collapsed) {
    Move(c.x, c.y);
    Step();
    EXPECT_EQ(s().sideMenuHover, c.hover) << c.x << "," << c.y;
    s().sideMenuState = 0;  // no slide
  }
  OpenPanel();
  const RECT items[6] = {{740, 464, 779, 480}, {737, 489, 783, 504}, {737, 512, 782, 526},
                         {737, 534, 782, 549}, {740, 556, 792, 572}, {740, 578, 778, 595}};
  for (int i = 0; i < 6; ++i) {
    const RECT& r = items[i];
    // the tab's rectangle comes first: the configuration item's right end lies under it
    const int right = r.right > 785 ? 785 : r.right;
    const struct {
      int x, y, hover;
    } cases[] = {{r.left, r.top, i + 2},           {r.left - 1, r.top, 0},      {r.left, r.top - 1, 0},
                 {right - 1, r.bottom - 1, i + 2}, {right, r.bottom - 1, 0}, {right - 1, r.bottom, 0}};
    for (const auto& c : cases) {
      Move(c.x, c.y);
      Step();
      ASSERT_EQ(s().sideMenuState, 2);
      EXPECT_EQ(s().sideMenuHover, c.hover) << i << ": " << c.x << "," << c.y;
    }
  }
  // the tab's rectangle does not react on the open panel
  Move(790, 500);
  Step();
  EXPECT_EQ(s().sideMenuHover, 0);
  // inside means 720 < x < 800 and 459 < y <= 599
  const struct {
    int x, y;
    bool stays;
  } edges[] = {{721, 460, true}, {721, 599, true}, {799, 460, true}, {720, 500, false}, {750, 459, false}};
  for (const auto& e : edges) {
    Move(e.x, e.y);
    Step();
    EXPECT_EQ(s().sideMenuState, e.stays ? 2 : 0) << e.x << "," << e.y;
    if (!e.stays) {
      EXPECT_EQ(Px(730, 500), kMap);
      EXPECT_EQ(Px(785, 459), kTab);
      OpenPanel();
    }
  }
}

TEST_F(SideMenu, ItemsHighlightAndOpenTheirScreensWhichComeBackToChoosing) {
  const std::uint8_t modes[4] = {MODE_SAVE, MODE_LOAD, MODE_CONFIG, MODE_EXIT_DIALOG};
  for (int item = 2; item < 6; ++item) {
    SCOPED_TRACE(item);
    Choosing(0);
    OpenPanel();
    const POINT at = s().sideMenuItemPos[item];
    Move(at.x + 20, at.y + 12);
    Step();
    ASSERT_EQ(s().sideMenuHover, item + 2);
    // the highlight cell by alpha at its position, over the whole panel
    EXPECT_EQ(Px(at.x, at.y), ItemCell(item));
    EXPECT_EQ(Px(at.x + 67, at.y + 29), ItemCell(item));
    EXPECT_EQ(Px(at.x + 68, at.y), kPanel);
    g_VoiceChannel[0] = new CVoiceChannel;
    g_SeChannel[1] = new CSeChannel;
    g_SeVolume = -1;
    delete[] s().speakerName;
    s().speakerName = new char[4]{'a', 'b', 'c', 0};
    Left();
    Right();
    Step();
    EXPECT_EQ(mode(), modes[item - 2]);
    EXPECT_EQ(g_GameMain->returnMode, MODE_MAP_MOVE);
    EXPECT_EQ(s().openedFromPlay, 1);
    EXPECT_EQ(g_MouseState->lButton | g_MouseState->rButton, 0);
    EXPECT_EQ(g_VoiceChannel[0], nullptr);
    EXPECT_EQ(g_SeChannel[1], nullptr);
    EXPECT_EQ(s().speakerName, nullptr);
    EXPECT_NE(g_SeChannel[0], nullptr);
    EXPECT_EQ(g_SeVolume.load(), 37);
    // the snapshot is the labelled map with the collapsed tab, and the panel starts afresh
    ASSERT_NE(g_ScreenSnapshot, nullptr);
    EXPECT_EQ(Rgb(g_ScreenSnapshot, 790, 500), kTab);
    EXPECT_EQ(Rgb(g_ScreenSnapshot, 750, 500), kMap);
    EXPECT_EQ(Rgb(cdib[0], 750, 500), kPanel);  // slot 0 holds the screen as it was
    EXPECT_EQ(s().sideMenuState, 0);
    EXPECT_EQ(s().sideMenuHover, 0);
    // the screen returns: the map goes on choosing from its snapshot
    CopyDib(Screen(), 0, 0, g_ScreenSnapshot, 0, 0, 800, 600);
    g_GameMain->mode = g_GameMain->returnMode;
    Move(400, 100);
    Step();
    EXPECT_EQ(mode(), MODE_MAP_MOVE);
    EXPECT_EQ(s().subState, 2);
    Point(1);
    Step();
    EXPECT_EQ(s().mapHover, 1);
    g_GameMain->mode = MODE_SCRIPT;
    s().subState = 0;
  }
}

TEST_F(SideMenu, SkipRunsItsIndicatorUntilTheNextClickInTheOpenPanel) {
  Choosing(0);
  OpenPanel();
  Move(750, 470);
  Step();
  ASSERT_EQ(s().sideMenuHover, 2);
  Left();
  Step();
  EXPECT_EQ(s().popupState, 3);
  EXPECT_EQ(s().skipMode, 1);
  EXPECT_EQ(s().quickMenuItem, 1);
  EXPECT_EQ(s().quickMenuPhase, 1);
  EXPECT_EQ(g_MouseState->lButton, 0);
  EXPECT_EQ(mode(), MODE_MAP_MOVE);
  const std::uint32_t t0 = s().popupStart;
  // a frame every 34 ms: frame 1 drawn, its glow over the panel's top (the
  // first indicator frame is painted over by the panel's redraw for the new
  // hover, which the gate has made 0)
  At(t0, 34);
  Step();
  Step();
  EXPECT_EQ(s().popupFrame, 1);
  const int gx = s().skipIconX[1] + 221, gy = s().skipIconY[1] + 13;
  ASSERT_EQ(gx, 734);
  ASSERT_EQ(gy, 457);
  EXPECT_EQ(Px(gx + 16, gy + 16), Glow(kPanel, kIcon, s().skipIconLevel[1]));
  EXPECT_EQ(Px(gx, gy), Glow(kMap, kIcon, 32));  // above the panel: the clean map glows
  EXPECT_EQ(Px(gx + 32, gy + 16), kPanel);
  // the items cannot be pointed at while it runs, also after a collapse
  Move(750, 520);
  Step();
  EXPECT_EQ(s().sideMenuHover, 0);
  Move(400, 100);
  Step();
  OpenPanel();
  Move(750, 520);
  Left();
  Step();
  EXPECT_EQ(mode(), MODE_MAP_MOVE);
  // ... the click ended the mode instead, and the indicator is gone
  EXPECT_EQ(s().skipMode, 0);
  EXPECT_EQ(s().popupState, 0);
  EXPECT_EQ(s().quickMenuItem | s().quickMenuPhase, 0);
  EXPECT_EQ(g_MouseState->lButton | g_MouseState->rButton, 0);
  // what the indicator covered (715, 443) 98 x 51, clipped at the screen's
  // edge, is the clean map with the panel's top rows
  for (int y = 443; y < 494; ++y)
    for (int x = 715; x < 800; ++x) {
      const std::uint32_t want = (y < 459 || x < 720) ? kMap : (x < 735 ? kTab : kPanel);
      ASSERT_EQ(Px(x, y), want) << x << "," << y;
    }
}

TEST_F(SideMenu, WithSkipAndAutoOnOneClickEndsSkipOnly) {
  Choosing(0);
  OpenPanel();
  Move(750, 495);
  Step();
  ASSERT_EQ(s().sideMenuHover, 3);
  Left();
  Step();
  EXPECT_EQ(s().autoMode, 1);
  EXPECT_EQ(s().quickMenuItem, 2);
  for (int f = 1; f <= 5; ++f) {
    At(s().popupStart, 34);
    Step();
  }
  Step();
  ASSERT_EQ(s().popupFrame, 5);
  // auto's icon at (717 + f, autoIconY[f]) over rows 8 to 67 of the panel
  EXPECT_EQ(Px(722, 478), Glow(kTab, kIcon, 196));
  EXPECT_EQ(Px(721, 478), kTab);
  EXPECT_EQ(Px(722 + 31, 478 + 31), Glow(kPanel, kIcon, 196));
  EXPECT_EQ(Px(722 + 32, 478 + 31), kPanel);
  s().skipMode = 1;
  Right();
  Step();
  EXPECT_EQ(s().skipMode, 0);
  EXPECT_EQ(s().autoMode, 1);
  EXPECT_EQ(s().popupState, 0);
  s().popupState = 3;  // the auto indicator as it would have gone on
  s().quickMenuItem = 2;
  Left();
  Step();
  EXPECT_EQ(s().autoMode, 0);
  for (int y = 467; y < 527; ++y)
    for (int x = 715; x < 800; ++x) {
      const std::uint32_t want = x < 720 ? kMap : (x < 735 ? kTab : kPanel);
      ASSERT_EQ(Px(x, y), want) << x << "," << y;
    }
}

}  // namespace
}  // namespace velmora::test
