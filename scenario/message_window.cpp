// Text sub-modes and the message-window painter.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
bool CScenario::DrawMessageWindow() { return true; }

// stand-in
bool CScenario::StepInlineVoice() { return true; }

// stand-in
bool CScenario::StepPageWait() { return true; }

// stand-in
bool CScenario::StepWindowFadeIn() { return true; }

// stand-in
bool CScenario::StepWindowFadeOut() { return true; }
