// Device contexts, DIB sections and BitBlt: the part of GDI the game uses.
// Subset: 32-bit BI_RGB DIB sections only; memory device contexts hold one
// selected bitmap and one selected font; BitBlt supports SRCCOPY between
// 32-bit bitmaps and into the window's framebuffer, clipped to both.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/surface_view.h"
#include "platform/types.h"

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr int BITSPIXEL = 12;

// Every GDI object (bitmap, font) derives from this; DeleteObject destroys it.
// HDC and HGDIOBJ values are numbers looked up in a table, as event handles
// are: never given out again, so a stale or doubly deleted handle finds nothing
// and the call fails instead of touching freed memory.
struct PlatformGdiObject {
  virtual ~PlatformGdiObject() = default;
};

// A DIB section: 32-bit pixels, rows top-down, pitch width * 4.
struct PlatformBitmap : PlatformGdiObject {
  int width = 0;
  int height = 0;
  std::unique_ptr<std::uint32_t[]> bits;
};

struct PlatformDC {
  HWND window = nullptr;          // a window DC (GetDC / BeginPaint) draws into the window
  bool memory = false;            // made by CreateCompatibleDC
  HBITMAP bitmap = nullptr;       // the selected bitmap and font, by handle
  HGDIOBJ font = nullptr;
  RECT paintRect{0, 0, 0, 0};     // the clip of a BeginPaint DC
  bool painting = false;
};

HDC GetDC(HWND window);                 // null window: the screen DC
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetDeviceCaps(HDC dc, int index);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);

namespace platform {

// Where a window DC's pixels go: the window's persistent 800x600 framebuffer.
// The window layer registers this; without it window DCs draw nothing.
using FramebufferView = SurfaceView;
// A blit into it that changed any pixel tells the window through the second
// function, so an unchanged paint costs one compare and no present.
using WindowFramebufferFn = FramebufferView (*)(HWND window);
using WindowChangedFn = void (*)(HWND window);
void SetWindowFramebufferProvider(WindowFramebufferFn fn, WindowChangedFn changed);
FramebufferView WindowFramebuffer(HWND window);

// Counts BitBlt calls that reached a window (tests of the paint handler).
int WindowBlitCount();

// The table behind the handles, for the layer's own GDI objects (fonts).
HGDIOBJ AddGdiObject(std::shared_ptr<PlatformGdiObject> object);
std::shared_ptr<PlatformGdiObject> FindGdiObject(HGDIOBJ object);
std::shared_ptr<PlatformDC> FindDC(HDC dc);

// The DC of BeginPaint: a window DC whose drawing stays inside clip.
HDC GetPaintDC(HWND window, const RECT& clip);

}  // namespace platform
