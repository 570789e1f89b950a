// The sample game's scene replay, played from the built game folder: the
// list shows its scene locked, the story's epilogue unlocks it, and the list
// then plays it and comes back to itself.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "platform/dsound.h"
#include "platform/sjis.h"
#include "scenario/scenario.h"
#include "screens/scene_replay_screen.h"
#include "shell/game_main.h"
#include "shell/system_data.h"
#include "tests/support/harness.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameMs = 25;
constexpr int kMixFrames = platform::kMixRate * kFrameMs / 1000;
// A point inside the first scene's slot.
constexpr int kSceneX = 100, kSceneY = 140;

class SampleReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetManualMixing(true);
    fs::copy(VELMORA_SAMPLE_GAME_DIR, h_.dir().path(), fs::copy_options::recursive);
    ASSERT_TRUE(h_.Start());
  }
  void TearDown() override {
    h_.Shutdown();
    platform::SetManualMixing(false);
  }
  static std::uint8_t Mode() { return g_GameMain->mode; }

  // Frames as a reader plays them, clicking each line once it is drawn whole,
  // until done() holds; false when it never does.
  bool PlayUntil(const std::function<bool()>& done, int limit = 4000) {
    std::vector<std::int16_t> mix(2 * kMixFrames);
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      if (held_) h_.Input(WM_LBUTTONUP, 0, 0);
      held_ = false;
      const CScenario& s = *g_Scenario;
      if (Mode() == MODE_MESSAGE && s.subState == 3 && frame % 5 == 0) {
        if (s.messageText) lines_.push_back(s.messageText);
        Click(400, 300);
      }
      h_.clock().Advance(kFrameMs);
      platform::MixForTest(mix.data(), kMixFrames);
      if (h_.RunFrames(1) != 1) return false;
    }
    return done();
  }
  void Click(int x, int y) {
    h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    h_.Input(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    held_ = true;
  }
  // A click on the list, held through one frame.
  void ClickList(int x, int y) {
    Click(x, y);
    std::vector<std::int16_t> mix(2 * kMixFrames);
    h_.clock().Advance(kFrameMs);
    platform::MixForTest(mix.data(), kMixFrames);
    h_.RunFrames(1);
  }
  // The list waits for input (the extras item of the title sets replayMode).
  bool EnterList() {
    g_Scenario->replayMode = 1;
    g_GameMain->mode = MODE_SCENE_REPLAY;
    return PlayUntil([] { return g_SceneReplayScreen && g_SceneReplayScreen->state == 2; });
  }
  bool Saw(const std::string& utf8) const {
    const std::string line = platform::Utf8ToCp932(utf8);
    for (const std::string& l : lines_)
      if (l == line) return true;
    return false;
  }

  Harness h_;
  bool held_ = false;
  std::vector<std::string> lines_;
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
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_TITLE; }));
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
