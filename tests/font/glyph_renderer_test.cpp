// The glyph renderer's blending, placement and clipping, with a fixed coverage
// block in place of the font, and its font handling with the real face.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/msgbox.h"

namespace {

// A 3x2 block (rows padded to 4 bytes) with its top-left 3 pixels right of the
// pen and 5 above the baseline, advancing 17.
struct FakeGlyph {
  static inline std::array<std::uint8_t, 8> coverage{};
  static inline GLYPHMETRICS metrics{};
  static inline DWORD result = 8;
  static inline std::vector<std::pair<UINT, UINT>> calls;  // (code, format)

  static void Reset(std::array<std::uint8_t, 8> cov) {
    coverage = cov;
    metrics = GLYPHMETRICS{3, 2, POINT{3, 5}, 17, 0};
    result = 8;
    calls.clear();
  }
  static DWORD Outline(HDC, UINT code, UINT format, GLYPHMETRICS* gm, DWORD size, void* buffer, const MAT2*) {
    calls.emplace_back(code, format);
    if (format == GGO_METRICS) {
      *gm = metrics;
      return 0;
    }
    if (result == GDI_ERROR) {
      *gm = GLYPHMETRICS{};
      return GDI_ERROR;
    }
    *gm = metrics;
    std::memcpy(buffer, coverage.data(), std::min<std::size_t>(size, coverage.size()));
    return result;
  }
};

constexpr std::uint32_t kBackground = 0x32646464;  // A 50, R G B 100

std::unique_ptr<CDib> MakeSurface(int w, int h, std::uint32_t fill) {
  auto dib = std::make_unique<CDib>();
  dib->Create(nullptr, w, h, 32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) *dib->PixelAt(x, y) = fill;
  return dib;
}

std::array<int, 4> Bytes(CDib& d, int x, int y) {
  auto* p = reinterpret_cast<const std::uint8_t*>(d.PixelAt(x, y));
  return {p[0], p[1], p[2], p[3]};
}

class GlyphRendererFake : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer.SetFont(24, 0);
    renderer.outline = &FakeGlyph::Outline;
    renderer.tm.tmAscent = 10;  // box top = y + 10 - 5
    FakeGlyph::Reset({0, 32, 64, 99, 16, 1, 64, 99});  // 99: row padding, never drawn
  }
  CGlyphRenderer renderer{nullptr};
};

using DrawFn = std::int16_t (CGlyphRenderer::*)(CDib*, int, int, const char*, std::uint32_t);

TEST_F(GlyphRendererFake, WhiteOnBlackByCoverageForEachCall) {
  struct Case {
    const char* name;
    DrawFn draw;
    std::array<int, 6> expected;  // B (= G = R) of the six box pixels
    bool alphaChanges;
    std::int16_t advance;
  } cases[] = {
      // coverage:                                    0  32   64  16   1   64
      {"Alpha", &CGlyphRenderer::DrawGlyphAlpha, {0, 126, 254, 62, 2, 254}, true, 17},
      {"Glyph", &CGlyphRenderer::DrawGlyph, {0, 189, 254, 109, 4, 254}, true, 17},
      {"GlyphV", &CGlyphRenderer::DrawGlyphV, {0, 189, 254, 109, 4, 254}, true, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dib = MakeSurface(10, 10, 0);
    EXPECT_EQ((renderer.*c.draw)(dib.get(), 1, 2, "\x82\xa0", 0xFFFFFF), c.advance);
    for (int i = 0; i < 6; ++i) {
      const int x = 1 + 3 + i % 3, y = 2 + 5 + i / 3;
      auto b = Bytes(*dib, x, y);
      EXPECT_EQ(b[0], c.expected[i]) << i;
      EXPECT_EQ(b[1], c.expected[i]) << i;
      EXPECT_EQ(b[2], c.expected[i]) << i;
      EXPECT_EQ(b[3], c.expected[i]) << i;  // the fourth byte moves toward 255 alike
    }
    int changed = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) changed += *dib->PixelAt(x, y) != 0;
    EXPECT_EQ(changed, 5);  // nothing outside the covered pixels
  }
}

TEST_F(GlyphRendererFake, Gray4UsesSeventeenLevelsAndLeavesTheFourthByte) {
  FakeGlyph::Reset({0, 8, 16, 9, 1, 4, 12, 9});
  auto dib = MakeSurface(10, 10, 0x7B000000);
  EXPECT_EQ(renderer.DrawGlyphGray4(dib.get(), 0, 0, "A", 0xFFFFFF), 17);
  const int expected[6] = {0, 126, 254, 14, 62, 190};
  for (int i = 0; i < 6; ++i) {
    auto b = Bytes(*dib, 3 + i % 3, 5 + i / 3);
    EXPECT_EQ(b[0], expected[i]) << i;
    EXPECT_EQ(b[2], expected[i]) << i;
    EXPECT_EQ(b[3], 0x7B) << i;
  }
  ASSERT_EQ(FakeGlyph::calls.size(), 1u);
  EXPECT_EQ(FakeGlyph::calls[0], std::make_pair(UINT{'A'}, GGO_GRAY4_BITMAP));
}

