// The script interpreter: one command per frame through the command table,
// the script access helpers every handler reads its command with, and the
// commands the table specifies completely by itself.
//
// Bounds: the loaded script is scriptLength bytes followed by one zero byte
// (the "end"). A command is run only when the header bytes its opcode reads
// and its inline string lie inside the script; otherwise the program counter
// moves to the end, which runs as the zero byte always does (an empty
// message that leaves the program counter where it is). Header bytes outside
// the buffer read as 0, a next command or jump target past the end is the end.
#include <cstdio>
#include <cstring>

#include "platform/msgbox.h"
#include "scenario/scenario.h"
#include "scenario/script_command.h"
#include "shell/game_main.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

namespace {

using ScrHandler = const std::uint8_t* (CScenario::*)(const std::uint8_t*);

// Every opcode slot 0..123; 31 and 32 have no command.
constexpr ScrHandler kCommandTable[SCR_OP_COUNT] = {
    &CScenario::CmdMessage,            // 0
    &CScenario::CmdEnd,                // 1
    &CScenario::CmdLoadScript,         // 2
    &CScenario::CmdSetMode,            // 3
    &CScenario::CmdSetVar,             // 4
    &CScenario::CmdAddVar,             // 5
    &CScenario::CmdJumpEq,             // 6
    &CScenario::CmdJumpNe,             // 7
    &CScenario::CmdJumpGt,             // 8
    &CScenario::CmdJumpLt,             // 9
    &CScenario::CmdJumpGe,             // 10
    &CScenario::CmdJumpLe,             // 11
    &CScenario::CmdSetMessageId,       // 12
    &CScenario::CmdJump,               // 13
    &CScenario::CmdWait,               // 14
    &CScenario::CmdLoadEventCg,        // 15
    &CScenario::CmdLoadBg,             // 16
    &CScenario::CmdRebuildScreen,      // 17
    &CScenario::CmdLoadChara,          // 18
    &CScenario::CmdShowChara,          // 19
    &CScenario::CmdTransition,         // 20
    &CScenario::CmdScreenEffect,       // 21
    &CScenario::CmdFillSlot,           // 22
    &CScenario::CmdBlendColor,         // 23
    &CScenario::CmdScroll,             // 24
    &CScenario::CmdCopyRect,           // 25
    &CScenario::CmdCreateSurface,      // 26
    &CScenario::CmdShowChoices,        // 27
    &CScenario::CmdClearChoices,       // 28
    &CScenario::CmdAddChoice,          // 29
    &CScenario::CmdUnlockScene,        // 30
    nullptr,                           // 31
    nullptr,                           // 32
    &CScenario::CmdSetEndingFlag,      // 33
    &CScenario::CmdPlayBgm,            // 34
    &CScenario::CmdStopBgm,            // 35
    &CScenario::CmdFadeOutBgm,         // 36
    &CScenario::CmdFadeInBgm,          // 37
    &CScenario::CmdLowerBgm,           // 38
    &CScenario::CmdVoice,              // 39
    &CScenario::CmdPlaySe,             // 40
    &CScenario::CmdStopSe,             // 41
    &CScenario::CmdWaitVoice,          // 42
    &CScenario::CmdStopVoice,          // 43
    &CScenario::CmdFadeOutSe,          // 44
    &CScenario::CmdFadeInSe,           // 45
    &CScenario::CmdLoadVoice,          // 46
    &CScenario::CmdLoadVoiceAlways,    // 47
    &CScenario::CmdLoadSe,             // 48
    &CScenario::CmdPlayLoadedVoice,    // 49
    &CScenario::CmdPlayLoadedSe,       // 50
    &CScenario::CmdSetDay,             // 51
    &CScenario::CmdSetParticleLevel,   // 52
    &CScenario::CmdEyecatch,           // 53
    &CScenario::CmdSnapshotSlot,       // 54
    &CScenario::CmdNop55,              // 55
    &CScenario::CmdNop56,              // 56
    &CScenario::CmdNop57,              // 57
    &CScenario::CmdSetSavedByte,       // 58
    &CScenario::CmdJumpEndingFlag,     // 59
    &CScenario::CmdLoadLayer,          // 60
    &CScenario::CmdLayerMotion,        // 61
    &CScenario::CmdHiddenMessage,      // 62
    &CScenario::CmdSetParticles,       // 63
    &CScenario::CmdSetWindowStyle,     // 64
    &CScenario::CmdShowWindow,         // 65
    &CScenario::CmdLayerSetup,         // 66
    &CScenario::CmdLayerParam,         // 67
    &CScenario::CmdFadeColor,          // 68
    &CScenario::CmdWaitLayers,         // 69
    &CScenario::CmdLayerReset,         // 70
    &CScenario::CmdLayerRestart,       // 71
    &CScenario::CmdLayerDraw,          // 72
    &CScenario::CmdNop73,              // 73
    &CScenario::CmdShowCharaFade,      // 74
    &CScenario::CmdIdle,               // 75
    &CScenario::CmdRedrawWindow,       // 76
    &CScenario::CmdHideWindow,         // 77
    &CScenario::CmdChapterCard,        // 78
    &CScenario::CmdEraseWindow,        // 79
    &CScenario::CmdShake,              // 80
    &CScenario::CmdShakeStop,          // 81
    &CScenario::CmdWeather,            // 82
    &CScenario::CmdWeatherStop,        // 83
    &CScenario::CmdWaitClick,          // 84
    &CScenario::CmdLayerSway,          // 85
    &CScenario::CmdLayerClear,         // 86
    &CScenario::CmdSetClearStage,      // 87
    &CScenario::CmdLoadLayerChara,     // 88
    &CScenario::CmdDayCard,            // 89
    &CScenario::CmdMapMove,            // 90
    &CScenario::CmdJumpMapFlag,        // 91
    &CScenario::CmdSearch,             // 92
    &CScenario::CmdSearchReset,        // 93
    &CScenario::CmdJumpSearchCount,    // 94
    &CScenario::CmdInferAnswer,        // 95
    &CScenario::CmdAddPerson,          // 96
    &CScenario::CmdSetPersonPhoto,     // 97
    &CScenario::CmdNop98,              // 98
    &CScenario::CmdSetPersonJob,       // 99
    &CScenario::CmdSetPersonRelation,  // 100
    &CScenario::CmdSetPersonText,      // 101
    &CScenario::CmdSetArea,            // 102
    &CScenario::CmdPicksToVars,        // 103
    &CScenario::CmdAddEvidence,        // 104
    &CScenario::CmdJumpPick,           // 105
    &CScenario::CmdIconStart,          // 106
    &CScenario::CmdIconEnd,            // 107
    &CScenario::CmdInferIntro,         // 108
    &CScenario::CmdDisablePerson,      // 109
    &CScenario::CmdCharaMotion,        // 110
    &CScenario::CmdCharaMotionEnd,     // 111
    &CScenario::CmdSetIndicator,       // 112
    &CScenario::CmdStartTimer,         // 113
    &CScenario::CmdJumpPickStage,      // 114
    &CScenario::CmdSetPortrait,        // 115
    &CScenario::CmdSetPortraitRows,    // 116
    &CScenario::CmdSetChart,           // 117
    &CScenario::CmdSetEvidenceA,       // 118
    &CScenario::CmdSetEvidenceB,       // 119
    &CScenario::CmdSetEvidenceC,       // 120
    &CScenario::CmdAddDiary,           // 121
    &CScenario::CmdSetSpeakerStage,    // 122
    &CScenario::CmdLoadImage,          // 123
};

// Where the length byte of a command's inline string lies in its header.
int StringLengthOffset(ScrStringLength kind) {
  switch (kind) {
    case ScrStringLength::kByte2: return 2;
    case ScrStringLength::kByte3: return 3;
    case ScrStringLength::kByte7: return 7;
    case ScrStringLength::kByte8: return 8;
    case ScrStringLength::kNone: break;
  }
  return -1;
}

}  // namespace

