// Animated icons.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
const std::uint8_t* CScenario::CmdIconStart(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdIconEnd(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in: no icon effect runs, nothing is drawn
bool CScenario::AnimateIcons() { return true; }
