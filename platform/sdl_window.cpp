// The SDL backend's windows: one SDL window per window, kept in line with the
// emulated style, place and display mode; presentation with letterboxing; and
// the mapping between native and client coordinates.
#include "platform/sdl_window.h"

#include <algorithm>
#include <cstring>

#include "platform/sjis.h"

namespace platform {
namespace {

bool g_sdlReady = false;

constexpr int kBytesPerPixel = 4;
// The framebuffer's pixels, 0x00RRGGBB in 32 bits.
constexpr Uint32 kFramebufferFormat = SDL_PIXELFORMAT_RGB888;

// Where a picture of w x h goes in an output of outW x outH: scaled to fit,
// aspect kept, centred (the rest stays black).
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

SDL_Rect WindowLetterbox(const WindowRecord& w) {
  int ww = w.fbWidth, wh = w.fbHeight;
  if (w.native) SDL_GetWindowSize(w.native->window.get(), &ww, &wh);
  return Letterbox(ww, wh, w.fbWidth, w.fbHeight);
}

SDL_Rect ClientSize(const WindowRecord& w) {
  RECT c = ClientScreenRect(w);
  return SDL_Rect{c.left, c.top, std::max<int>(c.right - c.left, 1), std::max<int>(c.bottom - c.top, 1)};
}

void PresentThroughRenderer(WindowRecord& w) {
  NativeWindow& n = *w.native;
  SDL_UpdateTexture(n.texture.get(), nullptr, w.framebuffer.data(), w.fbWidth * kBytesPerPixel);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(n.renderer.get(), &ow, &oh);
  SDL_Rect r = Letterbox(ow, oh, w.fbWidth, w.fbHeight);
  if (r.x != 0 || r.y != 0 || r.w != ow || r.h != oh) {
    SDL_SetRenderDrawColor(n.renderer.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(n.renderer.get());
  }
  SDL_RenderCopy(n.renderer.get(), n.texture.get(), nullptr, &r);
  SDL_RenderPresent(n.renderer.get());
}

void PresentIntoSurface(WindowRecord& w) {
  SDL_Window* window = w.native->window.get();
  SDL_Surface* s = SDL_GetWindowSurface(window);  // owned by the window
  if (!s) return;
  SDL_Rect r = Letterbox(s->w, s->h, w.fbWidth, w.fbHeight);
  bool exact = r.x == 0 && r.y == 0 && r.w == w.fbWidth && r.h == w.fbHeight && s->w == r.w && s->h == r.h;
  if (exact && s->format->format == kFramebufferFormat) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    auto* dst = static_cast<std::uint8_t*>(s->pixels);
    const std::size_t row = static_cast<std::size_t>(w.fbWidth) * kBytesPerPixel;
    if (static_cast<std::size_t>(s->pitch) == row) {
      std::memcpy(dst, w.framebuffer.data(), row * w.fbHeight);
    } else {
      for (int y = 0; y < w.fbHeight; ++y)
        std::memcpy(dst + static_cast<std::size_t>(y) * s->pitch, &w.framebuffer[static_cast<std::size_t>(y) * w.fbWidth],
                    row);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  } else {
    SdlSurfacePtr src(SDL_CreateRGBSurfaceWithFormatFrom(w.framebuffer.data(), w.fbWidth, w.fbHeight, 32,
                                                         w.fbWidth * kBytesPerPixel, kFramebufferFormat));
    if (!src) return;
    if (!exact) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    SDL_BlitScaled(src.get(), nullptr, s, &r);
  }
  SDL_UpdateWindowSurface(window);
}

}  // namespace

void NativeWindowDeleter::operator()(NativeWindow* native) const { delete native; }

bool NativeReady() { return g_sdlReady; }

bool InitNative() {
  if (g_sdlReady) return true;
  // Ctrl+C in a terminal ends the program as usual instead of becoming a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_DisplayMode dm;
  if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0) SetDesktopSize(dm.w, dm.h);
  // The game reads keys, never text: with text input on, an input method in
  // Japanese mode would take keys such as Space before the window sees them.
  SDL_StopTextInput();
  g_sdlReady = true;
  return true;
}

NativeWindowPtr CreateNative(const WindowRecord& w) {
  NativeWindowPtr n(new NativeWindow);
  SDL_Rect c = ClientSize(w);
  std::string utf8 = Cp932ToUtf8(w.title);
  Uint32 flags = SDL_WINDOW_HIDDEN | (HasCaption(w) ? 0 : SDL_WINDOW_BORDERLESS);
  n->window.reset(SDL_CreateWindow(utf8.c_str(), c.x, c.y, c.w, c.h, flags));
  if (!n->window) return nullptr;
  // an accelerated renderer scales on the graphics card; without one the window
  // surface is written directly
  n->renderer.reset(SDL_CreateRenderer(n->window.get(), -1, SDL_RENDERER_ACCELERATED));
  return n;
}

void ResizeNativePicture(WindowRecord& w) {
  NativeWindow* n = w.native.get();
  if (!n || !n->renderer) return;
  n->texture.reset();
  n->texture.reset(SDL_CreateTexture(n->renderer.get(), kFramebufferFormat, SDL_TEXTUREACCESS_STREAMING,
                                     std::max(w.fbWidth, 1), std::max(w.fbHeight, 1)));
}

void UpdateNative(WindowRecord& w) {
  NativeWindow* n = w.native.get();
  if (!n) return;
  SDL_Window* window = n->window.get();
  bool full = CoversChangedMode(w);
  if (full != n->fullScreen) {
    SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    n->fullScreen = full;
  }
  if (!full) {
    SDL_Rect c = ClientSize(w);
    SDL_SetWindowBordered(window, HasCaption(w) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(window, c.w, c.h);
    SDL_SetWindowPosition(window, c.x, c.y);
  }
  if (w.visible)
    SDL_ShowWindow(window);
  else
    SDL_HideWindow(window);
}

void PresentNative(WindowRecord& w) {
  if (!w.native || w.framebuffer.empty()) return;
  if (w.native->renderer && w.native->texture)
    PresentThroughRenderer(w);
  else
    PresentIntoSurface(w);
}

void RaiseNative(WindowRecord& w) {
  if (w.native) SDL_RaiseWindow(w.native->window.get());
}

void RetitleNative(WindowRecord& w) {
  if (w.native) SDL_SetWindowTitle(w.native->window.get(), Cp932ToUtf8(w.title).c_str());
}

void WarpNativePointer(WindowRecord& w, int clientX, int clientY) {
  if (!w.native) return;
  SDL_Window* window = w.native->window.get();
  if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS)) return;
  POINT p = ClientToWindow(w, clientX, clientY);
  SDL_WarpMouseInWindow(window, p.x, p.y);
}

