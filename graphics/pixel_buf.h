// The storage under every surface: one rectangle of 32-bit pixels (bytes B, G,
// R, A; rows top-down, pitch = width * 4), its colour key and fill colour, and
// the table of drawing operations that CDib forwards to.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

class CDib;

// The GDI objects a buffer in a DIB section owns.
struct DcRelease {
  using pointer = HDC;
  void operator()(HDC dc) const;
};
struct GdiObjectRelease {
  using pointer = HBITMAP;
  void operator()(HBITMAP object) const;
};
class CDisplaceMap;

constexpr DWORD DIB_SECTION = 0x80000000;    // pixels live in a GDI DIB section
constexpr DWORD COLORKEY_DEFAULT = 0x00FF00;  // pure green

// Pictures larger than this on either side are refused.
constexpr int MAX_DIB_SIDE = 16384;

// A packed DIB as handed from the BMP reader to the import: BITMAPINFOHEADER,
// colour table (or bit-field masks), bottom-up pixel rows, 4 spare bytes.
struct PackedDib {
  std::vector<BYTE> bytes;
};

class CPixelBuf {
 public:
  CPixelBuf();
  virtual ~CPixelBuf();  // slot 0
  CPixelBuf(const CPixelBuf&) = delete;
  CPixelBuf& operator=(const CPixelBuf&) = delete;

  // slot 1: converts a packed DIB into the buffer's pixels and releases it.
  // 0 converted, 1 no DIB given (or no pixels could be had), 2 unsupported depth.
  virtual int ImportDib(std::unique_ptr<PackedDib> dib, int param);