TEST_F(GlyphRendererFake, ColourBytesAndFourthByteOverAColouredPixel) {
  auto dib = MakeSurface(10, 10, kBackground);
  renderer.DrawGlyphAlpha(dib.get(), 0, 0, "A", 0x00FF8000);  // R 255, G 128, B 0
  // coverage 32 (keep 128): B (100*128)>>8, G (100*128 + 128*127)>>8, R (100*128 + 255*127)>>8,
  // A (50*128 + 255*127)>>8
  EXPECT_EQ(Bytes(*dib, 4, 5), (std::array<int, 4>{50, 113, 176, 151}));
  EXPECT_EQ(Bytes(*dib, 3, 5), (std::array<int, 4>{100, 100, 100, 50}));  // coverage 0: untouched
  // the top byte of the colour is ignored
  auto other = MakeSurface(10, 10, kBackground);
  renderer.DrawGlyphAlpha(other.get(), 0, 0, "A", 0xAAFF8000);
  EXPECT_EQ(std::memcmp(dib->GetBits(), other->GetBits(), 10 * 10 * 4), 0);
}

TEST_F(GlyphRendererFake, CodesFormatsAndTheFullWidthSpace) {
  auto dib = MakeSurface(10, 10, 0);
  renderer.DrawGlyph(dib.get(), 0, 0, "\x82\xa0", 0);
  renderer.DrawGlyph(dib.get(), 0, 0, "A\x82", 0);
  renderer.DrawGlyphAlpha(dib.get(), 0, 0, "\xb1\x82", 0);  // half-width katakana: one byte
  renderer.DrawGlyphV(dib.get(), 0, 0, "\xe0\x40", 0);
  const std::vector<std::pair<UINT, UINT>> expected{
      {0x82A0, GGO_GRAY8_BITMAP}, {0x41, GGO_GRAY8_BITMAP}, {0xB1, GGO_GRAY8_BITMAP}, {0xE040, GGO_GRAY8_BITMAP}};
  EXPECT_EQ(FakeGlyph::calls, expected);

  FakeGlyph::calls.clear();
  auto before = MakeSurface(10, 10, 0);
  for (DrawFn draw : {&CGlyphRenderer::DrawGlyph, &CGlyphRenderer::DrawGlyphAlpha, &CGlyphRenderer::DrawGlyphV,
                      &CGlyphRenderer::DrawGlyphGray4}) {
    EXPECT_EQ((renderer.*draw)(before.get(), 0, 0, "\x81\x40", 0xFFFFFF), 24);
  }
  EXPECT_TRUE(FakeGlyph::calls.empty());
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(*before->PixelAt(x, y), 0u);
}

TEST_F(GlyphRendererFake, GlyphsAtAndBeyondEveryEdgeDrawOnlyTheirVisiblePart) {
  FakeGlyph::Reset({64, 64, 64, 64, 64, 64, 64, 64});
  struct Case {
    int x, y;
    int visible;
  } cases[] = {
      {-5, 0, 2},   // box columns -2..0: one visible, two rows
      {-6, 0, 0},   // wholly left
      {5, 0, 4},    // columns 8..10 on a 10-wide surface: two visible
      {7, 0, 0},    // wholly right
      {0, -6, 3},   // rows -1..0: one visible row
      {0, 4, 3},    // rows 9..10: one visible row
      {0, 5, 0},    // wholly below
      {-100000, -100000, 0},
      {2000000000, 2000000000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    auto dib = MakeSurface(10, 10, 0);
    EXPECT_EQ(renderer.DrawGlyph(dib.get(), c.x, c.y, "A", 0xFFFFFF), 17);
    int changed = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) changed += *dib->PixelAt(x, y) != 0;
    EXPECT_EQ(changed, c.visible);
  }
  // a surface without pixels draws nothing
  CDib empty;
  EXPECT_EQ(renderer.DrawGlyph(&empty, 0, 0, "A", 0xFFFFFF), 17);
}

TEST_F(GlyphRendererFake, AFailedOutlineOrAnOversizedBoxDrawsNothingButStillAdvances) {
  auto dib = MakeSurface(10, 10, 0);
  FakeGlyph::result = GDI_ERROR;
  EXPECT_EQ(renderer.DrawGlyph(dib.get(), 0, 0, "A", 0xFFFFFF), 17);
  // a box claiming more rows than the buffer holds is not read
  FakeGlyph::Reset({64, 64, 64, 64, 64, 64, 64, 64});
  FakeGlyph::metrics.gmBlackBoxX = 300;
  FakeGlyph::metrics.gmBlackBoxY = 300;
  EXPECT_EQ(renderer.DrawGlyph(dib.get(), 0, 0, "A", 0xFFFFFF), 17);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(*dib->PixelAt(x, y), 0u);
}

