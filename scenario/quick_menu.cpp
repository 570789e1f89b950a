// Quick menu.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
bool CScenario::ClickQuickMenu(std::uint8_t, int) { return true; }

// stand-in
bool CScenario::RunQuickMenu(std::uint8_t) { return true; }

// stand-in: no button is ever under the cursor
std::uint8_t CScenario::HitTestQuickMenu() { return 0; }

// stand-in: no highlighted look is drawn
bool CScenario::DrawQuickMenuHover(std::uint8_t, std::uint8_t) { return true; }
