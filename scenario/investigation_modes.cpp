// The deduction modes of the investigation screens.
// Stand-ins: each step does nothing.
#include "scenario/scenario.h"

// stand-in
bool CScenario::StepInferAnswer() { return true; }

// stand-in
bool CScenario::StepInferIntro() { return true; }
