// The map page's views, labels and markers and the opening of a hovered
// place's or marker's caption and picture frame by frame; the chart's nodes
// and relations; and one golden picture of every page.
#include <gtest/gtest.h>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "tests/notebook/notebook_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

using NotebookMap = NotebookTest;
using NotebookChart = NotebookTest;

// What the zoom's level blend of an opaque colour over a pixel gives.
std::uint32_t Faded(std::uint32_t c, std::uint32_t under, int level) {
  CDib dst, src;
  dst.Create(nullptr, 1, 1, 32);
  src.Create(nullptr, 1, 1, 32);
  dst.SetPixel(0, 0, 0xFF000000u | under);
  src.SetPixel(0, 0, 0xFF000000u | c);
  StretchFadeDib(&dst, 0, 0, 1, 1, &src, 0, 0, 0, 1, 1, level);
  return dst.GetPixel(0, 0) & 0xFFFFFF;
}

constexpr std::uint32_t kBar = Rgb(0x61, 0, 0);

class MapTest : public NotebookTest {
 protected:
  void OpenMap() {
    CScenario& s = *g_Scenario;
    s.noteState[1] = 1;  // place 2, first variant
    s.noteState[4] = 2;  // place 5, second variant
    s.areaState[2] = 1;  // marker 3
    s.notePage = 3;
    Open();
  }
  // Hovers at (x, y) on a frame at time start + t of the caption's clock.
  void FrameAt(DWORD t) {
    h_.clock().Set(start_ + t);
    Run();
  }
  DWORD start_ = 0;
};

TEST_F(MapTest, PlaceViewFirstWithItsLabelsAndButtons) {
  const std::uint32_t base = BaseColour(3);
  g_Scenario->noteState[2] = 0;
  OpenMap();
  EXPECT_EQ(nb().placeView, 1);
  EXPECT_EQ(nb().markerView, 0);
  EXPECT_EQ(Px(226, 83), Rgb(0x60, 0, 2));   // the place view's button in its on look
  EXPECT_EQ(Px(154, 83), base);
  EXPECT_EQ(Px(218, 299), Rgb(0x62, 0, 2));  // place 2, first variant
  EXPECT_EQ(Px(260, 315), Rgb(0x62, 0, 2));
  EXPECT_EQ(Px(570, 266), Rgb(0x62, 2, 5));  // place 5, second variant
  EXPECT_EQ(Px(300, 325), base);             // place 3 is hidden
  EXPECT_EQ(Px(287, 193), base);             // markers only in their view
  // the shown view's button does not light
  At(240, 90);
  Run();
  EXPECT_EQ(nb().hoverItem, 0);
  At(160, 90);
  Run();
  EXPECT_EQ(nb().hoverItem, 1);
  EXPECT_EQ(Px(154, 83), Rgb(0x60, 0, 0));
  // a place's hit rectangle is its label shrunk by 2 on every side
  for (auto [x, y, hit] : {std::tuple{571, 270, 0}, {572, 268, 5}, {622, 280, 5}, {623, 280, 0}, {600, 281, 0}}) {
    At(x, y);
    Run();
    EXPECT_EQ(nb().hoverEntry, hit) << x << "," << y;
  }
  // hovering a hidden place clears as hovering nothing does
  At(260, 320);
  Run();
  EXPECT_EQ(nb().hoverEntry, 3);
  EXPECT_EQ(nb().placePhase, 0);
  EXPECT_EQ(Px(300, 325), base);
}

