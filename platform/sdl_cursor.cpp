// The native pointer over the SDL windows: the system arrow or a colour
// cursor made from a cursor's image, made once per cursor and kept.
#include <SDL.h>

#include <map>
#include <memory>

#include "platform/cursor.h"

namespace platform {
namespace {

struct SdlCursorDeleter {
  void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};
using SdlCursorPtr = std::unique_ptr<SDL_Cursor, SdlCursorDeleter>;

std::map<HCURSOR, SdlCursorPtr>& Made() {
  static std::map<HCURSOR, SdlCursorPtr> made;
  return made;
}

SDL_Cursor* Make(const CursorImage* image) {
  if (!image) return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  std::vector<std::uint32_t> pixels = image->argb;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image->width, image->height, 32,
                                                      image->width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_Cursor* c = SDL_CreateColorCursor(s, image->hotX, image->hotY);
  SDL_FreeSurface(s);
  return c;
}

}  // namespace

void ShowNativeCursor(HCURSOR cursor, const CursorImage* image) {
  // without a video device (or before one is up) there is no pointer to change
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (!cursor) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  auto& made = Made();
  auto it = made.find(cursor);
  if (it == made.end()) it = made.emplace(cursor, SdlCursorPtr(Make(image))).first;
  if (it->second) SDL_SetCursor(it->second.get());
  SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace platform
