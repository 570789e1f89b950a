// The map, search and deduction modes of the investigation screens.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
bool CScenario::StepMapMove() { return true; }

// stand-in
bool CScenario::StepSearch() { return true; }

// stand-in
bool CScenario::StepInferAnswer() { return true; }

// stand-in
bool CScenario::StepInferIntro() { return true; }
