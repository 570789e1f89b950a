// The notebook's states and tabs: the fades and what ends them, closing from
// every page, the tabs' looks, the middle button and the page it opens on.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "sound/sound_channel.h"
#include "tests/notebook/notebook_fixture.h"

namespace velmora::test {
namespace {

using NotebookStates = NotebookTest;

constexpr int kInside = 300;  // a pixel under the page's opaque base

TEST_F(NotebookStates, FadeInEndsAtItsLastFrameOrOnCtrlEffectsOffOrAClick) {
  enum End { kTime, kCtrl, kEffectsOff, kClick };
  struct Case {
    const char* name;
    End end;
    int at;  // ms after the fade's start of the frame that ends it
  } cases[] = {{"time", kTime, 300}, {"ctrl", kCtrl, 100}, {"effects off", kEffectsOff, 100}, {"click", kClick, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_Scenario->skipEffects = 0;
    At(0, 0);
    g_GameMain->returnMode = 7;
    g_GameMain->mode = MODE_NOTEBOOK;
    Run();
    ASSERT_EQ(nb().state, 1);
    const DWORD start = nb().stepStart;
    h_.clock().Set(start + 150);
    Run();
    // half way: neither picture, between the two
    const std::uint32_t half = Px(kInside, kInside), base = BaseColour(0);
    EXPECT_NE(half, kSnapshot);
    EXPECT_NE(half, base);
    for (int shift : {0, 16}) {  // red and blue lie between the snapshot's and the base's
      const int a = (kSnapshot >> shift) & 0xFF, b = (base >> shift) & 0xFF, v = (half >> shift) & 0xFF;
      EXPECT_GT(v, std::min(a, b));
      EXPECT_LT(v, std::max(a, b));
    }
    if (c.end == kTime) {
      h_.clock().Set(start + 299);
      Run();
      EXPECT_EQ(nb().state, 1);
    }
    h_.clock().Set(start + c.at);
    if (c.end == kCtrl) mouse().ctrl = 1;
    if (c.end == kEffectsOff) g_Scenario->skipEffects = 1;
    if (c.end == kClick) mouse().lButton = 1;
    Run();
    mouse().ctrl = 0;
    EXPECT_EQ(nb().state, 2);
    EXPECT_EQ(nb().stepStart, start + c.at);
    EXPECT_EQ(mouse().lButton, 0);  // the click that ends the fade does nothing more
    EXPECT_EQ(Px(kInside, kInside), base);
    EXPECT_EQ(Px(kInside, 5), kSnapshot);  // the base's see-through band
    // close again for the next case
    RightClick();
    mouse().ctrl = 1;
    Run(2);
    mouse().ctrl = 0;
    ASSERT_EQ(g_GameMain->mode, 7);
    Run();
  }
}

TEST_F(NotebookStates, ClosingFadesFromTheScreenAsShownAndFreesItsSurfaces) {
  for (int p = 0; p < 5; ++p) {
    SCOPED_TRACE(p);
    g_Scenario->notePage = static_cast<std::uint8_t>(p);
    Open();
    ASSERT_EQ(nb().page, p);
    At(100, 10);  // over nothing
    const bool byButton = p % 2 == 0;
    if (byButton) {
      At(760, 40);
      Run();
      Click();
    } else {
      RightClick();
    }
    ASSERT_EQ(nb().state, 3);
    EXPECT_EQ(g_Scenario->notePage, p);
    // the fade out starts from the screen as it was, close button lit or not
    EXPECT_EQ(SlotPx(21, 760, 40), Px(760, 40));
    const DWORD start = nb().stepStart;
    h_.clock().Set(start + 299);
    Run();
    EXPECT_EQ(nb().state, 3);
    h_.clock().Set(start + 300);
    Run();
    EXPECT_EQ(nb().state, 4);
    EXPECT_EQ(Px(kInside, kInside), kSnapshot);
    Run();
    EXPECT_EQ(g_GameMain->mode, 7);
    for (int i = 20; i < 60; ++i) EXPECT_EQ(cdib[i], nullptr) << i;
    EXPECT_NE(g_ScreenSnapshot, nullptr);  // the opener's picture stays
    Run();
    EXPECT_EQ(g_NotebookScreen, nullptr);
  }
}

TEST_F(NotebookStates, TabsLightExceptTheOpenPagesAndOpenTheirPageWithTheTabSound) {
  Open();
  ASSERT_EQ(nb().page, 0);
  // the people tab is the open page's own: it does not light
  At(20, 100);
  Run();
  EXPECT_EQ(nb().hoverTab, 0);
  EXPECT_EQ(Px(20, 100), BaseColour(0));
  Click();
  EXPECT_EQ(nb().page, 0);
  // the evidence tab lights with its cell, and goes back when left
  At(20, 200);
  Run();
  EXPECT_EQ(nb().hoverTab, 2);
  EXPECT_EQ(Px(5, 162), Rgb(0x80, 0, 2));
  EXPECT_EQ(Px(34, 246), Rgb(0x80, 0, 2));
  At(400, 300);
  Run();
  EXPECT_EQ(Px(5, 162), BaseColour(0));
  // the close button's cell is drawn up and left of its hit rectangle
  At(735, 35);
  Run();
  EXPECT_EQ(nb().hoverTab, 6);
  EXPECT_EQ(Px(724, 26), Rgb(0x80, 0, 6));
  EXPECT_EQ(Px(795, 53), Rgb(0x80, 0, 6));
  // a tab opens its page with the tab sound
  delete g_SeChannel[0];
  g_SeChannel[0] = nullptr;
  Tab(3);
  EXPECT_NE(g_SeChannel[0], nullptr);
  EXPECT_EQ(Px(kInside, 5), kSnapshot);
  EXPECT_EQ(Px(kInside, kInside), BaseColour(3));
  EXPECT_EQ(nb().hoverTab, 0);  // the build leaves nothing lit
}

TEST_F(NotebookStates, MiddleButtonLeafsThroughEveryPageSilently) {
  Open();
  delete g_SeChannel[0];
  g_SeChannel[0] = nullptr;
  At(400, 300);
  for (int p : {1, 2, 3, 4, 0}) {
    MiddleClick();
    EXPECT_EQ(nb().page, p);
    EXPECT_EQ(Px(kInside, kInside), BaseColour(p));
    EXPECT_EQ(mouse().mButton, 0);
  }
  EXPECT_EQ(g_SeChannel[0], nullptr);
  EXPECT_EQ(nb().state, 2);
}

TEST_F(NotebookStates, OpensOnTheRememberedPageAndAnyOtherByteOpensTheFirst) {
  for (int stored : {3, 4, 5, 255}) {
    SCOPED_TRACE(stored);
    g_Scenario->notePage = static_cast<std::uint8_t>(stored);
    Open();
    const int expected = stored <= 4 ? stored : 0;
    EXPECT_EQ(nb().page, expected);
    EXPECT_EQ(Px(kInside, kInside), BaseColour(expected));
    RightClick();
    mouse().ctrl = 1;
    Run(2);
    mouse().ctrl = 0;
    Run();
  }
}

TEST_F(NotebookStates, WithoutASnapshotTheNotebookOpensOverBlack) {
  delete g_ScreenSnapshot;
  g_ScreenSnapshot = nullptr;
  Open();
  EXPECT_EQ(Px(kInside, 5), 0u);
  EXPECT_EQ(Px(kInside, kInside), BaseColour(0));
  RightClick();
  mouse().ctrl = 1;
  Run(2);
  mouse().ctrl = 0;
  EXPECT_EQ(Px(kInside, kInside), 0u);
  EXPECT_EQ(g_GameMain->mode, 7);
}

}  // namespace
}  // namespace velmora::test
