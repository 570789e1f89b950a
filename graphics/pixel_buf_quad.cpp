// Quadrilateral and rotate-zoom slots of the pixel buffer. Stand-ins that draw
// nothing until the quad mapping is wired in here.
#include "graphics/pixel_buf.h"

// The parameters are unnamed because none is read: null pointers are accepted here, and the
// caller's clip comes back as it was, not narrowed. The result 0 is the same value the quad walk
// gives after drawing.
int CPixelBuf::QuadBltKeyed(CDib*, const POINT*, const POINT*, RECT*, int) { return 0; }
int CPixelBuf::RectToQuadBltKeyed(CDib*, const RECT*, const POINT*, RECT*) { return 0; }
int CPixelBuf::QuadToRectBltKeyed(CDib*, const POINT*, const RECT*, RECT*) { return 0; }
int CPixelBuf::QuadBlt(CDib*, const POINT*, const POINT*, RECT*, int) { return 0; }
int CPixelBuf::RectToQuadBlt(CDib*, const RECT*, const POINT*, RECT*) { return 0; }
int CPixelBuf::QuadToRectBlt(CDib*, const POINT*, const RECT*, RECT*) { return 0; }
// The two weights are ignored as well, so the blending slots behave just like the keyed and
// copying ones.
int CPixelBuf::QuadBltKeyedBlend(CDib*, const POINT*, const POINT*, DWORD, DWORD, RECT*, int) { return 0; }
int CPixelBuf::RectToQuadBltKeyedBlend(CDib*, const RECT*, const POINT*, DWORD, DWORD, RECT*) { return 0; }
int CPixelBuf::QuadToRectBltKeyedBlend(CDib*, const POINT*, const RECT*, DWORD, DWORD, RECT*) { return 0; }
int CPixelBuf::QuadBltBlend(CDib*, const POINT*, const POINT*, DWORD, DWORD, RECT*, int) { return 0; }
int CPixelBuf::RectToQuadBltBlend(CDib*, const RECT*, const POINT*, DWORD, DWORD, RECT*) { return 0; }
int CPixelBuf::QuadToRectBltBlend(CDib*, const POINT*, const RECT*, DWORD, DWORD, RECT*) { return 0; }
// For the rotate-zoom slots, 0 is also the answer the RotZoom helper gives when a zoomed rectangle
// has no size, so a caller sees an ordinary result.
int CPixelBuf::RotZoomBltKeyed(CDib*, const RECT*, int, int, int, int, int, RECT*) { return 0; }
int CPixelBuf::RotZoomBlt(CDib*, const RECT*, int, int, int, int, int, RECT*) { return 0; }
int CPixelBuf::RotZoomBltKeyedBlend(CDib*, const RECT*, int, int, int, DWORD, DWORD, int, int, RECT*) { return 0; }
int CPixelBuf::RotZoomBltBlend(CDib*, const RECT*, int, int, int, DWORD, DWORD, int, int, RECT*) { return 0; }
