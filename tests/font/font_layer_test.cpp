// The platform font calls with the real IPA Mincho face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/last_error.h"

namespace {

const char kFace[] = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";           // ＭＳ 明朝
const char kVerticalFace[] = "@\x82\x6c\x82\x72 \x96\xbe\x92\xa9";  // @ＭＳ 明朝
// Each entry is a fixed-point pair of fraction and whole part, so {0, 1} is 1.0.
const MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// A memory DC with one font selected; both go at the end.
class FontDC {
 public:
  // Half the height as width gives half-width characters half a cell. The vertical face is turned
  // by 2700 tenths of a degree, that is 270 degrees.
  FontDC(int height, bool vertical) {
    font_ = CreateFontA(height, height / 2, vertical ? 2700 : 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0,
                        0, vertical ? kVerticalFace : kFace);
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, font_);
  }
  // The DC goes first because the font is still selected into it.
  ~FontDC() {
    DeleteDC(dc_);
    DeleteObject(font_);
  }
  HDC dc() const { return dc_; }
  HFONT font() const { return font_; }

  struct Glyph {
    DWORD result;
    GLYPHMETRICS gm;
    std::vector<std::uint8_t> bits;
  };
  // Fetches one glyph through a 64 KB buffer and cuts bits down to the bytes returned. GDI_ERROR
  // is a huge number as a DWORD, so it has to become 0 before the resize.
  Glyph Get(unsigned code, UINT format = GGO_GRAY8_BITMAP) const {
    Glyph g{};
    g.bits.assign(65536, 0);
    g.result = GetGlyphOutlineA(dc_, code, format, &g.gm, 65536, g.bits.data(), &kIdentity);
    g.bits.resize(g.result == GDI_ERROR ? 0 : g.result);
    return g;
  }

 private:
  HFONT font_;
  HDC dc_;
};

// A positive height asks for the whole cell, ascent plus descent, so tmHeight must equal it. The
// odd height 13 checks the rounding: 13 for full-width characters and 6 for half-width ones.
TEST(FontLayer, CellHeightIsTheHeightAndAdvancesFollowTheWidthClass) {
  for (int h : {12, 13, 14, 18, 22, 24, 48}) {
    SCOPED_TRACE(h);
    FontDC f(h, false);
    ASSERT_NE(f.font(), nullptr);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(f.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, h);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, h);
    EXPECT_GT(tm.tmAscent, tm.tmDescent);
    EXPECT_EQ(f.Get(0x82A0).gm.gmCellIncX, h);     // あ
    EXPECT_EQ(f.Get(0x8E9A).gm.gmCellIncX, h);     // 字
    EXPECT_EQ(f.Get('A').gm.gmCellIncX, h / 2);
    EXPECT_EQ(f.Get(0xB1).gm.gmCellIncX, h / 2);   // half-width katakana ｱ
  }
}

