// Transition and screen-effect modes.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
const std::uint8_t* CScenario::CmdTransition(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdScreenEffect(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
bool CScenario::StepTransition(std::uint8_t, std::int32_t) { return true; }

// stand-in
bool CScenario::StepShake(std::uint8_t, std::int32_t) { return true; }
