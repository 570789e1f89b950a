// CBlender: per-pixel combine operations between a rectangle of one surface
// and a rectangle of another (glows, multiply, dodge, screen, overlay, the
// window frames' alpha blend, box blurs and stretched additive draws).
//
// Common arguments: (dst, x, y, src, sx, sy, w, h, level); coordinates and
// sizes are taken as signed 16-bit values, the level as unsigned 16-bit. Level
// 0 draws nothing and returns false. Where an operation falls back to a plain
// copy, a level above 255 draws CopyDib of the same rectangles instead. Every
// operation draws only the part of its rectangles that lies inside both
// surfaces.
#pragma once

class CDib;

class CBlender {
 public:
  bool AddLevel(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
  bool AddLevel2(CDib* dst, int x, int y, CDib* src1, CDib* src2, int sx, int sy, int w, int h, int level);
  bool Multiply(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
  bool MultiplyAlpha(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
  bool Dodge(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
  bool DodgeAlpha(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
  bool AddSat(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
  bool AddAlpha(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
  bool Screen(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
  bool ScreenAlpha(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
  bool Overlay(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
  bool CopyRaw(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h);
  bool BlendAlpha(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int unused = 0);

  // Stretched draws: sw x sh at (sx, sy) of src over w x h at (x, y) of dst.
  bool AddStretch(CDib* dst, int x, int y, int w, int h, CDib* src, int sx, int sy, int sw, int sh, int level);
  bool AddAlphaStretch(CDib* dst, int x, int y, int w, int h, CDib* src, int sx, int sy, int sw, int sh,
                       int level);
  bool StretchSmooth(CDib* dst, int x, int y, int w, int h, CDib* src, int sx, int sy, int sw, int sh,
                     int level);

  // Box blurs; level is the number of taps.
  bool BlurCross(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
  bool BlurH(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
  bool BlurV(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level);
};

extern CBlender* g_Blender;  // made and deleted by the scenario object
