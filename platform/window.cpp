#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "platform/time.h"

// The emulated window frame: a fixed border and caption around the client area.
namespace {
constexpr int kFrame = 3;
constexpr int kCaption = 19;
}  // namespace

struct PlatformWindow {
  std::string className;
  std::string title;
  WNDPROC proc = nullptr;
  UINT classStyle = 0;
  LONG style = 0;
  LONG exStyle = 0;
  RECT rect{0, 0, 0, 0};  // the whole window, in screen coordinates
  bool visible = false;
  bool destroying = false;
  std::vector<std::uint32_t> framebuffer;
  int fbWidth = 0;
  int fbHeight = 0;
  bool hasInvalid = false;
  RECT invalid{0, 0, 0, 0};
  SDL_Window* sdl = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool nativeFullScreen = false;
};

namespace platform {
namespace {

struct QueuedMessage {
  MSG msg;
  bool input;
};

struct ClassInfo {
  WNDCLASSA wc;
  std::string name;
};

struct WindowSystem {
  std::vector<PlatformWindow*> windows;
  std::map<std::string, ClassInfo> classes;
  std::deque<QueuedMessage> queue;
  bool quitPosted = false;
  int quitCode = 0;
  std::uint8_t keys[256] = {};  // 0x80 down, 0x01 toggled
  POINT cursor{0, 0};
  bool sdlReady = false;
  int desktopWidth = 1024;
  int desktopHeight = 768;
  bool modeChanged = false;
  int modeWidth = 0;
  int modeHeight = 0;
  int presents = 0;
  std::map<std::string, UINT> registeredMessages;
};

WindowSystem& Sys() {
  static WindowSystem sys;
  return sys;
}

PlatformWindow* Find(HWND window) {
  if (!window) return nullptr;
  auto& w = Sys().windows;
  return std::find(w.begin(), w.end(), window) != w.end() ? window : nullptr;
}

bool HasCaption(const PlatformWindow* w) { return (w->style & WS_CAPTION) == WS_CAPTION; }

RECT ClientScreenRect(const PlatformWindow* w) {
  RECT r = w->rect;
  if (HasCaption(w)) {
    r.left += kFrame;
    r.right -= kFrame;
    r.top += kFrame + kCaption;
    r.bottom -= kFrame;
  }
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

int ScreenWidth() { return Sys().modeChanged ? Sys().modeWidth : Sys().desktopWidth; }
int ScreenHeight() { return Sys().modeChanged ? Sys().modeHeight : Sys().desktopHeight; }

bool InitSdl() {
  WindowSystem& s = Sys();
  if (s.sdlReady) return true;
  // Ctrl+C in a terminal ends the program as usual instead of becoming a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_DisplayMode dm;
  if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0) {
    s.desktopWidth = dm.w;
    s.desktopHeight = dm.h;
  }
  // The game reads keys, never text: with text input on, an input method in
  // Japanese mode would take keys such as Space before the window sees them.
  SDL_StopTextInput();
  s.sdlReady = true;
  return true;
}

FramebufferView FramebufferOf(HWND window) {
  PlatformWindow* w = Find(window);
  if (!w || w->framebuffer.empty()) return {};
  return {w->framebuffer.data(), w->fbWidth, w->fbHeight};
}

void* NativeOwner(HWND window) {
  PlatformWindow* w = Find(window);
  return w ? w->sdl : nullptr;
}

void ResizeFramebuffer(PlatformWindow* w, int width, int height) {
  if (width == w->fbWidth && height == w->fbHeight) return;
  bool hadSize = w->fbWidth > 0 && w->fbHeight > 0;
  std::vector<std::uint32_t> next(static_cast<std::size_t>(width) * height, 0);
  // what the window showed stays where it was
  int cw = std::min(width, w->fbWidth), ch = std::min(height, w->fbHeight);
  for (int y = 0; y < ch; ++y)
    std::memcpy(&next[static_cast<std::size_t>(y) * width], &w->framebuffer[static_cast<std::size_t>(y) * w->fbWidth],
                static_cast<std::size_t>(cw) * 4);
  w->framebuffer.swap(next);
  w->fbWidth = width;
  w->fbHeight = height;
  // a class with CS_HREDRAW or CS_VREDRAW has its whole client repainted when its
  // size changes (a style change on the way to or from full screen included)
  if (hadSize && (w->classStyle & (CS_HREDRAW | CS_VREDRAW)) && width > 0 && height > 0) {
    w->invalid = RECT{0, 0, width, height};
    w->hasInvalid = true;
  }
  if (w->renderer) {
    if (w->texture) SDL_DestroyTexture(w->texture);
    w->texture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, std::max(width, 1),
                                   std::max(height, 1));
  }
}

// Where the picture goes in an output of this size: scaled to fit, aspect kept,
// centred (the rest stays black).
SDL_Rect Letterbox(int outW, int outH, int w, int h) {
  if (outW <= 0 || outH <= 0 || w <= 0 || h <= 0) return SDL_Rect{0, 0, w, h};
  int dw, dh;
  if (static_cast<long long>(outW) * h <= static_cast<long long>(outH) * w) {
    dw = outW;
    dh = static_cast<int>(static_cast<long long>(h) * outW / w);
  } else {
    dh = outH;
    dw = static_cast<int>(static_cast<long long>(w) * outH / h);
  }
  return SDL_Rect{(outW - dw) / 2, (outH - dh) / 2, std::max(dw, 1), std::max(dh, 1)};
}

SDL_Rect WindowLetterbox(const PlatformWindow* w) {
  int ww = w->fbWidth, wh = w->fbHeight;
  if (w->sdl) SDL_GetWindowSize(w->sdl, &ww, &wh);
  return Letterbox(ww, wh, w->fbWidth, w->fbHeight);
}

// A point of the native window (as events give it) to a client point.
POINT WindowToClient(const PlatformWindow* w, int x, int y) {
  SDL_Rect r = WindowLetterbox(w);
  auto scale = [](int v, int from, int to) {
    long long n = static_cast<long long>(v) * to;
    return static_cast<LONG>(n >= 0 ? n / from : -((-n + from - 1) / from));
  };
  return POINT{scale(x - r.x, r.w, w->fbWidth), scale(y - r.y, r.h, w->fbHeight)};
}

// Rounded up, so the native point maps back to the same client point whenever the
// picture is shown at its size or larger (the move a cursor warp reports agrees
// with the one SetCursorPos delivered).
POINT ClientToWindow(const PlatformWindow* w, int x, int y) {
  SDL_Rect r = WindowLetterbox(w);
  auto scale = [](int v, int from, int to) {
    from = std::max(from, 1);
    long long n = static_cast<long long>(v) * to;
    return static_cast<LONG>(n >= 0 ? (n + from - 1) / from : -(-n / from));
  };
  return POINT{r.x + scale(x, w->fbWidth, r.w), r.y + scale(y, w->fbHeight, r.h)};
}

// Brings the native window in line with the emulated style, place and display mode.
void UpdateNative(PlatformWindow* w) {
  RECT c = ClientScreenRect(w);
  ResizeFramebuffer(w, c.right - c.left, c.bottom - c.top);
  if (!w->sdl) return;
  bool full = Sys().modeChanged && !HasCaption(w) && w->rect.left == 0 && w->rect.top == 0 &&
              w->rect.right == ScreenWidth() && w->rect.bottom == ScreenHeight();
  if (full != w->nativeFullScreen) {
    SDL_SetWindowFullscreen(w->sdl, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    w->nativeFullScreen = full;
  }
  if (!full) {
    SDL_SetWindowBordered(w->sdl, HasCaption(w) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(w->sdl, std::max<int>(c.right - c.left, 1), std::max<int>(c.bottom - c.top, 1));
    SDL_SetWindowPosition(w->sdl, c.left, c.top);
  }
  if (w->visible)
    SDL_ShowWindow(w->sdl);
  else
    SDL_HideWindow(w->sdl);
  PresentWindow(w);
}

void DestroyNative(PlatformWindow* w) {
  if (w->texture) SDL_DestroyTexture(w->texture);
  if (w->renderer) SDL_DestroyRenderer(w->renderer);
  if (w->sdl) SDL_DestroyWindow(w->sdl);
  w->texture = nullptr;
  w->renderer = nullptr;
  w->sdl = nullptr;
}

PlatformWindow* FromSdlId(Uint32 id) {
  for (PlatformWindow* w : Sys().windows)
    if (w->sdl && SDL_GetWindowID(w->sdl) == id) return w;
  return nullptr;
}

int VirtualKey(const SDL_Keysym& k) {
  bool numLock = (k.mod & KMOD_NUM) != 0;
  SDL_Keycode c = k.sym;
  if (c >= SDLK_a && c <= SDLK_z) return 'A' + static_cast<int>(c - SDLK_a);
  if (c >= SDLK_0 && c <= SDLK_9) return '0' + static_cast<int>(c - SDLK_0);
  if (c >= SDLK_F1 && c <= SDLK_F12) return VK_F1 + static_cast<int>(c - SDLK_F1);
  if (c >= SDLK_KP_1 && c <= SDLK_KP_9) {
    int n = static_cast<int>(c - SDLK_KP_1) + 1;
    if (numLock) return VK_NUMPAD0 + n;
    // without Num Lock the pad is the cursor block (5 is VK_CLEAR)
    static const int kNoNum[10] = {VK_INSERT, VK_END, VK_DOWN, VK_NEXT, VK_LEFT, 0x0C, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR};
    return kNoNum[n];
  }
  switch (c) {
    case SDLK_KP_0: return numLock ? VK_NUMPAD0 : VK_INSERT;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
  }
}

WPARAM MouseKeyFlags() {
  const std::uint8_t* k = Sys().keys;
  WPARAM f = 0;
  if (k[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

void TranslateSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: {
      PlatformWindow* w = FromSdlId(e.window.windowID);
      if (!w) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: PostMessageA(w, WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: PostMessageA(w, WM_ACTIVATE, WA_ACTIVE, 0); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: PostMessageA(w, WM_ACTIVATE, WA_INACTIVE, 0); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: PresentWindow(w); break;
        default: break;
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      PlatformWindow* w = FromSdlId(e.key.windowID);
      int vk = VirtualKey(e.key.keysym);
      if (!w || !vk) return;
      bool down = e.type == SDL_KEYDOWN;
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
      UINT msg = down ? (alt || vk == 0x79 ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
      LPARAM lp = 1 | (static_cast<LPARAM>(e.key.keysym.scancode & 0xFF) << 16);
      if (alt) lp |= 1L << 29;
      if (!down || e.key.repeat) lp |= 1L << 30;
      if (!down) lp |= static_cast<LPARAM>(1u << 31);
      PostInputMessage(w, msg, static_cast<WPARAM>(vk), lp);
      break;
    }
    case SDL_MOUSEMOTION: {
      PlatformWindow* w = FromSdlId(e.motion.windowID);
      if (!w) return;
      RECT c = ClientScreenRect(w);
      POINT p = WindowToClient(w, e.motion.x, e.motion.y);
      Sys().cursor = POINT{c.left + p.x, c.top + p.y};
      PostInputMessage(w, WM_MOUSEMOVE, MouseKeyFlags(), MAKELPARAM(p.x, p.y));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      PlatformWindow* w = FromSdlId(e.button.windowID);
      if (!w) return;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      UINT msg;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return;
      }
      POINT p = WindowToClient(w, e.button.x, e.button.y);
      PostInputMessage(w, msg, MouseKeyFlags(), MAKELPARAM(p.x, p.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      PlatformWindow* w = FromSdlId(e.wheel.windowID);
      if (!w || e.wheel.y == 0) return;
      int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      int delta = std::clamp(steps, -273, 273) * WHEEL_DELTA;
      WPARAM wp = (MouseKeyFlags() & 0xFFFF) | (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16);
      PostInputMessage(w, WM_MOUSEWHEEL, wp, MAKELPARAM(Sys().cursor.x, Sys().cursor.y));
      break;
    }
    default: break;
  }
}

void PumpEvents() {
  if (!Sys().sdlReady) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) TranslateSdlEvent(e);
}

// The key table follows each input message as it leaves the queue.
void ApplyInput(const MSG& m) {
  std::uint8_t* k = Sys().keys;
  auto press = [k](int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    if (down && !(k[vk] & 0x80)) k[vk] ^= 0x01;
    k[vk] = static_cast<std::uint8_t>(down ? (k[vk] | 0x80) : (k[vk] & ~0x80));
  };
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: press(static_cast<int>(m.wParam & 0xFF), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: press(static_cast<int>(m.wParam & 0xFF), false); break;
    case WM_LBUTTONDOWN: press(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: press(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: press(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: press(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: press(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: press(VK_MBUTTON, false); break;
    default: break;
  }
}

bool Matches(const MSG& m, HWND window, UINT first, UINT last) {
  if (window && m.hwnd != window) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

void Enqueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool input) {
  MSG m{window, message, wParam, lParam, timeGetTime(), Sys().cursor};
  Sys().queue.push_back({m, input});
}

bool EmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Find(window)) Enqueue(window, message, wParam, lParam, true);
}

void PresentWindow(HWND window) {
  PlatformWindow* w = Find(window);
  if (!w) return;
  ++Sys().presents;
  if (!w->sdl || w->framebuffer.empty()) return;
  if (w->renderer && w->texture) {
    SDL_UpdateTexture(w->texture, nullptr, w->framebuffer.data(), w->fbWidth * 4);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(w->renderer, &ow, &oh);
    SDL_Rect r = Letterbox(ow, oh, w->fbWidth, w->fbHeight);
    if (r.x != 0 || r.y != 0 || r.w != ow || r.h != oh) {
      SDL_SetRenderDrawColor(w->renderer, 0, 0, 0, 255);
      SDL_RenderClear(w->renderer);
    }
    SDL_RenderCopy(w->renderer, w->texture, nullptr, &r);
    SDL_RenderPresent(w->renderer);
    return;
  }
  // Without an accelerated renderer the picture goes straight into the window surface.
  SDL_Surface* s = SDL_GetWindowSurface(w->sdl);
  if (!s) return;
  SDL_Rect r = Letterbox(s->w, s->h, w->fbWidth, w->fbHeight);
  bool exact = r.x == 0 && r.y == 0 && r.w == w->fbWidth && r.h == w->fbHeight && s->w == r.w && s->h == r.h;
  if (exact && s->format->format == SDL_PIXELFORMAT_RGB888) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    auto* dst = static_cast<std::uint8_t*>(s->pixels);
    const std::size_t row = static_cast<std::size_t>(w->fbWidth) * 4;
    if (static_cast<std::size_t>(s->pitch) == row) {
      std::memcpy(dst, w->framebuffer.data(), row * w->fbHeight);
    } else {
      for (int y = 0; y < w->fbHeight; ++y)
        std::memcpy(dst + static_cast<std::size_t>(y) * s->pitch, &w->framebuffer[static_cast<std::size_t>(y) * w->fbWidth], row);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  } else {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(w->framebuffer.data(), w->fbWidth, w->fbHeight, 32,
                                                          w->fbWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (!src) return;
    if (!exact) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    SDL_BlitScaled(src, nullptr, s, &r);
    SDL_FreeSurface(src);
  }
  SDL_UpdateWindowSurface(w->sdl);
}

int PresentCount() { return Sys().presents; }

bool IsNativeFullScreen(HWND window) {
  PlatformWindow* w = Find(window);
  return w && w->nativeFullScreen;
}

POINT DisplayModeSize() { return POINT{ScreenWidth(), ScreenHeight()}; }

int WindowCount() { return static_cast<int>(Sys().windows.size()); }

POINT ClientToNative(HWND window, int x, int y) {
  PlatformWindow* w = Find(window);
  return w ? ClientToWindow(w, x, y) : POINT{x, y};
}

bool TextInputActive() { return Sys().sdlReady && SDL_IsTextInputActive(); }

bool NativeWindowSize(HWND window, int* width, int* height) {
  PlatformWindow* w = Find(window);
  if (!w || !w->sdl) return false;
  SDL_GetWindowSize(w->sdl, width, height);
  return true;
}

bool NativeWindowPixel(HWND window, int x, int y, std::uint32_t* pixel) {
  PlatformWindow* w = Find(window);
  if (!w || !w->sdl || w->renderer) return false;
  SDL_Surface* s = SDL_GetWindowSurface(w->sdl);
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h || s->format->BytesPerPixel != 4) return false;
  std::uint32_t v;
  std::memcpy(&v, static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch + x * 4, 4);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  *pixel = static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
  return true;
}

void PushNativeKey(HWND window, const char* keyName, bool down, bool alt, bool numLock) {
  PlatformWindow* w = Find(window);
  if (!w || !w->sdl) return;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(w->sdl);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDL_GetKeyFromName(keyName);
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  e.key.keysym.mod = static_cast<Uint16>((alt ? KMOD_LALT : 0) | (numLock ? KMOD_NUM : 0));
  SDL_PushEvent(&e);
}

void PushNativeMouseMove(HWND window, int x, int y) {
  PlatformWindow* w = Find(window);
  if (!w || !w->sdl) return;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(w->sdl);
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void ResetWindowSystem() {
  WindowSystem& s = Sys();
  for (PlatformWindow* w : s.windows) {
    DestroyNative(w);
    delete w;
  }
  s.windows.clear();
  s.classes.clear();
  s.queue.clear();
  s.quitPosted = false;
  s.quitCode = 0;
  std::memset(s.keys, 0, sizeof s.keys);
  s.cursor = POINT{0, 0};
  s.modeChanged = false;
  s.presents = 0;
}

}  // namespace platform

using platform::Find;
using platform::Sys;

WORD RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  std::string name = wc->lpszClassName;
  auto& classes = Sys().classes;
  if (classes.count(name)) return 0;
  platform::ClassInfo info{*wc, name};
  info.wc.lpszClassName = nullptr;
  classes.emplace(name, info);
  return static_cast<WORD>(classes.size());
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND, HANDLE, HINSTANCE, void*) {
  if (!className) return nullptr;
  auto it = Sys().classes.find(className);
  if (it == Sys().classes.end()) return nullptr;
  if (!platform::InitSdl()) return nullptr;
  platform::SetWindowFramebufferProvider(&platform::FramebufferOf);
  platform::SetMessageBoxOwnerProvider(&platform::NativeOwner);
  auto* w = new PlatformWindow;
  w->className = className;
  w->title = title ? title : "";
  w->proc = it->second.wc.lpfnWndProc;
  w->classStyle = it->second.wc.style;
  w->style = static_cast<LONG>(style);
  w->exStyle = static_cast<LONG>(exStyle);
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  w->visible = (style & static_cast<DWORD>(WS_VISIBLE)) != 0;
  RECT c = platform::ClientScreenRect(w);
  std::string utf8 = platform::Cp932ToUtf8(w->title);
  Uint32 flags = SDL_WINDOW_HIDDEN | (platform::HasCaption(w) ? 0 : SDL_WINDOW_BORDERLESS);
  w->sdl = SDL_CreateWindow(utf8.c_str(), c.left, c.top, std::max<int>(c.right - c.left, 1),
                            std::max<int>(c.bottom - c.top, 1), flags);
  if (!w->sdl) {
    delete w;
    return nullptr;
  }
  // an accelerated renderer scales on the graphics card; without one the window
  // surface is written directly
  w->renderer = SDL_CreateRenderer(w->sdl, -1, SDL_RENDERER_ACCELERATED);
  Sys().windows.push_back(w);
  platform::UpdateNative(w);
  if (SendMessageA(w, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(w);
    return nullptr;
  }
  return Find(w);
}

BOOL ShowWindow(HWND window, int command) {
  PlatformWindow* w = Find(window);
  if (!w) return FALSE;
  BOOL was = w->visible;
  w->visible = command != SW_HIDE;
  if (w->visible)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~WS_VISIBLE;
  platform::UpdateNative(w);
  return was;
}

BOOL UpdateWindow(HWND window) {
  PlatformWindow* w = Find(window);
  if (!w) return FALSE;
  if (w->hasInvalid) SendMessageA(w, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL DestroyWindow(HWND window) {
  PlatformWindow* w = Find(window);
  if (!w) return FALSE;
  if (w->destroying) return TRUE;
  w->destroying = true;
  SendMessageA(w, WM_DESTROY, 0, 0);
  auto& ws = Sys().windows;
  ws.erase(std::remove(ws.begin(), ws.end(), w), ws.end());
  auto& q = Sys().queue;
  q.erase(std::remove_if(q.begin(), q.end(), [w](const platform::QueuedMessage& m) { return m.msg.hwnd == w; }),
          q.end());
  platform::DestroyNative(w);
  delete w;
  return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) ? TRUE : FALSE; }

HWND FindWindowA(const char* className, const char* title) {
  for (PlatformWindow* w : Sys().windows) {
    if (w->destroying) continue;
    if (className && w->className != className) continue;
    if (title && w->title != title) continue;
    return w;
  }
  return nullptr;
}

BOOL SetForegroundWindow(HWND window) {
  PlatformWindow* w = Find(window);
  if (!w) return FALSE;
  if (w->sdl) SDL_RaiseWindow(w->sdl);
  return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_PAINT: ValidateRect(window, nullptr); return 0;
    case WM_SYSKEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_F4)) PostMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    default: return 0;
  }
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  platform::PumpEvents();
  platform::WindowSystem& s = Sys();
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (!platform::Matches(it->msg, window, first, last)) continue;
    *msg = it->msg;
    if (remove & PM_REMOVE) {
      bool input = it->input;
      s.queue.erase(it);
      if (input) platform::ApplyInput(*msg);
    }
    return TRUE;
  }
  if (s.quitPosted && ((first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last))) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, timeGetTime(), s.cursor};
    if (remove & PM_REMOVE) s.quitPosted = false;
    return TRUE;
  }
  if ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)) {
    for (PlatformWindow* w : s.windows) {
      if (!w->hasInvalid || (window && w != window)) continue;
      // a paint message stays until the window is validated
      *msg = MSG{w, WM_PAINT, 0, 0, timeGetTime(), s.cursor};
      return TRUE;
    }
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG* msg) { return msg ? TRUE : FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  PlatformWindow* w = Find(msg->hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(w, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Find(window)) return FALSE;
  platform::Enqueue(window, message, wParam, lParam, false);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Sys().quitPosted = true;
  Sys().quitCode = exitCode;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PlatformWindow* w = Find(window);
  if (!w || !w->proc) return 0;
  return w->proc(w, message, wParam, lParam);
}

UINT RegisterWindowMessageA(const char* name) {
  if (!name || !*name) return 0;
  auto& m = Sys().registeredMessages;
  auto it = m.find(name);
  if (it != m.end()) return it->second;
  UINT id = 0xC000 + static_cast<UINT>(m.size());
  m.emplace(name, id);
  return id;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL) {
  auto invalidate = [rect](PlatformWindow* w) {
    RECT client{0, 0, w->fbWidth, w->fbHeight};
    RECT r = rect ? *rect : client;
    r.left = std::max(r.left, client.left);
    r.top = std::max(r.top, client.top);
    r.right = std::min(r.right, client.right);
    r.bottom = std::min(r.bottom, client.bottom);
    if (platform::EmptyRect(r)) return;
    if (!w->hasInvalid) {
      w->invalid = r;
      w->hasInvalid = true;
    } else {
      w->invalid.left = std::min(w->invalid.left, r.left);
      w->invalid.top = std::min(w->invalid.top, r.top);
      w->invalid.right = std::max(w->invalid.right, r.right);
      w->invalid.bottom = std::max(w->invalid.bottom, r.bottom);
    }
  };
  if (!window) {
    for (PlatformWindow* w : Sys().windows) invalidate(w);
    return TRUE;
  }
  PlatformWindow* w = Find(window);
  if (!w) return FALSE;
  invalidate(w);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*) {
  PlatformWindow* w = Find(window);
  if (!w) return FALSE;
  w->hasInvalid = false;
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  PlatformWindow* w = Find(window);
  if (!w) return nullptr;
  HDC dc = GetDC(window);
  if (!dc) return nullptr;
  dc->painting = true;
  dc->paintRect = w->hasInvalid ? w->invalid : RECT{0, 0, 0, 0};
  w->hasInvalid = false;
  if (paint) *paint = PAINTSTRUCT{dc, FALSE, dc->paintRect};
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) ReleaseDC(window, paint->hdc);
  platform::PresentWindow(window);
  return TRUE;
}

short GetKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  std::uint8_t k = Sys().keys[virtualKey];
  return static_cast<short>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

BOOL SetCursorPos(int x, int y) {
  Sys().cursor = POINT{x, y};
  for (PlatformWindow* w : Sys().windows) {
    if (w->destroying || !w->visible) continue;
    RECT c = platform::ClientScreenRect(w);
    if (x < c.left || y < c.top || x >= c.right || y >= c.bottom) continue;
    int cx = x - c.left, cy = y - c.top;
    if (w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_INPUT_FOCUS)) {
      POINT p = platform::ClientToWindow(w, cx, cy);
      SDL_WarpMouseInWindow(w->sdl, p.x, p.y);
    }
    platform::PostInputMessage(w, WM_MOUSEMOVE, platform::MouseKeyFlags(), MAKELPARAM(cx, cy));
    break;
  }
  return TRUE;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = Sys().cursor;
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  PlatformWindow* w = Find(window);
  if (!w || !rect) return FALSE;
  *rect = w->rect;
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  PlatformWindow* w = Find(window);
  if (!w || !rect) return FALSE;
  RECT c = platform::ClientScreenRect(w);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

int GetSystemMetrics(int index) {
  platform::InitSdl();
  switch (index) {
    case SM_CXSCREEN: return platform::ScreenWidth();
    case SM_CYSCREEN: return platform::ScreenHeight();
    case SM_CYCAPTION: return kCaption;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return kFrame;
    default: return 0;
  }
}

LONG GetWindowLongA(HWND window, int index) {
  PlatformWindow* w = Find(window);
  if (!w) return 0;
  return index == GWL_STYLE ? w->style : index == GWL_EXSTYLE ? w->exStyle : 0;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
  PlatformWindow* w = Find(window);
  if (!w) return 0;
  LONG old;
  if (index == GWL_STYLE) {
    old = w->style;
    w->style = value;
  } else if (index == GWL_EXSTYLE) {
    old = w->exStyle;
    w->exStyle = value;
  } else {
    return 0;
  }
  platform::UpdateNative(w);
  return old;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
  PlatformWindow* w = Find(window);
  if (!w) return FALSE;
  RECT r = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    r.right += x - r.left;
    r.bottom += y - r.top;
    r.left = x;
    r.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + std::max(width, 0);
    r.bottom = r.top + std::max(height, 0);
  }
  w->rect = r;
  if (flags & SWP_SHOWWINDOW) {
    w->visible = true;
    w->style |= WS_VISIBLE;
  }
  platform::UpdateNative(w);
  return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD) {
  if (!rect) return FALSE;
  if ((static_cast<LONG>(style) & WS_CAPTION) == WS_CAPTION) {
    rect->left -= kFrame;
    rect->right += kFrame;
    rect->top -= kFrame + kCaption;
    rect->bottom += kFrame;
  }
  return TRUE;
}

BOOL EnumDisplaySettingsA(const char*, DWORD modeNumber, DEVMODEA* mode) {
  if (!mode) return FALSE;
  platform::InitSdl();
  platform::WindowSystem& s = Sys();
  int w, h;
  if (modeNumber == ENUM_CURRENT_SETTINGS) {
    w = platform::ScreenWidth();
    h = platform::ScreenHeight();
  } else if (modeNumber == 0) {
    w = s.desktopWidth;
    h = s.desktopHeight;
  } else if (modeNumber == 1 && !(s.desktopWidth == 800 && s.desktopHeight == 600)) {
    w = 800;
    h = 600;
  } else {
    return FALSE;
  }
  mode->dmSize = sizeof(DEVMODEA);
  mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  mode->dmBitsPerPel = 32;
  mode->dmPelsWidth = static_cast<DWORD>(w);
  mode->dmPelsHeight = static_cast<DWORD>(h);
  mode->dmDisplayFrequency = 60;
  return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
  platform::InitSdl();
  platform::WindowSystem& s = Sys();
  if (!mode) {
    s.modeChanged = false;
  } else {
    bool found = false;
    DEVMODEA m;
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &m); ++i)
      if (m.dmPelsWidth == mode->dmPelsWidth && m.dmPelsHeight == mode->dmPelsHeight &&
          m.dmBitsPerPel == mode->dmBitsPerPel)
        found = true;
    if (!found) return DISP_CHANGE_BADMODE;
    s.modeChanged = true;
    s.modeWidth = static_cast<int>(mode->dmPelsWidth);
    s.modeHeight = static_cast<int>(mode->dmPelsHeight);
  }
  for (PlatformWindow* w : s.windows) platform::UpdateNative(w);
  return DISP_CHANGE_SUCCESSFUL;
}

DWORD GetVersion() { return 0x0A280105; }
