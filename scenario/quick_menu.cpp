// Quick menu.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
bool CScenario::ClickQuickMenu(std::uint8_t, int) { return true; }

// stand-in
bool CScenario::RunQuickMenu(std::uint8_t) { return true; }
