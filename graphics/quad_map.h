// Quadrilateral mapping with nearest-pixel sampling, and the destination
// quadrilateral of a rotated and zoomed rectangle. The pixel walk works on
// plain views of 32-bit pixels (pitch = width); the CPixelBuf slots forward here.
#pragma once

#include <cstdint>

#include "platform/surface_view.h"
#include "platform/types.h"

constexpr int QUADMODE_SRCRECT = 0;  // the source quadrilateral was made from a rectangle
constexpr int QUADMODE_DSTRECT = 1;  // the destination quadrilateral was

constexpr int PIVOT_TOPLEFT = 0;
constexpr int PIVOT_TOPRIGHT = 1;
constexpr int PIVOT_BOTTOMLEFT = 2;
constexpr int PIVOT_BOTTOMRIGHT = 3;
constexpr int PIVOT_CENTER = 4;

// Corner order of a quadrilateral: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
void RectToQuad(POINT quad[4], const RECT& r);

// What is written for each sampled source pixel.
enum class QuadWrite {
  Keyed,       // the source pixel unless it equals the key word
  Copy,        // the source pixel
  KeyedBlend,  // weighted blend unless the source pixel equals the key word
  Blend,       // weighted blend: w1 weighs the destination, w2 the source
};

// Maps srcQuad of src onto dstQuad of dst. clip null means the destination's
// rectangle; a given clip is narrowed to the destination. Returns 1 when the
// corner order cannot be mapped (a self-crossing shape, nothing drawn), else 0.
int QuadMap(QuadWrite kind, const platform::SurfaceView& dst, const platform::SurfaceView& src,
            std::uint32_t key,
            const POINT srcQuad[4], const POINT dstQuad[4], std::uint32_t w1, std::uint32_t w2,
            const RECT* clip, int mode);

// The destination quadrilateral of srcRect turned by angleDeg (positive turns
// counter-clockwise on the screen) and zoomed by scale16 (0x10000 = 1) about the
// pivot. Returns 1 when there is nothing to draw, else 0.
int RotZoomQuadRect(POINT out[4], const RECT& srcRect, int x, int y, int angleDeg, int scale16,
                    int pivot);
