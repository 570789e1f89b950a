// Stage compositor.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
bool CScenario::ComposeStage() { return true; }
