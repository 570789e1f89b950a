/*
 * Draws single transition frames and compares chosen pixels with sums worked out by hand, so the
 * truncation of each product is part of what is pinned down. A test either builds small surfaces
 * and calls DrawTransition, or uses a Scene, whose destination keeps its contents from one Run to
 * the next, so the order of runs within a test matters. Expected channels are computed with index
 * 0 as blue, then repacked with the fourth byte the effect should leave. The rule tests also
 * depend on a shared rule picture, present through ScopedMask or absent when g_TransMask is null.
 */
#include <gtest/gtest.h>

#include "trans_fixture.h"

namespace {

using transtest::Ch;
using transtest::MakeSurface;
using transtest::NewPixel;
using transtest::OldPixel;
using transtest::Pack;
using transtest::Scene;
using transtest::ScopedMask;
using transtest::ScreenPixel;

// Only the top byte of alphaFrom is used: 0xAB000000 with three channels of 96 gives 0xAB606060.
std::uint32_t Colour(std::uint32_t alphaFrom, int r, int g, int b) { return Pack(alphaFrom >> 24, r, g, b); }

TEST(Crossfade, ReturnValuesAndLevels) {
  Scene s(8, 8);
  const std::uint32_t before = s.At(2, 2);
  EXPECT_EQ(s.Run(TRANS_CROSSFADE, 0, 0, 0, 0, 0, 8, 8), 0);
  EXPECT_EQ(s.At(2, 2), before);
  // A negative progress returns 1 as well, yet draws nothing, so a result of 1 alone does not
  // prove that the new picture is on the screen.
  EXPECT_EQ(s.Run(TRANS_CROSSFADE, -1, 0, 0, 0, 0, 8, 8), 1);
  EXPECT_EQ(s.At(2, 2), before);

  auto dst = MakeSurface(4, 4, [](int, int) { return 0u; });
  auto to = MakeSurface(4, 4, [](int, int) { return 0x00C8C8C8u; });    // 200
  auto from = MakeSurface(4, 4, [](int, int) { return 0x00646464u; });  // 100
  // The two parts are truncated separately: 200 * 128 >> 8 = 100 from the new picture and 49 from
  // the old one, which fits a weight of 127, so the sum falls short of the midpoint 150.
  EXPECT_EQ(DrawTransition(TRANS_CROSSFADE, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 4, 4, 128, 0), 0);
  EXPECT_EQ(dst->GetPixel(1, 1), 0x00959595u);  // 100 + 49 = 149
  EXPECT_EQ(DrawTransition(TRANS_CROSSFADE, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 4, 4, 256, 0), 1);
  EXPECT_EQ(dst->GetPixel(1, 1), 0x00C8C8C8u);
}

TEST(InterlacedFade, AlternateRowsAndParity) {
  Scene s(6, 4);
  int p = 100;  // captured by the expected-value helper below
  s.Run(TRANS_FADE_INTERLACED, p, 0, 0, 0, 0, 6, 4);
  EXPECT_EQ(s.to->parity, 1);
  // Both products are shifted before they are combined, so folding them into (t - d) * p >> 8
  // could round differently. With d = 200 and t = 50 the result is 200 + 19 - 78 = 141.
  auto step = [p](std::uint32_t d, std::uint32_t t) {
    int c[3];
    for (int n = 0; n < 3; ++n) c[n] = (Ch(d, n) + ((Ch(t, n) * p) >> 8) - ((Ch(d, n) * p) >> 8)) & 0xFF;
    return Pack(d >> 24, c[2], c[1], c[0]);
  };
  EXPECT_EQ(s.At(3, 0), step(ScreenPixel(3, 0), NewPixel(3, 0)));
  EXPECT_EQ(s.At(3, 1), ScreenPixel(3, 1));
  EXPECT_EQ(s.At(3, 2), step(ScreenPixel(3, 2), NewPixel(3, 2)));
  // The parity kept on the new picture selects the rows, so this second call takes the odd ones
  // and leaves row 0 as the first call blended it.
  s.Run(TRANS_FADE_INTERLACED, p, 0, 0, 0, 0, 6, 4);
  EXPECT_EQ(s.to->parity, 0);
  EXPECT_EQ(s.At(3, 1), step(ScreenPixel(3, 1), NewPixel(3, 1)));
  EXPECT_EQ(s.At(3, 0), step(ScreenPixel(3, 0), NewPixel(3, 0)));  // each row once
  // The parity is back at 0, where the first call skipped row 1; finding the new pixel there shows
  // that the end frame is not limited to alternate rows.
  EXPECT_EQ(s.Run(TRANS_FADE_INTERLACED, 256, 0, 0, 0, 0, 6, 4), 1);
  EXPECT_EQ(s.At(3, 1), NewPixel(3, 1));
}

TEST(NegativeFade, RepaintsFromTheOldTowardTheNegative) {
  Scene s(4, 4);
  s.Run(TRANS_FADE_NEGATIVE, 64, 0, 0, 0, 0, 4, 4);
  const std::uint32_t t = NewPixel(1, 2), f = OldPixel(1, 2);
  int c[3];
  // The blend starts from the old picture, not from the screen, which supplies only the fourth
  // byte. With t = 55 and f = 100 it gives 50 + 75 = 125.
  for (int n = 0; n < 3; ++n) c[n] = (((255 - Ch(t, n)) * 64) >> 8) + ((Ch(f, n) * 192) >> 8);
  EXPECT_EQ(s.At(1, 2), Pack(ScreenPixel(1, 2) >> 24, c[2], c[1], c[0]));
  EXPECT_EQ(s.At(1, 1), ScreenPixel(1, 1));
}

TEST(CrossfadeLut, OldPictureDefaultsToTheScreen) {
  Scene s(8, 8);
  // the new picture read at (2, 1), written at (0, 0); no old picture: the screen itself
  DrawTransition(TRANS_CROSSFADE_LUT, s.dst.get(), s.to.get(), nullptr, 0, 0, 2, 1, 4, 4, 64, 0);
  // Destination (1, 1) reads the new picture at (1 + 2, 1 + 1) = (3, 2), while the screen is read
  // in place.
  const std::uint32_t t = NewPixel(3, 2), d = ScreenPixel(1, 1);
  int c[3];
  for (int n = 0; n < 3; ++n) c[n] = ((Ch(t, n) * 64) >> 8) + ((Ch(d, n) * 192) >> 8);
  EXPECT_EQ(s.At(1, 1), Pack(d >> 24, c[2], c[1], c[0]));
  EXPECT_EQ(s.At(5, 5), ScreenPixel(5, 5));
  s.Run(TRANS_CROSSFADE_LUT, 256, 0, 0, 0, 0, 8, 8);
  // The fourth byte is masked off because this effect keeps the destination's, even at the end.
  EXPECT_EQ(s.At(6, 6) & 0xFFFFFFu, NewPixel(6, 6) & 0xFFFFFFu);
  s.Run(TRANS_CROSSFADE_LUT, 5000, 0, 0, 0, 0, 8, 8);  // beyond the end stays at the end
  EXPECT_EQ(s.At(6, 6) & 0xFFFFFFu, NewPixel(6, 6) & 0xFFFFFFu);
}

TEST(FadeGrey, ThroughTheGreyOfTheNewPicture) {
  auto to = MakeSurface(2, 1, [](int, int) { return 0x00306090u; });  // grey (48 + 96 + 144) / 3 = 96
  auto from = MakeSurface(2, 1, [](int, int) { return 0x00000000u; });
  auto dst = MakeSurface(2, 1, [](int, int) { return 0xAB000000u; });
  DrawTransition(TRANS_FADE_GREY, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 2, 1, 128, 0);
  EXPECT_EQ(dst->GetPixel(0, 0), 0xAB606060u);  // weight 0: exactly the grey
  DrawTransition(TRANS_FADE_GREY, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 2, 1, 127, 0);
  const int g = (96 * 254) >> 8;  // from 0 toward the grey with weight 254
  EXPECT_EQ(dst->GetPixel(0, 0), Colour(0xAB000000u, g, g, g));
  // The second half runs from the grey to the colours with weight (192 - 128) * 2 = 128, so 48, 96
  // and 144 become 72, 96 and 120.
  DrawTransition(TRANS_FADE_GREY, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 2, 1, 192, 0);
  // weight 128 from the grey toward the colours: 96 + ((c - 96) * 128 >> 8)
  EXPECT_EQ(dst->GetPixel(1, 0), Colour(0xAB000000u, 96 - 24, 96, 96 + 24));
}

TEST(SoftWipe, RampOfLevelsBehindTheLeadingEdge) {
  Scene s;
  s.Run(TRANS_WIPE_LR, 100);  // A = 412
  // The weights add up to 255, not 256, so even level 255 turns a new channel of 200 into 199. The
  // fourth byte comes out as 0.
  auto blended = [](int x, int y, int level) {
    const std::uint32_t t = NewPixel(x, y), d = ScreenPixel(x, y);
    int c[3];
    for (int n = 0; n < 3; ++n) c[n] = std::min(255, ((Ch(t, n) * level) >> 8) + ((Ch(d, n) * (255 - level)) >> 8));
    return Pack(0, c[2], c[1], c[0]);
  };
  // The level is A - x: 412 - 157 = 255 here, then 112 and 1 at the next two columns.
  EXPECT_EQ(s.At(157, 10), blended(157, 10, 255));
  EXPECT_EQ(s.At(300, 10), blended(300, 10, 112));
  EXPECT_EQ(s.At(411, 10), blended(411, 10, 1));
  EXPECT_EQ(s.At(412, 10), ScreenPixel(412, 10));  // level 0 draws nothing
  // This column is 256 behind the edge, past the top of the ramp, so the call leaves it alone. No
  // earlier frame has painted it here, hence the screen pixel.
  EXPECT_EQ(s.At(156, 10), ScreenPixel(156, 10));
  EXPECT_EQ(s.At(600, 10), ScreenPixel(600, 10));
  EXPECT_EQ(s.Run(TRANS_WIPE_BT, 255), 1);
  EXPECT_EQ(s.At(600, 10), NewPixel(600, 10));
}

TEST(SoftWipe, EveryDirectionStartsWhereItShould) {
  struct Case {
    int effect, x, y;  // a pixel just behind the leading edge at progress 50
  } cases[] = {
      {TRANS_WIPE_LR, 205, 5}, {TRANS_WIPE_RL, 595, 5},  {TRANS_WIPE_TB, 5, 166},
      {TRANS_WIPE_BT, 5, 434}, {TRANS_WIPE_OUT_H, 298, 5}, {TRANS_WIPE_OUT_V, 5, 218},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh scene, since pixels blended by an earlier wipe would stay in the
    // destination.
    Scene s;
    s.Run(c.effect, 50);
    EXPECT_NE(s.At(c.x, c.y), ScreenPixel(c.x, c.y)) << c.effect;
    // only the wipes that open from the centre lines have reached the centre
    EXPECT_EQ(s.At(400, 300) == ScreenPixel(400, 300),
              c.effect != TRANS_WIPE_OUT_H && c.effect != TRANS_WIPE_OUT_V)
        << c.effect;
  }
}

TEST(RuleDissolve, HardEdgeLevels) {
  // rule 255 in column 0, 0 in column 1
  ScopedMask mask([](int x, int) { return x == 0 ? 0x000000FFu : 0u; }, 4, 1);
  auto to = MakeSurface(4, 1, [](int, int) { return 0x00C8C8C8u; });
  auto from = MakeSurface(4, 1, [](int, int) { return 0x00000000u; });
  auto dst = MakeSurface(4, 1, [](int, int) { return 0x77000000u; });
  DrawTransition(TRANS_MASK, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 4, 1, 128, 0);
  // The rule adds 127 in column 0 and nothing in column 1, so the higher rule value leads: 149
  // against 50.
  const int hi = (200 * 191) >> 8, lo = (200 * 64) >> 8;  // m = 127 + 64, m = 0 + 64
  EXPECT_EQ(dst->GetPixel(0, 0), Colour(0x77000000u, hi, hi, hi));
  EXPECT_EQ(dst->GetPixel(1, 0), Colour(0x77000000u, lo, lo, lo));
  DrawTransition(TRANS_MASK, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 4, 1, 255, 0);
  // The pixel is copied here instead of blended, so the fourth byte changes too, from 0x77 to 0.
  EXPECT_EQ(dst->GetPixel(0, 0), 0x00C8C8C8u);  // m > 255: the whole pixel of `to`
  DrawTransition(TRANS_MASK, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 4, 1, 300, 0);
  EXPECT_EQ(dst->GetPixel(1, 0), 0x00C8C8C8u);
}

TEST(RuleDissolve, SoftEdgeStartsByRuleValue) {
  ScopedMask mask([](int x, int) { return static_cast<std::uint32_t>(x); }, 4, 1);  // rule 0, 1, 2, 3
  auto to = MakeSurface(4, 1, [](int, int) { return 0x00C8C8C8u; });
  auto from = MakeSurface(4, 1, [](int, int) { return 0x00141414u; });
  auto dst = MakeSurface(4, 1, [](int, int) { return 0x55FFFFFFu; });
  // The destination starts white, so finding 0x14 shows that the blend begins at the old picture
  // and not at the screen.
  DrawTransition(40, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 4, 1, 0, 0);
  EXPECT_EQ(dst->GetPixel(2, 0), 0x55141414u);  // the old colours, fourth byte kept
  DrawTransition(40, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 4, 1, 205, 0);  // f = 256
  EXPECT_EQ(dst->GetPixel(0, 0), 0x55141414u);
  // At this point the weight is 4 for each step of the rule: rule 0 has not started, rule 1 gives
  // 20 + 2 = 22 and rule 3 gives 20 + 8 = 28.
  const int one = 20 + ((180 * 4) >> 8), three = 20 + ((180 * 12) >> 8);
  EXPECT_EQ(dst->GetPixel(1, 0), Colour(0x55000000u, one, one, one));
  EXPECT_EQ(dst->GetPixel(3, 0), Colour(0x55000000u, three, three, three));
  DrawTransition(70, dst.get(), to.get(), from.get(), 0, 0, 0, 0, 4, 1, 256, 0);
  const int end = 20 + ((180 * 255) >> 8);  // one below the new colour
  EXPECT_EQ(dst->GetPixel(0, 0), Colour(0x55000000u, end, end, end));
}

TEST(RuleDissolve, WithoutARulePictureNothingIsDrawn) {
  // The global is put back at the end for later tests. The checks in between are EXPECT, because a
  // failing ASSERT would return before the restore.
  CDib* previous = g_TransMask;
  g_TransMask = nullptr;
  Scene s(8, 8);
  for (int effect : {int{TRANS_MASK}, 40, 59, 69, 70}) {
    EXPECT_EQ(s.Run(effect, 128, 0, 0, 0, 0, 8, 8), 0);
    EXPECT_EQ(s.At(4, 4), ScreenPixel(4, 4)) << effect;
  }
  g_TransMask = previous;
}

}  // namespace
