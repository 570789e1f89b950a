// The variable and flow commands, run as scripts through the interpreter.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "graphics/dib.h"
#include "shell/system_data.h"
#include "tests/scenario/cmd_test_fixture.h"

namespace velmora::test {
namespace {

// The two extremes expose a wrong compare: read as unsigned, kMin is 0x80000000 and ranks above
// kMax, and a compare by subtraction would overflow on kMax - kMin.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

using FlowTest = ScriptTest;

// Each case assembles its own small script. Variable 7 holds the left operand, and variable 8
// records the path: 1 when execution falls through, 2 when it lands on @yes. Both paths write
// variable 8, so a result left by the previous case can't pass for this one.
TEST_F(FlowTest, CompareJumpsAreSignedAndTakeTheIndexFromTheWholeWord) {
  struct Case {
    const char* op;
    std::int32_t var, value;
    bool taken;
  } cases[] = {
      {"JUMP_EQ", 5, 5, true},      {"JUMP_EQ", 5, 6, false},     {"JUMP_EQ", kMin, kMin, true},
      {"JUMP_NE", 5, 5, false},     {"JUMP_NE", -1, 1, true},     {"JUMP_NE", kMax, kMin, true},
      {"JUMP_GT", 5, 5, false},     {"JUMP_GT", 0, -1, true},     {"JUMP_GT", kMax, kMin, true},
      {"JUMP_GT", kMin, kMax, false}, {"JUMP_GT", -3, -5, true},  {"JUMP_GT", -1, 0, false},
      {"JUMP_LT", 5, 5, false},     {"JUMP_LT", -1, 0, true},     {"JUMP_LT", kMin, kMax, true},
      {"JUMP_LT", kMax, kMin, false}, {"JUMP_LT", -5, -3, true},  {"JUMP_LT", 0, -1, false},
      {"JUMP_GE", 5, 5, true},      {"JUMP_GE", -2, -1, false},   {"JUMP_GE", kMax, kMin, true},
      {"JUMP_GE", kMin, kMin, true}, {"JUMP_GE", kMin, kMax, false},
      {"JUMP_LE", 5, 5, true},      {"JUMP_LE", -1, -2, false},   {"JUMP_LE", kMin, kMax, true},
      {"JUMP_LE", kMax, kMax, true}, {"JUMP_LE", kMax, kMin, false},
  };
  for (const Case& c : cases) {
    std::string text = "SCR_SET_VAR var=7 value=" + std::to_string(c.var) + "\n" + "SCR_" + c.op +
                       " var=7 value=" + std::to_string(c.value) +
                       " target=@yes\n"
                       "SCR_SET_VAR var=8 value=1\n"
                       "SCR_END\n"
                       "@yes: SCR_SET_VAR var=8 value=2\n"
                       "SCR_END\n";
    Load(text);
    // Either path runs four commands: the set, the jump, one write to variable 8 and SCR_END. The
    // limit of 10 only stops a script that fails to end.
    EXPECT_EQ(RunWhileScript(10), 4) << "one frame a command, MODE_SCRIPT until SCR_END";
    EXPECT_EQ(s().scriptVars[8], c.taken ? 2 : 1) << c.op << " " << c.var << " " << c.value;
  }
}

// Out-of-range indices must neither write nor compare. The NE on 256 and the EQ on -1 would both
// jump if a missing variable read as 0, so reaching @good without touching variable 9 shows that
// they fall through. The LT then jumps because variable 1 holds -1.
TEST_F(FlowTest, AddWrapsAndAnIndexOutsideTheVariablesChangesNothing) {
  Load(R"(
    SCR_ADD_VAR var=1 value=-1
    SCR_SET_VAR var=2 value=2147483647
    SCR_ADD_VAR var=2 value=1
    SCR_SET_VAR var=256 value=99       ; bytes 2 and 3 are 0, 1
    SCR_ADD_VAR var=0xffff value=99
    SCR_SET_VAR var=7 value=-7
    SCR_JUMP_NE var=256 value=12345 target=@bad
    SCR_JUMP_EQ var=-1 value=0 target=@bad
    SCR_JUMP_LT var=1 value=0 target=@good
    @bad: SCR_SET_VAR var=9 value=1
    @good: SCR_END
  )");
  // Taken after Load and before the first frame, so the comparison below sees just what the
  // script's commands changed.
  std::int32_t before[256];
  std::memcpy(before, s().scriptVars, sizeof before);
  EXPECT_EQ(RunWhileScript(20), 10);
  EXPECT_EQ(s().scriptVars[1], -1);
  EXPECT_EQ(s().scriptVars[2], kMin);
  EXPECT_EQ(s().scriptVars[7], -7);
  EXPECT_EQ(s().scriptVars[9], 0) << "a compare on a variable outside the table never jumps";
  // An index cut to its low byte would turn 256 into 0 and 0xffff into 255, so those two entries
  // would show a stray write.
  for (int i : {0, 3, 255}) EXPECT_EQ(s().scriptVars[i], before[i]) << i;
  EXPECT_EQ(mode(), MODE_TITLE);
}

TEST_F(FlowTest, JumpsIgnoreTheHeaderLengthAndStopAtTheEndOfTheScript) {
  Load(R"(
    @top: SCR_ADD_VAR var=4 value=1
    SCR_JUMP_GE var=4 value=2 target=@out
    SCR_JUMP length=0 target=@top
    @out: SCR_JUMP target=100000
  )");
  // Five frames are add (1), a compare that fails, the jump to @top, add (2), and a compare that
  // goes to @out. The limit stops the run before the jump at @out executes, so its effect can be
  // checked on its own below.
  EXPECT_EQ(RunWhileScript(5), 5);
  EXPECT_EQ(s().scriptVars[4], 2) << "the jump to offset 0 restarted the script";
  EXPECT_EQ(pc(), label("out"));
  Run(1);
  EXPECT_EQ(pc(), s().scriptLength) << "a target past the end is the trailing zero byte";
  EXPECT_EQ(mode(), MODE_SCRIPT);
}

TEST_F(FlowTest, EndGoesToTheTitleOrBackToTheReplayList) {
  Load("SCR_END\nSCR_END\n");
  // A rectangle unlike the full screen, so the 800 x 600 checks can pass only if SCR_END itself
  // sets it.
  g_GameMain->dirtyRect = RECT{1, 2, 3, 4};
  Run(1);
  EXPECT_EQ(mode(), MODE_TITLE);
  EXPECT_EQ(pc(), 4) << "the script stays loaded, past the command";
  EXPECT_EQ(g_GameMain->dirtyRect.right, 800);
  EXPECT_EQ(g_GameMain->dirtyRect.bottom, 600);

  // In a replay the same command leads to the replay list and takes replayMode from 3 back to 1.
  Load("SCR_END\n");
  s().replayMode = 3;
  Run(1);
  EXPECT_EQ(mode(), MODE_SCENE_REPLAY);
  EXPECT_EQ(s().replayMode, 1);
}

// In a replay the command is still consumed: the counter moves past its 4 bytes while the mode
// stays put, so the scene carries on with the next command.
TEST_F(FlowTest, SetModeWritesTheModeExceptInAReplay) {
  Load("SCR_SET_MODE mode=7\n");
  Run(1);
  EXPECT_EQ(mode(), 7);
  Load("SCR_SET_MODE mode=26\nSCR_SET_VAR var=1 value=1\n");
  s().replayMode = 1;
  Run(1);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(pc(), 4);
}

TEST_F(FlowTest, LoadScriptClearsThePicturesAndNamesAndSwitchesFiles) {
  WriteScript(h_, "next.s", "SCR_SET_VAR var=3 value=33\n");
  // Fills what the command has to clear. The old picture is deleted first because slot 1 survives
  // the first half of the test and would leak when dress runs again.
  auto dress = [] {
    for (int slot = 1; slot <= 9; ++slot) {
      delete cdib[slot];
      cdib[slot] = new CDib;
    }
    std::strcpy(g_GameMain->layerName[1], "bg01");
    std::strcpy(g_GameMain->spriteName[14], "chara");
    g_GameMain->spriteX[14] = 400;
    g_GameMain->spriteVisible[14] = 1;
    g_GameMain->spriteParam[14] = 2;
    g_Scenario->timerActive = 1;
  };
  auto undressed = [] {
    for (int slot = 2; slot <= 9; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    EXPECT_NE(cdib[1], nullptr) << "slots 0 and 1 stay";
    EXPECT_EQ(g_GameMain->layerName[1][0], 0);
    EXPECT_EQ(g_GameMain->spriteName[14][0], 0);
    EXPECT_EQ(g_GameMain->spriteX[14], 0);
    EXPECT_EQ(g_GameMain->spriteVisible[14], 0);
    EXPECT_EQ(g_GameMain->spriteParam[14], 0);
    EXPECT_EQ(g_Scenario->timerActive, 0);
  };

  Load("SCR_SET_VAR var=3 value=1\nSCR_LOAD_SCRIPT name=\"next.s\"\n");
  dress();
  // The first frame sets variable 3 and the second changes the script. The counter is then at 0
  // with nothing of next.s run yet, so the 33 appears only after one more frame.
  Run(2);
  undressed();
  EXPECT_STREQ(g_GameMain->scriptName, "next.s");
  EXPECT_EQ(pc(), 0);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  Run(1);
  EXPECT_EQ(s().scriptVars[3], 33) << "the variables survive the change";

  // a replayed scene clears the same, then goes on in its own script
  Load("SCR_LOAD_SCRIPT name=\"next.s\"\nSCR_SET_VAR var=3 value=2\n");
  // Variable 3 still holds 33 from the first half. Reading 2 after two frames shows that the
  // command after SCR_LOAD_SCRIPT ran in test.s and that next.s was not entered.
  s().replayMode = 1;
  dress();
  Run(2);
  undressed();
  EXPECT_STREQ(g_GameMain->scriptName, "test.s");
  EXPECT_EQ(s().scriptVars[3], 2);
}

// Of the 200 characters 127 are kept, followed by the terminator that the std::string conversion
// below relies on.
TEST_F(FlowTest, AScriptNameLongerThanItsFieldIsCut) {
  std::string name(200, 'n');
  Load("SCR_LOAD_SCRIPT name=\"" + name + "\"\n");
  Run(1);
  EXPECT_EQ(std::string(g_GameMain->scriptName), name.substr(0, 127));
  EXPECT_EQ(s().scriptLength, 0) << "no such file: an empty script";
  EXPECT_EQ(mode(), MODE_SCRIPT);
}

// Valid scenes end at 19 and valid endings at 7, so each table is tried at its last entry and one
// past it. Ending 7 is set before the jumps and ending 6 never is, so only the third jump may be
// taken, skipping @bad.
TEST_F(FlowTest, PersistentFlagsStayInsideTheirTables) {
  Load(R"(
    SCR_UNLOCK_SCENE scene=19
    SCR_UNLOCK_SCENE scene=20
    SCR_SET_ENDING_FLAG ending=7
    SCR_SET_ENDING_FLAG ending=8
    SCR_SET_ENDING_FLAG ending=-1
    SCR_JUMP_ENDING_FLAG ending=-1 target=@bad
    SCR_JUMP_ENDING_FLAG ending=6 target=@bad
    SCR_JUMP_ENDING_FLAG ending=7 target=@good
    @bad: SCR_SET_VAR var=9 value=1
    @good: SCR_SET_CLEAR_STAGE stage=3
  )");
  // Five setters, three jumps and the clear stage make nine frames. The script has no SCR_END, so
  // the limit is what stops it.
  EXPECT_EQ(RunWhileScript(9), 9);
  EXPECT_EQ(g_SystemData.sceneUnlocked[19], 1);
  EXPECT_EQ(g_SystemData.endingSeen[7], 1);
  EXPECT_EQ(g_SystemData.endingSeen[0], 0) << "scene 20 is not ending 0";
  EXPECT_EQ(g_SystemData.spare1E0, 0) << "ending 8 is outside the table";
  EXPECT_EQ(s().scriptVars[9], 0);
  EXPECT_EQ(g_SystemData.clearStage, 3);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  std::ifstream file(h_.dir().path() / "save" / "Config.dat", std::ios::binary);
  // The extra parentheses around the first iterator keep this a variable; without them the line
  // would declare a function.
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), sizeof(SystemData)) << "the system data is written at once";
  // The clear stage's place in the file is part of the check: the 3 must be at offset 0x24.
  EXPECT_EQ(bytes[0x24], 3);
}

// With two searches on hotspot 3, a count of -128 must not jump, so having at least the given
// count is not enough. Hotspots 20 and -1 ask for 0, which would match if an index outside the
// table read as an empty counter.
TEST_F(FlowTest, MapAndSearchCountJumps) {
  Load(R"(
    SCR_JUMP_MAP_FLAG target=@bad
    SCR_JUMP_SEARCH_COUNT hotspot=3 count=-128 target=@bad
    SCR_JUMP_SEARCH_COUNT hotspot=20 count=0 target=@bad
    SCR_JUMP_SEARCH_COUNT hotspot=-1 count=0 target=@bad
    SCR_JUMP_SEARCH_COUNT hotspot=3 count=2 target=@next
    @bad: SCR_SET_VAR var=9 value=1
    @next: SCR_SET_VAR var=9 value=0
    SCR_JUMP_MAP_FLAG target=@done
    SCR_SET_VAR var=9 value=2
    @done: SCR_END
  )");
  s().searchCount[3] = 2;
  Run(5);
  EXPECT_EQ(pc(), label("next"));
  // Raised midway so that one script tries both states: the first map jump ran with the flag down
  // and fell through, while the second must skip the write of 2 to variable 9.
  s().mapFlag = 1;
  Run(2);
  EXPECT_EQ(pc(), label("done"));
  EXPECT_EQ(s().scriptVars[9], 0);
}

// Refused values follow accepted ones, so a refusal shows as the earlier value still standing: day
// 5 outlasts -1, and id 59999 outlasts 60000 and -1.
TEST_F(FlowTest, OneByteSetters) {
  Load(R"(
    SCR_SET_DAY day=5
    SCR_SET_DAY day=-1
    SCR_SET_PARTICLE_LEVEL level=3
    SCR_SET_SAVED_BYTE value=200
    SCR_SET_PARTICLES on=1
    SCR_SET_MESSAGE_ID id=59999
    SCR_SET_MESSAGE_ID id=60000
    SCR_SET_MESSAGE_ID id=-1
  )");
  EXPECT_EQ(RunWhileScript(8), 8);
  EXPECT_EQ(s().dayNumber, 5) << "a negative day keeps the current one";
  EXPECT_EQ(s().particleLevel, 3);
  // 200 is above 127, so a signed byte would read back as -56.
  EXPECT_EQ(s().savedByte, 200);
  EXPECT_EQ(s().particlesOn, 1);
  EXPECT_EQ(s().messageId, 59999) << "an id outside the read flags is refused";
  // Zero is the boundary of the refusal: it replaces day 5, where -1 did not.
  Load("SCR_SET_DAY day=0\n");
  Run(1);
  EXPECT_EQ(s().dayNumber, 0);
}

}  // namespace
}  // namespace velmora::test
