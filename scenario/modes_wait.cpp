// Pan, waits, colour fade and crossfade modes.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
const std::uint8_t* CScenario::CmdWait(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdScroll(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdFadeColor(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdIdle(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdWaitClick(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
bool CScenario::StepScroll() { return true; }

// stand-in
bool CScenario::StepTimedWait() { return true; }

// stand-in
bool CScenario::StepClickWait() { return true; }

// stand-in
bool CScenario::StepFadeColor() { return true; }

// stand-in
bool CScenario::StepCrossfade() { return true; }

// stand-in
bool CScenario::StepIdle() { return true; }