void CaptureNativeMouse(bool on) {
  if (NativeReady()) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void* NativeHandle(const WindowRecord& w) { return w.native ? w.native->window.get() : nullptr; }

WindowRecord* FromSdlId(Uint32 id) {
  for (auto& [number, w] : Sys().windows)
    if (w->native && SDL_GetWindowID(w->native->window.get()) == id) return w.get();
  return nullptr;
}

POINT WindowToClient(const WindowRecord& w, int x, int y) {
  SDL_Rect r = WindowLetterbox(w);
  // rounded toward minus infinity, so points left of or above the picture stay outside it
  auto scale = [](int v, int from, int to) {
    long long n = static_cast<long long>(v) * to;
    return static_cast<LONG>(n >= 0 ? n / from : -((-n + from - 1) / from));
  };
  return POINT{scale(x - r.x, r.w, w.fbWidth), scale(y - r.y, r.h, w.fbHeight)};
}

// Rounded up, so the native point maps back to the same client point whenever the
// picture is shown at its size or larger (the move a cursor warp reports agrees
// with the one SetCursorPos delivered).
POINT ClientToWindow(const WindowRecord& w, int x, int y) {
  SDL_Rect r = WindowLetterbox(w);
  auto scale = [](int v, int from, int to) {
    from = std::max(from, 1);
    long long n = static_cast<long long>(v) * to;
    return static_cast<LONG>(n >= 0 ? (n + from - 1) / from : -(-n / from));
  };
  return POINT{r.x + scale(x, w.fbWidth, r.w), r.y + scale(y, w.fbHeight, r.h)};
}

}  // namespace platform