TEST_F(MapTest, PlaceCaptionAndPictureOpenOver300Ms) {
  const std::uint32_t base = BaseColour(3);
  OpenMap();
  At(580, 270);
  Run();
  ASSERT_EQ(nb().placePhase, 1);
  start_ = nb().stepStart;
  EXPECT_EQ(Px(570, 266), Rgb(0x62, 3, 5));  // the hovered label
  struct Frame {
    DWORD t;
    int bar, h, level;
  } frames[] = {{0, 1, 0, 0}, {150, 181, 12, 127}, {299, 255, 23, 253}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.t);
    FrameAt(f.t);
    ASSERT_EQ(nb().placePhase, 1);
    EXPECT_EQ(Px(343 + f.bar - 1, 518), kBar);
    EXPECT_EQ(Px(343 + f.bar, 518), base);
    if (f.h == 0) {
      EXPECT_EQ(Px(400, 541), base);
      EXPECT_EQ(Px(100, 500), base);
      continue;
    }
    // the caption's halves part from its middle line: the top half ends at
    // row 541, where the bottom half starts over it
    EXPECT_EQ(Px(400, 542 - f.h), Over(Rgb(0x64, 2, 5), kBar, f.level));
    EXPECT_EQ(Px(400, 542 - f.h - 1), kBar);
    EXPECT_EQ(Px(400, 541), Over(Rgb(0x65, 2, 5), Over(Rgb(0x64, 2, 5), base, f.level), f.level));
    EXPECT_EQ(Px(400, 541 + f.h - 1), Over(Rgb(0x65, 2, 5), base, f.level));
    EXPECT_EQ(Px(400, 541 + f.h), base);
    EXPECT_EQ(Px(350, 535), kBar);  // outside the caption's band only the bar
    // the picture zooms out from the cell's centre: its frame comes in from the edges
    EXPECT_EQ(Px(191, 517), Faded(Rgb(0x67, 2, 5), base, f.level));
    EXPECT_EQ(Px(41 + 30, 442 + 30), Faded(Rgb(0x67, 2, 5), base, f.level));
    EXPECT_EQ(Px(41 + 5, 442 + 5), Faded(Rgb(0x63, 2, 5), base, f.level));
    EXPECT_EQ(Px(41, 442), Faded(Rgb(0x63, 2, 5), base, f.level));
  }
  FrameAt(300);
  EXPECT_EQ(nb().placePhase, 2);
  EXPECT_EQ(Px(343 + 255, 518), kBar);
  EXPECT_EQ(Px(343 + 256, 518), base);
  EXPECT_EQ(Px(400, 518), Rgb(0x64, 2, 5));
  EXPECT_EQ(Px(400, 540), Rgb(0x64, 2, 5));
  EXPECT_EQ(Px(400, 541), Rgb(0x65, 2, 5));
  EXPECT_EQ(Px(400, 564), Rgb(0x65, 2, 5));
  EXPECT_EQ(Px(41, 442), Rgb(0x63, 2, 5));
  EXPECT_EQ(Px(41 + 24, 442 + 24), Rgb(0x67, 2, 5));
  EXPECT_EQ(Px(340, 592), Rgb(0x63, 2, 5));
  // leaving puts the label, caption and picture areas back
  At(400, 200);
  Run();
  EXPECT_EQ(nb().placePhase, 0);
  EXPECT_EQ(Px(570, 266), Rgb(0x62, 2, 5));
  EXPECT_EQ(Px(400, 541), base);
  EXPECT_EQ(Px(41, 442), base);
}

TEST_F(MapTest, LeavingEarlyStopsTheOpeningAtOnce) {
  const std::uint32_t base = BaseColour(3);
  OpenMap();
  At(230, 305);  // place 2
  Run();
  start_ = nb().stepStart;
  FrameAt(150);
  EXPECT_NE(Px(400, 541), base);
  At(400, 200);
  FrameAt(160);
  EXPECT_EQ(nb().placePhase, 0);
  FrameAt(400);
  for (auto [x, y] : {std::pair{343, 518}, {400, 541}, {598, 565}, {41, 442}, {191, 517}, {340, 592}})
    EXPECT_EQ(Px(x, y), base) << x << "," << y;
}

