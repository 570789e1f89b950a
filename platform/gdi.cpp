#include "platform/gdi.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/id_table.h"
#include "platform/memory.h"

namespace platform {
namespace {
WindowFramebufferFn g_framebufferFn = nullptr;
WindowChangedFn g_changedFn = nullptr;
std::atomic<int> g_windowBlits{0};

// The live DCs and objects by handle. Deleting an object also clears it from
// every DC it is selected into, so no DC keeps a handle that has gone; the
// selections are read and written under g_selectMutex.
IdTable<PlatformDC>& DCs() {
  static auto* table = new IdTable<PlatformDC>(0x20000);  // outlives every static object
  return *table;
}

IdTable<PlatformGdiObject>& Objects() {
  static auto* table = new IdTable<PlatformGdiObject>(0x30000000);
  return *table;
}

std::mutex g_selectMutex;

std::uintptr_t IdOf(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

HDC NewDC(HWND window, bool memory) {
  auto dc = std::make_shared<PlatformDC>();
  dc->window = window;
  dc->memory = memory;
  return reinterpret_cast<HDC>(DCs().Add(std::move(dc)));
}

BOOL FreeDC(HDC dc) { return DCs().Remove(IdOf(dc)) ? TRUE : FALSE; }

}  // namespace

void SetWindowFramebufferProvider(WindowFramebufferFn fn, WindowChangedFn changed) {
  g_framebufferFn = fn;
  g_changedFn = changed;
}

FramebufferView WindowFramebuffer(HWND window) {
  return g_framebufferFn && window ? g_framebufferFn(window) : FramebufferView{};
}

int WindowBlitCount() { return g_windowBlits.load(); }

HGDIOBJ AddGdiObject(std::shared_ptr<PlatformGdiObject> object) {
  if (!object) return nullptr;
  return reinterpret_cast<HGDIOBJ>(Objects().Add(std::move(object)));
}

std::shared_ptr<PlatformGdiObject> FindGdiObject(HGDIOBJ object) { return Objects().Find(IdOf(object)); }

std::shared_ptr<PlatformDC> FindDC(HDC dc) { return DCs().Find(IdOf(dc)); }

HDC GetPaintDC(HWND window, const RECT& clip) {
  HDC dc = NewDC(window, false);
  std::shared_ptr<PlatformDC> d = FindDC(dc);
  d->painting = true;
  d->paintRect = clip;
  return dc;
}

}  // namespace platform

// Every GetDC gives a context of its own (a null window: a screen context that
// only measures and makes DIB sections), so what one caller selects into it
// never stays behind for another.
HDC GetDC(HWND window) { return platform::NewDC(window, false); }

int ReleaseDC(HWND, HDC dc) { return platform::FreeDC(dc); }

HDC CreateCompatibleDC(HDC) { return platform::NewDC(nullptr, true); }

BOOL DeleteDC(HDC dc) { return platform::FreeDC(dc); }

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  std::shared_ptr<PlatformDC> d = platform::FindDC(dc);
  std::shared_ptr<PlatformGdiObject> o = platform::FindGdiObject(object);
  if (!d || !o) return nullptr;
  std::lock_guard<std::mutex> lock(platform::g_selectMutex);
  HGDIOBJ& slot = dynamic_cast<PlatformBitmap*>(o.get()) ? d->bitmap : d->font;
  HGDIOBJ old = slot;
  slot = object;
  return old;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!platform::Objects().Remove(platform::IdOf(object))) return FALSE;
  std::lock_guard<std::mutex> lock(platform::g_selectMutex);
  platform::DCs().ForEach([object](PlatformDC& dc) {
    if (dc.bitmap == object) dc.bitmap = nullptr;
    if (dc.font == object) dc.font = nullptr;
  });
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
  auto bmp = std::make_shared<PlatformBitmap>();
  bmp->width = static_cast<int>(w);
  bmp->height = static_cast<int>(ht);
  bmp->bits = platform::TryAllocateZeroed<std::uint32_t>(static_cast<std::size_t>(w * ht));
  if (!bmp->bits) return nullptr;
  if (bits) *bits = bmp->bits.get();
  return platform::AddGdiObject(std::move(bmp));
}

BOOL BitBlt(HDC dstDc, int x, int y, int w, int h, HDC srcDc, int sx, int sy, DWORD rop) {
  const std::shared_ptr<PlatformDC> dst = platform::FindDC(dstDc), src = platform::FindDC(srcDc);
  if (!dst || !src || rop != SRCCOPY) return FALSE;
  const auto source = std::dynamic_pointer_cast<PlatformBitmap>(platform::FindGdiObject(src->bitmap));
  if (!source) return FALSE;
  const auto target = std::dynamic_pointer_cast<PlatformBitmap>(platform::FindGdiObject(dst->bitmap));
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
  } else if (target) {
    dpix = target->bits.get();
    dw = target->width;
    dh = target->height;
    clip = RECT{0, 0, dw, dh};
  } else {
    return FALSE;
  }
  clip.left = std::max<LONG>(clip.left, 0);
  clip.top = std::max<LONG>(clip.top, 0);
  clip.right = std::min<LONG>(clip.right, dw);
  clip.bottom = std::min<LONG>(clip.bottom, dh);
  const PlatformBitmap* s = source.get();
  // Clip the destination block to the clip rectangle and the source to its bitmap.
  long long x0 = x, y0 = y, x1 = static_cast<long long>(x) + w, y1 = static_cast<long long>(y) + h;
  long long dx = static_cast<long long>(sx) - x, dy = static_cast<long long>(sy) - y;
  x0 = std::max<long long>({x0, clip.left, -dx});
  y0 = std::max<long long>({y0, clip.top, -dy});
  x1 = std::min<long long>({x1, clip.right, s->width - dx});
  y1 = std::min<long long>({y1, clip.bottom, s->height - dy});
  if (x0 >= x1 || y0 >= y1) return TRUE;
  const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * 4;
  if (dst->window) {
    // The game paints its whole window every frame, mostly with the picture it
    // painted last: rows that are the same already are left, and the window
    // hears of a change only when one was made.
    bool changed = false;
    for (long long row = y0; row < y1; ++row) {
      std::uint32_t* d = dpix + row * dw + x0;
      const std::uint32_t* sp = s->bits.get() + (row + dy) * s->width + (x0 + dx);
      if (std::memcmp(d, sp, bytes) == 0) continue;
      std::memcpy(d, sp, bytes);
      changed = true;
    }
    if (changed && platform::g_changedFn) platform::g_changedFn(dst->window);
    return TRUE;
  }
  for (long long row = y0; row < y1; ++row) {
    std::uint32_t* d = dpix + row * dw + x0;
    const std::uint32_t* sp = s->bits.get() + (row + dy) * s->width + (x0 + dx);
    std::memmove(d, sp, bytes);
  }
  return TRUE;
}
