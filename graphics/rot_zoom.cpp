// The quadrilateral and rotate-zoom slots of CPixelBuf (the same in both
// kernel builds): rectangles become quadrilaterals, and the pixel walk of
// quad_map.cpp does the drawing.
#include "graphics/dib.h"
#include "graphics/pixel_buf.h"
#include "graphics/quad_map.h"
#include "graphics/rot_zoom.h"

using platform::SurfaceView;

namespace {

// The view borrows the pixels and is valid only until the buffer is freed or allocated again, so
// it is made afresh for each draw.
SurfaceView PixelsOf(const CPixelBuf& b) { return SurfaceView{b.GetBits(), b.Width(), b.Height()}; }

// A missing surface or buffer becomes an empty view, from which QuadMap draws nothing; the slots
// therefore accept a null src.
SurfaceView PixelsOf(CDib* d) {
  if (!d || !d->buffer) return SurfaceView{};
  return PixelsOf(*d->buffer);
}

// The fallback key has no effect on the picture: without a buffer the source view is empty and no
// pixel gets compared.
DWORD KeyOf(CDib* src) { return src && src->buffer ? src->buffer->GetColorKey() : COLORKEY_DEFAULT; }

RECT WholeRect(CDib* d) {
  return RECT{0, 0, d ? d->GetWidth() : 0, d ? d->GetHeight() : 0};
}

// All drawing slots in this file end up here. The clip is taken as const and QuadMap narrows a
// copy, so the caller's rectangle keeps its values, unlike in SetupBlt.
int Map(CPixelBuf& dst, QuadWrite kind, CDib* src, const POINT* srcQuad, const POINT* dstQuad, DWORD w1,
        DWORD w2, const RECT* clip, int mode) {
  return QuadMap(kind, PixelsOf(dst), PixelsOf(src), KeyOf(src), srcQuad, dstQuad, w1, w2, clip, mode);
}

// The mode goes with RectToQuad, whose corners are the last pixels inside the rectangle;
// QUADMODE_SRCRECT makes the span walk step so that it ends on them. A null srcRect means the
// whole source.
int MapRectToQuad(CPixelBuf& dst, QuadWrite kind, CDib* src, const RECT* srcRect, const POINT* dstQuad,
                  DWORD w1, DWORD w2, const RECT* clip) {
  POINT srcQuad[4];
  RectToQuad(srcQuad, srcRect ? *srcRect : WholeRect(src));
  return Map(dst, kind, src, srcQuad, dstQuad, w1, w2, clip, QUADMODE_SRCRECT);
}

// A null dstRect means the whole destination buffer, not the clip, so a smaller clip cuts the
// picture instead of shrinking it.
int MapQuadToRect(CPixelBuf& dst, QuadWrite kind, CDib* src, const POINT* srcQuad, const RECT* dstRect,
                  DWORD w1, DWORD w2, const RECT* clip) {
  POINT dstQuad[4];
  RectToQuad(dstQuad, dstRect ? *dstRect : *dst.GetRect());
  return Map(dst, kind, src, srcQuad, dstQuad, w1, w2, clip, QUADMODE_DSTRECT);
}

// Works in two steps from the same srcRect: its size shapes the destination corners, then its
// pixels are mapped onto them. A null source and a rectangle zoomed to nothing both end as 0, an
// ordinary result for the caller.
int RotZoom(CPixelBuf& dst, QuadWrite kind, CDib* src, const RECT* srcRect, int x, int y, int angleDeg,
            DWORD w1, DWORD w2, int scale16, int pivot, const RECT* clip) {
  POINT quad[4];
  if (RotZoomQuad(quad, src, srcRect, x, y, angleDeg, scale16, pivot) != 0) return 0;
  return MapRectToQuad(dst, kind, src, srcRect, quad, w1, w2, clip);
}

}  // namespace

// Returns -1 for a null source, otherwise the result of RotZoomQuadRect: 1 for nothing to draw, 0
// when out is filled. On a non-zero result out is left unwritten, so its corners must not be used.
int RotZoomQuad(POINT out[4], CDib* src, const RECT* srcRect, int x, int y, int angleDeg, int scale16,
                int pivot) {
  if (!src) return -1;
  return RotZoomQuadRect(out, srcRect ? *srcRect : WholeRect(src), x, y, angleDeg, scale16, pivot);
}

// The caller's mode is passed on unchanged and has to say which of the two quadrilaterals came
// from a rectangle, as it sets the source step along a row. A result of 1 means the corner order
// could not be mapped. The zero weights are not read for this kind.
int CPixelBuf::QuadBltKeyed(CDib* src, const POINT* srcQuad, const POINT* dstQuad, RECT* clip, int mode) {
  return Map(*this, QuadWrite::Keyed, src, srcQuad, dstQuad, 0, 0, clip, mode);
}
int CPixelBuf::RectToQuadBltKeyed(CDib* src, const RECT* srcRect, const POINT* dstQuad, RECT* clip) {
  return MapRectToQuad(*this, QuadWrite::Keyed, src, srcRect, dstQuad, 0, 0, clip);
}
int CPixelBuf::QuadToRectBltKeyed(CDib* src, const POINT* srcQuad, const RECT* dstRect, RECT* clip) {
  return MapQuadToRect(*this, QuadWrite::Keyed, src, srcQuad, dstRect, 0, 0, clip);
}

