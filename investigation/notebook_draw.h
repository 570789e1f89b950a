// Drawing helpers of the notebook's pages: the work surfaces by slot and the
// restore, blend and copy steps every page uses.
#pragma once

#include <cstdint>

#include "graphics/dib.h"
#include "platform/types.h"
#include "screens/screen_slots.h"

namespace notebook {

// Work surfaces of the notebook.
constexpr int kPage = 20;    // the built page: background of tabs and page buttons
constexpr int kClean = 21;   // the page without its list: background of entries and details
constexpr int kBase = 22;    // "system\note_base%02d.bmp"
constexpr int kParts = 23;   // "system\note_p.bmp": hover cells
constexpr int kSheet0 = 24;  // 24..27, 29..31: the sheets of the open page
constexpr int kDetail = 28;  // the person photo or item picture
constexpr int kLastSlot = 59;

inline CDib* Screen() { return cdib[CDIB_SCREEN]; }
inline CDib* Slot(int i) { return SlotDib(i); }

// The rectangle copied back from a background surface onto the screen.
inline void Restore(int background, int x, int y, int w, int h) {
  CopyDib(Screen(), x, y, Slot(background), x, y, w, h);
}
inline void Blend(CDib* dst, int x, int y, int slot, int sx, int sy, int w, int h) {
  BlendDib(dst, x, y, Slot(slot), sx, sy, w, h);
}
inline void BlendLevel(CDib* dst, int x, int y, int slot, int sx, int sy, int w, int h, int level) {
  BlendDibLevel(dst, x, y, Slot(slot), sx, sy, w, h, level);
}

// As PtInRect: left and top inside, right and bottom outside.
inline bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The mouse, or (-1, -1) when there is none.
int MouseX();
int MouseY();
bool LeftLatched();
void ClearLeft();

}  // namespace notebook
