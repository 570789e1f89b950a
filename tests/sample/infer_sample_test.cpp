// The sample game's deduction, played from the built game folder: a wrong
// person is heard and asked again, the right one and the right item lead on
// to the chapter's close.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "platform/dsound.h"
#include "platform/sjis.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "tests/support/harness.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameMs = 25;
constexpr int kMixFrames = platform::kMixRate * kFrameMs / 1000;

class SampleInference : public ::testing::Test {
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
  // One frame as the reader plays it: a drawn line is clicked on; a button
  // pressed is let go after the frame it was down in.
  bool Frame() {
    const CScenario& s = *g_Scenario;
    if (Mode() == MODE_MESSAGE && s.subState == 3 && ++wait_ % 4 == 0) {
      if (s.messageText) lines_.push_back(s.messageText);
      Click(400, 300);
    }
    std::vector<std::int16_t> mix(2 * kMixFrames);
    h_.clock().Advance(kFrameMs);
    platform::MixForTest(mix.data(), kMixFrames);
    const bool ran = h_.RunFrames(1) == 1;
    if (held_) h_.Input(WM_LBUTTONUP, 0, 0);
    held_ = false;
    return ran;
  }
  bool PlayUntil(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (!Frame()) return false;
    }
    return done();
  }
  static bool Picking() { return Mode() == MODE_INFER_ANSWER && g_Scenario->subState == 2; }
  void Click(int x, int y) {
    h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    h_.Input(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    held_ = true;
  }
  // An entry of the list picked, then the decide button once it shows.
  void Answer(int x, int y) {
    ASSERT_TRUE(PlayUntil(Picking));
    Click(x, y);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(PlayUntil([] { return g_Scenario->inferPhase == 2; }, 5));
    Click(600, 560);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(PlayUntil([] { return Mode() != MODE_INFER_ANSWER; }, 100));
  }
  bool Saw(const std::string& utf8) const {
    const std::string line = platform::Utf8ToCp932(utf8);
    for (const std::string& l : lines_)
      if (l == line) return true;
    return false;
  }

  Harness h_;
  bool held_ = false;
  int wait_ = 0;
  std::vector<std::string> lines_;
};

TEST_F(SampleInference, AWrongPersonIsAskedAgainAndTheRightAnswersCloseTheChapter) {
  g_Scenario->LoadScript("infer01.s");
  g_GameMain->mode = MODE_SCRIPT;
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_INFER_INTRO; }));
  EXPECT_EQ(g_Scenario->personCount, 4);
  // 桐生沙耶, second in the list: wrong
  Answer(150, 127 + 10);
  EXPECT_EQ(g_Scenario->inferPick[0], 2);
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_INFER_INTRO; }));
  EXPECT_TRUE(Saw("いや、その人には九時十分に時計を止める理由がない。"));
  // 早瀬修一, third: right
  Answer(150, 148 + 10);
  EXPECT_EQ(g_Scenario->inferPick[0], 3);
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_INFER_INTRO; }));
  EXPECT_TRUE(Saw("早瀬君。時計を見て回っていたのは、止めるためだったんだね。"));
  EXPECT_EQ(g_Scenario->inferQuestion, 0);
  // the pendulum, second of the evidence
  Answer(200, 127 + 10);
  EXPECT_EQ(g_Scenario->inferPick[0], 11);
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_EYECATCH; }));
  EXPECT_TRUE(Saw("外れていた振り子。屋敷中の時計を止めたのは、振り子を外した手だ。"));
  EXPECT_FALSE(Saw("それでは、屋敷中の振り子は同じ一瞬に止まらない。"));
}

}  // namespace
}  // namespace velmora::test
