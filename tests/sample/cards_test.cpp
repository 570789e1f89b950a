// The sample game's presentation sequences played from the built game folder:
// cards01.s's eye-catch, chapter card and second staff roll, on the fake clock
// with the sound mixed by hand. The modes passed, the card's loop, the roll's
// music and a screen of each are checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/dib.h"
#include "platform/dsound.h"
#include "scenario/scenario.h"
#include "sequences/staff_roll_screen_b.h"
#include "shell/game_main.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "sound/stream_buffer.h"
#include "tests/sample/sample_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/sound_channels.h"

namespace velmora::test {
namespace {

class SampleCards : public SampleGameTest {};

TEST_F(SampleCards, EyeCatchCardAndTheSecondRoll) {
  g_SystemData.bgmOff = 0;
  g_SystemData.seOff = 0;
  g_Scenario->LoadScript("cards01.s");
  g_GameMain->mode = MODE_SCRIPT;
  std::vector<int> modes;
  std::vector<std::int16_t> mix(2 * 1024);
  bool eyeShot = false, cardShot = false, rollShot = false, loopHeard = false, rollMusic = false;
  for (int frame = 0; frame < 5000; ++frame) {
    const std::uint8_t mode = Mode();
    // after the roll the story goes on to the trailers' script
    if (mode == MODE_SCRIPT && !modes.empty() && modes.back() == MODE_STAFF_ROLL_B) break;
    if (modes.empty() || modes.back() != mode) modes.push_back(mode);
    const CScenario& s = *g_Scenario;
    if (mode == MODE_EYECATCH && s.subState == 3 && !eyeShot) {
      eyeShot = true;
      EXPECT_TRUE(MatchesGoldenScreen("sample_eyecatch", 0xFF));
    }
    if (mode == MODE_CHAPTER_CARD && s.subState == 1 && s.subState2 == 2 && !cardShot) {
      cardShot = true;
      loopHeard = Playing(g_SeChannel[2]);
      EXPECT_TRUE(MatchesGoldenScreen("sample_chapter_card", 0xFF));
    }
    if (mode == MODE_STAFF_ROLL_B && g_StaffRollScreenB && g_StaffRollScreenB->state == 3 && !rollShot) {
      rollShot = true;
      rollMusic = g_BgmChannel && s.bgmNameCopy && std::string(s.bgmNameCopy) == "bgm042.ogg";
      EXPECT_TRUE(MatchesGoldenScreen("sample_staff_roll_b", 0xFF));
    }
    // the roll's two minutes in quarter seconds, the rest at the game's pace
    const bool roll = mode == MODE_STAFF_ROLL_B;
    h_.clock().Advance(roll ? 250 : 17);
    platform::MixForTest(mix.data(), 1024);
    ASSERT_EQ(h_.RunFrames(1), 1);
  }
  modes.push_back(Mode());
  EXPECT_EQ(modes, (std::vector<int>{MODE_SCRIPT, MODE_EYECATCH, MODE_SCRIPT, MODE_CHAPTER_CARD, MODE_SCRIPT,
                                     MODE_STAFF_ROLL_B, MODE_SCRIPT}));
  EXPECT_TRUE(eyeShot && cardShot && rollShot);
  EXPECT_TRUE(loopHeard);
  EXPECT_TRUE(rollMusic);
}

}  // namespace
}  // namespace velmora::test
