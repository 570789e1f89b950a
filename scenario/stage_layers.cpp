// Stage layer commands.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
const std::uint8_t* CScenario::CmdLayerMotion(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdLayerSetup(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdLayerParam(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdLayerReset(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdLayerRestart(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdLayerDraw(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdLayerSway(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdLayerClear(const std::uint8_t* cmd) { return ScrContinue(cmd); }
