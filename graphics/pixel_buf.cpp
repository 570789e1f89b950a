/*
 * Holds a rectangle of 32-bit pixels, gives access to it, and works out the clipping and scaling
 * for rectangle blits onto it. Alloc gets the pixels either from a GDI DIB section or from a plain
 * memory block, chosen by the DIB_SECTION flag, and then builds a table of row pointers that the
 * pixel access and Fill go through. Free returns the buffer to its empty state and runs before new
 * storage is taken. SetupBlt leaves its results in the destination buffer's blt fields, where they
 * last until another call overwrites them.
 */
#include "graphics/pixel_buf.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/dib.h"
#include "platform/gdi.h"
#include "platform/memory.h"

// DeleteDC fits the memory DC that Alloc creates; the screen DC there is borrowed and goes back
// through ReleaseDC instead.
void DcRelease::operator()(HDC dc) const { DeleteDC(dc); }
void GdiObjectRelease::operator()(HBITMAP object) const { DeleteObject(object); }

CPixelBuf::CPixelBuf() = default;

// Members are destroyed in reverse order of declaration, which would release hbitmap before hdc.
// Calling Free first keeps the DC ahead of the bitmap it has selected.
CPixelBuf::~CPixelBuf() { Free(); }

int CPixelBuf::Create(int w, int h) { return Alloc(w, h); }

// The old pixels are gone even when the new size is refused. The DIB_SECTION flag is read here
// only, so changing it has no effect on storage already held.
int CPixelBuf::Alloc(int w, int h) {
  Free();
  if (w <= 0 || h <= 0) return 1;
  // refused rather than let the size arithmetic run away
  if (w > MAX_DIB_SIDE || h > MAX_DIB_SIDE) return 0;
  // Both sides are at most 16384 here, so count is at most 2^28 and the byte size stays near 2^30,
  // which fits a 32-bit size_t.
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::uint32_t* base = nullptr;
  if (flags & DIB_SECTION) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // rows run top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    void* dibBits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &dibBits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    // Neither handle is in its owner yet, so these failure paths delete the bitmap by hand.
    if (!bmp || !dibBits) {
      if (bmp) DeleteObject(bmp);
      return 0;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
      DeleteObject(bmp);
      return 0;
    }
    SelectObject(dc, bmp);
    hbitmap.reset(bmp);
    hdc.reset(dc);
    base = static_cast<std::uint32_t*>(dibBits);
  } else {
    // The 7 extra bytes leave room to round the start up to a multiple of 8: a block at 0x1003
    // gives 0x100A, masked to 0x1008. block keeps the unrounded address, which is the one to
    // release.
    block = platform::TryAllocate<BYTE>(count * 4 + 7);
    if (!block) return 0;
    auto addr = reinterpret_cast<std::uintptr_t>(block.get());
    base = reinterpret_cast<std::uint32_t*>((addr + 7) & ~static_cast<std::uintptr_t>(7));
  }
  rows = platform::TryAllocate<std::uint32_t*>(static_cast<std::size_t>(h));
  if (!rows) {
    // The pixels are already owned by the members at this point, so Free releases them and leaves
    // the buffer empty.
    Free();
    return 0;
  }
  // bits is set only once rows exists, so a non-null bits means that the row table can be used
  // too.
  bits = base;
  rect = RECT{0, 0, w, h};
  pitch = w * 4;
  for (int y = 0; y < h; ++y) rows[y] = bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
  return 1;
}

// An unchanged size keeps the pixels; any other size discards them, since Create frees first and
// copies nothing over.
int CPixelBuf::Resize(int w, int h) {
  int cw, ch;
  GetSize(&cw, &ch);
  if (w == cw && h == ch) return 0;
  return Create(w, h);
}

int CPixelBuf::Free() {
  hdc.reset();  // the DC first: it holds the bitmap selected
  hbitmap.reset();
  block.reset();
  rows.reset();
  bits = nullptr;
  rect = RECT{0, 0, 0, 0};
  pitch = 0;
  return 0;
}

void CPixelBuf::GetSize(int* w, int* h) const {
  if (w) *w = Width();
  if (h) *h = Height();
}

// A null r stands for the whole buffer. Rectangles that do not meet give left >= right or top >=
// bottom, which the caller has to test for, as Fill does.
RECT* CPixelBuf::ClipRect(RECT* out, const RECT* r) const {
  const RECT& in = r ? *r : rect;
  out->left = std::max(in.left, rect.left);
  out->top = std::max(in.top, rect.top);
  out->right = std::min(in.right, rect.right);
  out->bottom = std::min(in.bottom, rect.bottom);
  return out;
}

// The top byte is dropped. The quad walk compares whole pixel words with the key, so a source
// pixel with a non-zero top byte does not match a key set here.
int CPixelBuf::SetColorKey(DWORD c) {
  colorKey = c & 0xFFFFFF;
  return 0;
}

int CPixelBuf::SetColorKeyFromPixel(int x, int y) {
  const std::uint32_t* p = PixelAt(x, y);
  if (!p) return 1;
  colorKey = *p & 0xFFFFFF;
  return 0;
}

// Only the low 8 bits of each part count: (255, 0, 255) gives 0xFF00FF.
int CPixelBuf::SetColorKeyRgb(int r, int g, int b) {
  colorKey = (static_cast<DWORD>(r & 0xFF) << 16) | (static_cast<DWORD>(g & 0xFF) << 8) |
             static_cast<DWORD>(b & 0xFF);
  return 0;
}

void CPixelBuf::SetPixel(int x, int y, DWORD value) {
  if (std::uint32_t* p = PixelAt(x, y)) *p = value;
}

DWORD CPixelBuf::GetPixel(int x, int y) const {
  const std::uint32_t* p = PixelAt(x, y);
  return p ? *p : 0;
}

