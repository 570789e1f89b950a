// Layer motion tween and the layer wait.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
const std::uint8_t* CScenario::CmdWaitLayers(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
bool CScenario::StepLayerWait() { return true; }
