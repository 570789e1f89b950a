// Small helpers the fixed sequences and the staff rolls share: phase levels
// from the millisecond clock, whole-screen cross-fades, the skip inputs and
// the channels they replace.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CDib;
class CScenario;

// elapsed * scale / duration, worked in 64 bits so that a frame that comes very
// late ends its phase instead of wrapping round to an early level; saturates
// at the largest u32.
std::uint32_t PhaseLevel(std::uint32_t elapsed, std::uint32_t scale, std::uint32_t duration);
// The whole screen: `to` at the level (0..255) over `from`.
void CrossfadeScreen(CDib* to, CDib* from, int level);
// The whole 800x600 picture of src onto the back surface.
void ShowWhole(CDib* src);
// A new 800x600 surface of one colour (0x00RRGGBB) in place of the old one.
void ReplaceByFill(CDib*& dib, std::uint32_t colour);
// Ctrl, the left button, the no-effects setting or skip mode: what ends the
// running phase of the eye-catch and the chapter card.
bool PhaseCutShort(const CScenario& s);
// Takes the Ctrl and left-button bytes (the click that ended a phase is spent).
void ClearCtrlAndLeft();
// Stops the music channel (its fade timer first) and deletes it.
void DeleteBgmChannel();
// Stops effect channel i (its fade timer first) and deletes it.
void DeleteSeChannel(int i);
// The scenario's name of the playing music becomes a heap copy of name, or
// null for null.
void ReplaceBgmNameCopy(CScenario& s, const char* name);