// A 13x5 block holding every coverage level 0..64 once, over a background
// that differs from pixel to pixel: every blend gives, byte for byte, the
// pixel-by-pixel sums of its comment, however many pixels it takes at a time.
struct WideGlyph {
  static constexpr int kW = 13, kH = 5, kPitch = 16;
  static DWORD Outline(HDC, UINT, UINT format, GLYPHMETRICS* gm, DWORD, void* buffer, const MAT2*) {
    *gm = GLYPHMETRICS{kW, kH, POINT{0, 0}, 17, 0};
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (int r = 0; r < kH; ++r)
      for (int c = 0; c < kPitch; ++c) {
        // the padding holds non-zero bytes that must not be drawn
        const int level = (r * kW + c * 7) % 65;
        out[r * kPitch + c] = c >= kW ? 99 : static_cast<std::uint8_t>(format == GGO_GRAY4_BITMAP ? level % 17 : level);
      }
    return kPitch * kH;
  }
};

TEST_F(GlyphRendererFake, EveryCoverageLevelOverEveryBackgroundByteAsThePixelSums) {
  renderer.outline = &WideGlyph::Outline;
  renderer.tm.tmAscent = 0;
  auto background = [](int x, int y) { return static_cast<std::uint32_t>((x * 37 + y * 101) * 0x01030507u); };
  struct Case {
    const char* name;
    DrawFn draw;
    int passes;  // over all four bytes; 0: once over the colour bytes only
    unsigned shift;
  } cases[] = {{"Alpha", &CGlyphRenderer::DrawGlyphAlpha, 1, 2},
               {"Glyph", &CGlyphRenderer::DrawGlyph, 2, 2},
               {"Gray4", &CGlyphRenderer::DrawGlyphGray4, 0, 4}};
  const std::uint32_t colour = 0x00C86432;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dib = MakeSurface(20, 8, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 20; ++x) *dib->PixelAt(x, y) = background(x, y);
    (renderer.*c.draw)(dib.get(), 2, 1, "A", colour);
    std::vector<std::uint8_t> cov(WideGlyph::kPitch * WideGlyph::kH);
    GLYPHMETRICS gm;
    WideGlyph::Outline(nullptr, 0, c.passes ? GGO_GRAY8_BITMAP : GGO_GRAY4_BITMAP, &gm, 0, cov.data(), nullptr);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 20; ++x) {
        std::uint32_t want = background(x, y);
        const int bx = x - 2, by = y - 1;
        const unsigned v = bx >= 0 && bx < WideGlyph::kW && by >= 0 && by < WideGlyph::kH
                               ? cov[by * WideGlyph::kPitch + bx] : 0;
        if (v) {
          const unsigned k = (256 - (v << c.shift)) & 0xFF;
          auto* b = reinterpret_cast<std::uint8_t*>(&want);
          const unsigned col[4] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 255};
          for (int pass = 0; pass < std::max(c.passes, 1); ++pass)
            for (int i = 0; i < (c.passes ? 4 : 3); ++i)
              b[i] = static_cast<std::uint8_t>((b[i] * k + col[i] * (255 - k)) >> 8);
        }
        ASSERT_EQ(*dib->PixelAt(x, y), want) << x << "," << y;
      }
  }
}

// The real face's glyphs are kept once drawn: a renderer that has drawn other
// sizes and the same characters before draws them as a fresh one does.
TEST(GlyphRendererFont, AKeptGlyphDrawsAsAFreshOne) {
  const char* text[] = {"\x8e\x9a", "A", "\x82\xa0"};  // 字 A あ
  auto draw = [&](CGlyphRenderer& r, int height, int vertical) {
    r.SetFont(height, vertical);
    auto dib = MakeSurface(80, 40, 0x11223344);
    int x = 0;
    for (const char* t : text) x += r.DrawGlyph(dib.get(), x, 0, t, 0x2F2F2F);
    r.DrawGlyphGray4(dib.get(), 0, 20, "A", 0xFFFFFF);
    r.DrawGlyphV(dib.get(), 20, 20, "\x81\x5b", 0xFFFFFF);  // ー
    return std::vector<std::uint32_t>(dib->GetBits(), dib->GetBits() + 80 * 40);
  };
  CGlyphRenderer warm(nullptr);
  for (int pass = 0; pass < 2; ++pass)
    for (auto [height, vertical] : {std::pair{18, 0}, std::pair{24, 0}, std::pair{18, 1}}) {
      SCOPED_TRACE(::testing::Message() << pass << " " << height << " " << vertical);
      CGlyphRenderer fresh(nullptr);
      EXPECT_EQ(draw(warm, height, vertical), draw(fresh, height, vertical));
    }
}