  // slots 2-6: the rectangle kernels; they differ between the two builds.
  // size is null or points to (width, height); clip is null or a rectangle
  // that is narrowed in place to the destination. All return 0.
  virtual int BltKeyed(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) = 0;
  virtual int Blt(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) = 0;
  virtual int BltAlpha(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) = 0;
  virtual int BltBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect,
                       const int* size, RECT* clip) = 0;
  virtual int BltAlphaBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect,
                            const int* size, RECT* clip) = 0;

  // slots 7-22: quadrilateral and rotate-zoom blits, common to both builds.
  virtual int QuadBltKeyed(CDib* src, const POINT* srcQuad, const POINT* dstQuad, RECT* clip, int mode);
  virtual int RectToQuadBltKeyed(CDib* src, const RECT* srcRect, const POINT* dstQuad, RECT* clip);
  virtual int QuadToRectBltKeyed(CDib* src, const POINT* srcQuad, const RECT* dstRect, RECT* clip);
  virtual int QuadBlt(CDib* src, const POINT* srcQuad, const POINT* dstQuad, RECT* clip, int mode);
  virtual int RectToQuadBlt(CDib* src, const RECT* srcRect, const POINT* dstQuad, RECT* clip);
  virtual int QuadToRectBlt(CDib* src, const POINT* srcQuad, const RECT* dstRect, RECT* clip);
  virtual int QuadBltKeyedBlend(CDib* src, const POINT* srcQuad, const POINT* dstQuad, DWORD w1, DWORD w2,
                                RECT* clip, int mode);
  virtual int RectToQuadBltKeyedBlend(CDib* src, const RECT* srcRect, const POINT* dstQuad, DWORD w1,
                                      DWORD w2, RECT* clip);
  virtual int QuadToRectBltKeyedBlend(CDib* src, const POINT* srcQuad, const RECT* dstRect, DWORD w1,
                                      DWORD w2, RECT* clip);
  virtual int QuadBltBlend(CDib* src, const POINT* srcQuad, const POINT* dstQuad, DWORD w1, DWORD w2,
                           RECT* clip, int mode);
  virtual int RectToQuadBltBlend(CDib* src, const RECT* srcRect, const POINT* dstQuad, DWORD w1, DWORD w2,
                                 RECT* clip);
  virtual int QuadToRectBltBlend(CDib* src, const POINT* srcQuad, const RECT* dstRect, DWORD w1, DWORD w2,
                                 RECT* clip);
  virtual int RotZoomBltKeyed(CDib* src, const RECT* srcRect, int x, int y, int angleDeg, int scale16,
                              int pivot, RECT* clip);
  virtual int RotZoomBlt(CDib* src, const RECT* srcRect, int x, int y, int angleDeg, int scale16, int pivot,
                         RECT* clip);
  virtual int RotZoomBltKeyedBlend(CDib* src, const RECT* srcRect, int x, int y, int angleDeg, DWORD w1,
                                   DWORD w2, int scale16, int pivot, RECT* clip);
  virtual int RotZoomBltBlend(CDib* src, const RECT* srcRect, int x, int y, int angleDeg, DWORD w1, DWORD w2,
                              int scale16, int pivot, RECT* clip);

  // slot 23: draws nothing.
  virtual int BltReserved(int, int, int, int, int, int);
  // slot 24: draws src through a displacement map.
  virtual int BltDisplace(CDib* src, const CDisplaceMap* map, int x, int y, const RECT* srcRect, RECT* clip);

  // Storage. Create and Alloc return 1 when the buffer holds the asked-for
  // pixels (or was asked for none), 0 when they could not be had: the buffer is
  // then empty. Sides over MAX_DIB_SIDE are refused.
  int Create(int w, int h);
  int Alloc(int w, int h);
  int Resize(int w, int h);
  int Free();
  void GetSize(int* w, int* h) const;
  std::uint32_t* GetBits() const { return bits; }
  const RECT* GetRect() const { return &rect; }
  RECT* ClipRect(RECT* out, const RECT* r) const;
  bool Allocated() const { return bits != nullptr; }
  int Width() const { return bits ? rect.right : 0; }
  int Height() const { return bits ? rect.bottom : 0; }

  DWORD SetFlags(DWORD f) { return flags |= f; }
  DWORD ClearFlags(DWORD f) { return flags &= ~f; }
  DWORD GetFlags() const { return flags; }
  int TestFlags(DWORD f) const { return (flags & f) ? 1 : 0; }
  HDC GetDC() const { return hdc.get(); }
  HBITMAP GetBitmap() const { return hbitmap.get(); }

  int SetColorKey(DWORD c);
  int SetColorKeyFromPixel(int x, int y);
  int SetColorKeyRgb(int r, int g, int b);
  DWORD GetColorKey() const { return colorKey; }
  void SetFillColor(DWORD c) { fillColor = c; }
  DWORD GetFillColor() const { return fillColor; }

  void SetPixel(int x, int y, DWORD value);
  DWORD GetPixel(int x, int y) const;
  std::uint32_t* PixelAt(int x, int y) const;
  std::uint32_t* Row(int y) const { return rows[y]; }
  int Fill(DWORD value, const RECT* r);

  // Clips and scales a rectangle blit onto this (the destination) buffer:
  // 0 draw, 1 nothing to draw, 2 the clipped source rectangle leaves the source.
  int SetupBlt(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip);

  // Fields, in this order. bits points into block, or into the DIB section
  // of hbitmap; rows[y] is the start of row y.
  std::unique_ptr<BYTE[]> block;
  std::uint32_t* bits = nullptr;
  RECT rect{0, 0, 0, 0};
  std::int32_t pitch = 0;
  std::unique_ptr<std::uint32_t*[]> rows;
  DWORD colorKey = COLORKEY_DEFAULT;
  DWORD fillColor = 0;
  DWORD flags = 0;
  std::unique_ptr<PlatformDC, DcRelease> hdc;
  std::unique_ptr<PlatformGdiObject, GdiObjectRelease> hbitmap;
  RECT bltSrc{0, 0, 0, 0};
  RECT bltDst{0, 0, 0, 0};
  std::int32_t bltOneToOne = 0;
  std::int32_t bltXErr = 0, bltXRem = 0, bltXDen = 0, bltXStep = 0;
  std::int32_t bltYErr = 0, bltYRem = 0, bltYDen = 0, bltYStep = 0;
};

// The plain build of the five rectangle kernels.
class CPixelBufX86 : public CPixelBuf {
 public:
  int BltKeyed(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) override;
  int Blt(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) override;
  int BltAlpha(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) override;
  int BltBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect, const int* size,
               RECT* clip) override;
  int BltAlphaBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect, const int* size,
                    RECT* clip) override;
};

// The MMX build: the same interfaces; the alpha blends differ in a few pixels.
class CPixelBufMmx : public CPixelBuf {
 public:
  int BltKeyed(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) override;
  int Blt(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) override;
  int BltAlpha(CDib* src, int x, int y, const RECT* srcRect, const int* size, RECT* clip) override;
  int BltBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect, const int* size,
               RECT* clip) override;
  int BltAlphaBlend(CDib* src, int x, int y, DWORD w1, DWORD w2, const RECT* srcRect, const int* size,
                    RECT* clip) override;
};
