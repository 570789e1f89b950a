// The notebook over a game a script set up: the investigation commands fill
// the tables, a message waits, and a right click (the notebook action) opens
// the notebook over the scene; each page lists what the script recorded.
#include <gtest/gtest.h>

#include <string>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/system_data.h"
#include "tests/notebook/notebook_fixture.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {
namespace {

using NotebookScript = NotebookTest;

int RowY(int r) { return 106 + 21 * r; }

TEST_F(NotebookScript, WhatTheScriptRecordedOpenedByARightClick) {
  std::string source = R"(
    SCR_ADD_PERSON person=3 stage=2
    SCR_SET_PERSON_PHOTO person=3 value=1
    SCR_SET_PERSON_JOB person=3 value=4
    SCR_SET_PERSON_RELATION person=3 value=2
    SCR_SET_PERSON_TEXT person=3 value=1
    SCR_ADD_PERSON person=5 stage=0
    SCR_ADD_DIARY a=12 b=1
    SCR_ADD_DIARY a=36 b=2
    SCR_SET_AREA area=2 value=1
    SCR_LOAD_BG slot=1 "bg22_hall.bmp"
    SCR_SET_PORTRAIT portrait=3
    SCR_SET_PORTRAIT_ROWS portrait=3 attr_a=6 attr_b=2
    SCR_SET_CHART chart=19 value=0
  )";
  for (int i = 0; i < 21; ++i) source += "SCR_ADD_EVIDENCE item=" + std::to_string(2 * i) + " stage=1\n";
  source += "SCR_SET_EVIDENCE_A item=40 value=3\n";
  source += "SCR_MESSAGE \"手帳に書き留めた。\"\nSCR_END\n";
  ASSERT_NE(WriteScript(h_, "notes.s", source), 0u);
  h_.dir().Write("bmp/bg22_hall.bmp", std::string());  // only its name counts here
  g_Scenario->LoadScript("notes.s");
  g_SystemData.rightClickAction = 2;
  g_Scenario->windowStyle = 0;
  g_GameMain->mode = MODE_SCRIPT;
  for (int i = 0; i < 200 && !(g_GameMain->mode == MODE_MESSAGE && g_Scenario->subState >= 2); ++i) {
    mouse().ctrl = 1;  // the line is shown whole at once
    Run();
  }
  mouse().ctrl = 0;
  ASSERT_EQ(g_GameMain->mode, MODE_MESSAGE);
  ASSERT_GE(g_Scenario->subState, 2);
  EXPECT_EQ(g_Scenario->evidenceCount, 21);
  EXPECT_EQ(g_Scenario->noteState[3], 1);  // the hall's place group

  At(400, 300);
  RightClick();
  ASSERT_EQ(g_GameMain->mode, MODE_NOTEBOOK);
  EXPECT_EQ(g_GameMain->returnMode, MODE_MESSAGE);
  Run();
  mouse().ctrl = 1;
  Run();
  mouse().ctrl = 0;
  ASSERT_EQ(nb().state, 2);
  // the people page over the scene's snapshot
  EXPECT_EQ(Px(94, RowY(0)), Over(Rgb(0x30, 2, 3), BaseColour(0), 128));
  EXPECT_EQ(Px(94, RowY(1)), Over(Rgb(0x30, 1, 0), BaseColour(0), 128));
  At(100, RowY(0) + 5);
  Run();
  Click();
  EXPECT_EQ(Px(615, 169), Rgb(0x33, 0, 4));
  EXPECT_EQ(Px(439, 105), Rgb(0x36, 0, 3));
  // evidence: 21 items on two pages, the second holding one
  Tab(1);
  EXPECT_EQ(nb().lastPage, 1);
  EXPECT_EQ(Px(94, RowY(19)), Over(Rgb(0x40, 38 / 20, 38 % 20), BaseColour(1), 128));
  At(270, 550);
  Run();
  Click();
  EXPECT_EQ(Px(94, RowY(0)), Over(Rgb(0x40, 40 / 20, 40 % 20), BaseColour(1), 128));
  EXPECT_EQ(Px(56, RowY(1)), BaseColour(1));
  At(100, RowY(0) + 5);
  Run();
  Click();
  EXPECT_EQ(Px(618, 127), Rgb(0x42, 0, 3));
  // diary in both months
  Tab(2);
  EXPECT_EQ(Px(94, RowY(0)), Over(Rgb(0x52, 0, 12), BaseColour(2), 128));
  EXPECT_EQ(Px(94, RowY(1)), Over(Rgb(0x52, 0, 36), BaseColour(2), 128));
  At(100, RowY(1) + 5);
  Run();
  Click();
  EXPECT_EQ(Px(500, 110), Rgb(0x51, 0, 2));
  // the map: the hall's place (4, first variant), then marker 3
  Tab(3);
  EXPECT_EQ(Px(428, 249), Rgb(0x62, 0, 4));
  At(180, 90);
  Run();
  Click();
  EXPECT_EQ(Px(287, 193), Rgb(0x66, 0, 0));
  // the chart: node 3 and relation 19 without a value draws its label anyway
  Tab(4);
  EXPECT_EQ(Px(283, 118), Rgb(0x71, 0, 6));
  EXPECT_EQ(Px(283, 169), Rgb(0x72, 0, 2));
  EXPECT_EQ(Px(400, 290), 0u);
  EXPECT_EQ(Px(341, 287), Rgb(0x70, 0, 2));
  EXPECT_EQ(Px(340, 292), Rgb(0x73, 0, 19));
  // closing goes back to the waiting line with the page remembered
  RightClick();
  mouse().ctrl = 1;
  Run(2);
  mouse().ctrl = 0;
  EXPECT_EQ(g_GameMain->mode, MODE_MESSAGE);
  EXPECT_EQ(g_Scenario->notePage, 4);
}

}  // namespace
}  // namespace velmora::test