TEST(FontLayer, BitmapRowsArePaddedAndLevelsStayInRange) {
  FontDC f(24, false);
  for (UINT format : {GGO_GRAY8_BITMAP, GGO_GRAY4_BITMAP}) {
    // Both formats use a byte per pixel and differ in their top level, 64 or 16.
    const unsigned top = format == GGO_GRAY8_BITMAP ? 64 : 16;
    for (unsigned code : {0x82A0u, 0x8E9Au, unsigned('A'), 0xB1u, 0x8740u /* ① NEC */, 0xFA40u /* ⅰ IBM */}) {
      SCOPED_TRACE(code);
      auto g = f.Get(code, format);
      ASSERT_NE(g.result, GDI_ERROR);
      ASSERT_GT(g.gm.gmBlackBoxX, 0u);
      // Rows are padded to a multiple of four bytes: a box 13 wide takes 16 per row.
      const unsigned pitch = (g.gm.gmBlackBoxX + 3) & ~3u;
      ASSERT_EQ(g.result, pitch * g.gm.gmBlackBoxY);
      unsigned maxLevel = 0;
      for (unsigned r = 0; r < g.gm.gmBlackBoxY; ++r)
        for (unsigned c = 0; c < pitch; ++c) {
          std::uint8_t v = g.bits[r * pitch + c];
          if (c >= g.gm.gmBlackBoxX) {
            EXPECT_EQ(v, 0) << "padding";
          }
          maxLevel = std::max<unsigned>(maxLevel, v);
        }
      EXPECT_LE(maxLevel, top);
      if (code == 0x82A0) {
        EXPECT_EQ(maxLevel, top);  // strokes reach full coverage
      }
      // the box lies inside the cell
      TEXTMETRICA tm{};
      GetTextMetricsA(f.dc(), &tm);
      // The origin's y counts upwards from the baseline to the top of the box, so the box must
      // start no higher than the ascent and end no lower than the descent.
      EXPECT_GE(g.gm.gmptGlyphOrigin.x, 0);
      EXPECT_LE(g.gm.gmptGlyphOrigin.x + static_cast<int>(g.gm.gmBlackBoxX), 24);
      EXPECT_LE(g.gm.gmptGlyphOrigin.y, tm.tmAscent);
      EXPECT_GE(g.gm.gmptGlyphOrigin.y - static_cast<int>(g.gm.gmBlackBoxY), -tm.tmDescent);
    }
  }
}

TEST(FontLayer, SizeQueryTooSmallBufferAndBadArguments) {
  FontDC f(24, false);
  GLYPHMETRICS gm{};
  // A zero size with a null buffer asks just for the number of bytes needed.
  DWORD needed = GetGlyphOutlineA(f.dc(), 0x82A0, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &kIdentity);
  auto full = f.Get(0x82A0);
  EXPECT_EQ(needed, full.result);
  EXPECT_EQ(gm.gmBlackBoxX, full.gm.gmBlackBoxX);

  // one byte short: nothing is written, the metrics are zeroed
  std::vector<std::uint8_t> buf(needed + 16, 0xCC);
  // A value no 24-pixel glyph would give, so that the zeroing by the failed call can be seen.
  gm.gmCellIncX = 99;
  EXPECT_EQ(GetGlyphOutlineA(f.dc(), 0x82A0, GGO_GRAY8_BITMAP, &gm, needed - 1, buf.data(), &kIdentity), GDI_ERROR);
  EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](std::uint8_t v) { return v == 0xCC; }));
  EXPECT_EQ(gm.gmCellIncX, 0);
  EXPECT_EQ(gm.gmBlackBoxX, 0u);

  // exactly enough: the byte after stays untouched
  EXPECT_EQ(GetGlyphOutlineA(f.dc(), 0x82A0, GGO_GRAY8_BITMAP, &gm, needed, buf.data(), &kIdentity), needed);
  EXPECT_EQ(buf[needed], 0xCC);

  // A quarter turn, standing for any matrix other than the identity. After it come a null matrix,
  // an unsupported format and a null DC, each of which must fail.
  const MAT2 turned{{0, 0}, {0, 1}, {0, -1}, {0, 0}};
  EXPECT_EQ(GetGlyphOutlineA(f.dc(), 'A', GGO_GRAY8_BITMAP, &gm, 65536, buf.data(), &turned), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(f.dc(), 'A', GGO_GRAY8_BITMAP, &gm, 65536, buf.data(), nullptr), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(f.dc(), 'A', 4 /* GGO_GRAY2 */, &gm, 65536, buf.data(), &kIdentity), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(nullptr, 'A', GGO_GRAY8_BITMAP, &gm, 65536, buf.data(), &kIdentity), GDI_ERROR);
}

