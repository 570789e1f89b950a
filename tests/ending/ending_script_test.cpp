// The ending entered from a script: SCR_SET_MODE 28 plays it through the mode
// machine and the next command runs only once it has ended; during a replay
// the command keeps the script mode.
#include <gtest/gtest.h>

#include <string>

#include "scenario/scenario.h"
#include "sequences/ending_lines_screen.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "tests/ending/ending_fixture.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {
namespace {

class EndingScript : public EndingTest {};

TEST_F(EndingScript, TheScriptWaitsForTheEnding) {
  tools::ScriptAssembly s = tools::AssembleScriptText("SCR_SET_MODE mode=28\nSCR_SET_VAR var=7 value=5\n", "e.s");
  ASSERT_TRUE(s.ok()) << s.ErrorText();
  h_.dir().Write("script/e.s", std::string(s.file.begin(), s.file.end()));
  g_SystemData.endingSeen[1] = 1;  // so that the right button may end it
  for (std::uint8_t replay : {0, 1}) {
    SCOPED_TRACE(replay ? "in a replay" : "in play");
    g_Scenario->scriptVars[7] = 0;
    g_Scenario->replayMode = replay;
    g_Scenario->LoadScript("e.s");
    g_GameMain->mode = MODE_SCRIPT;
    h_.RunFrames(1);
    EXPECT_EQ(g_GameMain->mode, replay ? MODE_SCRIPT : MODE_ENDING_LINES);
    if (!replay) {
      h_.RunFrames(40);  // the set-up and the letterbox closing
      ASSERT_NE(g_EndingLinesScreen, nullptr);
      EXPECT_NE(g_EndingLinesScreen->phase, 0);
      EXPECT_EQ(g_Scenario->scriptVars[7], 0) << "the script waits";
      g_MouseState->rButton = 1;
      h_.RunFrames(1);
      EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
      EXPECT_EQ(g_EndingLinesScreen, nullptr) << "deleted in the frame it ends";
    }
    h_.RunFrames(1);
    EXPECT_EQ(g_Scenario->scriptVars[7], 5);
  }
  g_Scenario->replayMode = 0;
}

}  // namespace
}  // namespace velmora::test
