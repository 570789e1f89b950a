// Anti-aliased Shift-JIS characters drawn one at a time into a surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/font.h"
#include "platform/types.h"

class CDib;

// Where coverage bitmaps come from: GetGlyphOutlineA, or a test's fixed block.
using GlyphOutlineFn = DWORD (*)(HDC dc, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD size,
                                 void* buffer, const MAT2* matrix);

class CGlyphRenderer {
 public:
  static constexpr DWORD kGlyphBufferSize = 65536;

  explicit CGlyphRenderer(HWND window);
  ~CGlyphRenderer();
  CGlyphRenderer(const CGlyphRenderer&) = delete;
  CGlyphRenderer& operator=(const CGlyphRenderer&) = delete;

  // Makes a new font of this pixel height; vertical 1 selects the vertical face.
  // Returns the font, or the message box's answer when it could not be made.
  HFONT SetFont(int height, int vertical);

  // Each draws the character at ch with its cell's top-left at (x, y) and
  // returns the pen advance. Colours are 0x00RRGGBB.
  std::int16_t DrawGlyphAlpha(CDib* dst, int x, int y, const char* ch, std::uint32_t colour);
  std::int16_t DrawGlyph(CDib* dst, int x, int y, const char* ch, std::uint32_t colour);
  std::int16_t DrawGlyphV(CDib* dst, int x, int y, const char* ch, std::uint32_t colour);
  std::int16_t DrawGlyphGray4(CDib* dst, int x, int y, const char* ch, std::uint32_t colour);

  HFONT font = nullptr;
  int height = 0;
  HDC dc = nullptr;
  HGDIOBJ prevFont = nullptr;
  TEXTMETRICA tm{};
  HWND window = nullptr;
  std::unique_ptr<std::uint8_t[]> glyphBuf;
  GlyphOutlineFn outline = &GetGlyphOutlineA;
  std::size_t glyphBufUsed = 0;  // bytes from the start that may be non-zero

 private:
  // The DC and the font back to none (the DC's old font selected again first).
  void ReleaseFont();
  enum class Blend { kOnce, kTwice, kGray4 };
  std::int16_t Draw(CDib* dst, int x, int y, const char* ch, std::uint32_t colour, Blend blend, bool clear,
                    bool vertical);
};

extern CGlyphRenderer* g_GlyphRenderer;