// ---- Access helpers ---------------------------------------------------------

// Offsets are taken in 64 bits from the start of the script, so a pointer
// anywhere (or a wild offset) is compared without forming an address outside
// the buffer.
std::uint8_t CScenario::ScrByte(const std::uint8_t* cmd, int offset) const {
  if (!scriptBase || !cmd) return 0;
  const std::int64_t at = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(cmd) -
                                                    reinterpret_cast<std::uintptr_t>(scriptBase)) +
                          offset;
  if (at < 0 || at >= static_cast<std::int64_t>(scriptLength)) return 0;  // the end byte is 0 too
  return scriptBase[at];
}

std::uint16_t CScenario::ScrUShort(const std::uint8_t* cmd, int offset) const {
  return static_cast<std::uint16_t>(ScrByte(cmd, offset) | (ScrByte(cmd, offset + 1) << 8));
}

std::int16_t CScenario::ScrShort(const std::uint8_t* cmd, int offset) const {
  return static_cast<std::int16_t>(ScrUShort(cmd, offset));
}

std::int32_t CScenario::ScrWord(const std::uint8_t* cmd, int offset) const {
  const std::uint32_t v = static_cast<std::uint32_t>(ScrUShort(cmd, offset)) |
                          (static_cast<std::uint32_t>(ScrUShort(cmd, offset + 2)) << 16);
  return static_cast<std::int32_t>(v);
}

const std::uint8_t* CScenario::ScrEnd() const { return scriptBase ? scriptBase + scriptLength : nullptr; }

namespace {

// The offset of cmd in the script, or -1 when it is not inside [base, end].
std::int64_t OffsetIn(const std::uint8_t* base, std::int32_t length, const std::uint8_t* p) {
  if (!base || !p) return -1;
  const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(base), q = reinterpret_cast<std::uintptr_t>(p);
  if (q < b || q - b > static_cast<std::uintptr_t>(length)) return -1;
  return static_cast<std::int64_t>(q - b);
}

}  // namespace