TEST(GlyphRendererFont, SetFontPicksFaceAndDirection) {
  CGlyphRenderer r(nullptr);
  ASSERT_NE(r.SetFont(24, 0), nullptr);
  auto dib = MakeSurface(100, 100, 0);
  EXPECT_EQ(r.DrawGlyph(dib.get(), 0, 0, "\x82\xa0", 0xFFFFFF), 24);  // あ
  EXPECT_EQ(r.DrawGlyph(dib.get(), 0, 0, "A", 0xFFFFFF), 12);
  EXPECT_EQ(r.DrawGlyphGray4(dib.get(), 0, 0, "A", 0xFFFFFF), 12);
  EXPECT_EQ(r.DrawGlyphV(dib.get(), 0, 0, "\x82\xa0", 0xFFFFFF), 24);
  EXPECT_EQ(r.tm.tmAscent + r.tm.tmDescent, 24);

  // vertical 1: the vertical face; ー stands as a vertical bar
  auto barShape = [&](int vertical) {
    r.SetFont(22, vertical);
    GLYPHMETRICS gm{};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GetGlyphOutlineA(r.dc, 0x815B, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
    return gm.gmBlackBoxY > gm.gmBlackBoxX;
  };
  EXPECT_TRUE(barShape(1));
  EXPECT_FALSE(barShape(2));
  EXPECT_FALSE(barShape(0));
  r.SetFont(22, 1);
  EXPECT_EQ(r.DrawGlyphV(dib.get(), 0, 0, "\x82\xa0", 0xFFFFFF), 22);
  EXPECT_EQ(r.height, 22);
}

TEST(GlyphRendererFont, WhiteTextOnBlackReachesTwoFiftyFourAndKeepsOtherPixels) {
  CGlyphRenderer r(nullptr);
  r.SetFont(24, 0);
  auto dib = MakeSurface(48, 30, 0x11223344);
  r.DrawGlyph(dib.get(), 0, 0, "\x8e\x9a", 0xFFFFFF);  // 字
  int full = 0, untouched = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 48; ++x) {
      auto b = Bytes(*dib, x, y);
      ASSERT_LE(b[0], 254);
      if (b == std::array<int, 4>{254, 254, 254, 254}) ++full;
      if (*dib->PixelAt(x, y) == 0x11223344) ++untouched;
      if (x >= 24 || y >= 24) {
        ASSERT_EQ(*dib->PixelAt(x, y), 0x11223344u) << x << "," << y;
      }
    }
  EXPECT_GT(full, 0);
  EXPECT_GT(untouched, 24 * 24 / 2);
}

TEST(GlyphRendererFont, AHugeFontDrawsNothingButStepsByItsAdvance) {
  CGlyphRenderer r(nullptr);
  ASSERT_NE(r.SetFont(2000, 0), nullptr);
  auto dib = MakeSurface(64, 64, 0);
  EXPECT_EQ(r.DrawGlyph(dib.get(), -500, -500, "\x82\xa0", 0xFFFFFF), 2000);
  EXPECT_EQ(r.DrawGlyphGray4(dib.get(), -500, -500, "A", 0xFFFFFF), 1000);
  EXPECT_EQ(r.DrawGlyphV(dib.get(), -500, -500, "A", 0xFFFFFF), 2000);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(*dib->PixelAt(x, y), 0u);
}

TEST(GlyphRendererFont, AFailedFontShowsTheErrorAndTheRendererStaysUsable) {
  platform::ScopedMessageBoxHook hook(IDOK);
  CGlyphRenderer r(nullptr);
  HFONT result = r.SetFont(100000, 0);
  ASSERT_EQ(hook.boxes().size(), 1u);
  EXPECT_EQ(hook.boxes()[0].text, "[87]");
  EXPECT_EQ(hook.boxes()[0].caption, "CreateFont");
  EXPECT_EQ(hook.boxes()[0].flags, MB_OK);
  EXPECT_EQ(hook.boxes()[0].owner, nullptr);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(result), IDOK);
  EXPECT_EQ(r.font, nullptr);
  // the device context's own font draws on
  auto dib = MakeSurface(40, 40, 0);
  EXPECT_GT(r.DrawGlyph(dib.get(), 0, 0, "A", 0xFFFFFF), 0);
  EXPECT_EQ(r.DrawGlyph(dib.get(), 0, 0, "\x81\x40", 0xFFFFFF), static_cast<std::int16_t>(100000));
  // and a later good font replaces the failed one
  EXPECT_NE(r.SetFont(24, 0), nullptr);
  EXPECT_EQ(hook.boxes().size(), 1u);
}

}  // namespace
