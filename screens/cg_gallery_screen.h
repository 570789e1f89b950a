// The CG gallery.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CCgGalleryScreen {
 public:
  CCgGalleryScreen();
  ~CCgGalleryScreen();
  CCgGalleryScreen(const CCgGalleryScreen&) = delete;
  CCgGalleryScreen& operator=(const CCgGalleryScreen&) = delete;

  bool Step(HWND window);
};

extern CCgGalleryScreen* g_CgGalleryScreen;
