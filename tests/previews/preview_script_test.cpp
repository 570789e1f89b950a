// Both previews entered from a script: SCR_SET_MODE 32 or 33 plays the
// sequence and the next command runs only once it has ended; during a replay
// the command keeps the script mode and the sequence never plays.
#include <gtest/gtest.h>

#include <string>

#include "scenario/scenario.h"
#include "sequences/preview_screen_a.h"
#include "sequences/preview_screen_b.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "tests/previews/preview_fixture.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {
namespace {

class PreviewScript : public PreviewTest {};

TEST_F(PreviewScript, TheScriptWaitsForTheSequenceAndAReplaySkipsIt) {
  struct Case {
    int mode;
    int (*phase)();  // the running sequence's phase, or -1 when there is none
  } cases[] = {
      {MODE_PREVIEW_A, [] { return g_PreviewScreenA ? int{g_PreviewScreenA->phase} : -1; }},
      {MODE_PREVIEW_B, [] { return g_PreviewScreenB ? int{g_PreviewScreenB->phase} : -1; }},
  };
  for (const Case& c : cases) {
    const std::string text = "SCR_SET_MODE mode=" + std::to_string(c.mode) + "\nSCR_SET_VAR var=7 value=5\n";
    ASSERT_NE(WriteScript(h_, "p.s", text), 0u);
    for (std::uint8_t replay : {0, 1}) {
      SCOPED_TRACE("mode " + std::to_string(c.mode) + (replay ? " in a replay" : ""));
      g_Scenario->scriptVars[7] = 0;
      g_Scenario->replayMode = replay;
      g_Scenario->LoadScript("p.s");
      g_GameMain->mode = MODE_SCRIPT;
      h_.RunFrames(1);
      EXPECT_EQ(g_GameMain->mode, replay ? MODE_SCRIPT : c.mode);
      h_.RunFrames(1);
      if (!replay) {
        EXPECT_EQ(c.phase(), 1) << "the set-up ran";
        EXPECT_EQ(g_Scenario->scriptVars[7], 0) << "the script waits";
        g_MouseState->rButton = 1;
        h_.RunFrames(1);
        EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
        EXPECT_EQ(c.phase(), -1) << "the sequence is deleted in the frame it ends";
        h_.RunFrames(1);
      } else {
        EXPECT_EQ(c.phase(), -1);
      }
      EXPECT_EQ(g_Scenario->scriptVars[7], 5);
    }
  }
  g_Scenario->replayMode = 0;
}

}  // namespace
}  // namespace velmora::test
