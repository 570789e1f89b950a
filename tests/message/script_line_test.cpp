// One scene in our assembler's text through the real interpreter and message
// commands: a speaker line, a line with ruby, and a hidden line, with the
// history and the read flags they leave.
#include <gtest/gtest.h>

#include <string>

#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "tests/message/message_fixture.h"

namespace velmora::test {
namespace {

TEST_F(MessageTest, AScriptedSceneGoesThroughTheMessageCommands) {
  const std::int32_t before = g_GameMain->historyCount;
  RunScript(R"(
    SCR_SET_MESSAGE_ID id=21
    SCR_MESSAGE "＃真壁透"
    SCR_MESSAGE "<今日<きょう>は晴れ"
    SCR_SET_MESSAGE_ID id=22
    SCR_HIDDEN_MESSAGE "見えない"
    SCR_SET_VAR var=1 value=7
    @end: SCR_JUMP target=@end
  )");
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_MESSAGE && g_Scenario->subState == 3; }, 50));
  EXPECT_EQ(g_Scenario->namePlate, 1);
  // the speaker line is not counted; the line is, with its speaker
  EXPECT_EQ(g_GameMain->historyCount, before + 1);
  EXPECT_EQ(std::string(g_GameMain->historyName[before]), Sjis("真壁透"));
  // 今 52, 日 76, は 100, 晴 124, れ 148; きょう over 52..100 from 58
  Points ink;
  for (int x : {52, 76, 100, 124, 148}) ink.emplace(x, 16);
  for (int x : {58, 70, 82}) ink.emplace(x, 6);
  EXPECT_EQ(InkAt(g_TextLayerDib), ink);
  EXPECT_EQ(g_SystemData.readFlags[21], 0);

  g_MouseState->lButton = 1;
  ASSERT_TRUE(RunUntil([] { return g_Scenario->scriptVars[1] == 7; }, 50));
  EXPECT_EQ(g_SystemData.readFlags[21], 1);
  EXPECT_EQ(g_SystemData.readFlags[22], 1);  // the hidden line, counted and marked
  EXPECT_EQ(g_GameMain->historyCount, before + 2);
  EXPECT_EQ(g_Scenario->speakerName, nullptr);
}

}  // namespace
}  // namespace velmora::test
