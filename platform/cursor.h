// The mouse cursor: cursors read from .cur files, the standard arrow, a window
// class's cursor and the cursor shown over the game's windows.
// Subset: LoadCursorFromFileA reads .cur files whose images are BMP-style
// (1, 4, 8, 24 or 32 bits, uncompressed; PNG images are not read) and takes
// the image nearest the standard 32 x 32; LoadCursorA gives IDC_ARROW only, from
// a null instance; Get/SetClassLongA know GCL_HCURSOR only; a mouse move over a
// window shows its class's cursor when the class has one (the default handling
// of WM_SETCURSOR), SetCursor shows a cursor at once. Cursors live until the
// program ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

using HCURSOR = HANDLE;

constexpr int GCL_HCURSOR = -12;
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(32512));

// Null when the file cannot be read or holds no image this layer reads.
HCURSOR LoadCursorFromFileA(const char* path);
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
// The class value before the change (0 for none or an unknown window or index).
DWORD SetClassLongA(HWND window, int index, LONG value);
DWORD GetClassLongA(HWND window, int index);
// Shows cursor (null hides it) and returns the one shown before.
HCURSOR SetCursor(HCURSOR cursor);

namespace platform {

// One cursor image: 0xAARRGGBB pixels, rows top-down, and its hot spot.
struct CursorImage {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<std::uint32_t> argb;
};

// Reads the bytes of a .cur file into out; false when they are no cursor this
// layer reads.
bool ParseCursorFile(const std::uint8_t* data, std::size_t size, CursorImage* out);

// The cursor shown over the game's windows, null before any was shown.
HCURSOR ShownCursor();
// The standard arrow (the same handle LoadCursorA gives).
HCURSOR ArrowCursor();
// The image behind a cursor read from a file; false for the arrow and for
// handles that name no cursor.
bool CursorImageOf(HCURSOR cursor, CursorImage* out);
// The window layer's part: a mouse move over window shows its class's cursor.
void ShowClassCursor(HWND window);
// Forgets the cursor shown (between tests); loaded cursors stay valid.
void ResetShownCursor();

}  // namespace platform
