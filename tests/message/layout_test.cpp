// Where the renderers put each character: rows, the line-start rule, the break
// and page marks, inline pictures, ruby and name plates in the horizontal
// window, letterbox centring, and vertical columns and pages. Every glyph of
// the fixture is one pixel of ink at its cell's top-left, so the expected
// points are the pen positions worked out from the pen rules by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/glyph_renderer.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "tests/message/message_fixture.h"

namespace velmora::test {
namespace {

class HorizontalLayout : public MessageTest {
 protected:
  // Shows the line and draws it whole; the text layer's ink.
  Points Draw(const std::string& sjis) {
    Show(sjis);
    EXPECT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
    return InkAt(g_TextLayerDib);
  }
};

TEST_F(HorizontalLayout, RowsWrapAtFortySixBytesAndAKeptCharacterStaysOnTheRow) {
  const std::string a = Sjis("あ");
  struct Case {
    const char* what;
    std::string line;
    Points ink;
    int rowsBegun;
  } cases[] = {
      {"24 characters wrap after 23", Repeat(a, 24), Row(52, 16, 23, 24) + Row(52, 51, 1, 24), 1},
      {"a 24th 、 stays on the first row", Repeat(a, 23) + Sjis("、"), Row(52, 16, 24, 24), 1},
      {"a 24th ッ stays too", Repeat(a, 23) + Sjis("ッ"), Row(52, 16, 24, 24), 1},
      {"one-byte characters advance half", "ab", Row(52, 16, 2, 12), 0},
      {"46 one-byte characters fill a row", Repeat("a", 47), Row(52, 16, 46, 12) + Row(52, 51, 1, 12), 1},
      {"＄ breaks the row", a + Sjis("＄い"), Row(52, 16, 1, 24) + Row(52, 51, 1, 24), 1},
      {"a second ＄ is a glyph", a + Sjis("＄＄い"), Row(52, 16, 1, 24) + Row(52, 51, 2, 24), 1},
      {"＄ after a one-byte character breaks too", "a" + Sjis("＄い"), Row(52, 16, 1, 12) + Row(52, 51, 1, 24), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Draw(c.line), c.ink) << c.what;
    EXPECT_EQ(g_Scenario->textPage, c.rowsBegun) << c.what;
  }
}

TEST_F(HorizontalLayout, RowsBelowTheTextLayerAreClippedAndTheLineStillEnds) {
  // rows at y 16, 51, 86, 121, ...: the layer is 120 rows high
  EXPECT_EQ(Draw(Repeat(Sjis("あ＄"), 10)), Row(52, 16, 1, 24) + Row(52, 51, 1, 24) + Row(52, 86, 1, 24));
  EXPECT_EQ(g_Scenario->penY, 16 + 35 * 10);
}

TEST_F(HorizontalLayout, LinesLongerThan255BytesAreCutThere) {
  // a line the message command cannot make, but a stored one could hold
  for (const std::string& line : {Repeat("a", 300), Repeat("a", 254) + Sjis("あ")}) {
    Draw(line);
    EXPECT_EQ(g_Scenario->textLine, 255);
    EXPECT_EQ(g_Scenario->subState, 3);
  }
}

TEST_F(HorizontalLayout, InlinePicturesFollowTheirCharacter) {
  EXPECT_EQ(Draw(Sjis("あ∬07い")), Row(52, 16, 1, 24) + Row(102, 16, 1, 24));
  // picture 7 of the sheet at (52 + 24 + 2, 16), 24 x 24
  EXPECT_EQ(Rgb(g_TextLayerDib, 78, 16), (kGaijiBase + (7u << 8)) & 0xFFFFFF);
  EXPECT_EQ(Rgb(g_TextLayerDib, 101, 39), (kGaijiBase + (7u << 8)) & 0xFFFFFF);
  EXPECT_EQ(Rgb(g_TextLayerDib, 77, 16), 0u);
  EXPECT_EQ(Rgb(g_TextLayerDib, 102, 17), 0u);
  EXPECT_EQ(g_Scenario->textColumn, 8);  // the mark and its digits count 4 bytes

  // before any character the mark is a glyph and its digits text
  EXPECT_EQ(Draw(Sjis("∬07")), Row(52, 16, 1, 24) + Row(76, 16, 2, 12));
}

TEST_F(HorizontalLayout, RubyIsCentredOverItsBaseOrDroppedWhenTheBaseWraps) {
  // base あい from x 52 to 100; reading of 4 bytes from 52 + 24 - 12 at y 16 - 12 + 2
  EXPECT_EQ(Draw(Sjis("<あい<かな>う")), Row(52, 16, 3, 24) + Row(64, 6, 2, 12));
  EXPECT_EQ(g_GlyphRenderer->height, 24);  // the text font is back
  // three readings over one character overhang it by 6 on each side
  EXPECT_EQ(Draw(Sjis("<あ<かなた>")), Row(52, 16, 1, 24) + Row(46, 6, 3, 12));
  // a base that wraps: the reading is dropped
  EXPECT_EQ(Draw(Repeat(Sjis("あ"), 22) + Sjis("<いう<かな>")), Row(52, 16, 23, 24) + Row(52, 51, 1, 24));
}

TEST_F(HorizontalLayout, MalformedMarkupNeverReadsPastTheLine) {
  struct Case {
    const char* what;
    std::string line;
    Points ink;
  } cases[] = {
      {"a tag without its closing mark", "#s30", Row(52, 16, 2, 12)},
      {"a letter that names no tag", "#qab", Row(52, 16, 2, 12)},
      {"a '#' at the end", Sjis("あ") + "#", Row(52, 16, 1, 24)},
      {"a ruby without its '>'", Sjis("<あ<かな"), Row(52, 16, 1, 24)},
      {"a tag longer than its copy", "#b(1)" + Repeat("x", 250), Row(52, 16, 46, 12) + Row(52, 51, 46, 12) +
                                                                     Row(52, 86, 46, 12)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Draw(c.line), c.ink) << c.what;
    EXPECT_EQ(g_GlyphRenderer->height, 24) << c.what;
  }
}

TEST_F(HorizontalLayout, SpeakerNamesPickTheirPlateWithoutFoldingSecondBytes) {
  struct Case {
    const char* what;
    std::string speaker;
    int plate;
  } cases[] = {
      {"the first name", Sjis("＃真壁透"), 1},
      {"an ASCII name in another case", Sjis("＃dr.KLEIN"), 48},
      {"三枝", Sjis("＃三枝"), 13},
      // 姉 is 三 with its second byte 0x4F lowered to 0x6F
      {"a second byte is not a letter", Sjis("＃姉枝"), 0},
      {"no such name", Sjis("＃誰か"), 0},
  };
  for (const Case& c : cases) {
    Show(c.speaker);
    Frames(1);
    EXPECT_EQ(Mode(), MODE_SCRIPT) << c.what;
    ASSERT_NE(g_Scenario->speakerName, nullptr);
    EXPECT_EQ(std::string(g_Scenario->speakerName), c.speaker.substr(2)) << c.what;
    Draw(Sjis("あ"));
    EXPECT_EQ(g_Scenario->namePlate, c.plate) << c.what;
    if (c.plate) {
      // the name cell of w_name.bmp, drawn at (20, 448)
      const int k = c.plate - 1;
      EXPECT_EQ(Rgb(Screen(), 20, 448), (kNameBase + (k / 10) * 10 + k % 10) & 0xFFFFFF) << c.what;
    }
  }
}

TEST_F(MessageTest, LetterboxRowsAreCentredInTheBand) {
  RunScript("SCR_SET_WINDOW_STYLE style=2\n");
  Frames(1);
  ASSERT_EQ(g_Scenario->windowStyle, 2);
  const std::string a = Sjis("あ");
  const auto draw = [&](const std::string& line) {
    Show(line);
    EXPECT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
    return InkAt(Screen(), 0, 490, 800, 600);
  };
  // 60 bytes: one row at 400 - 30 x 11 = 70, y 530, 22 pixels a character
  EXPECT_EQ(draw(Repeat(a, 30)), Row(70, 530, 30, 22));
  // 90 bytes, ＄ after 40: rows at y 518 and 542, the second centred on its 48 bytes
  EXPECT_EQ(draw(Repeat(a, 20) + Sjis("＄") + Repeat(a, 24)), Row(180, 518, 20, 22) + Row(136, 542, 24, 22));
  // a speaker mark is text here, and the name is dropped
  EXPECT_EQ(draw(Sjis("＃あ")), Row(378, 530, 2, 22));
  EXPECT_EQ(g_Scenario->speakerName, nullptr);
}

class VerticalLayout : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    RunScript("SCR_SET_WINDOW_STYLE style=1\n");
    ASSERT_TRUE(RunUntil([this] { return g_Scenario->windowStyle == 1 && Mode() == MODE_SCRIPT; }));
  }
  void DrawLine(const std::string& sjis) {
    Show(sjis);
    EXPECT_TRUE(RunUntil([this] { return g_Scenario->subState == 3 && Mode() == MODE_MESSAGE; }, 10));
    g_MouseState->lButton = 1;
    EXPECT_TRUE(RunUntil([this] { return Mode() == MODE_SCRIPT; }, 10));
  }
};

