/*
 * Draws on small surfaces of known pixels and compares the results with values worked out by hand,
 * for creation, fills, copies, stretching, blends, fades, negation and dimming. MakeSurface or
 * MakePattern supplies the pictures, a drawing call writes to the destination, and RowOf or
 * GetPixel reads it back. Some tests draw on one destination several times, so later expectations
 * rest on what earlier calls left there and the order of calls matters.
 */
#include "graphics/dib.h"

#include <gtest/gtest.h>

#include "tests/graphics/surface_util.h"

using velmora::test::Build;
using velmora::test::LevelOf;
using velmora::test::MakePattern;
using velmora::test::MakeSurface;
using velmora::test::NameOf;
using velmora::test::RowOf;

TEST(Dib, ConstructionCreateAndKey) {
  CDib d;
  EXPECT_EQ(d.GetState(), DIBSTATE_NEW);
  EXPECT_EQ(d.parity, 0);
  EXPECT_EQ(d.GetWidth(), 0);
  EXPECT_FALSE(d.FillRect(0, 0, 1, 1, 0));  // no pixels
  d.SetColorKey(0);
  // Depth 24 still gives four bytes per pixel: the pitch is 800 * 4 = 3200. Create also puts the
  // colour key back to 0x00FF00, so a key set beforehand is lost.
  EXPECT_TRUE(d.Create(nullptr, 800, 600, 24));
  EXPECT_EQ(d.GetColorKey(), 0x00FF00u);
  EXPECT_EQ(d.GetWidth(), 800);
  EXPECT_EQ(d.GetHeight(), 600);
  EXPECT_EQ(d.GetPitch(), 3200);
  // sizes are unsigned 16-bit; a side over 16384 is refused and reported
  EXPECT_FALSE(d.Create(nullptr, 20000, 10, 32));
  EXPECT_EQ(d.GetWidth(), 0);
  // The width is cut to its low 16 bits before the limit is applied: 0x10000 + 3 becomes 3 and is
  // accepted.
  EXPECT_TRUE(d.Create(nullptr, 0x10000 + 3, 2, 32));
  EXPECT_EQ(d.GetWidth(), 3);
}

TEST(Dib, SurfaceTable) {
  EXPECT_EQ(CDIB_SCREEN, 64);
  EXPECT_EQ(CDIB_COUNT, 67);
  for (CDib* p : cdib) EXPECT_EQ(p, nullptr);
  // the back surface as window creation makes it
  auto* screen = new CDib;
  screen->SetFlags(DIB_SECTION);
  ASSERT_TRUE(screen->Create(nullptr, 800, 600, 32));
  EXPECT_TRUE(screen->FillRect(0, 0, 800, 600, 0));
  EXPECT_NE(screen->GetDC(), nullptr);
  cdib[CDIB_SCREEN] = screen;
  cdib[CDIB_SCREEN]->Delete(1);
  // The table is global, so the slot goes back to null; left set, it would break the null check
  // above when the test is repeated in one process.
  cdib[CDIB_SCREEN] = nullptr;
}

TEST(Dib, FillRectClipsAndUsesTheFillColour) {
  auto d = MakeSurface(4, 2, 0);
  d->SetFillColor(0x00ABCDEF);
  // The rectangle spans x 3 to 12 and y -1 to 0, so only pixel (3, 0) lies on the surface. The
  // colour set by SetFillColor wins over the one passed here.
  EXPECT_TRUE(d->FillRect(3, -1, 10, 2, 0xFFFFFFFF));
  EXPECT_EQ(RowOf(*d, 0), (std::vector<std::uint32_t>{0, 0, 0, 0x00ABCDEF}));
  EXPECT_EQ(RowOf(*d, 1), (std::vector<std::uint32_t>{0, 0, 0, 0}));
}

