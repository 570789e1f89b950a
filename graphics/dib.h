// CDib: the drawable 32-bit surface every screen, effect and text renderer
// uses, the global surface table cdib, and the free drawing functions.
#pragma once

#include <memory>
#include <string>

#include "graphics/pixel_buf.h"
#include "platform/types.h"

constexpr int DIBSTATE_NEW = 1;
constexpr int DIBSTATE_LOADED = 3;
constexpr int DIBSTATE_FAILED = 4;

class CDib {
 public:
  CDib();
  virtual ~CDib();  // slot 0
  CDib(const CDib&) = delete;
  CDib& operator=(const CDib&) = delete;
  // The owner's way to destroy a surface made with new (same as delete).
  void Delete(int = 1) { delete this; }

  // slot 1: reads a BMP and imports it; 0 loaded, 1 failed.
  virtual int Load(const std::string& name, int param);
  // slot 2: the packed DIB of a BMP file, or null.
  virtual std::unique_ptr<PackedDib> ReadBmp(const std::string& name);
  // slot 3
  virtual int ImportDib(std::unique_ptr<PackedDib> dib, int param);

  // The loader the program uses: a path relative to the current directory
  // (such as "bmp\\e001.bmp"), loose or from the folder's archive.
  bool LoadFile(HWND window, const char* path);
  // Every surface is 32-bit; window and bpp are ignored. False when the
  // pixels could not be had.
  bool Create(HWND window, int w, int h, int bpp);
  int GetState() const { return state; }
  void SetState(int s) { state = s; }
  // colour -1 is the fill colour; the rectangle is clipped to the surface.
  bool FillRect(int x, int y, int w, int h, DWORD colour);
  int GetWidth() const { return buffer->Width(); }
  int GetHeight() const { return buffer->Height(); }
  int GetPitch() const { return buffer->pitch; }
  DWORD GetBitCount() const { return bitCount; }
  std::uint32_t* GetBits() const { return buffer->GetBits(); }

  bool CopyTo(CDib* dst, int dx, int dy, int sx, int sy, int w, int h);
  // On this surface: to at level/256 over from, both read at (sx, sy, w, h).
  bool CrossFade(CDib* from, int x, int y, CDib* to, int sx, int sy, int w, int h, int level, int unused = 0);

  // Forwarders to the buffer.
  int Alloc(int w, int h) { return buffer->Create(w, h); }
  int Resize(int w, int h) { return buffer->Resize(w, h); }
  int Free() { return buffer->Free(); }
  void GetSize(int* w, int* h) const { buffer->GetSize(w, h); }
  const RECT* GetRect() const { return buffer->GetRect(); }
  RECT* ClipRect(RECT* out, const RECT* r) const { return buffer->ClipRect(out, r); }
  DWORD SetFlags(DWORD f) { return buffer->SetFlags(f); }
  DWORD ClearFlags(DWORD f) { return buffer->ClearFlags(f); }
  DWORD GetFlags() const { return buffer->GetFlags(); }
  int TestFlags(DWORD f) const { return buffer->TestFlags(f); }
  HDC GetDC() const { return buffer->GetDC(); }
  HBITMAP GetBitmap() const { return buffer->GetBitmap(); }
  int SetColorKey(DWORD c) { return buffer->SetColorKey(c); }
  int SetColorKeyFromPixel(int x, int y) { return buffer->SetColorKeyFromPixel(x, y); }
  int SetColorKeyRgb(int r, int g, int b) { return buffer->SetColorKeyRgb(r, g, b); }
  DWORD GetColorKey() const { return buffer->GetColorKey(); }
  void SetPixel(int x, int y, DWORD v) { buffer->SetPixel(x, y, v); }
  DWORD GetPixel(int x, int y) const { return buffer->GetPixel(x, y); }
  std::uint32_t* PixelAt(int x, int y) const { return buffer->PixelAt(x, y); }
  int Fill(DWORD value, const RECT* r) { return buffer->Fill(value, r); }
  void SetFillColor(DWORD c) { buffer->SetFillColor(c); }
  DWORD GetFillColor() const { return buffer->GetFillColor(); }

