// A fixed line of kana, kanji, punctuation and ASCII drawn with the real face,
// horizontally and vertically, against a golden picture.
#include <gtest/gtest.h>


#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/sjis.h"
#include "tests/support/golden.h"

namespace {

// 事件の真相は、Velmora館に「ある」。ｱｲｳ123ー
const char kLine[] =
    "\x8e\x96\x8c\x8f\x82\xcc\x90\x5e\x91\x8a\x82\xcd\x81\x41\x56\x65\x6c\x6d\x6f\x72\x61\x8a\xd9\x82\xc9\x81\x75"
    "\x82\xa0\x82\xe9\x81\x76\x81\x42\xb1\xb2\xb3\x31\x32\x33\x81\x5b";
// しんそう
const char kRuby[] = "\x82\xb5\x82\xf1\x82\xbb\x82\xa4";

using DrawFn = std::int16_t (CGlyphRenderer::*)(CDib*, int, int, const char*, std::uint32_t);

// Walks the text as the game's callers do: one call a character, the pen
// stepped by the returned advance, a new line (or column) at the limit.
void DrawText(CGlyphRenderer& r, DrawFn draw, CDib* dib, int x, int y, const char* text, std::uint32_t colour,
              bool vertical, int limit, int lineStep) {
  int pen = 0, line = 0;
  for (const char* p = text; *p;) {
    if (pen >= limit) {
      pen = 0;
      ++line;
    }
    const int px = vertical ? x - line * lineStep : x + pen;
    const int py = vertical ? y + pen : y + line * lineStep;
    pen += (r.*draw)(dib, px, py, p, colour);
    p += platform::IsSjisLeadByte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
  }
}

TEST(GlyphGolden, LineHorizontalAndVertical) {
  constexpr int kW = 360, kH = 344;
  CDib dib;
  dib.Create(nullptr, kW, kH, 32);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) *dib.PixelAt(x, y) = 0x00203040;

  CGlyphRenderer r(nullptr);
  r.SetFont(24, 0);
  DrawText(r, &CGlyphRenderer::DrawGlyph, &dib, 4, 4, kLine, 0xFFFFFF, false, 264, 26);
  DrawText(r, &CGlyphRenderer::DrawGlyphAlpha, &dib, 4, 60, kLine, 0xFFFF00, false, 264, 26);
  r.SetFont(12, 0);
  DrawText(r, &CGlyphRenderer::DrawGlyphGray4, &dib, 4, 116, kRuby, 0xFFFFFF, false, 264, 14);
  r.SetFont(24, 1);
  DrawText(r, &CGlyphRenderer::DrawGlyphV, &dib, kW - 28, 4, kLine, 0xFFFFFF, true, 336, 26);

  EXPECT_TRUE(velmora::test::MatchesGolden(dib, "glyph_line"));
}

}  // namespace
