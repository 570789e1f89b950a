/*
 * Manages the surfaces in the global cdib table for the system screens. Loading, copying and
 * filling go through Replace, which frees the old surface before the new one is stored.
 */
#include "screens/screen_slots.h"

#include <cstdint>

#include "graphics/dib.h"

namespace {

CDib* Replace(int i, CDib* dib) {
  FreeSlot(i);
  cdib[i] = dib;
  return dib;
}

}  // namespace

CDib* SlotDib(int i) { return i >= 0 && i < CDIB_COUNT ? cdib[i] : nullptr; }

void FreeSlot(int i) {
  if (i < 0 || i >= CDIB_COUNT || !cdib[i]) return;
  cdib[i]->Delete(1);
  cdib[i] = nullptr;
}

CDib* LoadSlot(HWND window, int i, const char* path) {
  CDib* dib = Replace(i, new CDib);
  dib->LoadFile(window, path);
  return dib;
}

// src must not be the surface already in slot i, since that one is deleted before the copy.
CDib* CopySlot(HWND window, int i, CDib* src) {
  CDib* dib = Replace(i, new CDib);
  if (dib->Create(window, 800, 600, 32)) {
    dib->Fill(0, nullptr);
    CopyWhole(dib, src);
  }
  return dib;
}

CDib* FillSlot(HWND window, int i, DWORD colour) {
  CDib* dib = Replace(i, new CDib);
  if (dib->Create(window, 800, 600, 32)) dib->FillRect(0, 0, 800, 600, colour);
  return dib;
}

void CopyWhole(CDib* dst, CDib* src) {
  if (dst && src) CopyDib(dst, 0, 0, src, 0, 0, 800, 600);
}

// The result isn't capped: 600 ms of 500 at scale 255 gives 306, so callers test for the end with
// >=.
int PhaseValue(std::int32_t elapsed, int scale, int duration) {
  if (elapsed <= 0 || duration <= 0) return 0;
  return static_cast<int>(static_cast<std::int64_t>(elapsed) * scale / duration);
}