TEST_F(MapTest, MarkerViewAndAMarkerOpeningIn250Ms) {
  const std::uint32_t base = BaseColour(3);
  OpenMap();
  At(180, 90);
  Run();
  Click();
  EXPECT_EQ(nb().markerView, 1);
  EXPECT_EQ(nb().placeView, 0);
  Run();
  EXPECT_EQ(Px(154, 83), Rgb(0x60, 0, 1));  // on look once the hover goes
  EXPECT_EQ(Px(226, 83), base);
  EXPECT_EQ(Px(218, 299), base);            // no place labels
  EXPECT_EQ(Px(287, 193), Rgb(0x66, 0, 0)); // marker 3
  EXPECT_EQ(Px(250, 312), base);            // marker 1 is off
  At(250, 90);
  Run();
  EXPECT_EQ(nb().hoverItem, 2);

  At(290, 200);
  Run();
  ASSERT_EQ(nb().hoverArea, 3);
  ASSERT_EQ(nb().markerPhase, 1);
  EXPECT_EQ(Px(287, 193), Rgb(0x66, 0, 1));
  start_ = nb().stepStart;
  FrameAt(125);
  EXPECT_EQ(Px(343 + 153, 518), kBar);  // the bar keeps the 300 ms angle
  EXPECT_EQ(Px(343 + 154, 518), base);
  EXPECT_EQ(Px(400, 542 - 12), Over(Rgb(0x6A, 0, 3), kBar, 127));
  EXPECT_EQ(Px(400, 541 + 11), Over(Rgb(0x6B, 0, 3), base, 127));
  EXPECT_EQ(Px(191, 517), Faded(Rgb(0x69, 0, 3), base, 127));
  FrameAt(249);
  EXPECT_EQ(nb().markerPhase, 1);
  EXPECT_EQ(Px(343 + 245, 518), kBar);  // about 246 pixels when the zoom ends
  EXPECT_EQ(Px(343 + 246, 518), base);
  FrameAt(250);
  EXPECT_EQ(nb().markerPhase, 2);
  EXPECT_EQ(Px(343 + 255, 518), kBar);
  EXPECT_EQ(Px(400, 520), Rgb(0x6A, 0, 3));
  EXPECT_EQ(Px(41, 442), Rgb(0x68, 0, 3));
  EXPECT_EQ(Px(191, 517), Rgb(0x69, 0, 3));
  // back to the place view: the caption goes and no marker keeps drawing it
  At(250, 90);
  Run();
  Click();
  Run(3);
  EXPECT_EQ(nb().placeView, 1);
  EXPECT_EQ(Px(191, 517), base);
  EXPECT_EQ(Px(218, 299), Rgb(0x62, 0, 2));
}

TEST_F(NotebookChart, NodesInTwoPassesAndRelationsWithTheirLabels) {
  const std::uint32_t base = BaseColour(4);
  CScenario& s = *g_Scenario;
  s.portraitShown[1] = 1, s.portraitAttrA[1] = 7, s.portraitAttrB[1] = 3;
  // node 22 shares node 1's place; its label row lies outside the sheet
  s.portraitShown[22] = 1, s.portraitAttrA[22] = 2, s.portraitAttrB[22] = 12;
  s.portraitShown[0] = 1, s.portraitAttrA[0] = 4, s.portraitAttrB[0] = 0;
  s.portraitShown[45] = 1;  // no place on the chart: not drawn
  s.chartOn[1] = 1;
  s.chartOn[42] = 1;
  s.notePage = 4;
  Open();
  EXPECT_EQ(Px(731, 118), Rgb(0x71, 0, 2));  // the later node's portrait
  EXPECT_EQ(Px(731, 169), Rgb(0x72, 0, 3));  // the earlier node's label over it
  EXPECT_EQ(Px(788, 182), Rgb(0x72, 0, 3));
  EXPECT_EQ(Px(731, 183), base);
  EXPECT_EQ(Px(0, 20), Rgb(0x71, 0, 4));     // node 0 at (0, 0)
  EXPECT_EQ(Px(57, 51), Rgb(0x72, 0, 0));
  // relation 1: a black line, an arrowhead and its label
  EXPECT_EQ(Px(78, 183), 0u);
  EXPECT_EQ(Px(78, 240), 0u);
  EXPECT_EQ(Px(79, 200), base);
  EXPECT_EQ(Px(75, 241), Rgb(0x70, 0, 1));
  EXPECT_EQ(Px(155, 219), Rgb(0x73, 0, 0));
  // relation 42 in red with the red arrowheads
  EXPECT_EQ(Px(313, 545), 0xD40000u);
  EXPECT_EQ(Px(530, 520), 0xD40000u);
  EXPECT_EQ(Px(631, 463), Rgb(0x70, 1, 3));
  EXPECT_EQ(Px(611, 449), Rgb(0x73, 0, 42));
  EXPECT_EQ(Px(636, 449), Rgb(0x73, 0, 42));
  EXPECT_EQ(Px(637, 449), base);  // a 26-pixel label
  // only the tabs react on the chart
  At(400, 300);
  Run();
  EXPECT_EQ(nb().hoverItem, 0);
}

