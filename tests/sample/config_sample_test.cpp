// The sample game's configuration screen, opened from its title: every picture
// of the main page and the voice page is found at the size its cells need, and
// the voice page's samples play for the person the story meets first and for
// every other voice.
#include <gtest/gtest.h>

#include "graphics/dib.h"
#include "platform/dsound.h"
#include "scenario/scenario.h"
#include "screens/config_screen.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "sound/sound_channel.h"
#include "tests/sample/sample_fixture.h"

namespace velmora::test {
namespace {

class SampleConfig : public SampleGameTest {
 protected:
  // Runs frames with Ctrl held (timed states end at once) until the screen is in state.
  void RunTo(std::uint8_t state) {
    g_MouseState->ctrl = 1;
    for (int i = 0; i < 20 && !(g_ConfigScreen && g_ConfigScreen->state == state); ++i) h_.RunFrames(1);
    g_MouseState->ctrl = 0;
    ASSERT_NE(g_ConfigScreen, nullptr);
    ASSERT_EQ(g_ConfigScreen->state, state);
  }
  void ClickAt(int x, int y) {
    g_MouseState->x = x;
    g_MouseState->y = y;
    h_.RunFrames(1);
    g_MouseState->lButton = 1;
    h_.RunFrames(1);
    g_MouseState->lButton = 0;
  }
};

TEST_F(SampleConfig, BothPagesHaveTheirPicturesAndTheVoicePagePlaysItsSamples) {
  // the story's first scene meets person 2, whom the voice page shows as entry 1
  g_Scenario->speakerStage[2] = 1;
  g_Scenario->openedFromPlay = 0;
  g_GameMain->mode = MODE_CONFIG;
  RunTo(3);
  ExpectAtLeast(21, 800, 600);
  ExpectAtLeast(24, 322, 137);
  ExpectAtLeast(27, 1, 1);
  // the base draws the OK button: its face differs from the panel beside it
  EXPECT_NE(cdib[19]->GetPixel(700, 425) & 0xFFFFFF, cdib[19]->GetPixel(700, 495) & 0xFFFFFF);
  ClickAt(500, 465);
  RunTo(12);
  ExpectAtLeast(31, 800, 600);
  ExpectAtLeast(34, 331, 132);
  ExpectAtLeast(35, 760, 38 * 27);
  // entry 1's plate is drawn in the clean page; entry 0's person is not met
  EXPECT_NE(cdib[33]->GetPixel(12 + 398 + 4, 57 + 18) & 0xFFFFFF, cdib[33]->GetPixel(12 + 4, 57 + 18) & 0xFFFFFF);
  ClickAt(302 + 398 + 10, 62 + 5);
  ASSERT_NE(g_VoiceChannel[0], nullptr);
  EXPECT_FALSE(g_VoiceChannel[0]->IsStopped()) << "entry 1's sample is in the game";
  ClickAt(302 + 398 + 10, 62 + 38 * 13 + 5);
  ASSERT_NE(g_VoiceChannel[0], nullptr);
  EXPECT_FALSE(g_VoiceChannel[0]->IsStopped()) << "the sample of every other voice is in the game";
  EXPECT_EQ(g_ConfigScreen->sampleEntry, 28);
}

}  // namespace
}  // namespace velmora::test