TEST(Dib, CopyRulesAndSourceOutside) {
  auto src = MakePattern(3, 3, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y * 3 + x); });
  auto dst = MakeSurface(4, 4, 0xEE);
  EXPECT_TRUE(CopyDib(dst.get(), 1, 1, src.get(), 1, 1, 2, 2));
  EXPECT_EQ(RowOf(*dst, 1), (std::vector<std::uint32_t>{0xEE, 0xFF000004, 0xFF000005, 0xEE}));
  EXPECT_EQ(RowOf(*dst, 2), (std::vector<std::uint32_t>{0xEE, 0xFF000007, 0xFF000008, 0xEE}));
  // a source rectangle reaching outside its surface draws nothing, still true
  auto dst2 = MakeSurface(4, 4, 0xEE);
  // Columns 2 and 3 are asked for but the source ends at column 2; the column that exists is not
  // drawn either.
  EXPECT_TRUE(CopyDib(dst2.get(), 0, 0, src.get(), 2, 0, 2, 1));
  EXPECT_EQ(RowOf(*dst2, 0), (std::vector<std::uint32_t>{0xEE, 0xEE, 0xEE, 0xEE}));
  EXPECT_TRUE(src->CopyTo(dst2.get(), 3, 3, 0, 0, 3, 3));  // clipped by the destination
  EXPECT_EQ(dst2->GetPixel(3, 3), 0xFF000000u);
  CDib empty;
  EXPECT_TRUE(CopyDib(dst2.get(), 0, 0, &empty, 0, 0, 1, 1));
  EXPECT_TRUE(CopyDib(dst2.get(), 0, 0, nullptr, 0, 0, 1, 1));
  EXPECT_EQ(dst2->GetPixel(0, 0), 0xEEu);
}

// Enlarging repeats the first source column once more than the others.
TEST(Dib, StretchDibFollowsTheStepping) {
  auto src = MakePattern(2, 1, [](int x, int) { return x ? 0xBBu : 0xAAu; });
  auto dst = MakeSurface(4, 2, 0);
  // After the first, destination column i reads source column (i * 2 - 1) / 4: 0, 0 and 1 for i =
  // 1, 2, 3. The single source row serves both destination rows.
  StretchDib(dst.get(), 0, 0, 4, 2, src.get(), 0, 0, 2, 1);
  EXPECT_EQ(RowOf(*dst, 0), (std::vector<std::uint32_t>{0xAA, 0xAA, 0xAA, 0xBB}));
  EXPECT_EQ(RowOf(*dst, 1), (std::vector<std::uint32_t>{0xAA, 0xAA, 0xAA, 0xBB}));
}

TEST(Dib, BlendLevelsInBothBuilds) {
  for (Build b : {Build::Plain, Build::Mmx}) {
    ScopedCpuLevel cpu(LevelOf(b));
    const std::uint32_t s = 0x80FF0000, d = 0x000000FF;
    auto src = MakeSurface(1, 1, s);
    auto run = [&](int level) {
      auto dst = MakeSurface(1, 1, d);
      BlendDibLevel(dst.get(), 0, 0, src.get(), 0, 0, 1, 1, level);
      return dst->GetPixel(0, 0);
    };
    auto full = MakeSurface(1, 1, d);
    BlendDib(full.get(), 0, 0, src.get(), 0, 0, 1, 1);
    EXPECT_EQ(run(0), d) << NameOf(b);
    EXPECT_EQ(run(65536), d) << NameOf(b);  // low 16 bits 0
    EXPECT_EQ(run(255), full->GetPixel(0, 0)) << NameOf(b);
    // 300 counts as full strength; taking only its low byte, 44, would give a weaker blend.
    EXPECT_EQ(run(300), full->GetPixel(0, 0)) << NameOf(b);
    // 254: t = 128*254 >> 8 = 127: R = 255*127 >> 8 = 126, B = 255*128 >> 8 = 127
    EXPECT_EQ(run(254), 0x007E007Fu) << NameOf(b);
  }
}

TEST(Dib, StretchBlendDibLevelScalesBothBranches) {
  ScopedCpuLevel cpu(CPU_MMX_CMOV);
  auto src = MakeSurface(1, 1, 0xFF102030);
  auto dst = MakeSurface(3, 1, 0x00FFFFFF);
  StretchBlendDibLevel(dst.get(), 0, 0, 2, 1, src.get(), 0, 0, 1, 1, 255);
  EXPECT_EQ(dst->GetPixel(1, 0), 0xFF102030u);
  EXPECT_EQ(dst->GetPixel(2, 0), 0x00FFFFFFu);
  // Starts at column 1, so column 2 is blended from white: red is 8 + 126 = 134, green 16 + 126 =
  // 142, blue 24 + 126 = 150, that is 0x00868E96.
  StretchBlendDibLevel(dst.get(), 1, 0, 2, 1, src.get(), 0, 0, 1, 1, 128);
  // ws = 128, wd = 127: 0x10*128>>8 + 0x10*127>>8 = 8 + 7
  EXPECT_EQ(dst->GetPixel(2, 0), (0x00u << 24) | (((0x10 * 128 >> 8) + (0xFF * 127 >> 8)) << 16) |
                                     (((0x20 * 128 >> 8) + (0xFF * 127 >> 8)) << 8) |
                                     ((0x30 * 128 >> 8) + (0xFF * 127 >> 8)));
}

