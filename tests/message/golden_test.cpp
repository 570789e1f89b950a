// Screenshots of each window style with the real font (IPA Mincho): a speaker
// line, a ruby over its base and an inline picture, compared with golden
// images; beside each, the parts of the picture worked out by hand from the pen
// rules (IPA Mincho is fixed pitch: a full-width character advances by the
// font height).
#include <gtest/gtest.h>

#include <string>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "tests/message/message_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kGaiji3 = (kGaijiBase + (3u << 8)) & 0xFFFFFF;

// The part of the screen the window style draws on, as a surface of its own.
::testing::AssertionResult PartMatchesGolden(int x, int y, int w, int h, const std::string& name) {
  CDib part;
  part.Create(nullptr, w, h, 32);
  CopyDib(&part, 0, 0, cdib[CDIB_SCREEN], x, y, w, h);
  return MatchesGolden(part, name);
}

class Golden : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    g_GlyphRenderer->outline = &GetGlyphOutlineA;  // the real glyphs
  }
  void SetStyle(int style) {
    RunScript("SCR_SET_WINDOW_STYLE style=" + std::to_string(style) + "\n");
    ASSERT_TRUE(RunUntil([this, style] { return g_Scenario->windowStyle == style && Mode() == MODE_SCRIPT; }));
  }
  // The speaker line, then the line drawn whole.
  void Speak() {
    Show(Sjis("＃真壁透"));
    Frames(1);
    Show(Sjis("<今日<きょう>は∬03晴れ"));
    ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  }
  // Every pixel of the surface inside the rectangle that differs from background.
  static bool OnlyInside(const CDib* s, int left, int top, int right, int bottom, int x0, int y0, int x1, int y1,
                         std::uint32_t background) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Rgb(s, x, y) != background && (x < left || x >= right || y < top || y >= bottom)) return false;
    return true;
  }
};

TEST_F(Golden, HorizontalWindow) {
  Speak();
  EXPECT_TRUE(PartMatchesGolden(0, 436, 800, 164, "message_style0"));
  // the plate of 真壁透 (cell 0) at (20, 448); the window below the text
  EXPECT_EQ(Rgb(Screen(), 20, 448), kNameBase & 0xFFFFFF);
  EXPECT_EQ(Rgb(Screen(), 400, 590), kWindowColour & 0xFFFFFF);
  EXPECT_EQ(Rgb(Screen(), 400, 100), kSceneColour & 0xFFFFFF);
  // 今 52, 日 76, は 100, the picture at 124 + 2 on the text layer, 晴 at 150
  EXPECT_EQ(Rgb(g_TextLayerDib, 126, 16), kGaiji3);
  EXPECT_EQ(Rgb(g_TextLayerDib, 149, 39), kGaiji3);
  // the reading きょう (6 bytes) over 52..100 from 52 + 24 - 18, 12 pixels high at y 6
  EXPECT_TRUE(OnlyInside(g_TextLayerDib, 58, 6, 94, 18, 0, 0, 800, 16, 0));
}

TEST_F(Golden, VerticalWriting) {
  SetStyle(1);
  Speak();
  EXPECT_TRUE(PartMatchesGolden(560, 0, 240, 160, "message_style1"));
  EXPECT_EQ(g_Scenario->namePlate, 0);  // no plate in vertical writing
  // 今 12, 日 34, は 56 down the column at 680, the picture at (680 - 2, 78)
  EXPECT_EQ(Rgb(g_TextLayerDib, 678, 78), kGaiji3);
  EXPECT_EQ(Rgb(g_TextLayerDib, 701, 101), kGaiji3);
  // the reading beside the column, from 12 + 22 - 18 down, 12 pixels wide at x 704
  EXPECT_TRUE(OnlyInside(g_TextLayerDib, 704, 16, 716, 52, 702, 0, 800, 600, 0));
}

TEST_F(Golden, LetterboxCaptions) {
  SetStyle(2);
  Speak();
  EXPECT_TRUE(PartMatchesGolden(0, 490, 800, 110, "message_style2"));
  // 23 bytes centred from 400 - 11 x 11 = 279 at y 530, 22 a character: 今 279,
  // 日 301, は 323, the picture copied at 345 + 2, 晴 at 371
  EXPECT_EQ(Rgb(Screen(), 347, 530), kGaiji3);
  EXPECT_EQ(Rgb(Screen(), 370, 553), kGaiji3);
  // the reading over 279..323 from 279 + 22 - 18, at 530 - 10 + 2, in 12-pixel glyphs
  EXPECT_TRUE(OnlyInside(Screen(), 283, 522, 319, 534, 0, 490, 800, 530, 0));
  EXPECT_EQ(g_GlyphRenderer->height, 22);  // the captions' font is back after the ruby
}

}  // namespace
}  // namespace velmora::test
