// The SDL backend's input: native events become the queued messages of the
// Windows-shaped layer (keys through the virtual-key map, mouse points through
// the letterbox mapping), and window events become close, activation and
// repaint.
#include <algorithm>

#include "platform/sdl_window.h"
#include "platform/window_hooks.h"

namespace platform {
namespace {

// Virtual keys only the key map needs.
constexpr int VK_CLEAR = 0x0C;  // numeric-pad 5 without Num Lock
constexpr int VK_F10 = 0x79;    // a system key even without Alt

// lParam of a key message.
constexpr LPARAM kRepeatCountOne = 1;
constexpr int kScanCodeShift = 16;
constexpr LPARAM kScanCodeMask = 0xFF;
constexpr LPARAM kAltDownBit = LPARAM{1} << 29;
constexpr LPARAM kWasDownBit = LPARAM{1} << 30;
constexpr LPARAM kReleasingBit = static_cast<LPARAM>(DWORD{1} << 31);

// The most wheel steps one message carries: their delta must fit the signed
// 16-bit high word of wParam (273 * 120 = 32760).
constexpr int kMaxWheelSteps = 0x7FFF / WHEEL_DELTA;

int VirtualKey(const SDL_Keysym& k) {
  bool numLock = (k.mod & KMOD_NUM) != 0;
  SDL_Keycode c = k.sym;
  if (c >= SDLK_a && c <= SDLK_z) return 'A' + static_cast<int>(c - SDLK_a);
  if (c >= SDLK_0 && c <= SDLK_9) return '0' + static_cast<int>(c - SDLK_0);
  if (c >= SDLK_F1 && c <= SDLK_F12) return VK_F1 + static_cast<int>(c - SDLK_F1);
  if (c >= SDLK_KP_1 && c <= SDLK_KP_9) {
    int n = static_cast<int>(c - SDLK_KP_1) + 1;
    if (numLock) return VK_NUMPAD0 + n;
    // without Num Lock the pad is the cursor block
    static const int kNoNum[10] = {VK_INSERT, VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR};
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

void TranslateWindowEvent(const SDL_WindowEvent& e) {
  WindowRecord* w = FromSdlId(e.windowID);
  if (!w) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: PostMessageA(w->handle, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: PostMessageA(w->handle, WM_ACTIVATE, WA_ACTIVE, 0); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: PostMessageA(w->handle, WM_ACTIVATE, WA_INACTIVE, 0); break;
    // what the native window showed is gone or stretched: show the picture again
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: Present(*w); break;
    default: break;
  }
}

void TranslateKeyEvent(const SDL_KeyboardEvent& e) {
  WindowRecord* w = FromSdlId(e.windowID);
  int vk = VirtualKey(e.keysym);
  if (!w || !vk) return;
  bool down = e.type == SDL_KEYDOWN;
  bool alt = (e.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
  UINT msg = down ? (alt || vk == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lp = kRepeatCountOne | (static_cast<LPARAM>(e.keysym.scancode) & kScanCodeMask) << kScanCodeShift;
  if (alt) lp |= kAltDownBit;
  if (!down || e.repeat) lp |= kWasDownBit;
  if (!down) lp |= kReleasingBit;
  PostInputMessage(w->handle, msg, static_cast<WPARAM>(vk), lp);
}

void TranslateSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: TranslateWindowEvent(e.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKeyEvent(e.key); break;
    case SDL_MOUSEMOTION: {
      WindowRecord* w = FromSdlId(e.motion.windowID);
      if (!w) return;
      RECT c = ClientScreenRect(*w);
      POINT p = WindowToClient(*w, e.motion.x, e.motion.y);
      Sys().cursor = POINT{c.left + p.x, c.top + p.y};
      PostInputMessage(w->handle, WM_MOUSEMOVE, MouseKeyFlags(), MAKELPARAM(p.x, p.y));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      WindowRecord* w = FromSdlId(e.button.windowID);
      if (!w) return;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      UINT msg;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return;
      }
      POINT p = WindowToClient(*w, e.button.x, e.button.y);
      PostInputMessage(w->handle, msg, MouseKeyFlags(), MAKELPARAM(p.x, p.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      WindowRecord* w = FromSdlId(e.wheel.windowID);
      if (!w || e.wheel.y == 0) return;
      int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      int delta = std::clamp(steps, -kMaxWheelSteps, kMaxWheelSteps) * WHEEL_DELTA;
      // the key flags in the low word, the signed delta in the high word
      WPARAM wp = (MouseKeyFlags() & 0xFFFF) | (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16);
      PostInputMessage(w->handle, WM_MOUSEWHEEL, wp, MAKELPARAM(Sys().cursor.x, Sys().cursor.y));
      break;
    }
    default: break;
  }
}

}  // namespace

void PumpNativeEvents() {
  if (!NativeReady()) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) TranslateSdlEvent(e);
}

}  // namespace platform