TEST(Dib, CrossFadeLevels) {
  auto from = MakeSurface(2, 1, 0x00646464);
  auto to = MakeSurface(2, 1, 0xFFC8C8C8);
  auto dst = MakeSurface(2, 1, 0x00010203);
  // The target weighs 128 and the starting picture 127: 200 * 128 >> 8 = 100 and 100 * 127 >> 8 =
  // 49. The destination's own colour does not enter.
  dst->CrossFade(from.get(), 0, 0, to.get(), 0, 0, 2, 1, 128);
  EXPECT_EQ(dst->GetPixel(1, 0), 0x00959595u);  // 100 + 49 = 149
  dst->CrossFade(from.get(), 0, 0, to.get(), 0, 0, 2, 1, 256);
  EXPECT_EQ(dst->GetPixel(0, 0), 0xFFC8C8C8u);
  dst->FillRect(0, 0, 2, 1, 0x00010203);
  // The low 16 bits are zero, which acts like level 0: neither picture is drawn, not even from,
  // and the destination stays as filled.
  dst->CrossFade(from.get(), 0, 0, to.get(), 0, 0, 2, 1, 65536);
  EXPECT_EQ(dst->GetPixel(0, 0), 0x00010203u);
  dst->CrossFade(from.get(), 0, 0, to.get(), 0, 0, 2, 1, 0);
  EXPECT_EQ(dst->GetPixel(0, 0), 0x00010203u);
}

// Both pictures are read at R = (sx, sy, w, h) and drawn at (x, y); without a
// target picture the copy of from still happens.
TEST(Dib, CrossFadeReadsRAndDrawsAtXY) {
  auto from = MakePattern(3, 1, [](int x, int) { return 0x00646464u + static_cast<std::uint32_t>(x); });
  auto to = MakePattern(3, 1, [](int x, int) { return 0xFFC8C8C8u + static_cast<std::uint32_t>(x); });
  auto dst = MakeSurface(3, 1, 0x00010203);
  // R starts at column 1 and is two wide, so target columns 1 and 2 land at columns 0 and 1 and
  // the last column is untouched.
  dst->CrossFade(from.get(), 0, 0, to.get(), 1, 0, 2, 1, 256);
  EXPECT_EQ(RowOf(*dst, 0), (std::vector<std::uint32_t>{0xFFC8C8C9, 0xFFC8C8CA, 0x00010203}));
  auto lone = MakeSurface(3, 1, 0x00010203);
  lone->CrossFade(from.get(), 1, 0, nullptr, 0, 0, 2, 1, 128);
  EXPECT_EQ(RowOf(*lone, 0), (std::vector<std::uint32_t>{0x00010203, 0x00646464, 0x00646465}));
}

TEST(Dib, FadeDibFromItsOwnPicture) {
  auto to = MakeSurface(1, 1, 0x00C8C8C8);
  auto dst = MakeSurface(1, 1, 0x00646464);
  FadeDib(dst.get(), 0, 0, to.get(), nullptr, 0, 0, 1, 1, 128);
  EXPECT_EQ(dst->GetPixel(0, 0), 0x00959595u);
  auto from = MakeSurface(1, 1, 0x00646464);
  auto dst2 = MakeSurface(1, 1, 0x00FFFFFF);
  // With a starting picture given, the white in the destination is ignored; counting it would give
  // 100 + 126 = 226 instead of 149.
  FadeDib(dst2.get(), 0, 0, to.get(), from.get(), 0, 0, 1, 1, 128);
  EXPECT_EQ(dst2->GetPixel(0, 0), 0x00959595u);
}