const char* CScenario::ScrString(const std::uint8_t* cmd, std::size_t* length) const {
  *length = 0;
  const std::int64_t at = OffsetIn(scriptBase, scriptLength, cmd);
  if (at < 0) return nullptr;
  const int lengthAt = StringLengthOffset(GetScrOpcodeInfo(ScrByte(cmd, 0)).string);
  if (lengthAt < 0) return nullptr;
  std::int64_t start = at + ScrByte(cmd, 1);
  std::int64_t count = ScrByte(cmd, lengthAt);
  // clamp: the header length and string length come from the script
  if (start > scriptLength) start = scriptLength;
  if (start + count > scriptLength) count = scriptLength - start;
  *length = static_cast<std::size_t>(count);
  return reinterpret_cast<const char*>(scriptBase + start);
}

void CScenario::CopyScrString(const std::uint8_t* cmd, char* out, std::size_t size) const {
  if (size == 0) return;
  std::size_t length = 0;
  const char* text = ScrString(cmd, &length);
  if (length > size - 1) length = size - 1;  // clamp: cut to the field
  if (length) std::memcpy(out, text, length);
  out[length] = '\0';
}

const std::uint8_t* CScenario::ScrNext(const std::uint8_t* cmd) const {
  const std::int64_t at = OffsetIn(scriptBase, scriptLength, cmd);
  if (at < 0) return ScrEnd();
  std::int64_t next = at + ScrByte(cmd, 1);
  const int lengthAt = StringLengthOffset(GetScrOpcodeInfo(ScrByte(cmd, 0)).string);
  if (lengthAt >= 0) next += ScrByte(cmd, lengthAt);
  if (next > scriptLength) next = scriptLength;  // clamp: past the end stops at the end
  return scriptBase + next;
}

const std::uint8_t* CScenario::ScrJump(std::int32_t offset) const {
  if (!scriptBase) return nullptr;
  if (offset < 0 || offset > scriptLength) return ScrEnd();  // clamp: the target comes from the script
  return scriptBase + offset;
}

void CScenario::SetGameMode(std::uint8_t mode) const {
  if (g_GameMain) g_GameMain->mode = mode;
}

const std::uint8_t* CScenario::ScrContinue(const std::uint8_t* cmd) {
  SetGameMode(MODE_SCRIPT);
  return ScrNext(cmd);
}

// ---- The interpreter -------------------------------------------------------

bool CScenario::StepScript() {
  if (!scriptBase) return true;  // nothing loaded yet
  std::int64_t at = OffsetIn(scriptBase, scriptLength, scriptPc);
  if (at < 0) {
    // clamp: a program counter outside the script (a damaged saved offset)
    scriptPc = ScrEnd();
    at = scriptLength;
  }
  const std::uint8_t opcode = *scriptPc;
  if (opcode >= SCR_OP_COUNT || !kCommandTable[opcode]) {
    // The box comes back every frame; nothing else changes. The second number
    // is the command's offset in the script, which a maintainer can look up.
    char text[64];
    std::snprintf(text, sizeof text, "Not Found ScrNo\n[%8d][%#08x]", opcode, static_cast<unsigned>(at));
    MessageBoxA(hwnd, text, "Erorr", MB_OK);
    return true;
  }
  // A command whose header or string would run past the end is not run: the
  // script stops at its trailing zero byte.
  std::int64_t need = GetScrOpcodeInfo(opcode).headerLength;
  const int lengthAt = StringLengthOffset(GetScrOpcodeInfo(opcode).string);
  if (lengthAt >= 0) {
    const std::int64_t withString = static_cast<std::int64_t>(ScrByte(scriptPc, 1)) + ScrByte(scriptPc, lengthAt);
    if (withString > need) need = withString;
  }
  const std::uint8_t* cmd = scriptPc;
  if (at + need > scriptLength) cmd = ScrEnd();
  const std::uint8_t* next = (this->*kCommandTable[*cmd])(cmd);
  // clamp: whatever a handler returns stays inside the (possibly new) script
  scriptPc = OffsetIn(scriptBase, scriptLength, next) < 0 ? ScrEnd() : next;
  return true;
}

// ---- Commands the table specifies by itself --------------------------------

// Half the configured music volume, which also becomes the class-wide volume.
const std::uint8_t* CScenario::CmdLowerBgm(const std::uint8_t* cmd) {
  if (g_BgmChannel) g_BgmChannel->SetMasterVolume(g_SystemData.bgmVolume / 2);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdNop55(const std::uint8_t* cmd) { return ScrContinue(cmd); }
const std::uint8_t* CScenario::CmdNop56(const std::uint8_t* cmd) { return ScrContinue(cmd); }
const std::uint8_t* CScenario::CmdNop57(const std::uint8_t* cmd) { return ScrContinue(cmd); }
// Its operand went into a byte nothing reads; there is no such byte here.
const std::uint8_t* CScenario::CmdNop73(const std::uint8_t* cmd) { return ScrContinue(cmd); }
