// The sample game's backlog, system menu and exit dialog, played from the
// built game folder over the lines of menus01.s: the wheel opens the history
// with the sample's pictures, a voiced entry replays its voice, and a right
// click opens the system menu, whose exit dialog cancels back into it.
#include <gtest/gtest.h>

#include <functional>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "screens/backlog_screen.h"
#include "screens/system_menu.h"
#include "shell/game_main.h"
#include "shell/system_data.h"
#include "sound/ogg_source.h"
#include "sound/sound_channel.h"
#include "tests/sample/sample_fixture.h"

namespace velmora::test {
namespace {

class SampleMenus : public SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    if (HasFatalFailure()) return;
    g_SystemData.rightClickAction = 0;
    g_SystemData.voiceOff = 0;
  }

  // Frames with the clock and the mixer running, until done() holds.
  bool PlayUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      if (!MixedFrame()) return false;
      ReleaseHeld();  // a press lasts one frame
    }
    return done();
  }
  void Hover(int x, int y) { h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
  // Reads the script's lines up to the one whose history entry is number n.
  bool ReadTo(int n) {
    for (int line = 0; line < 2 * n; ++line) {
      if (!PlayUntil(LineWaiting)) return false;
      if (g_GameMain->historyCount >= n) return true;
      Press(400, 300);
      PlayUntil([] { return !LineWaiting(); }, 20);
    }
    return false;
  }
};

TEST_F(SampleMenus, TheBacklogAndTheSystemMenuRunOverTheScene) {
  g_Scenario->LoadScript("menus01.s");
  g_GameMain->mode = MODE_SCRIPT;
  ASSERT_TRUE(ReadTo(6)) << "mode " << int(Mode()) << " sub " << int(g_Scenario->subState) << " history "
                         << g_GameMain->historyCount;

  // the wheel opens the history on the five lines before the one shown
  h_.Wheel(120);
  ASSERT_TRUE(PlayUntil([] { return g_BacklogScreen && g_BacklogScreen->state == 2; }));
  CBacklogScreen& b = *g_BacklogScreen;
  EXPECT_EQ(b.topEntry, 1);
  ASSERT_NE(cdib[22], nullptr);
  EXPECT_EQ(cdib[22]->GetWidth(), 110);  // the sample's button sheet
  // entry 1, the first voiced line, sits in the top box: hovering lights it
  EXPECT_STREQ(g_GameMain->historyVoice[1], "tak_0001.ogg");
  const std::uint32_t before = cdib[CDIB_SCREEN]->GetPixel(300, 3);
  Hover(300, 60);
  PlayUntil([&] { return b.hover == 1; }, 5);
  EXPECT_NE(cdib[CDIB_SCREEN]->GetPixel(300, 3), before);
  Press(300, 60);
  PlayUntil([] { return g_VoiceChannel[0] != nullptr; }, 5);
  ASSERT_NE(g_VoiceChannel[0], nullptr);
  EXPECT_TRUE(g_VoiceChannel[0]->source->IsOpen());
  Press(300, 60, true);
  ASSERT_TRUE(PlayUntil(LineWaiting));
  EXPECT_EQ(g_VoiceChannel[0], nullptr);

  // a right click opens the system menu; its exit dialog cancels back into it
  Press(400, 300, true);
  ASSERT_TRUE(PlayUntil([] { return g_SystemMenu && g_SystemMenu->state == 4; }));
  Hover(760, 375);
  PlayUntil([] { return g_SystemMenu->hover == 5; }, 5);
  Press(760, 375);
  ASSERT_TRUE(PlayUntil([] { return g_SystemMenu->state == 13; }));
  ASSERT_NE(cdib[31], nullptr);
  EXPECT_EQ(cdib[31]->GetWidth(), 784);  // the sample's dialog sheet
  Press(400, 300, true);
  ASSERT_TRUE(PlayUntil([] { return g_SystemMenu->state == 4; }));
  Press(400, 300, true);
  ASSERT_TRUE(PlayUntil(LineWaiting));
  for (const auto& box : h_.boxes().boxes()) ADD_FAILURE() << "message box: " << box.caption << ": " << box.text;
}

}  // namespace
}  // namespace velmora::test
