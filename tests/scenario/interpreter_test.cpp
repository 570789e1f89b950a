// The interpreter: one command a frame without sleeping, the box of an opcode
// without a command, the program counter over every string-carrying command,
// and commands, strings and jump targets that lie past the end of the script.
#include <cstdio>
#include <string>

#include "scenario/script_command.h"
#include "tests/scenario/cmd_test_fixture.h"

namespace velmora::test {
namespace {

using InterpreterTest = ScriptTest;

TEST_F(InterpreterTest, EachFrameRunsOneCommandInScriptModeWithoutSleeping) {
  Load(R"(
    SCR_SET_VAR var=1 value=0
    @loop:
    SCR_ADD_VAR var=1 value=1
    SCR_JUMP_LT var=1 value=3 target=@loop
    @done:
    SCR_SET_VAR var=2 value=9
    SCR_END
  )");
  // pc after each frame: add, jump back, add, jump back, add, jump on, set.
  const std::int64_t want[] = {8, 16, 8, 16, 8, 16, label("done"), label("done") + 8};
  const DWORD start = timeGetTime();
  for (std::int64_t at : want) {
    ASSERT_EQ(Run(1), 1);
    EXPECT_EQ(pc(), at);
    EXPECT_EQ(mode(), MODE_SCRIPT);
  }
  EXPECT_EQ(timeGetTime(), start) << "the script mode never sleeps";
  EXPECT_EQ(s().scriptVars[1], 3);
  EXPECT_EQ(s().scriptVars[2], 9);
}

TEST_F(InterpreterTest, AnOpcodeWithoutACommandShowsItsBoxEveryFrame) {
  for (int opcode : {31, 32, 124, 255}) {
    Load("SCR_SET_VAR var=1 value=1\n" + std::to_string(opcode) + "\nSCR_END\n");
    h_.boxes().Clear();
    ASSERT_EQ(Run(1), 1);
    EXPECT_TRUE(h_.boxes().boxes().empty());
    ASSERT_EQ(Run(2), 2);
    char want[64];
    std::snprintf(want, sizeof want, "Not Found ScrNo\n[%8d][0x000008]", opcode);
    ASSERT_EQ(h_.boxes().boxes().size(), 2u) << opcode;
    for (const auto& box : h_.boxes().boxes()) {
      EXPECT_EQ(box.text, want);
      EXPECT_EQ(box.caption, "Erorr");
      EXPECT_EQ(box.flags, MB_OK);
      EXPECT_EQ(box.owner, h_.window());
    }
    EXPECT_EQ(pc(), 8);
    EXPECT_EQ(mode(), MODE_SCRIPT);
  }
}

TEST_F(InterpreterTest, TheBoxAtTheFirstByteShowsOffsetZeroAsPrintfDoes) {
  Load("31\n");
  h_.boxes().Clear();
  ASSERT_EQ(Run(1), 1);
  ASSERT_EQ(h_.boxes().boxes().size(), 1u);
  EXPECT_EQ(h_.boxes().boxes()[0].text, "Not Found ScrNo\n[      31][00000000]");
}

// Every command with an inline string, whichever header byte holds its
// length, with the header the game gives it and with a longer one.
TEST_F(InterpreterTest, EveryStringCommandAdvancesByHeaderAndString) {
  int commands = 0;
  for (int op = 0; op < SCR_OP_COUNT; ++op) {
    const ScrOpcodeInfo& info = GetScrOpcodeInfo(static_cast<std::uint8_t>(op));
    if (!info.name || info.string == ScrStringLength::kNone) continue;
    if (op == SCR_LOAD_SCRIPT) continue;  // it moves to the new script: below
    ++commands;
    for (int extra : {0, 8}) {
      const std::string length = extra ? " length=" + std::to_string(info.headerLength + extra) : "";
      Load(std::string(info.name) + length + " \"xyz12\"\n@after:\nSCR_END\n");
      ASSERT_EQ(Run(1), 1);
      EXPECT_EQ(pc(), label("after")) << info.name << length;
      EXPECT_EQ(label("after"), info.headerLength + extra + 5) << info.name;
    }
  }
  EXPECT_EQ(commands, 17);
}

TEST_F(InterpreterTest, LoadScriptStartsTheNamedScriptAtItsFirstCommand) {
  WriteScript(h_, "next.s", "SCR_SET_VAR var=4 value=4\nSCR_END\n");
  Load("SCR_LOAD_SCRIPT name=\"next.s\"\n");
  ASSERT_EQ(Run(1), 1);
  EXPECT_STREQ(g_GameMain->scriptName, "next.s");
  EXPECT_EQ(pc(), 0);
  ASSERT_EQ(Run(1), 1);
  EXPECT_EQ(s().scriptVars[4], 4);
}

TEST_F(InterpreterTest, JumpWithHeaderLengthZeroStillJumps) {
  Load(R"(
    SCR_JUMP length=0 target=@there
    SCR_SET_VAR var=1 value=1
    @there:
    SCR_SET_VAR var=2 value=2
    SCR_END
  )");
  ASSERT_EQ(Run(2), 2);
  EXPECT_EQ(s().scriptVars[1], 0);
  EXPECT_EQ(s().scriptVars[2], 2);
}

// The end of a script is its trailing zero byte, which stays where it is;
// whatever lies past it brings the interpreter there and keeps it there.
TEST_F(InterpreterTest, NothingPastTheEndIsReadOrRun) {
  struct Case {
    const char* what;
    const char* text;
  } cases[] = {
      {"a header cut short", "SCR_SET_VAR var=1 value=1\n.bytes 4 8 1 0 5"},
      {"a string cut short", "SCR_SET_VAR var=1 value=1\n.bytes 16 4 0 200 \"bg\""},
      {"a string-length byte past the end", "SCR_SET_VAR var=1 value=1\n.bytes 34 8 0 0"},
      {"a header length past the end", ".bytes 4 200 1 0 1 0 0 0   ; SCR_SET_VAR var=1 value=1, length byte 200\nSCR_SET_VAR var=3 value=3"},
      {"a jump past the end", "SCR_SET_VAR var=1 value=1\nSCR_JUMP target=100000"},
      {"a jump before the start", "SCR_SET_VAR var=1 value=1\nSCR_JUMP target=-1"},
      {"a compare-jump past the end", "SCR_SET_VAR var=1 value=1\nSCR_JUMP_EQ var=1 value=1 target=0x7fffffff"},
      {"a jump to the end itself", "SCR_SET_VAR var=1 value=1\nSCR_JUMP target=@end\n@end:"},
  };
  for (const Case& c : cases) {
    Load(c.text);
    for (std::int32_t& v : s().scriptVars) v = 0;  // the variables outlive a load
    h_.boxes().Clear();
    ASSERT_EQ(Run(4), 4) << c.what;
    EXPECT_EQ(pc(), s().scriptLength) << c.what;
    EXPECT_EQ(s().scriptVars[1], 1) << c.what;
    EXPECT_EQ(s().scriptVars[3], 0) << c.what;
    EXPECT_TRUE(h_.boxes().boxes().empty()) << c.what;
  }
}

TEST_F(InterpreterTest, AProgramCounterOutsideTheScriptGoesToItsEnd) {
  Load("SCR_SET_VAR var=1 value=1\nSCR_END\n");
  s().scriptPc = s().scriptBase + 1000;  // as from a damaged saved offset
  ASSERT_EQ(Run(1), 1);
  EXPECT_EQ(pc(), s().scriptLength);
  EXPECT_EQ(s().scriptVars[1], 0);
}

// Found by the script fuzzer: the work slots past the ten whose names the
// controller keeps.
TEST_F(InterpreterTest, PictureLoadsIntoUnnamedSlotsKeepEveryName) {
  Load(R"(
    SCR_LOAD_BG slot=61 name="bg01"
    SCR_LOAD_EVENT_CG slot=10 name="ev01"
    SCR_LOAD_IMAGE slot=63 name="im01"
    @after:
    SCR_END
  )");
  ASSERT_EQ(Run(3), 3);
  EXPECT_EQ(pc(), label("after"));
  for (const auto& name : g_GameMain->layerName) EXPECT_STREQ(name, "");
}

}  // namespace
}  // namespace velmora::test
