#include "scenario/scenario.h"

// stand-in
bool CScenario::StepSearch() { return true; }
