// Work-surface slots of the system screens: a screen fills a slot of the
// global surface table with a picture, a copy or a plain colour, deleting the
// surface that was there, and frees its slots when it closes.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CDib;

// The surface in slot i (0..63), or null.
CDib* SlotDib(int i);
// Deletes the surface of slot i and empties the slot.
void FreeSlot(int i);
// Slot i becomes a new surface loaded from path (relative to the current
// directory). A picture that cannot be loaded leaves the surface empty, which
// draws nothing.
CDib* LoadSlot(HWND window, int i, const char* path);
// Slot i becomes a new 800x600 surface holding a copy of src (nothing is
// copied when src is null or empty).
CDib* CopySlot(HWND window, int i, CDib* src);
// Slot i becomes a new 800x600 surface filled with colour (0x00RRGGBB).
CDib* FillSlot(HWND window, int i, DWORD colour);
// The whole 800x600 picture of src onto dst.
void CopyWhole(CDib* dst, CDib* src);
// Level of a timed phase: elapsed * scale / duration in 64 bits, so a frame
// that comes very late cannot overflow; elapsed below 0 counts as 0.
int PhaseValue(std::int32_t elapsed, int scale, int duration);
