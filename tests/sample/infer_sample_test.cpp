// The sample game's deduction, played from the built game folder: a wrong
// person is heard and asked again, the right one and the right item lead on
// to the chapter's close.
#include <gtest/gtest.h>

#include <functional>

#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "tests/sample/sample_fixture.h"

namespace velmora::test {
namespace {

class SampleInference : public SampleGameTest {
 protected:
  // One frame as the reader plays it: a drawn line is clicked on; a button
  // pressed is let go after the frame it was down in.
  bool Frame() {
    if (LineWaiting() && ++wait_ % 4 == 0) {
      NoteLine();
      Press(400, 300);
    }
    const bool ran = MixedFrame();
    ReleaseHeld();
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
  // An entry of the list picked, then the decide button once it shows.
  void Answer(int x, int y) {
    ASSERT_TRUE(PlayUntil(Picking));
    Press(x, y);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(PlayUntil([] { return g_Scenario->inferPhase == 2; }, 5));
    Press(600, 560);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(PlayUntil([] { return Mode() != MODE_INFER_ANSWER; }, 100));
  }

  int wait_ = 0;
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
