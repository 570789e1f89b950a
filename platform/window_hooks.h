// What the event pump, the tests and the benchmarks reach below the
// Windows-shaped window calls: device input, presentation, the emulated display
// and probes of the native (SDL) window.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

// Input as if from the devices (the event pump and tests use it): the message
// joins the queue and updates the key state table when it is removed.
void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Shows the framebuffer in the native window now, changed or not. (EndPaint
// presents only when the picture differs from the one last shown.)
void PresentWindow(HWND window);
// How many times a picture was given to a native window.
int PresentCount();
// The native window is in desktop full screen.
bool IsNativeFullScreen(HWND window);
// The emulated display mode (width, height) in force.
POINT DisplayModeSize();
int WindowCount();
// For tests of the native side: the size of the native window and a pixel of
// what it shows (false when it is drawn by a renderer rather than written into
// the window surface), and a mouse move reported by the native window at a
// point of its own.
bool NativeWindowSize(HWND window, int* width, int* height);
bool NativeWindowPixel(HWND window, int x, int y, std::uint32_t* pixel);
void PushNativeMouseMove(HWND window, int x, int y);
// The SDL_Window behind a window (null for none), for tests that read the
// presented picture back from the display server.
void* NativeWindowOf(HWND window);
// The point of the native window where a client point is shown (where a cursor
// warp puts the pointer).
POINT ClientToNative(HWND window, int x, int y);
// Native text input (and with it any input method) is on.
bool TextInputActive();
// A key event of the native window, by the key's SDL name ("Return", "Keypad 8").
void PushNativeKey(HWND window, const char* keyName, bool down, bool alt, bool numLock);
// Drops every window, message and key state (between tests). Handles of the
// dropped windows stay invalid.
void ResetWindowSystem();

}  // namespace platform
