// Probes and injections below the Windows-shaped calls, for the tests and the
// benchmarks: native window size and pixels, pushed native events, counters,
// and dropping the whole window system between tests.
#include "platform/window_hooks.h"

#include "platform/cursor.h"

#include <cstring>

#include "platform/cursor.h"
#include "platform/sdl_window.h"

namespace platform {

int PresentCount() { return Sys().presents; }

bool IsNativeFullScreen(HWND window) {
  WindowRecord* w = Find(window);
  return w && w->native && w->native->fullScreen;
}

int WindowCount() { return static_cast<int>(Sys().windows.size()); }

POINT ClientToNative(HWND window, int x, int y) {
  WindowRecord* w = Find(window);
  return w ? ClientToWindow(*w, x, y) : POINT{x, y};
}

bool TextInputActive() { return NativeReady() && SDL_IsTextInputActive(); }

bool NativeWindowSize(HWND window, int* width, int* height) {
  WindowRecord* w = Find(window);
  if (!w || !w->native) return false;
  SDL_GetWindowSize(w->native->window.get(), width, height);
  return true;
}

bool NativeWindowPixel(HWND window, int x, int y, std::uint32_t* pixel) {
  WindowRecord* w = Find(window);
  if (!w || !w->native || w->native->renderer) return false;
  SDL_Surface* s = SDL_GetWindowSurface(w->native->window.get());
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h || s->format->BytesPerPixel != 4) return false;
  std::uint32_t v;
  std::memcpy(&v, static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch + x * 4, 4);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  *pixel = static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
  return true;
}

void* NativeWindowOf(HWND window) {
  WindowRecord* w = Find(window);
  return w ? NativeHandle(*w) : nullptr;
}

void PushNativeKey(HWND window, const char* keyName, bool down, bool alt, bool numLock) {
  WindowRecord* w = Find(window);
  if (!w || !w->native) return;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(w->native->window.get());
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDL_GetKeyFromName(keyName);
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  e.key.keysym.mod = static_cast<Uint16>((alt ? KMOD_LALT : 0) | (numLock ? KMOD_NUM : 0));
  SDL_PushEvent(&e);
}

void PushNativeMouseMove(HWND window, int x, int y) {
  WindowRecord* w = Find(window);
  if (!w || !w->native) return;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(w->native->window.get());
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void ResetWindowSystem() {
  WindowSystem& s = Sys();
  // child windows are destroyed properly first: their procedures own threads
  // and devices (a movie window's decoder); otherwise no window message is sent
  DestroyChildWindows(nullptr);
  // the records free their native windows
  s.windows.clear();
  s.classes.clear();
  s.queue.clear();
  s.quitPosted = false;
  s.quitCode = 0;
  std::memset(s.keys, 0, sizeof s.keys);
  s.cursor = POINT{0, 0};
  s.capture = nullptr;
  ResetShownCursor();
  s.presents = 0;
  ResetDisplayMode();
}

}  // namespace platform