TEST(Dib, StretchFadeDibLevels) {
  auto src = MakePattern(2, 1, [](int x, int) { return x ? 0xFF0000FFu : 0xFF00FF00u; });
  auto dst = MakeSurface(4, 1, 0);
  StretchFadeDib(dst.get(), 0, 0, 4, 1, src.get(), 0, 0, 0, 2, 1, 300);  // unscaled copy
  EXPECT_EQ(RowOf(*dst, 0), (std::vector<std::uint32_t>{0xFF00FF00, 0xFF0000FF, 0, 0}));
  dst->FillRect(0, 0, 4, 1, 0);
  StretchFadeDib(dst.get(), 0, 0, 4, 1, src.get(), 0, 0, 0, 2, 1, 128);
  EXPECT_EQ(RowOf(*dst, 0), (std::vector<std::uint32_t>{0x00007F00, 0x00007F00, 0x00007F00, 0x0000007F}));
  StretchFadeDib(dst.get(), 0, 0, 4, 1, src.get(), 0, 0, 0, 2, 1, 0x10000);
  EXPECT_EQ(dst->GetPixel(0, 0), 0x00007F00u);
}

TEST(Dib, NegateAndDim) {
  auto src = MakeSurface(1, 1, 0xFF102030);
  auto dst = MakeSurface(1, 1, 0);
  NegateDib(dst.get(), 0, 0, src.get(), 0, 0, 1, 1);
  EXPECT_EQ(dst->GetPixel(0, 0), 0x00EFDFCFu);
  EXPECT_EQ(src->GetPixel(0, 0), 0xFF102030u);
  auto dimSrc = MakeSurface(1, 1, 0xFF804020);
  // Dimming scales the top byte along with the colours: 0xFF * 128 >> 8 = 0x7F and 0x80 gives
  // 0x40. At 256 the pixel is copied exactly.
  DimDib(dst.get(), 0, 0, dimSrc.get(), 0, 0, 1, 1, 128);
  EXPECT_EQ(dst->GetPixel(0, 0), 0x7F402010u);
  DimDib(dst.get(), 0, 0, dimSrc.get(), 0, 0, 1, 1, 256);
  EXPECT_EQ(dst->GetPixel(0, 0), 0xFF804020u);
  EXPECT_TRUE(CopyDibStub(dst.get(), 0, 0, src.get(), 0, 0, 1, 1));
  EXPECT_EQ(dst->GetPixel(0, 0), 0xFF804020u);
}

// Negation and dimming touch only what lies inside both surfaces.
TEST(Dib, NegateAndDimClipToBothSurfaces) {
  auto src = MakePattern(3, 2, [](int x, int y) { return static_cast<std::uint32_t>(0x10 * (y * 3 + x + 1)); });
  auto dst = MakeSurface(3, 3, 0x00777777);
  NegateDib(dst.get(), -1, 1, src.get(), 0, -1, 5, 5);
  // dst (0,1) <- src (1,0); dst (1,1) <- src (2,0); dst (0,2) <- src (1,1); dst (1,2) <- src (2,1)
  EXPECT_EQ(RowOf(*dst, 0), (std::vector<std::uint32_t>{0x777777, 0x777777, 0x777777}));
  EXPECT_EQ(RowOf(*dst, 1), (std::vector<std::uint32_t>{0x777777, 0x777777, 0x777777}));
  // The rectangle starts one column left of dst and one row above src, so both sides move on by
  // (1, 1): dst (0, 2) takes src (1, 0) = 0x20 and dst (1, 2) takes src (2, 0) = 0x30. The rest
  // falls outside src or dst.
  EXPECT_EQ(RowOf(*dst, 2), (std::vector<std::uint32_t>{0x00FFFFFF & ~0x20u, 0x00FFFFFF & ~0x30u, 0x777777}));
  auto dst2 = MakeSurface(2, 2, 0x00777777);
  DimDib(dst2.get(), 1, 1, src.get(), 2, 1, 4, 4, 256);
  EXPECT_EQ(RowOf(*dst2, 1), (std::vector<std::uint32_t>{0x777777, 0x60}));
  EXPECT_EQ(RowOf(*dst2, 0), (std::vector<std::uint32_t>{0x777777, 0x777777}));
  NegateDib(dst2.get(), 0, 0, src.get(), 0, 0, 0, 1);  // nothing
  EXPECT_EQ(dst2->GetPixel(0, 0), 0x777777u);
}
