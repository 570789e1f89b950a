// The sample game's notebook: its script (notebook01.s) run on the built game
// folder fills every table, and the notebook opened by a right click and by
// the window's notebook button shows the sample's own pictures and pages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/dib.h"
#include "investigation/notebook_screen.h"
#include "platform/sjis.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "tests/sample/sample_fixture.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kPaper = 0xF2EAD8;
constexpr std::uint32_t kPhotoGround = 0xD6CEBE;

std::uint32_t Px(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF; }

class SampleNotebook : public SampleGameTest {
 protected:
  SampleNotebook() : SampleGameTest(false) {}
  void Frames(int n) { h_.RunFrames(n); }
  void At(int x, int y) {
    g_MouseState->x = x;
    g_MouseState->y = y;
  }
  void Click() {
    g_MouseState->lButton = 1;
    Frames(1);
    g_MouseState->lButton = 0;
  }
  // Runs the notebook's script until its line waits for the reader.
  void RunScript() {
    g_Scenario->LoadScript("notebook01.s");
    g_Scenario->windowStyle = 0;
    g_GameMain->mode = MODE_SCRIPT;
    const std::string line = platform::Utf8ToCp932("ここまでのことを手帳に書き留めた。");
    for (int i = 0; i < 400; ++i) {
      if (LineWaits(line)) return;
      g_MouseState->ctrl = 1;
      Frames(1);
    }
    g_MouseState->ctrl = 0;
    FAIL() << "the line never waited";
  }
  void EndFade() {
    g_MouseState->ctrl = 1;
    Frames(2);
    g_MouseState->ctrl = 0;
  }
};

bool InkIn(int x0, int y0, int x1, int y1, std::uint32_t ground) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Px(x, y) != ground) return true;
  return false;
}

TEST_F(SampleNotebook, TheScriptFillsTheTablesAndTheNotebookShowsThem) {
  RunScript();
  g_MouseState->ctrl = 0;
  const CScenario& s = *g_Scenario;
  EXPECT_EQ(s.personCount, 4);
  EXPECT_EQ(s.evidenceCount, 4);
  EXPECT_EQ(s.diaryCount, 2);
  EXPECT_EQ(s.noteState[6], 1);
  EXPECT_EQ(s.noteState[4], 2);

  // opened by a right click with the notebook as the right-click action
  g_SystemData.rightClickAction = 2;
  At(400, 300);
  g_MouseState->rButton = 1;
  Frames(1);
  g_MouseState->rButton = 0;
  ASSERT_EQ(g_GameMain->mode, MODE_NOTEBOOK);
  EndFade();
  ASSERT_NE(g_NotebookScreen, nullptr);
  ASSERT_EQ(g_NotebookScreen->state, 2);
  EXPECT_EQ(Px(700, 560), kPaper);
  // the people page: select Saya; her photo and her page
  EXPECT_TRUE(InkIn(94, 127, 226, 147, kPaper));
  At(100, 132);
  Frames(1);
  Click();
  EXPECT_EQ(g_NotebookScreen->selectedPerson, 2);
  EXPECT_EQ(Px(442, 108), kPhotoGround);
  EXPECT_TRUE(InkIn(436, 297, 787, 318, kPaper));
  // the evidence page: the pendulum, its picture and page
  At(20, 200);
  Frames(1);
  Click();
  At(100, 106 + 21 + 5);
  Frames(1);
  Click();
  EXPECT_EQ(g_NotebookScreen->selectedEvidence, 11);
  EXPECT_EQ(Px(442, 108), kPhotoGround);
  EXPECT_TRUE(InkIn(436, 255, 787, 276, kPaper));
  // the diary page's second month, the map and the chart
  g_MouseState->mButton = 1;
  Frames(1);
  g_MouseState->mButton = 0;
  At(100, 106 + 21 + 5);
  Frames(1);
  Click();
  EXPECT_EQ(g_NotebookScreen->selectedDiaryDay, 36);
  EXPECT_TRUE(InkIn(436, 297, 787, 318, kPaper));
  g_MouseState->mButton = 1;
  Frames(1);
  g_MouseState->mButton = 0;
  ASSERT_EQ(g_NotebookScreen->page, 3);
  At(580, 340);  // the house (place 7)
  Frames(1);
  h_.clock().Advance(400);
  Frames(1);
  EXPECT_EQ(g_NotebookScreen->placePhase, 2);
  EXPECT_TRUE(InkIn(41, 442, 341, 593, kPaper));
  g_MouseState->rButton = 1;
  Frames(1);
  g_MouseState->rButton = 0;
  EndFade();
  Frames(1);
  EXPECT_EQ(g_GameMain->mode, MODE_MESSAGE);
  EXPECT_EQ(g_Scenario->notePage, 3);

  // opened again by the window's notebook button: on the map page it was left on
  const RECT& button = g_QuickMenuHitRect[9];
  At((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  Frames(1);
  Click();
  for (int i = 0; i < 200 && g_GameMain->mode != MODE_NOTEBOOK; ++i) Frames(1);
  ASSERT_EQ(g_GameMain->mode, MODE_NOTEBOOK);
  EndFade();
  EXPECT_EQ(g_NotebookScreen->page, 3);
}

}  // namespace
}  // namespace velmora::test
