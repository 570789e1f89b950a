#include "platform/gdi.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace platform {
namespace {
WindowFramebufferFn g_framebufferFn = nullptr;
std::atomic<int> g_windowBlits{0};

// Every live DC, so that deleting an object still selected somewhere leaves no
// DC pointing at freed memory.
std::mutex g_dcMutex;
std::unordered_set<PlatformDC*> g_liveDCs;

HDC NewDC(HWND window, bool memory) {
  auto* dc = new (std::nothrow) PlatformDC;
  if (!dc) return nullptr;
  dc->window = window;
  dc->memory = memory;
  std::lock_guard<std::mutex> lock(g_dcMutex);
  g_liveDCs.insert(dc);
  return dc;
}

BOOL FreeDC(HDC dc) {
  if (!dc) return FALSE;
  {
    std::lock_guard<std::mutex> lock(g_dcMutex);
    if (g_liveDCs.erase(dc) == 0) return FALSE;
  }
  delete dc;
  return TRUE;
}
}  // namespace

void SetWindowFramebufferProvider(WindowFramebufferFn fn) { g_framebufferFn = fn; }

FramebufferView WindowFramebuffer(HWND window) {
  return g_framebufferFn && window ? g_framebufferFn(window) : FramebufferView{};
}

int WindowBlitCount() { return g_windowBlits.load(); }

}  // namespace platform

PlatformBitmap::~PlatformBitmap() { delete[] bits; }

// Every GetDC gives a context of its own (a null window: a screen context that
// only measures and makes DIB sections), so what one caller selects into it
// never stays behind for another.
HDC GetDC(HWND window) { return platform::NewDC(window, false); }

int ReleaseDC(HWND, HDC dc) { return platform::FreeDC(dc); }

HDC CreateCompatibleDC(HDC) { return platform::NewDC(nullptr, true); }

BOOL DeleteDC(HDC dc) { return platform::FreeDC(dc); }

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  if (auto* bmp = dynamic_cast<PlatformBitmap*>(object)) {
    HGDIOBJ old = dc->bitmap;
    dc->bitmap = bmp;
    return old;
  }
  HGDIOBJ old = dc->font;
  dc->font = object;
  return old;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object) return FALSE;
  {
    std::lock_guard<std::mutex> lock(platform::g_dcMutex);
    for (PlatformDC* dc : platform::g_liveDCs) {
      if (dc->bitmap == object) dc->bitmap = nullptr;
      if (dc->font == object) dc->font = nullptr;
    }
  }
  delete object;
  return TRUE;
}

int GetDeviceCaps(HDC, int index) { return index == BITSPIXEL ? 32 : 0; }

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
  if (bits) *bits = nullptr;
  if (!info) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0) return nullptr;
  long long w = h.biWidth;
  long long ht = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  if (w > 16384 || ht > 16384) return nullptr;
  auto* bmp = new (std::nothrow) PlatformBitmap;
  if (!bmp) return nullptr;
  bmp->width = static_cast<int>(w);
  bmp->height = static_cast<int>(ht);
  bmp->bits = new (std::nothrow) std::uint32_t[static_cast<std::size_t>(w * ht)]();
  if (!bmp->bits) {
    delete bmp;
    return nullptr;
  }
  if (bits) *bits = bmp->bits;
  return bmp;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  if (!dst || !src || rop != SRCCOPY || !src->bitmap) return FALSE;
  std::uint32_t* dpix;
  int dw, dh;
  RECT clip;
  if (dst->window) {
    platform::FramebufferView fb = platform::WindowFramebuffer(dst->window);
    if (!fb.pixels) return FALSE;
    dpix = fb.pixels;
    dw = fb.width;
    dh = fb.height;
    clip = dst->painting ? dst->paintRect : RECT{0, 0, dw, dh};
    ++platform::g_windowBlits;
  } else if (dst->bitmap) {
    dpix = dst->bitmap->bits;
    dw = dst->bitmap->width;
    dh = dst->bitmap->height;
    clip = RECT{0, 0, dw, dh};
  } else {
    return FALSE;
  }
  clip.left = std::max<LONG>(clip.left, 0);
  clip.top = std::max<LONG>(clip.top, 0);
  clip.right = std::min<LONG>(clip.right, dw);
  clip.bottom = std::min<LONG>(clip.bottom, dh);
  const PlatformBitmap* s = src->bitmap;
  // Clip the destination block to the clip rectangle and the source to its bitmap.
  long long x0 = x, y0 = y, x1 = static_cast<long long>(x) + w, y1 = static_cast<long long>(y) + h;
  long long dx = static_cast<long long>(sx) - x, dy = static_cast<long long>(sy) - y;
  x0 = std::max<long long>({x0, clip.left, -dx});
  y0 = std::max<long long>({y0, clip.top, -dy});
  x1 = std::min<long long>({x1, clip.right, s->width - dx});
  y1 = std::min<long long>({y1, clip.bottom, s->height - dy});
  if (x0 >= x1 || y0 >= y1) return TRUE;
  for (long long row = y0; row < y1; ++row) {
    std::uint32_t* d = dpix + row * dw + x0;
    const std::uint32_t* sp = s->bits + (row + dy) * s->width + (x0 + dx);
    std::memmove(d, sp, static_cast<std::size_t>(x1 - x0) * 4);
  }
  return TRUE;
}
