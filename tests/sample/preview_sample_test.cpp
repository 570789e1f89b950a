// The sample game's previews, played from the built game folder by its script
// preview01.s: every picture the two sequences read is found at least as
// large as the windows they read of it, their music, effect and voices open,
// and the script goes on after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/dib.h"
#include "platform/dsound.h"
#include "scenario/scenario.h"
#include "sequences/preview_screen_a.h"
#include "sequences/preview_screen_b.h"
#include "shell/game_main.h"
#include "sound/ogg_source.h"
#include "sound/sound_channel.h"
#include "tests/sample/sample_fixture.h"

namespace velmora::test {
namespace {

class SamplePreviews : public SampleGameTest {
 protected:
  // Frames 250 ms apart until done() holds.
  template <class F>
  bool RunUntil(F done, int limit = 1200) {
    for (int k = 0; k < limit; ++k) {
      if (done()) return true;
      h_.clock().Advance(250);
      if (h_.RunFrames(1) != 1) return false;
    }
    return done();
  }
  static bool Opened(CSoundChannel* c) { return c && c->source && c->source->IsOpen(); }
};

TEST_F(SamplePreviews, BothPlayWithTheirPicturesAndSoundsAndTheScriptGoesOn) {
  g_Scenario->LoadScript("preview01.s");
  g_GameMain->mode = MODE_SCRIPT;
  ASSERT_TRUE(RunUntil([] { return g_PreviewScreenA != nullptr; }));
  ExpectAtLeast(2, 270, 266);  // the first lettering sheet
  // the four photograph blocks: each pair in its slots while its block runs
  for (int block = 0; block < 4; ++block) {
    const int step = 6 + 10 * block;
    ASSERT_TRUE(RunUntil([&] { return g_PreviewScreenA && g_PreviewScreenA->phase == 5 && g_PreviewScreenA->step == step; }));
    ExpectAtLeast(2, 496, 618);
    ExpectAtLeast(3, 1000, 750);
    ExpectAtLeast(4, 1000, 750);
    EXPECT_TRUE(Opened(g_BgmChannel));
  }
  ASSERT_TRUE(RunUntil([] { return g_PreviewScreenA && g_PreviewScreenA->phase == 7 && g_PreviewScreenA->step == 5; }));
  EXPECT_TRUE(Opened(g_SeChannel[0]));
  ExpectAtLeast(2, 598, 222);
  ExpectAtLeast(3, 800, 600);
  ExpectAtLeast(4, 800, 600);
  ExpectAtLeast(5, 200, 520);
  ASSERT_TRUE(RunUntil([] { return g_PreviewScreenA && g_PreviewScreenA->phase == 8; }));
  EXPECT_TRUE(Opened(g_VoiceChannel[0]));

  ASSERT_TRUE(RunUntil([] { return g_PreviewScreenB != nullptr; }));
  EXPECT_EQ(g_PreviewScreenA, nullptr);
  ASSERT_TRUE(RunUntil([] { return g_PreviewScreenB && g_PreviewScreenB->phase == 1 && g_PreviewScreenB->step == 9; }));
  EXPECT_TRUE(Opened(g_BgmChannel));
  EXPECT_TRUE(Opened(g_VoiceChannel[0]));
  ASSERT_TRUE(RunUntil([] { return g_PreviewScreenB && g_PreviewScreenB->phase == 2 && g_PreviewScreenB->step == 6; }));
  ExpectAtLeast(1, 570, 88);
  ExpectAtLeast(2, 1000, 650);
  ExpectAtLeast(3, 1000, 750);
  ExpectAtLeast(4, 1000, 650);
  ASSERT_TRUE(RunUntil([] { return g_PreviewScreenB && g_PreviewScreenB->phase == 2 && g_PreviewScreenB->step == 13; }));
  ExpectAtLeast(2, 1000, 650);
  ExpectAtLeast(3, 1000, 700);
  ExpectAtLeast(4, 1000, 650);
  ASSERT_TRUE(RunUntil([] { return g_PreviewScreenB && g_PreviewScreenB->phase == 2 && g_PreviewScreenB->step == 20; }));
  ExpectAtLeast(1, 200, 520);
  ExpectAtLeast(2, 800, 1000);
  ExpectAtLeast(3, 800, 600);
  ASSERT_TRUE(RunUntil([] { return g_PreviewScreenB && g_PreviewScreenB->phase == 2 && g_PreviewScreenB->step == 24; }));
  EXPECT_TRUE(Opened(g_VoiceChannel[0]));
  ASSERT_TRUE(RunUntil([] { return g_PreviewScreenB && g_PreviewScreenB->phase == 3; }));
  ExpectAtLeast(1, 296, 94);

  // after the second preview the script goes on (to the next morning's scene)
  ASSERT_TRUE(RunUntil([] { return g_GameMain->mode == MODE_SCRIPT; }));
  EXPECT_EQ(g_PreviewScreenB, nullptr);
}

}  // namespace
}  // namespace velmora::test
