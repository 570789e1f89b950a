// The ending's line drawing: centring by byte count, the '＄' break at even
// and odd bytes, the 70-byte wrap with the line-start rule, inline pictures,
// ruby, marks cut off by the line's end, the history count; with glyphs of
// fixed advance whose every glyph is one pixel at its cell's top-left, then
// the real font's text bands against golden pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/sjis.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "tests/ending/ending_fixture.h"
#include "tests/support/fixed_glyphs.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

std::string Sjis(const std::string& utf8) { return platform::Utf8ToCp932(utf8); }

// Inline picture n is this grey-free colour plus n in green.
constexpr std::uint32_t kGaijiBase = 0x400010;

// Where ink went: the glyphs' pixels in the lower bar (white on black).
Points Ink() {
  Points p;
  for (int y = 490; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (ScreenRgb(x, y) == 0xFFFFFF || ScreenRgb(x, y) == 0xFEFEFE) p.emplace(x, y);
  return p;
}

class EndingLine : public EndingTest {
 protected:
  void SetUp() override {
    EndingTest::SetUp();
    delete g_GaijiDib;
    g_GaijiDib = new CDib;
    ASSERT_TRUE(g_GaijiDib->Create(nullptr, 2400, 24, 32));
    for (int n = 0; n < 100; ++n) g_GaijiDib->FillRect(24 * n, 0, 24, 24, kGaijiBase + (static_cast<std::uint32_t>(n) << 8));
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0x102030);
  }
  // The four frames of one line, as the line loop gives them.
  void Draw(CEndingLinesScreen& s, const std::string& text) {
    g_GlyphRenderer->SetFont(22, 0);
    s.typeStep = 0;
    for (int k = 0; k < 3; ++k) s.DrawLine(text.c_str());
    ASSERT_EQ(s.typeStep, 3);
  }
};