// A result of 0 means success with nothing to draw, as distinct from GDI_ERROR. The text position
// must still move on: 12 for single-byte codes and 24 for double-byte ones, even unmapped.
TEST(FontLayer, BlankAndUnmappedCodesHaveAnEmptyBoxAndAnAdvance) {
  FontDC f(24, false);
  struct Case {
    unsigned code;
    short advance;
  } cases[] = {{' ', 12}, {0x8140, 24} /* full-width space */, {0x8540, 24} /* unmapped row */, {0xA0, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto g = f.Get(c.code);
    EXPECT_EQ(g.result, 0u);
    EXPECT_EQ(g.gm.gmBlackBoxX, 0u);
    EXPECT_EQ(g.gm.gmBlackBoxY, 0u);
    EXPECT_EQ(g.gm.gmCellIncX, c.advance);
  }
}

TEST(FontLayer, VerticalFaceUsesVerticalAlternatesAndTurnsHalfWidth) {
  FontDC h(24, false), v(24, true);
  ASSERT_NE(v.font(), nullptr);
  // 「 」 ー 、 。
  for (unsigned code : {0x8175u, 0x8176u, 0x815Bu, 0x8141u, 0x8142u}) {
    SCOPED_TRACE(code);
    auto a = h.Get(code), b = v.Get(code);
    ASSERT_GT(b.gm.gmBlackBoxX, 0u);
    // An alternate may be the same shape moved within the cell, so a different origin counts as
    // well as a different bitmap.
    EXPECT_TRUE(a.bits != b.bits || a.gm.gmptGlyphOrigin.x != b.gm.gmptGlyphOrigin.x ||
                a.gm.gmptGlyphOrigin.y != b.gm.gmptGlyphOrigin.y);
  }
  // ー turns from a horizontal bar into a vertical one
  auto bar = v.Get(0x815B);
  EXPECT_GT(bar.gm.gmBlackBoxY, bar.gm.gmBlackBoxX);
  // kanji have no alternate: the same bitmap
  EXPECT_EQ(h.Get(0x8E9A).bits, v.Get(0x8E9A).bits);

  // a half-width letter lies turned a quarter clockwise: its top faces right
  auto up = h.Get('A'), turned = v.Get('A');
  ASSERT_EQ(turned.gm.gmBlackBoxX, up.gm.gmBlackBoxY);
  ASSERT_EQ(turned.gm.gmBlackBoxY, up.gm.gmBlackBoxX);
  // Width and height swap in the turn, so each bitmap needs its own row pitch.
  const unsigned upPitch = (up.gm.gmBlackBoxX + 3) & ~3u, tPitch = (turned.gm.gmBlackBoxX + 3) & ~3u;
  const unsigned rows = up.gm.gmBlackBoxY;
  // A clockwise turn makes the bottom row the left column. With 10 rows, turned row 0, column 9
  // must equal upright row 0, column 0, and column 0 must equal upright row 9.
  for (unsigned r = 0; r < turned.gm.gmBlackBoxY; ++r)
    for (unsigned c = 0; c < turned.gm.gmBlackBoxX; ++c)
      ASSERT_EQ(turned.bits[r * tPitch + c], up.bits[(rows - 1 - c) * upPitch + r]) << r << "," << c;
  // and sits inside the 24-pixel column, within its half-height step
  EXPECT_GE(turned.gm.gmptGlyphOrigin.x, 0);
  EXPECT_LE(turned.gm.gmptGlyphOrigin.x + static_cast<int>(turned.gm.gmBlackBoxX), 24);
  TEXTMETRICA tm{};
  GetTextMetricsA(v.dc(), &tm);
  // Distance from the top of the cell down to the box. The glyph must fit in 12 pixels, the step
  // of a half-width character at height 24.
  const int topRow = tm.tmAscent - turned.gm.gmptGlyphOrigin.y;
  EXPECT_GE(topRow, 0);
  EXPECT_LE(topRow + static_cast<int>(turned.gm.gmBlackBoxY), 12);
}

TEST(FontLayer, HugeHeightsAreRefusedAndLargeGlyphsNeverOverrunTheBuffer) {
  // Cleared first, so the error read below must come from the refused CreateFontA.
  SetLastError(0);
  EXPECT_EQ(CreateFontA(100000, 50000, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, kFace), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  FontDC f(1000, false);
  ASSERT_NE(f.font(), nullptr);
  // The 64 bytes past the stated size are guards; the refused call must leave them and the buffer
  // itself at 0xCC.
  std::vector<std::uint8_t> buf(65536 + 64, 0xCC);
  GLYPHMETRICS gm{};
  EXPECT_EQ(GetGlyphOutlineA(f.dc(), 0x82A0, GGO_GRAY8_BITMAP, &gm, 65536, buf.data(), &kIdentity), GDI_ERROR);
  EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](std::uint8_t v) { return v == 0xCC; }));
  EXPECT_EQ(GetGlyphOutlineA(f.dc(), 0x82A0, GGO_METRICS, &gm, 0, nullptr, &kIdentity), 0u);
  EXPECT_EQ(gm.gmCellIncX, 1000);
  // measured, not rasterised: the size query tells what a bitmap would need
  DWORD needed = GetGlyphOutlineA(f.dc(), 0x82A0, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &kIdentity);
  EXPECT_GT(needed, 65536u);
  EXPECT_GT(gm.gmBlackBoxX, 500u);
  EXPECT_LE(gm.gmptGlyphOrigin.x + static_cast<int>(gm.gmBlackBoxX), 1000);
  std::vector<std::uint8_t> big(needed);
  // Even a buffer of exactly the reported size is refused, so for a glyph this large the size
  // query succeeds while drawing does not.
  EXPECT_EQ(GetGlyphOutlineA(f.dc(), 0x82A0, GGO_GRAY8_BITMAP, &gm, needed, big.data(), &kIdentity), GDI_ERROR);
}