// Columns: x 680, 638, ..., 22 pixels a character from y 12.
Points Column(int x, int y, int n) {
  Points p;
  for (int i = 0; i < n; ++i) p.emplace(x, y + 22 * i);
  return p;
}

TEST_F(VerticalLayout, LinesStandInColumnsFromTheRight) {
  const std::string a = Sjis("あ");
  DrawLine(Repeat(a, 2));
  DrawLine(a);
  DrawLine(Repeat(a, 25));  // 50 bytes take two columns
  DrawLine(a + Sjis("＄") + a);  // ＄ starts a new column
  EXPECT_EQ(InkAt(g_TextLayerDib), Column(680, 12, 2) + Column(638, 12, 1) + Column(596, 12, 23) +
                                       Column(554, 12, 2) + Column(512, 12, 1) + Column(470, 12, 1));
  EXPECT_EQ(g_Scenario->penX, 428);
  EXPECT_EQ(g_Scenario->textPage, 4);
}

TEST_F(VerticalLayout, APageEndWaitsForTheReaderThenGoesOn) {
  Show(Sjis("あ↓い"));
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_PAGE_WAIT; }, 10));
  EXPECT_EQ(InkAt(g_TextLayerDib), Column(680, 12, 1));
  Frames(5);
  EXPECT_EQ(Mode(), MODE_PAGE_WAIT);
  g_MouseState->lButton = 1;
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3 && g_GameMain->mode == MODE_MESSAGE; }, 10));
  EXPECT_EQ(InkAt(g_TextLayerDib), Column(680, 12, 2));
}

TEST_F(VerticalLayout, RubyStandsRightOfItsColumn) {
  // base あい from y 12 to 56; the reading of 4 bytes from 12 + 22 - 12, at x 680 + 24
  DrawLine(Sjis("<あい<かな>"));
  EXPECT_EQ(InkAt(g_TextLayerDib), Column(680, 12, 2) + Row(704, 22, 1, 0) + Row(704, 34, 1, 0));
  EXPECT_EQ(g_GlyphRenderer->height, 22);
}

}  // namespace
}  // namespace velmora::test