TEST_F(EndingLine, LinesAreLaidOutByTheirBytes) {
  g_GlyphRenderer->outline = &FixedAdvanceOutline;
  const std::string a = Sjis("あ"), i = Sjis("い"), brk = Sjis("＄");
  struct Case {
    const char* what;
    std::string text;
    Points ink;
  } cases[] = {
      // 11 pixels a byte from the centre; one row at y 530 up to 70 bytes
      {"14 bytes", Repeat(a, 7), Row(323, 530, 7, 22)},
      {"70 bytes start at x 15", Repeat(a, 35), Row(15, 530, 35, 22)},
      // over 70 bytes two rows from y 518, the first centred on the bytes up to '＄'
      {"72 bytes without a break", Repeat(a, 36), Row(4, 518, 35, 22) + Row(72, 553, 1, 22)},
      {"'＄' at an even byte", Repeat(a, 20) + brk + Repeat(i, 20), Row(180, 518, 20, 22) + Row(180, 542, 20, 22)},
      // a one-byte character first: the break is not found for the centring
      // (the first row starts at -51), but still breaks the line
      {"'＄' at an odd byte", "a" + Repeat(a, 20) + brk + Repeat(i, 20),
       Row(4, 518, 18, 22) + Row(180, 542, 20, 22)},
      {"a 36th character wraps", Repeat(a, 35) + i + Sjis("う"),
       Row(15, 518, 34, 22) + Row(72, 553, 2, 22)},
      {"a 36th 、 stays on the full row", Repeat(a, 35) + Sjis("、") + i,
       Row(15, 518, 34, 22) + Row(763, 518, 1, 22) + Row(72, 553, 1, 22)},
      {"a 36th ッ stays too", Repeat(a, 35) + Sjis("ッ") + i,
       Row(15, 518, 34, 22) + Row(763, 518, 1, 22) + Row(72, 553, 1, 22)},
      // an inline picture after a character takes 26 pixels (checked below)
      {"∬07 after a character", a + Sjis("∬") + "07" + i, Row(356, 530, 1, 22) + Row(404, 530, 1, 22)},
      {"∬ before any character is text", Sjis("∬") + "07" + a, Points{{367, 530}, {389, 530}, {400, 530}, {411, 530}}},
      {"∬ cut off by the line's end", a + Sjis("∬") + "0", Points{{378, 530}, {400, 530}, {422, 530}}},
      {"'＄' as the last character breaks to nothing", a + brk, Row(378, 530, 1, 22)},
      // the reading at 12 pixels centred over the span, 8 rows above the base
      {"ruby", "<" + a + i + "<" + Sjis("うえお") + ">" + Sjis("か"),
       Row(323, 530, 2, 22) + Row(327, 522, 3, 12) + Row(367, 530, 1, 22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CEndingLinesScreen s;
    g_Scenario->fontHeight = 24;
    Draw(s, c.text);
    EXPECT_EQ(Ink(), c.ink);
    EXPECT_EQ(g_Scenario->fontHeight, 24) << "the message font is the scenario's own";
    EXPECT_EQ(g_GlyphRenderer->height, 22) << "the ending's font stays after a reading";
  }
  CEndingLinesScreen s;
  Draw(s, a + Sjis("∬") + "07" + i);
  for (int y = 530; y < 554; ++y)
    for (int x = 380; x < 404; ++x) ASSERT_EQ(ScreenRgb(x, y), kGaijiBase + (7u << 8)) << x << "," << y;
  EXPECT_EQ(ScreenRgb(379, 531), 0x000000u) << "the bar around the picture is black";
  EXPECT_EQ(ScreenRgb(400, 489), 0x102030u) << "nothing above the bar";
}

TEST_F(EndingLine, EachLineCountsInTheHistoryUpToItsSize) {
  g_GlyphRenderer->outline = &FixedAdvanceOutline;
  CEndingLinesScreen s;
  g_GameMain->historyCount = 248;
  std::strcpy(g_GameMain->historyText[247], "kept");
  for (int k = 0; k < 3; ++k) {
    g_MouseState->lButton = 1;
    Draw(s, Sjis("あいう"));
    EXPECT_EQ(g_MouseState->lButton, 0) << "the click that came with the line is spent";
  }
  EXPECT_EQ(g_GameMain->historyCount, 250) << "never past the 250 entries the history holds";
  EXPECT_STREQ(g_GameMain->historyText[247], "kept") << "no entry is written";
}

TEST_F(EndingLine, TextBandsMatchTheirGoldenPictures) {
  // the real font: the longest line, and a line over two rows
  const std::string two = Sjis("柱時計の鐘が、鳴った。") + Sjis("＄") + Sjis("止まっていた時が、もう一度動きだす。");
  const struct {
    const char* name;
    std::string text;
  } bands[] = {{"ending_line_70_bytes", g_EndingLineTexts[15]}, {"ending_line_two_rows", two}};
  for (const auto& b : bands) {
    CEndingLinesScreen s;
    Draw(s, b.text);
    CDib band;
    band.Create(nullptr, 800, 110, 32);
    CopyDib(&band, 0, 0, cdib[CDIB_SCREEN], 0, 490, 800, 110);
    EXPECT_TRUE(MatchesGolden(band, b.name));
  }
}

TEST_F(EndingLine, TheTablesHoldPlainDoubleByteLines) {
  for (int k = 0; k < kEndingLineCount; ++k) {
    SCOPED_TRACE(k);
    const std::string line = g_EndingLineTexts[k];
    EXPECT_GE(line.size(), 14u);
    EXPECT_LE(line.size(), 70u);
    for (std::size_t b = 0; b < line.size(); b += 2) EXPECT_TRUE(CScenario::IsLeadByte(&line[b]));
    EXPECT_EQ(line.find_first_of("#<>"), std::string::npos);
  }
  EXPECT_EQ(std::string(g_EndingLineTexts[15]).size(), 70u) << "one line fills a whole row";
  EXPECT_EQ(g_EndingLineVoices[4], nullptr);
  EXPECT_STREQ(g_EndingLineVoices[5], "mik0874.ogg");
  EXPECT_STREQ(g_EndingLineVoices[13], "mik0879.ogg");
  EXPECT_STREQ(g_EndingLineVoices[20], "sou0058.ogg");
  EXPECT_EQ(g_EndingLineVoices[21], nullptr);
}

}  // namespace
}  // namespace velmora::test
