// The sample game saved and loaded again: the story's first line waits, the
// save screen (opened as the message window's quick menu opens it) writes slot
// 0, the game goes back to the title, the load screen (opened as the title's
// Load item opens it) reads slot 0, and the same screen stands again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "graphics/dib.h"
#include "platform/sjis.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "screens/load_screen.h"
#include "screens/save_screen.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "tests/sample/sample_fixture.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

class SampleSaves : public SampleGameTest {
 protected:
  SampleSaves() : SampleGameTest(false) {}
  void SetUp() override {
    SampleGameTest::SetUp();
    if (HasFatalFailure()) return;
    g_SystemData.autoCursor = 0;
  }
  static CMouseState& mouse() { return *g_MouseState; }
  void Frame() {
    h_.clock().Advance(25);
    h_.RunFrames(1);
  }
  // A frame with the skip key held: every fade of the screens ends at once.
  void Skip() {
    mouse().ctrl = 1;
    Frame();
    mouse().ctrl = 0;
  }
  void ClickAt(int x, int y) {
    mouse().x = x;
    mouse().y = y;
    Frame();
    mouse().lButton = 1;
    Frame();
    mouse().lButton = 0;
  }
  template <class P>
  bool SkipUntil(P done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Skip();
    }
    return done();
  }
  // Slot 0: picked, answered yes, the box gone again.
  void PickSlotZero() {
    ClickAt(300, 123);
    ASSERT_TRUE(SkipUntil([] {
      const CSlotScreen* s = g_GameMain->mode == MODE_SAVE ? static_cast<CSlotScreen*>(g_SaveScreen) : g_LoadScreen;
      return s && s->state == 7;
    }));
    ClickAt(349, 342);
  }
};

TEST_F(SampleSaves, SaveGoBackToTheTitleLoadAndTheSameScreenStands) {
  g_Scenario->LoadScript("start.s");
  g_GameMain->mode = MODE_SCRIPT;
  const std::string first = platform::Utf8ToCp932("……鐘が一つ？　九時を過ぎたばかりだというのに。");
  // played as a reader plays it, the clock running, each line clicked once
  // it is whole
  for (int i = 0; i < 2000 && !LineWaits(first); ++i) {
    // the opening movie is passed over (the playthrough plays it), as its end does
    if (g_GameMain->mode == MODE_OPENING_MOVIE) g_GameMain->mode = MODE_SCRIPT;
    mouse().lButton = g_GameMain->mode == MODE_MESSAGE && g_Scenario->subState == 3 && i % 5 == 0;
    Frame();
  }
  mouse().lButton = 0;
  ASSERT_TRUE(LineWaits(first));
  CDib shown;
  ASSERT_TRUE(shown.Create(nullptr, 800, 600, 32));
  CopyDib(&shown, 0, 0, cdib[CDIB_SCREEN], 0, 0, 800, 600);

  // the quick menu's Save
  message::TakeSnapshot(cdib[CDIB_SCREEN]);
  g_GameMain->returnMode = g_GameMain->mode;
  g_Scenario->openedFromPlay = 1;
  g_GameMain->mode = MODE_SAVE;
  ASSERT_TRUE(SkipUntil([] { return g_SaveScreen && g_SaveScreen->state == 3; }));
  PickSlotZero();
  ASSERT_TRUE(SkipUntil([] { return g_SaveScreen && g_SaveScreen->state == 3; }));
  EXPECT_EQ(fs::file_size(h_.dir().path() / "save" / "savefile00.sav"), 236180u);
  EXPECT_TRUE(h_.boxes().boxes().empty());
  mouse().rButton = 1;
  Frame();
  mouse().rButton = 0;
  ASSERT_TRUE(SkipUntil([] { return g_GameMain->mode == MODE_MESSAGE; }));

  // to the title, and its Load
  g_GameMain->mode = MODE_TITLE;
  for (int i = 0; i < 20; ++i) Skip();
  ASSERT_EQ(g_GameMain->mode, MODE_TITLE);
  g_Scenario->openedFromPlay = 0;
  g_GameMain->mode = MODE_LOAD;
  ASSERT_TRUE(SkipUntil([] { return g_LoadScreen && g_LoadScreen->state == 3; }));
  PickSlotZero();
  ASSERT_TRUE(SkipUntil([] { return g_GameMain->mode == MODE_MESSAGE; }));
  EXPECT_TRUE(h_.boxes().boxes().empty());
  Frame();
  EXPECT_TRUE(LineWaits(first));

  // the same screen: every pixel but the click-wait mark's 60 x 60 cell at
  // (658, 540), whose animation runs on frames and is no part of a save
  int differ = 0, left = 800, top = 600, right = -1, bottom = -1;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if ((x < 658 || x >= 718 || y < 540) &&
          ((shown.GetPixel(x, y) & 0xFFFFFF) != (cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF))) {
        ++differ;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
      }
  EXPECT_EQ(differ, 0) << "in (" << left << ", " << top << ")-(" << right << ", " << bottom << ")";
}

}  // namespace
}  // namespace velmora::test