  int BltKeyed(CDib* src, int x, int y, const RECT* srcRect = nullptr, const int* size = nullptr,
               RECT* clip = nullptr) {
    return buffer->BltKeyed(src, x, y, srcRect, size, clip);
  }
  int Blt(CDib* src, int x, int y, const RECT* srcRect = nullptr, const int* size = nullptr,
          RECT* clip = nullptr) {
    return buffer->Blt(src, x, y, srcRect, size, clip);
  }
  int BltAlpha(CDib* src, int x, int y, const RECT* srcRect = nullptr, const int* size = nullptr,
               RECT* clip = nullptr) {
    return buffer->BltAlpha(src, x, y, srcRect, size, clip);
  }
  int BltBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect = nullptr,
               const int* size = nullptr, RECT* clip = nullptr) {
    return buffer->BltBlend(src, x, y, w1, w2, srcRect, size, clip);
  }
  int BltAlphaBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect = nullptr,
                    const int* size = nullptr, RECT* clip = nullptr) {
    return buffer->BltAlphaBlend(src, x, y, w1, w2, srcRect, size, clip);
  }

  int QuadBltKeyed(CDib* src, const POINT* srcQuad, const POINT* dstQuad, RECT* clip, int mode) {
    return buffer->QuadBltKeyed(src, srcQuad, dstQuad, clip, mode);
  }
  int RectToQuadBltKeyed(CDib* src, const RECT* srcRect, const POINT* dstQuad, RECT* clip) {
    return buffer->RectToQuadBltKeyed(src, srcRect, dstQuad, clip);
  }
  int QuadToRectBltKeyed(CDib* src, const POINT* srcQuad, const RECT* dstRect, RECT* clip) {
    return buffer->QuadToRectBltKeyed(src, srcQuad, dstRect, clip);
  }
  int QuadBlt(CDib* src, const POINT* srcQuad, const POINT* dstQuad, RECT* clip, int mode) {
    return buffer->QuadBlt(src, srcQuad, dstQuad, clip, mode);
  }
  int RectToQuadBlt(CDib* src, const RECT* srcRect, const POINT* dstQuad, RECT* clip) {
    return buffer->RectToQuadBlt(src, srcRect, dstQuad, clip);
  }
  int QuadToRectBlt(CDib* src, const POINT* srcQuad, const RECT* dstRect, RECT* clip) {
    return buffer->QuadToRectBlt(src, srcQuad, dstRect, clip);
  }
  int QuadBltKeyedBlend(CDib* src, const POINT* srcQuad, const POINT* dstQuad, DWORD w1, DWORD w2, RECT* clip,
                        int mode) {
    return buffer->QuadBltKeyedBlend(src, srcQuad, dstQuad, w1, w2, clip, mode);
  }
  int RectToQuadBltKeyedBlend(CDib* src, const RECT* srcRect, const POINT* dstQuad, DWORD w1, DWORD w2,
                              RECT* clip) {
    return buffer->RectToQuadBltKeyedBlend(src, srcRect, dstQuad, w1, w2, clip);
  }
  int QuadToRectBltKeyedBlend(CDib* src, const POINT* srcQuad, const RECT* dstRect, DWORD w1, DWORD w2,
                              RECT* clip) {
    return buffer->QuadToRectBltKeyedBlend(src, srcQuad, dstRect, w1, w2, clip);
  }
  int QuadBltBlend(CDib* src, const POINT* srcQuad, const POINT* dstQuad, DWORD w1, DWORD w2, RECT* clip,
                   int mode) {
    return buffer->QuadBltBlend(src, srcQuad, dstQuad, w1, w2, clip, mode);
  }
  int RectToQuadBltBlend(CDib* src, const RECT* srcRect, const POINT* dstQuad, DWORD w1, DWORD w2, RECT* clip) {
    return buffer->RectToQuadBltBlend(src, srcRect, dstQuad, w1, w2, clip);
  }
  int QuadToRectBltBlend(CDib* src, const POINT* srcQuad, const RECT* dstRect, DWORD w1, DWORD w2, RECT* clip) {
    return buffer->QuadToRectBltBlend(src, srcQuad, dstRect, w1, w2, clip);
  }
  int RotZoomBltKeyed(CDib* src, const RECT* srcRect, int x, int y, int angleDeg, int scale16, int pivot,
                      RECT* clip) {
    return buffer->RotZoomBltKeyed(src, srcRect, x, y, angleDeg, scale16, pivot, clip);
  }
  int RotZoomBlt(CDib* src, const RECT* srcRect, int x, int y, int angleDeg, int scale16, int pivot, RECT* clip) {
    return buffer->RotZoomBlt(src, srcRect, x, y, angleDeg, scale16, pivot, clip);
  }
  int RotZoomBltKeyedBlend(CDib* src, const RECT* srcRect, int x, int y, int angleDeg, DWORD w1, DWORD w2,
                           int scale16, int pivot, RECT* clip) {
    return buffer->RotZoomBltKeyedBlend(src, srcRect, x, y, angleDeg, w1, w2, scale16, pivot, clip);
  }
  int RotZoomBltBlend(CDib* src, const RECT* srcRect, int x, int y, int angleDeg, DWORD w1, DWORD w2,
                      int scale16, int pivot, RECT* clip) {
    return buffer->RotZoomBltBlend(src, srcRect, x, y, angleDeg, w1, w2, scale16, pivot, clip);
  }
  int BltReserved(int a, int b, int c, int d, int e, int f) { return buffer->BltReserved(a, b, c, d, e, f); }
  int BltDisplace(CDib* src, const CDisplaceMap* map, int x, int y, const RECT* srcRect, RECT* clip) {
    return buffer->BltDisplace(src, map, x, y, srcRect, clip);
  }

  // Fields, in this order.
  std::int32_t parity = 0;  // first row the interlaced transitions handle
  DWORD bitCount = 0;       // bits per pixel of the last BMP header read
  std::unique_ptr<CPixelBuf> buffer;  // the build chosen by the CPU level
  std::int32_t state = DIBSTATE_NEW;
};

