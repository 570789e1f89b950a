// Inside the window layer: the window record and the state that the
// Windows-shaped calls (window.cpp), the SDL backend (sdl_window.cpp,
// sdl_input.cpp), display-mode emulation (display_mode.cpp) and the test hooks
// (window_hooks.cpp) share. Only platform/ sources include this header; it
// names no SDL type, so the Windows-shaped side never sees SDL.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

// The SDL side of one window (defined in sdl_window.h).
struct NativeWindow;
struct NativeWindowDeleter {
  void operator()(NativeWindow* native) const;
};
using NativeWindowPtr = std::unique_ptr<NativeWindow, NativeWindowDeleter>;

// The emulated window frame: a fixed border and caption around the client area.
constexpr int kFrameWidth = 3;
constexpr int kCaptionHeight = 19;

// One window. Its HWND is the number it is filed under in the window table,
// never its address: a handle that has been destroyed stays unknown for good,
// so a late call on it fails instead of reaching freed memory or a newer window
// that happens to sit at the same address.
struct WindowRecord {
  HWND handle = nullptr;
  std::string className;
  std::string title;
  WNDPROC proc = nullptr;
  // A child window lies in its parent's client area (its rect is in parent
  // client coordinates) and has no native window: the parent shows what it draws.
  HWND parent = nullptr;
  UINT classStyle = 0;
  LONG style = 0;
  LONG exStyle = 0;
  RECT rect{0, 0, 0, 0};  // the whole window, in screen coordinates
  bool visible = false;
  bool destroying = false;
  // The client area's persistent picture, 0x00RRGGBB, rows top-down.
  std::vector<std::uint32_t> framebuffer;
  int fbWidth = 0;
  int fbHeight = 0;
  bool hasInvalid = false;
  RECT invalid{0, 0, 0, 0};
  // What the native window was last given to show; a paint that leaves the
  // picture as it was presents nothing.
  std::vector<std::uint32_t> shown;
  // A blit changed the framebuffer since it was last shown.
  bool changed = false;
  NativeWindowPtr native;
};

struct QueuedMessage {
  MSG msg;
  bool input;  // device input: updates the key state table when removed
};

struct ClassInfo {
  WNDCLASSA wc;
  std::string name;
};

// Key state table bits.
constexpr std::uint8_t kKeyDown = 0x80;
constexpr std::uint8_t kKeyToggled = 0x01;

// Window handle numbers start well clear of null, of the special HWND_TOPMOST
// and HWND_NOTOPMOST values and of the small made-up numbers tests pass as
// windows; they are never reused while the program runs.
constexpr std::uintptr_t kFirstWindowHandle = 0x10000;

struct WindowSystem {
  // By handle number; numbers only grow, so this is also creation order.
  std::map<std::uintptr_t, std::unique_ptr<WindowRecord>> windows;
  std::uintptr_t nextHandle = kFirstWindowHandle;
  std::map<std::string, ClassInfo> classes;
  std::deque<QueuedMessage> queue;
  bool quitPosted = false;
  int quitCode = 0;
  std::uint8_t keys[256] = {};  // kKeyDown | kKeyToggled per virtual key
  POINT cursor{0, 0};
  HWND capture = nullptr;  // the window holding the mouse capture
  int presents = 0;
  std::map<std::string, UINT> registeredMessages;
};

WindowSystem& Sys();
// The live window a handle names, or null.
WindowRecord* Find(HWND window);

// window.cpp
RECT ClientScreenRect(const WindowRecord& w);
bool HasCaption(const WindowRecord& w);
void Enqueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool input);
// Destroys the children of a window (of every window when null).
void DestroyChildWindows(HWND parent);
WPARAM MouseKeyFlags();
// The record and the native window follow a change of style, place or display
// mode (the framebuffer takes the new client size), and the picture is shown.
void SyncWindow(WindowRecord& w);
// Shows the framebuffer now, whatever was shown before.
void Present(WindowRecord& w);

// display_mode.cpp: the emulated display. The desktop size is read once from
// the native display; a changed mode is remembered, never set on the display.
void SetDesktopSize(int width, int height);
int ScreenWidth();
int ScreenHeight();
// A pop-up window that covers the whole emulated screen in a changed mode is
// shown in desktop full screen.
bool CoversChangedMode(const WindowRecord& w);
void ResetDisplayMode();

// sdl_window.cpp: the native side.
bool InitNative();  // once; false when there is no video
NativeWindowPtr CreateNative(const WindowRecord& w);
// Brings the native window in line with the record's style, place, size and
// visibility, and shows the picture.
void UpdateNative(WindowRecord& w);
// The framebuffer's size changed: the native picture store follows.
void ResizeNativePicture(WindowRecord& w);
// Shows the framebuffer in the native window.
void PresentNative(WindowRecord& w);
void RaiseNative(WindowRecord& w);
// The native window's caption follows the record's title.
void RetitleNative(WindowRecord& w);
// Puts the native pointer on a client point, if the window has the input focus.
void WarpNativePointer(WindowRecord& w, int clientX, int clientY);
// Native mouse capture on or off (events outside the native window still come).
void CaptureNativeMouse(bool on);
void* NativeHandle(const WindowRecord& w);  // the SDL_Window, for message boxes

// sdl_input.cpp: native events become queued messages.
void PumpNativeEvents();

}  // namespace platform
