// Message renderers.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
bool CScenario::StepText(char*) { return true; }

// stand-in
bool CScenario::StepTextVert(char*) { return true; }

// stand-in
bool CScenario::StepTextLetterbox(char*) { return true; }

// stand-in
bool CScenario::StepHiddenText(char*) { return true; }