// Bounds-checked access behind SetPixel, GetPixel and SetColorKeyFromPixel: null outside the
// buffer or when it is empty.
std::uint32_t* CPixelBuf::PixelAt(int x, int y) const {
  if (!bits || x < 0 || y < 0 || x >= rect.right || y >= rect.bottom) return nullptr;
  return rows[y] + x;
}

int CPixelBuf::Fill(DWORD value, const RECT* r) {
  if (!bits) return 1;
  // All bits set asks for the stored fill colour, so that word is written only if fillColor itself
  // holds it.
  if (value == 0xFFFFFFFF) value = fillColor;
  RECT c;
  ClipRect(&c, r);  // a rectangle reaching outside fills only its inside part
  if (c.left >= c.right || c.top >= c.bottom) return 0;
  for (int y = c.top; y < c.bottom; ++y) std::fill(rows[y] + c.left, rows[y] + c.right, value);
  return 0;
}

namespace {

// A 64-bit rectangle for the set-up arithmetic, so that no sum of outside
// coordinates and sizes can overflow.
struct Rect64 {
  long long left, top, right, bottom;
};

// Moves the scaled start past the k destination pixels clipped on one side.
void ClipScaledStart(long long k, long long srcSide, long long dstSide, long long* srcStart, long long* err) {
  if (k <= 0) return;
  long long e = k * srcSide - dstSide;
  if (e > 0) {
    long long q = e / dstSide;
    *srcStart += q + 1;
    e -= dstSide * (q + 1);
  }
  *err = e;
}

}  // namespace

// A non-null src must own a buffer. The caller's clip stays narrowed whatever is returned, while
// bltSrc and bltDst are written only on 0.
int CPixelBuf::SetupBlt(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) {
  if (!src) return 1;
  CPixelBuf* sb = src->buffer.get();
  const RECT sr = srcRect ? *srcRect : *sb->GetRect();
  Rect64 S{sr.left, sr.top, sr.right, sr.bottom};
  RECT C;
  if (clip) {
    clip->left = std::max(clip->left, rect.left);
    clip->top = std::max(clip->top, rect.top);
    clip->right = std::min(clip->right, rect.right);
    clip->bottom = std::min(clip->bottom, rect.bottom);
    C = *clip;
  } else {
    C = rect;
  }
  const long long sw = S.right - S.left, sh = S.bottom - S.top;
  Rect64 D;
  if (!size || (size[0] == sw && size[1] == sh)) {
    bltOneToOne = 1;
    D = Rect64{x, y, x + sw, y + sh};
    // Without scaling, both rectangles lose the same amount: a 20-pixel row drawn at x = -5 starts
    // at source column 5 and destination column 0.
    if (C.left > D.left) {
      S.left += C.left - D.left;
      D.left = C.left;
    }
    if (C.top > D.top) {
      S.top += C.top - D.top;
      D.top = C.top;
    }
    if (D.right > C.right) {
      S.right -= D.right - C.right;
      D.right = C.right;
    }
    if (D.bottom > C.bottom) {
      S.bottom -= D.bottom - C.bottom;
      D.bottom = C.bottom;
    }
    if (S.left >= S.right || S.top >= S.bottom) return 1;
  } else {
    bltOneToOne = 0;
    const long long dw = size[0], dh = size[1];
    D = Rect64{x, y, x + dw, y + dh};
    if (dw == 0 || dh == 0) return 1;
    // An error of minus the full side means that nothing has been stepped yet; it stays so when no
    // pixel is clipped at the left or top.
    long long xErr = -dw, yErr = -dh;
    if (dw > 0) ClipScaledStart(C.left - D.left, sw, dw, &S.left, &xErr);
    if (C.left > D.left) D.left = C.left;
    if (dh > 0) ClipScaledStart(C.top - D.top, sh, dh, &S.top, &yErr);
    if (C.top > D.top) D.top = C.top;
    D.right = std::min<long long>(D.right, C.right);
    D.bottom = std::min<long long>(D.bottom, C.bottom);
    // Negative sizes also end here, as they put the right or bottom edge before the left or top
    // one, so the divisions below see positive sizes only.
    if (S.left >= S.right || S.top >= S.bottom || D.left >= D.right || D.top >= D.bottom) return 1;
    // Whole step and remainder per destination pixel: 10 source pixels over 4 give step 2 and
    // remainder 2.
    bltXStep = static_cast<std::int32_t>(sw / dw);
    bltXRem = static_cast<std::int32_t>(sw % dw);
    bltYStep = static_cast<std::int32_t>(sh / dh);
    bltYRem = static_cast<std::int32_t>(sh % dh);
    bltXDen = static_cast<std::int32_t>(dw);
    bltYDen = static_cast<std::int32_t>(dh);
    bltXErr = static_cast<std::int32_t>(xErr - 1);
    bltYErr = static_cast<std::int32_t>(yErr - 1);
  }
  const RECT* sbr = sb->GetRect();
  // Tested after clipping, so an unscaled source rectangle may reach outside if the clip cuts that
  // part off. A scaled one keeps its full right and bottom edges for this test.
  if (!sb->Allocated() || S.left < sbr->left || S.top < sbr->top || S.right > sbr->right ||
      S.bottom > sbr->bottom)
    return 2;
  if (!bits) return 1;
  bltSrc = RECT{static_cast<LONG>(S.left), static_cast<LONG>(S.top), static_cast<LONG>(S.right),
                static_cast<LONG>(S.bottom)};
  bltDst = RECT{static_cast<LONG>(D.left), static_cast<LONG>(D.top), static_cast<LONG>(D.right),
                static_cast<LONG>(D.bottom)};
  return 0;
}

int CPixelBuf::BltReserved(int, int, int, int, int, int) { return 0; }