TEST_F(NotebookChart, RelationsFourAndThirtyOneShowALabelByTheirValue) {
  const std::uint32_t base = BaseColour(4);
  for (int v : {0, 1, 2, 3}) {
    SCOPED_TRACE(v);
    CScenario& s = *g_Scenario;
    s.chartOn[4] = s.chartOn[31] = 1;
    s.chartValue[4] = s.chartValue[31] = static_cast<std::uint8_t>(v);
    s.notePage = 4;
    Open();
    const std::uint32_t label4 = v == 1 || v == 2 ? Rgb(0x73, v - 1, 4) : base;
    const std::uint32_t label31 = v == 1 || v == 2 ? Rgb(0x73, v - 1, 31) : base;
    EXPECT_EQ(Px(420, 195), label4);
    EXPECT_EQ(Px(350, 410), label31);
    EXPECT_EQ(Px(397, 210), 0u);  // the lines and arrowheads whatever the value
    EXPECT_EQ(Px(394, 182), Rgb(0x70, 0, 0));
    EXPECT_EQ(Px(330, 434), Rgb(0x70, 0, 3));
    RightClick();
    mouse().ctrl = 1;
    Run(2);
    mouse().ctrl = 0;
    Run();
  }
}

// Every page once, with entries selected or hovered, and the chart with every
// node and relation on.
TEST_F(NotebookChart, GoldenPictureOfEveryPage) {
  CScenario& s = *g_Scenario;
  for (int id = 1; id <= 25; ++id) AddPerson(id, 1 + id % 3);
  for (int id = 0; id < 23; ++id) AddItem(3 * id, id % 3);
  for (int i = 0; i < 22; ++i) AddDiary(8 + i, 1 + i % 4);
  for (int i = 0; i < 45; ++i) {
    s.portraitShown[i] = 1;
    s.portraitAttrA[i] = static_cast<std::uint8_t>(i % 15);
    s.portraitAttrB[i] = static_cast<std::uint8_t>(i % 10);
  }
  for (int k = 1; k <= 48; ++k) s.chartOn[k] = 1, s.chartValue[k] = 2;
  for (int n = 0; n < 19; ++n) s.noteState[n] = static_cast<std::uint8_t>(n == 0 ? 1 : 1 + n % 2);
  for (int m = 0; m < 9; ++m) s.areaState[m] = 1;
  s.personPhoto[5] = 1;
  s.dayNumber = 12;
  Open();
  At(100, 106 + 21 * 4 + 5);  // person 5
  Run();
  Click();
  At(100 + 170, 106 + 21 * 2 + 5);  // hover person 23
  Run();
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "notebook_people"));
  Tab(1);
  At(100, 106 + 21 * 4 + 5);  // item 12, stage 1
  Run();
  Click();
  At(270, 550);
  Run();
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "notebook_evidence"));
  Tab(2);
  At(100, 106 + 21 * 1 + 5);
  Run();
  Click();
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "notebook_diary"));
  Tab(3);
  At(580, 270);
  Run();
  h_.clock().Advance(400);
  Run();
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "notebook_map"));
  Tab(4);
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "notebook_chart"));
}

}  // namespace
}  // namespace velmora::test
