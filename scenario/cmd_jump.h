// The conditional jumps of the flow and investigation commands.
#pragma once

#include <cstdint>

#include "scenario/scenario.h"
#include "shell/game_main.h"

// Jumps to the target offset when the condition holds, else goes on with the
// next command; either way the game stays in MODE_SCRIPT.
inline const std::uint8_t* ScrJumpIf(CScenario& s, const std::uint8_t* cmd, bool taken, std::int32_t target) {
  if (!taken) return s.ScrContinue(cmd);
  s.SetGameMode(MODE_SCRIPT);
  return s.ScrJump(target);
}
