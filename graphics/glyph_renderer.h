// Anti-aliased Shift-JIS characters drawn one at a time into a surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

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
  // What the real outline wrote for one character of one font: its metrics and
  // the bytes it put in the buffer. The face never changes while the program
  // runs, so the same font, character and format always give the same bytes.
  struct CachedOutline {
    GLYPHMETRICS gm{};
    std::vector<std::uint8_t> bits;
  };
  // The outline of ch into glyphBuf as `outline` gives it, from the cache when
  // the real outline is in use; GDI_ERROR when it gave none.
  DWORD Outline(unsigned code, UINT format, GLYPHMETRICS& gm);
  static constexpr std::size_t kMaxCachedOutlines = 4096;
  std::unordered_map<std::uint64_t, CachedOutline> outlines_;
  int vertical_ = 0;
  enum class Blend { kOnce, kTwice, kGray4 };
  std::int16_t Draw(CDib* dst, int x, int y, const char* ch, std::uint32_t colour, Blend blend, bool clear,
                    bool vertical);
};

extern CGlyphRenderer* g_GlyphRenderer;