// The copying slots differ from the keyed ones only in the kind: pixels equal to the colour key
// are written too.
int CPixelBuf::QuadBlt(CDib* src, const POINT* srcQuad, const POINT* dstQuad, RECT* clip, int mode) {
  return Map(*this, QuadWrite::Copy, src, srcQuad, dstQuad, 0, 0, clip, mode);
}
int CPixelBuf::RectToQuadBlt(CDib* src, const RECT* srcRect, const POINT* dstQuad, RECT* clip) {
  return MapRectToQuad(*this, QuadWrite::Copy, src, srcRect, dstQuad, 0, 0, clip);
}
int CPixelBuf::QuadToRectBlt(CDib* src, const POINT* srcQuad, const RECT* dstRect, RECT* clip) {
  return MapQuadToRect(*this, QuadWrite::Copy, src, srcQuad, dstRect, 0, 0, clip);
}

// The weights go through unchecked and in the same order, w1 for the destination and w2 for the
// source; swapping them would exchange the two pictures' shares.
int CPixelBuf::QuadBltKeyedBlend(CDib* src, const POINT* srcQuad, const POINT* dstQuad, DWORD w1, DWORD w2,
                                 RECT* clip, int mode) {
  return Map(*this, QuadWrite::KeyedBlend, src, srcQuad, dstQuad, w1, w2, clip, mode);
}
int CPixelBuf::RectToQuadBltKeyedBlend(CDib* src, const RECT* srcRect, const POINT* dstQuad, DWORD w1,
                                       DWORD w2, RECT* clip) {
  return MapRectToQuad(*this, QuadWrite::KeyedBlend, src, srcRect, dstQuad, w1, w2, clip);
}
int CPixelBuf::QuadToRectBltKeyedBlend(CDib* src, const POINT* srcQuad, const RECT* dstRect, DWORD w1,
                                       DWORD w2, RECT* clip) {
  return MapQuadToRect(*this, QuadWrite::KeyedBlend, src, srcQuad, dstRect, w1, w2, clip);
}

// Blends source pixels of the key colour as well, so a key-coloured background shows in the
// result.
int CPixelBuf::QuadBltBlend(CDib* src, const POINT* srcQuad, const POINT* dstQuad, DWORD w1, DWORD w2,
                            RECT* clip, int mode) {
  return Map(*this, QuadWrite::Blend, src, srcQuad, dstQuad, w1, w2, clip, mode);
}
int CPixelBuf::RectToQuadBltBlend(CDib* src, const RECT* srcRect, const POINT* dstQuad, DWORD w1, DWORD w2,
                                  RECT* clip) {
  return MapRectToQuad(*this, QuadWrite::Blend, src, srcRect, dstQuad, w1, w2, clip);
}
int CPixelBuf::QuadToRectBltBlend(CDib* src, const POINT* srcQuad, const RECT* dstRect, DWORD w1, DWORD w2,
                                  RECT* clip) {
  return MapQuadToRect(*this, QuadWrite::Blend, src, srcQuad, dstRect, w1, w2, clip);
}

// x and y place the unrotated, zoomed rectangle's top-left corner; pivot then chooses the point of
// that rectangle which stays fixed while it turns.
int CPixelBuf::RotZoomBltKeyed(CDib* src, const RECT* srcRect, int x, int y, int angleDeg, int scale16,
                               int pivot, RECT* clip) {
  return RotZoom(*this, QuadWrite::Keyed, src, srcRect, x, y, angleDeg, 0, 0, scale16, pivot, clip);
}
int CPixelBuf::RotZoomBlt(CDib* src, const RECT* srcRect, int x, int y, int angleDeg, int scale16, int pivot,
                          RECT* clip) {
  return RotZoom(*this, QuadWrite::Copy, src, srcRect, x, y, angleDeg, 0, 0, scale16, pivot, clip);
}
// The weights come before scale16 and pivot here, while the slots without blending have no weights
// there. These are all integer types, so a wrong order would compile.
int CPixelBuf::RotZoomBltKeyedBlend(CDib* src, const RECT* srcRect, int x, int y, int angleDeg, DWORD w1,
                                    DWORD w2, int scale16, int pivot, RECT* clip) {
  return RotZoom(*this, QuadWrite::KeyedBlend, src, srcRect, x, y, angleDeg, w1, w2, scale16, pivot, clip);
}
int CPixelBuf::RotZoomBltBlend(CDib* src, const RECT* srcRect, int x, int y, int angleDeg, DWORD w1, DWORD w2,
                               int scale16, int pivot, RECT* clip) {
  return RotZoom(*this, QuadWrite::Blend, src, srcRect, x, y, angleDeg, w1, w2, scale16, pivot, clip);
}
