#include "screens/cg_gallery_screen.h"

CCgGalleryScreen* g_CgGalleryScreen = nullptr;

CCgGalleryScreen::CCgGalleryScreen() = default;

CCgGalleryScreen::~CCgGalleryScreen() = default;

bool CCgGalleryScreen::Step(HWND) { return true; }
