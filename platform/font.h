// Fonts and anti-aliased glyph bitmaps: the part of GDI text output the game uses.
// Subset: the face "ＭＳ 明朝" (IPA Mincho, fixed pitch) and its vertical form
// "@ＭＳ 明朝"; heights in pixels (positive: cell height, negative: em height);
// the width argument (0: natural); GetGlyphOutlineA of one CP932 character with
// the identity matrix in the formats GGO_METRICS, GGO_GRAY4_BITMAP and
// GGO_GRAY8_BITMAP. Fonts are GDI objects: SelectObject puts one into a DC,
// DeleteObject destroys it.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

constexpr int FW_NORMAL = 400;
constexpr DWORD SHIFTJIS_CHARSET = 128;
constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_GRAY4_BITMAP = 5;
constexpr UINT GGO_GRAY8_BITMAP = 6;
constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

struct TEXTMETRICA {
  LONG tmHeight;            // cell height: ascent + descent
  LONG tmAscent;            // baseline below the cell top
  LONG tmDescent;
  LONG tmInternalLeading;   // cell height minus em height
  LONG tmExternalLeading;
  LONG tmAveCharWidth;      // the half-width advance
  LONG tmMaxCharWidth;      // the full-width advance
};

struct GLYPHMETRICS {
  UINT gmBlackBoxX;         // bitmap width in pixels (0 for a blank glyph)
  UINT gmBlackBoxY;         // bitmap rows
  POINT gmptGlyphOrigin;    // top-left of the bitmap from the cell's baseline origin, y up
  short gmCellIncX;         // pen advance
  short gmCellIncY;
};

struct FIXED {
  WORD fract;
  short value;
};

struct MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
};

// Every face gives IPA Mincho; a leading '@' gives its vertical form (the
// escapement is implied by it). Returns null (and sets the last error) for a
// height beyond 4096 pixels either way, a width below 0 or beyond 4096
// (ERROR_INVALID_PARAMETER), or when fontconfig knows no IPA Mincho or its file
// cannot be opened (ERROR_FILE_NOT_FOUND): another face fontconfig may offer in
// its place is never used, since its missing kanji would draw as nothing.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* face);

// Metrics of the font selected into dc (the 16-pixel default font when none is).
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

// One character's metrics and coverage bitmap: rows top first, each padded to 4
// bytes, one byte per pixel: 0..64 (GGO_GRAY8_BITMAP) or 0..16 (GGO_GRAY4_BITMAP).
// With a null buffer or size 0 returns the bytes needed; otherwise the bytes
// written. A blank glyph or a code without a character has an empty box and
// returns 0. GDI_ERROR, with the metrics zeroed, for an unsupported format or
// matrix, no DC, or a bitmap larger than size or than 256 KB (nothing is
// written then; such glyphs of huge fonts are only measured).
DWORD GetGlyphOutlineA(HDC dc, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD size,
                       void* buffer, const MAT2* matrix);
