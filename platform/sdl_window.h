// The SDL side of a window, for the platform sources that work on it (the
// backend and the test hooks). Every SDL object is owned by a unique_ptr whose
// deleter frees it the SDL way, so no path can leak or free one twice.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/window_internal.h"

namespace platform {

struct SdlWindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct SdlRendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SdlTextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// Members go in the order they are made: the texture is freed before its
// renderer, the renderer before its window.
struct NativeWindow {
  SdlWindowPtr window;
  // With a renderer the picture goes through a streaming texture (scaled on the
  // graphics card where there is one); without, into the window surface.
  SdlRendererPtr renderer;
  SdlTexturePtr texture;
  bool fullScreen = false;
};

// The live window whose native window has this SDL id, or null.
WindowRecord* FromSdlId(Uint32 id);
// A point of the native window (as events give it) to a client point, and back.
POINT WindowToClient(const WindowRecord& w, int x, int y);
POINT ClientToWindow(const WindowRecord& w, int x, int y);
// Whether SDL's video is up (events and text input exist only then).
bool NativeReady();

}  // namespace platform