constexpr int CDIB_SCREEN = 64;  // the back surface the window shows
constexpr int CDIB_COUNT = 67;   // 64 work slots, the back surface, and slots 65 and 66
extern CDib* cdib[CDIB_COUNT];

// The free drawing functions. R = (sx, sy, sx + w, sy + h) of the source is
// drawn at (x, y) of the destination; levels are taken as unsigned 16-bit.
// All return true, also when nothing was drawn.
bool CopyDib(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h);
bool StretchDib(CDib* dst, int x, int y, int dw, int dh, CDib* src, int sx, int sy, int w, int h);
bool BlendDib(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h);
bool BlendDibLevel(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
bool StretchBlendDibLevel(CDib* dst, int x, int y, int dw, int dh, CDib* src, int sx, int sy, int w, int h,
                          int level);
bool FadeDib(CDib* dst, int x, int y, CDib* to, CDib* from, int sx, int sy, int w, int h, int level);
bool StretchFadeDib(CDib* dst, int x, int y, int dw, int dh, CDib* src, int reserved, int sx, int sy, int w,
                    int h, int level);
bool NegateDib(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h);
bool DimDib(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
bool CopyDibStub(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h);

// The weights of a level: w1 for the destination, w2 for the source.
constexpr DWORD LevelWeightDst(unsigned level) { return (255 - level) * 0x010101u; }
constexpr DWORD LevelWeightSrc(unsigned level) { return level * 0x010101u; }

// Narrows a pair of w x h rectangles at (x, y) of dst and (sx, sy) of src to
// the part that lies inside both surfaces. False when nothing is left.
bool ClipDibPair(const CDib* dst, int* x, int* y, const CDib* src, int* sx, int* sy, int* w, int* h);
