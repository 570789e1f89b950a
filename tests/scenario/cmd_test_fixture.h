// Runs assembler text through the real program: the harness starts the game
// headless on the fake clock, the text is assembled into script\<name>.s of
// the game folder, loaded, and run frame by frame in MODE_SCRIPT.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "tests/support/harness.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(h_.Start()); }

  // Assembles the text into the script folder and makes it the running script.
  void Load(std::string_view text, const char* name = "test.s") {
    tools::ScriptAssembly a = tools::AssembleScriptText(text, name);
    ASSERT_TRUE(a.ok()) << a.ErrorText();
    labels_ = a.labels;
    h_.dir().Write(std::string("script/") + name, std::string(a.file.begin(), a.file.end()));
    g_Scenario->LoadScript(name);
    g_GameMain->mode = MODE_SCRIPT;
  }
  int Run(int frames) { return h_.RunFrames(frames); }
  // Runs frames while the game stays in MODE_SCRIPT, at most limit; returns the frames run.
  int RunWhileScript(int limit) {
    int n = 0;
    while (n < limit && mode() == MODE_SCRIPT && Run(1) == 1) ++n;
    return n;
  }

  static std::uint8_t mode() { return g_GameMain->mode; }
  static CScenario& s() { return *g_Scenario; }
  // The program counter as an offset in the script.
  static std::int64_t pc() { return g_Scenario->scriptPc - g_Scenario->scriptBase; }
  std::int64_t label(const std::string& name) const { return labels_.at(name); }

  Harness h_;
  std::map<std::string, std::uint32_t> labels_;
};

}  // namespace velmora::test
