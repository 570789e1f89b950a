// The sample game's scene replay, played from the built game folder: the
// list shows its scene locked, the story's epilogue unlocks it, and the list
// then plays it and comes back to itself.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "screens/scene_replay_screen.h"
#include "shell/game_main.h"
#include "shell/system_data.h"
#include "tests/sample/sample_fixture.h"

namespace velmora::test {
namespace {

// A point inside the first scene's slot.
constexpr int kSceneX = 100, kSceneY = 140;

class SampleReplay : public SampleGameTest {
 protected:
  // Frames as a reader plays them, clicking each line once it is drawn whole,
  // until done() holds; false when it never does.
  bool PlayUntil(const std::function<bool()>& done, int limit = 4000) {
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      ReleaseHeld();
      if (LineWaiting() && frame % 5 == 0) {
        NoteLine();
        Press(400, 300);
      }
      if (!MixedFrame()) return false;
    }
    return done();
  }
  // A click on the list, held through one frame.
  void ClickList(int x, int y) {
    Press(x, y);
    MixedFrame();
  }
  // The list waits for input (the extras item of the title sets replayMode).
  bool EnterList() {
    g_Scenario->replayMode = 1;
    g_GameMain->mode = MODE_SCENE_REPLAY;
    return PlayUntil([] { return g_SceneReplayScreen && g_SceneReplayScreen->state == 2; });
  }
};

TEST_F(SampleReplay, TheEpilogueUnlocksTheFirstSceneWhichThenReplaysFromTheList) {
  ASSERT_TRUE(EnterList());
  EXPECT_EQ(g_SystemData.sceneUnlocked[0], 0);
  ClickList(kSceneX, kSceneY);
  PlayUntil([] { return false; }, 4);
  EXPECT_EQ(Mode(), MODE_SCENE_REPLAY) << "a locked scene does not start";
  EXPECT_EQ(g_SceneReplayScreen->state, 2);

  // the story reaches its epilogue
  g_Scenario->replayMode = 0;
  g_Scenario->LoadScript("05a_0315_0320.s");
  g_GameMain->mode = MODE_SCRIPT;
  // (the story goes on to the evening's look back, as far as it is played)
  ASSERT_TRUE(PlayUntil([] { return std::strcmp(g_GameMain->scriptName, "ending01.s") == 0; }));
  EXPECT_TRUE(Saw("止めた者がいれば、動かす者もいる。時計は正直ですよ。"));
  EXPECT_EQ(g_SystemData.sceneUnlocked[0], 1);

  // the list now shows the scene's thumbnail and plays it
  ASSERT_TRUE(EnterList());
  const CDib* thumbs = cdib[4];
  ASSERT_NE(thumbs, nullptr);
  ASSERT_EQ(thumbs->GetWidth(), 720);
  for (auto [x, y] : {std::pair{55, 42}, std::pair{120, 90}, std::pair{170, 130}})
    EXPECT_EQ(cdib[CDIB_SCREEN]->GetPixel(16 + x, 80 + y) & 0xFFFFFF, thumbs->GetPixel(x, y) & 0xFFFFFF);
  lines_.clear();
  ClickList(kSceneX, kSceneY);
  EXPECT_EQ(g_SceneReplayScreen->state, 3) << "the scene starts";
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_SCRIPT; }));
  EXPECT_STREQ(g_GameMain->scriptName, "05a_0315_0320.s");
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_SCENE_REPLAY; }));
  EXPECT_TRUE(Saw("止めた者がいれば、動かす者もいる。時計は正直ですよ。"));
  ASSERT_TRUE(PlayUntil([] { return g_SceneReplayScreen && g_SceneReplayScreen->state == 2; }));
  for (const auto& box : h_.boxes().boxes()) ADD_FAILURE() << "message box: " << box.caption << ": " << box.text;
}

}  // namespace
}  // namespace velmora::test
