#include "graphics/glyph_renderer.h"

#include <cstdio>
#include <cstring>

#include "platform/gdi.h"
#include "platform/last_error.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

CGlyphRenderer* g_GlyphRenderer = nullptr;

CGlyphRenderer::CGlyphRenderer(HWND window) : window(window) {
  glyphBuf = new std::uint8_t[kGlyphBufferSize]();
}

CGlyphRenderer::~CGlyphRenderer() {
  delete[] glyphBuf;
  glyphBuf = nullptr;
  if (dc) {
    if (prevFont) SelectObject(dc, prevFont);
    ReleaseDC(window, dc);
    dc = nullptr;
  }
  if (font) {
    DeleteObject(font);
    font = nullptr;
  }
  window = nullptr;
}

HFONT CGlyphRenderer::SetFont(int h, int vertical) {
  if (dc) {
    if (prevFont) SelectObject(dc, prevFont);
    ReleaseDC(window, dc);
    dc = nullptr;
    prevFont = nullptr;
  }
  if (font) {
    DeleteObject(font);
    font = nullptr;
  }
  height = h;
  // "@ＭＳ 明朝" / "ＭＳ 明朝"
  static const char kVerticalFace[] = "@\x82\x6c\x82\x72 \x96\xbe\x92\xa9";
  const char* face = vertical == 1 ? kVerticalFace : kVerticalFace + 1;
  font = CreateFontA(h, h / 2, vertical == 1 ? 2700 : 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
  dc = GetDC(window);
  prevFont = SelectObject(dc, font);
  GetTextMetricsA(dc, &tm);
  if (!font) {
    char text[32];
    std::snprintf(text, sizeof text, "[%d]", static_cast<int>(GetLastError()));
    return reinterpret_cast<HFONT>(static_cast<std::intptr_t>(MessageBoxA(nullptr, text, "CreateFont", MB_OK)));
  }
  return font;
}

std::int16_t CGlyphRenderer::DrawGlyphAlpha(CDib* dst, int x, int y, const char* ch, std::uint32_t colour) {
  return Draw(dst, x, y, ch, colour, Blend::kOnce, true, false);
}

std::int16_t CGlyphRenderer::DrawGlyph(CDib* dst, int x, int y, const char* ch, std::uint32_t colour) {
  return Draw(dst, x, y, ch, colour, Blend::kTwice, true, false);
}

std::int16_t CGlyphRenderer::DrawGlyphV(CDib* dst, int x, int y, const char* ch, std::uint32_t colour) {
  return Draw(dst, x, y, ch, colour, Blend::kTwice, false, true);
}

std::int16_t CGlyphRenderer::DrawGlyphGray4(CDib* dst, int x, int y, const char* ch, std::uint32_t colour) {
  return Draw(dst, x, y, ch, colour, Blend::kGray4, true, false);
}

std::int16_t CGlyphRenderer::Draw(CDib* /*dst*/, int /*x*/, int /*y*/, const char* ch, std::uint32_t /*colour*/,
                                  Blend blend, bool clear, bool vertical) {
  const auto* p = reinterpret_cast<const unsigned char*>(ch);
  if (p[0] == 0x81 && p[1] == 0x40) return static_cast<std::int16_t>(height);  // the full-width space
  const unsigned code = platform::IsSjisLeadByte(p[0]) ? (p[0] << 8 | p[1]) : p[0];
  if (clear) std::memset(glyphBuf, 0, kGlyphBufferSize);
  GLYPHMETRICS gm{};
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  const UINT format = blend == Blend::kGray4 ? GGO_GRAY4_BITMAP : GGO_GRAY8_BITMAP;
  outline(dc, code, format, &gm, kGlyphBufferSize, glyphBuf, &identity);
  // Stand-in: the pixels are drawn once the surface class is in.
  return vertical ? static_cast<std::int16_t>(height) : gm.gmCellIncX;
}
