// Scripts as outside data: any bytes as a script file (stored complemented;
// the seeds are assembled scripts) run through the real program's interpreter
// for a bounded number of frames.
// The interpreter and its handlers never read outside the script buffer.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/msgbox.h"
#include "platform/time.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/winmain.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

// Enough for a command, its wait mode and the script after it; few enough that
// a command repeated every frame (one whose header length is 0) stays cheap.
constexpr int kFrames = 32;

platform::ScopedFakeClock& Clock() {
  static auto* clock = new platform::ScopedFakeClock(10000);
  return *clock;
}

platform::ScopedMessageBoxHook& Boxes() {
  static auto* boxes = new platform::ScopedMessageBoxHook(IDOK);
  return *boxes;
}

// The program's start-up, done again after a script ended it.
bool Running() {
  if (g_GameMain && g_Scenario) return true;
  platform::ResetWindowSystem();
  int code = 0;
  return WinMainStartUp(nullptr, SW_SHOWNORMAL, &code) && g_GameMain && g_Scenario;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterScratchFolder();
  static const bool once = [] {
    // a lock of our own, so the game's single-instance rule sees no other copy
    setenv("XDG_RUNTIME_DIR", std::filesystem::current_path().c_str(), 1);
    mkdir("script", 0700);
    Clock();
    Boxes();
    return true;
  }();
  (void)once;
  if (!Running()) return 0;

  std::FILE* f = std::fopen("script/fuzz.s", "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  g_Scenario->LoadScript("fuzz.s");
  g_GameMain->mode = MODE_SCRIPT;
  // The frames straight through the controller (painting every frame would
  // cost most of the run), then one pass of the loop, which paints once.
  for (int frame = 0; frame < kFrames && g_GameMain; ++frame) {
    g_GameMain->RunFrame();
    Clock().clock().Advance(17);  // so the timed modes run their course
  }
  int code = 0;
  for (int passes = 0; passes < 100 && g_GameMain; ++passes) {
    const PumpResult r = WinMainPump(&code);
    if (r == PumpResult::kQuit || r == PumpResult::kFrame) break;
  }
  Boxes().Clear();
  return 0;
}