TEST(FontLayer, EveryCodeGivesAPaddedBitmapWithinTheCell) {
  FontDC f(12, false);
  std::vector<std::uint8_t> buf(65536);
  // The counter is wider than 16 bits, so it can pass 0xFFFF and end the loop.
  for (unsigned code = 0; code <= 0xFFFF; ++code) {
    GLYPHMETRICS gm{};
    DWORD n = GetGlyphOutlineA(f.dc(), code, GGO_GRAY4_BITMAP, &gm, 65536, buf.data(), &kIdentity);
    ASSERT_NE(n, GDI_ERROR) << code;
    // This holds for blank codes too: an empty box gives 0 bytes.
    ASSERT_EQ(n, ((gm.gmBlackBoxX + 3) & ~3u) * gm.gmBlackBoxY) << code;
    ASSERT_TRUE(gm.gmCellIncX == 6 || gm.gmCellIncX == 12) << code;
  }
}

TEST(FontLayer, DeletingAFontLeftInTheScreenDcFallsBackToTheDefaultFont) {
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFontA(30, 15, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, kFace);
  SelectObject(screen, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(screen, &tm);
  EXPECT_EQ(tm.tmHeight, 30);
  // The font is deleted while still selected, so the next query has to do without it and report
  // the default height of 16 instead of 30.
  DeleteObject(font);
  GetTextMetricsA(screen, &tm);
  EXPECT_EQ(tm.tmHeight, 16);
  ReleaseDC(nullptr, screen);
}

TEST(FontLayer, ADcWithoutAFontUsesTheDefaultFont) {
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRICA tm{};
  EXPECT_TRUE(GetTextMetricsA(dc, &tm));
  EXPECT_EQ(tm.tmHeight, 16);
  GLYPHMETRICS gm{};
  // The default font must serve glyph calls as well as metrics; at height 16 a half-width letter
  // advances by 8.
  EXPECT_NE(GetGlyphOutlineA(dc, 'A', GGO_GRAY8_BITMAP, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_EQ(gm.gmCellIncX, 8);
  DeleteDC(dc);
}

}  // namespace
