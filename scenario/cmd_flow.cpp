// Variables, jumps, the end of the scenario, the mode switch, the change of
// script file, the persistent flags and the small one-byte setters. Every
// operand that names a table entry is checked: one outside its table leaves
// everything as it was and the script goes on with the next command.
#include <cstring>
#include <functional>

#include "graphics/dib.h"
#include "scenario/cmd_jump.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/system_data.h"

namespace {

constexpr std::uint32_t kVarCount = 256;
constexpr std::uint32_t kReadFlagCount = sizeof(SystemData::readFlags);
constexpr int kSceneCount = sizeof(SystemData::sceneUnlocked);
constexpr int kEndingCount = sizeof(SystemData::endingSeen);
constexpr int kHotspotCount = sizeof(CScenario::searchCount);

// The compare-jumps take the variable index from the whole word at 4 (the
// setters take it from bytes 2 and 3); an index outside the table never jumps.
template <typename Op>
const std::uint8_t* CompareJump(CScenario& s, const std::uint8_t* cmd) {
  std::uint32_t index = static_cast<std::uint32_t>(s.ScrWord(cmd, 4));
  bool taken = index < kVarCount && Op()(s.scriptVars[index], s.ScrWord(cmd, 8));
  return ScrJumpIf(s, cmd, taken, s.ScrWord(cmd, 12));
}

}  // namespace

const std::uint8_t* CScenario::CmdSetVar(const std::uint8_t* cmd) {
  std::uint16_t index = ScrUShort(cmd, 2);
  // clamp: the index comes from the script
  if (index < kVarCount) scriptVars[index] = ScrWord(cmd, 4);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdAddVar(const std::uint8_t* cmd) {
  std::uint16_t index = ScrUShort(cmd, 2);
  if (index < kVarCount) {
    // wraps like the 32-bit register it is
    std::uint32_t sum = static_cast<std::uint32_t>(scriptVars[index]) + static_cast<std::uint32_t>(ScrWord(cmd, 4));
    scriptVars[index] = static_cast<std::int32_t>(sum);
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdJumpEq(const std::uint8_t* cmd) { return CompareJump<std::equal_to<>>(*this, cmd); }
const std::uint8_t* CScenario::CmdJumpNe(const std::uint8_t* cmd) {
  return CompareJump<std::not_equal_to<>>(*this, cmd);
}
const std::uint8_t* CScenario::CmdJumpGt(const std::uint8_t* cmd) { return CompareJump<std::greater<>>(*this, cmd); }
const std::uint8_t* CScenario::CmdJumpLt(const std::uint8_t* cmd) { return CompareJump<std::less<>>(*this, cmd); }
const std::uint8_t* CScenario::CmdJumpGe(const std::uint8_t* cmd) {
  return CompareJump<std::greater_equal<>>(*this, cmd);
}
const std::uint8_t* CScenario::CmdJumpLe(const std::uint8_t* cmd) { return CompareJump<std::less_equal<>>(*this, cmd); }

const std::uint8_t* CScenario::CmdSetMessageId(const std::uint8_t* cmd) {
  std::uint32_t id = static_cast<std::uint32_t>(ScrWord(cmd, 4));
  // clamp: the id indexes the read flags of the system data
  if (id < kReadFlagCount) messageId = static_cast<std::int32_t>(id);
  return ScrContinue(cmd);
}

// The header length is not used: the jump goes wherever its word says.
const std::uint8_t* CScenario::CmdJump(const std::uint8_t* cmd) {
  SetGameMode(MODE_SCRIPT);
  return ScrJump(ScrWord(cmd, 4));
}

const std::uint8_t* CScenario::CmdEnd(const std::uint8_t* cmd) {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
  const std::uint8_t* next = ScrNext(cmd);  // the script stays loaded
  if (replayMode) {
    replayMode = 1;
    SetGameMode(MODE_SCENE_REPLAY);
  } else {
    SetGameMode(MODE_TITLE);
  }
  return next;
}

const std::uint8_t* CScenario::CmdSetMode(const std::uint8_t* cmd) {
  // a replayed scene never leaves for another screen
  SetGameMode(replayMode ? std::uint8_t{MODE_SCRIPT} : ScrByte(cmd, 2));
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdLoadScript(const std::uint8_t* cmd) {
  for (int slot = 2; slot <= 9; ++slot) {
    delete cdib[slot];
    cdib[slot] = nullptr;
  }
  if (g_GameMain) {
    std::memset(g_GameMain->layerName, 0, sizeof(g_GameMain->layerName));
    std::memset(g_GameMain->spriteName, 0, sizeof(g_GameMain->spriteName));
    std::memset(g_GameMain->spriteX, 0, sizeof(g_GameMain->spriteX));
    std::memset(g_GameMain->spriteVisible, 0, sizeof(g_GameMain->spriteVisible));
    std::memset(g_GameMain->spriteParam, 0, sizeof(g_GameMain->spriteParam));
  }
  const std::uint8_t* next;
  if (replayMode) {
    // a replayed scene goes on in its own script
    next = ScrNext(cmd);
  } else {
    char name[256];
    CopyScrString(cmd, name, sizeof(name));
    next = LoadScript(name);
  }
  timerActive = 0;
  SetGameMode(MODE_SCRIPT);
  return next;
}

const std::uint8_t* CScenario::CmdUnlockScene(const std::uint8_t* cmd) {
  std::uint8_t scene = ScrByte(cmd, 3);
  if (scene < kSceneCount) g_SystemData.sceneUnlocked[scene] = 1;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSetEndingFlag(const std::uint8_t* cmd) {
  int ending = static_cast<std::int8_t>(ScrByte(cmd, 2));
  if (ending >= 0 && ending < kEndingCount) g_SystemData.endingSeen[ending] = 1;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdJumpEndingFlag(const std::uint8_t* cmd) {
  int ending = static_cast<std::int8_t>(ScrByte(cmd, 2));
  bool seen = ending >= 0 && ending < kEndingCount && g_SystemData.endingSeen[ending] == 1;
  return ScrJumpIf(*this, cmd, seen, ScrWord(cmd, 4));
}

const std::uint8_t* CScenario::CmdSetClearStage(const std::uint8_t* cmd) {
  g_SystemData.clearStage = ScrByte(cmd, 2);
  SetGameMode(MODE_SCRIPT);
  WriteSystemData();
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdJumpMapFlag(const std::uint8_t* cmd) {
  return ScrJumpIf(*this, cmd, mapFlag != 0, ScrWord(cmd, 4));
}

const std::uint8_t* CScenario::CmdJumpSearchCount(const std::uint8_t* cmd) {
  int hotspot = static_cast<std::int8_t>(ScrByte(cmd, 2));
  int count = static_cast<std::int8_t>(ScrByte(cmd, 3));  // a counter is never negative
  bool taken = hotspot >= 0 && hotspot < kHotspotCount && searchCount[hotspot] == count;
  return ScrJumpIf(*this, cmd, taken, ScrWord(cmd, 4));
}

const std::uint8_t* CScenario::CmdSetDay(const std::uint8_t* cmd) {
  int day = static_cast<std::int8_t>(ScrByte(cmd, 3));
  if (day >= 0) dayNumber = static_cast<std::uint8_t>(day);  // a negative day keeps the current one
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSetParticleLevel(const std::uint8_t* cmd) {
  particleLevel = ScrByte(cmd, 3);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSetSavedByte(const std::uint8_t* cmd) {
  savedByte = ScrByte(cmd, 2);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSetParticles(const std::uint8_t* cmd) {
  particlesOn = ScrByte(cmd, 3);
  return ScrContinue(cmd);
}
