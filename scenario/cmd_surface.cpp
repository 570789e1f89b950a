// Surface and window commands.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
const std::uint8_t* CScenario::CmdFillSlot(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdBlendColor(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdCopyRect(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdCreateSurface(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdSnapshotSlot(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdSetWindowStyle(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdShowWindow(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdRedrawWindow(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdHideWindow(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdEraseWindow(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdSetIndicator(const std::uint8_t* cmd) { return ScrContinue(cmd); }
