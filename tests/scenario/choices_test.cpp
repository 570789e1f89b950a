// The choice screen run from assembled scripts: the boxes and the pen for one
// to four options, the taken colour, the keys, the side panel's slide, the
// pick and what it records, the replay question and the script without menus.
#include <cstdlib>
#include <cstring>

#include "graphics/glyph_renderer.h"
#include "platform/msgbox.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "tests/scenario/picture_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kClear = 0x00000000u;

class ChoiceTest : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    // select_p: a box frame with a red top row and left column over clear
    // pixels; both faces opaque black, which the screen blend leaves unchanged.
    std::vector<std::uint32_t> p(507 * 216, 0xFF000000u);
    for (int y = 0; y < 72; ++y)
      for (int x = 0; x < 507; ++x) p[y * 507 + x] = (y == 0 || x == 0) ? kRed : kClear;
    Picture("system/select_p.bmp", 507, 216, p, 32);
    Picture("system/select_base.bmp", 800, 600, kClear, 32);
    Reload(g_SelectPDib, "system\\select_p.bmp");
    Reload(g_SelectBaseDib, "system\\select_base.bmp");
    std::memset(g_SystemData.choiceTaken, 0, sizeof g_SystemData.choiceTaken);
    g_SystemData.autoCursor = 0;
    g_SystemData.seOff = 1;
  }
  static void Reload(CDib*& dib, const char* path) {
    delete dib;
    dib = new CDib;
    dib->LoadFile(nullptr, path);
  }
  void Options(int n, int block = 0) {
    std::string text = "SCR_CLEAR_CHOICES\n";
    for (int i = 0; i < n; ++i) text += "SCR_ADD_CHOICE target=@o" + std::to_string(i) + " \"あいう\"\n";
    text += "SCR_SHOW_CHOICES block=" + std::to_string(block) + "\n";
    for (int i = 0; i < n; ++i) text += "@o" + std::to_string(i) + ": SCR_SET_VAR var=1 value=" + std::to_string(i + 1) + "\nSCR_END\n";
    cdib[0]->FillRect(0, 0, 800, 600, 0);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0);
    Run(text, n + 2);  // clear, the adds, show
    ASSERT_EQ(g_GameMain->mode, MODE_CHOICE);
    Step();  // set-up
  }
  void Move(int x, int y) { h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
  void Click(int x, int y) {
    Move(x, y);
    h_.Input(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));  // the screen takes the latch
  }
};

// The screen the rules give for n options: black scene; each box's black face
// by the screen blend (255 - (255 * 255 >> 8) = 1 a channel), its frame (the
// red top row and left column) and its text from x 400 - (length / 2) * 12.
void DrawExpected(CDib* dib, int n, int top, const std::uint32_t* colours) {
  dib->FillRect(0, 0, 800, 600, 0);
  g_GlyphRenderer->SetFont(24, 0);
  for (int i = 0; i < n; ++i) {
    const int y = top + 76 * i;
    dib->FillRect(157, y, 507, 72, 0x010101);
    dib->FillRect(157, y, 507, 1, 0xFF0000);
    dib->FillRect(157, y, 1, 72, 0xFF0000);
    int x = 400 - 3 * 12;
    static const char kText[] = "\x82\xa0\x82\xa2\x82\xa4";
    for (int k = 0; k < 6; k += 2) x += g_GlyphRenderer->DrawGlyph(dib, x, y + 24, kText + k, colours[i]);
  }
}

bool SameRgb(CDib* a, CDib* b) {
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if ((a->GetPixel(x, y) & kRgb) != (b->GetPixel(x, y) & kRgb)) {
        ADD_FAILURE() << "first difference at " << x << "," << y << ": " << std::hex << a->GetPixel(x, y) << " "
                      << b->GetPixel(x, y);
        return false;
      }
  return true;
}

TEST_F(ChoiceTest, BoxesAndPenForOneToFourOptionsAndTheTakenColour) {
  const struct {
    int n, top;
  } cases[] = {{1, 210}, {2, 170}, {3, 140}, {4, 118}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    g_SystemData.choiceTaken[4 * 7 + 1] = 1;  // block 7, option 2 taken in an earlier play
    Options(c.n, 7);
    EXPECT_EQ(s().subState, 1);
    EXPECT_EQ(s().choiceTop, c.top);
    EXPECT_EQ(s().choiceRect[c.n - 1].top, c.top + 76 * (c.n - 1));
    EXPECT_EQ(s().choiceRect[c.n - 1].right, 664);
    const std::uint32_t colours[4] = {0xFFFFFF, 0xFFFFFF - 0x564400, 0xFFFFFF, 0xFFFFFF};
    CDib expected;
    expected.Create(nullptr, 800, 600, 32);
    DrawExpected(&expected, c.n, c.top, colours);
    EXPECT_TRUE(SameRgb(cdib[CDIB_SCREEN], &expected));
    g_GameMain->mode = MODE_SCRIPT;
    s().subState = 0;
  }
}

TEST_F(ChoiceTest, KeysWrapAndMoveTheCursorOntoTheBox) {
  Options(3);
  const struct {
    bool up;
    int from, to;
  } cases[] = {{true, 0, 1}, {true, 1, 3}, {true, 3, 2}, {false, 2, 3}, {false, 3, 1}};
  Move(10, 10);
  Step();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.up ? "up" : "down") << " from " << c.from);
    ASSERT_EQ(s().choiceHover, c.from);
    (c.up ? g_KeyState->up : g_KeyState->down) = 1;
    Step();
    EXPECT_EQ(s().choiceHover, c.to);
    EXPECT_EQ(g_KeyState->up | g_KeyState->down, 0);
    Step();  // the cursor's move arrives: the hit test agrees
    EXPECT_EQ(s().choiceHover, c.to);
  }
  // down with nothing selected picks the last box
  Move(10, 10);
  Step();
  g_KeyState->down = 1;
  Step();
  EXPECT_EQ(s().choiceHover, 3);
}

TEST_F(ChoiceTest, APickJumpsRecordsTheHistoryAndTheTakenFlag) {
  Options(2, 3);
  g_GameMain->historyCount = 0;
  cdib[0]->FillRect(0, 0, 800, 600, 0x123456);
  Click(300, s().choiceRect[1].top + 5);
  Step(3);  // hover and click, commit, leave
  EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
  EXPECT_EQ(pc(), label("o1"));
  EXPECT_EQ(s().resumePc, s().scriptPc);
  EXPECT_EQ(g_SystemData.choiceTaken[4 * 3 + 1], 1);
  EXPECT_EQ(g_SystemData.choiceTaken[4 * 3 + 0], 0);
  EXPECT_EQ(g_GameMain->historyCount, 1);
  EXPECT_STREQ(g_GameMain->historyText[0], "\x81\xa6\x81\x40\x82\xa0\x82\xa2\x82\xa4\x81\x40\x81\xa6");
  EXPECT_STREQ(g_GameMain->historyName[0], "");
  EXPECT_EQ(Rgb(cdib[CDIB_SCREEN], 400, 300), 0x123456u);
  EXPECT_EQ(g_FadeBaseDib, nullptr);
  Step();
  EXPECT_EQ(s().scriptVars[1], 2);
}

TEST_F(ChoiceTest, BlocksAboveTheTableLeaveTheTakenFlagsAlone) {
  Options(1, 100);
  std::uint8_t before[400];
  std::memcpy(before, g_SystemData.choiceTaken, sizeof before);
  Click(300, 220);
  Step(3);
  EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
  EXPECT_EQ(std::memcmp(before, g_SystemData.choiceTaken, sizeof before), 0);
}

TEST_F(ChoiceTest, TheHistoryEntryIsCutAtACharacterEdge) {
  // 127 two-byte characters: with the marks the entry would pass its row
  std::string text = "SCR_CLEAR_CHOICES\nSCR_ADD_CHOICE target=@a \"";
  for (int i = 0; i < 125; ++i) text += "あ";
  text += "\"\nSCR_SHOW_CHOICES\n@a: SCR_END\n";
  Run(text, 3);
  Step();
  g_GameMain->historyCount = kHistoryMax;  // full: the oldest entry goes
  std::strcpy(g_GameMain->historyText[1], "second");
  Click(300, 220);
  Step(3);
  EXPECT_EQ(g_GameMain->historyCount, kHistoryMax);
  EXPECT_STREQ(g_GameMain->historyText[0], "second");
  const char* row = g_GameMain->historyText[kHistoryMax - 1];
  const std::size_t n = std::strlen(row);
  EXPECT_EQ(n, 254u);  // 4 + 250 bytes; the closing marks did not fit
  EXPECT_EQ(static_cast<unsigned char>(row[n - 2]), 0x82);
}

TEST_F(ChoiceTest, AFifthOptionIsIgnoredAndShowingNoneGoesOn) {
  Run(R"(
    SCR_CLEAR_CHOICES
    SCR_SHOW_CHOICES
    SCR_SET_VAR var=2 value=9
    SCR_ADD_CHOICE target=0 "a"
    SCR_ADD_CHOICE target=0 "b"
    SCR_ADD_CHOICE target=0 "c"
    SCR_ADD_CHOICE target=0 "d"
    SCR_ADD_CHOICE target=0 "e"
    SCR_SET_VAR var=3 value=9
  )", 9);
  EXPECT_EQ(s().scriptVars[2], 9);
  EXPECT_EQ(s().scriptVars[3], 9);
  EXPECT_EQ(s().choiceCount, 4);
  EXPECT_STREQ(s().choiceText[3], "d");
}

TEST_F(ChoiceTest, ASaveWhileTheOptionsShowResumesAtTheClear) {
  Options(2);
  EXPECT_EQ(s().resumePc, s().scriptBase);  // SCR_CLEAR_CHOICES is the first command
}

TEST_F(ChoiceTest, RightClickInAReplayAsksAndCancelKeepsWaiting) {
  Options(2);
  s().replayMode = 1;
  h_.boxes().SetAnswer(IDCANCEL);
  h_.Input(WM_RBUTTONDOWN);
  Step();
  ASSERT_EQ(h_.boxes().boxes().size(), 1u);
  EXPECT_EQ(h_.boxes().boxes()[0].text, std::string("\x92\x86\x92\x66\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48"));
  EXPECT_EQ(g_GameMain->mode, MODE_CHOICE);
  EXPECT_EQ(g_MouseState->rButton, 0);
  h_.boxes().SetAnswer(IDOK);
  h_.Input(WM_RBUTTONDOWN);
  Step();
  EXPECT_EQ(g_GameMain->mode, MODE_SCENE_REPLAY);
  EXPECT_EQ(s().subState, 0);
  s().replayMode = 0;
}

TEST_F(ChoiceTest, RightClickAndMiddleButtonOpenTheirScreensExceptInTheStartScript) {
  for (const char* name : {"test.s", "Start.S"}) {
    SCOPED_TRACE(name);
    std::strcpy(g_GameMain->scriptName, name);
    Options(1);
    std::strcpy(g_GameMain->scriptName, name);
    h_.Input(WM_RBUTTONDOWN);
    Step();
    const bool start = std::strcmp(name, "test.s") != 0;
    EXPECT_EQ(g_GameMain->mode, start ? MODE_CHOICE : MODE_SYSTEM_MENU);
    g_MouseState->rButton = 0;
    g_GameMain->mode = MODE_CHOICE;
    g_MouseState->mButton = 1;
    Step();
    EXPECT_EQ(g_GameMain->mode, start ? MODE_CHOICE : MODE_BACKLOG);
    if (!start) {
      EXPECT_EQ(g_GameMain->returnMode, MODE_CHOICE);
      EXPECT_EQ(s().subState, 1);
      EXPECT_NE(g_ScreenSnapshot, nullptr);
    }
    g_MouseState->mButton = 0;
    g_GameMain->mode = MODE_SCRIPT;
    s().subState = 0;
  }
}

TEST_F(ChoiceTest, ThePanelSlidesOpenOnItsFormulaAndSkipRunsUntilTheNextClick) {
  Options(1);
  const DWORD t0 = 50000;
  h_.clock().Set(t0);
  Move(790, 500);
  Step();
  EXPECT_EQ(s().sideMenuHover, 1);
  EXPECT_EQ(s().sideMenuState, 1);
  // 260 ms show 65 columns more than the tab: still sliding; 261 show 66
  h_.clock().Set(t0 + 260);
  Step();
  EXPECT_EQ(s().sideMenuState, 1);
  h_.clock().Set(t0 + 261);
  Step();
  EXPECT_EQ(s().sideMenuState, 2);
  Click(750, 470);  // the skip item
  Step(2);
  EXPECT_EQ(s().skipMode, 1);
  EXPECT_EQ(s().popupState, 3);
  EXPECT_EQ(s().quickMenuItem, 1);
  // the items cannot be pointed at while the indicator runs
  Move(750, 540);
  Step();
  EXPECT_EQ(s().sideMenuHover, 0);
  // the indicator's last frame (39) draws no icon and reads nothing past its path
  s().popupFrame = 38;
  h_.clock().Set(h_.clock().Now() + 40);
  Step();
  EXPECT_EQ(s().popupFrame, 39);
  h_.clock().Set(h_.clock().Now() + 40);
  Step();
  EXPECT_EQ(s().popupFrame, 0);
  Click(750, 540);
  Step();
  EXPECT_EQ(s().skipMode, 0);
  EXPECT_EQ(s().popupState, 0);
  EXPECT_EQ(g_GameMain->mode, MODE_CHOICE);
  // leaving the area collapses the panel
  Move(600, 500);
  Step();
  EXPECT_EQ(s().sideMenuState, 0);
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// Golden pictures of the set-up and of a hovered frame with its sparkles, over
// pictures with real alpha: the set-up test above checks the same rules by hand
// on plain pictures.
TEST_F(ChoiceTest, GoldenSetUpAndHoveredFrame) {
  std::vector<std::uint32_t> p(507 * 216);
  for (int y = 0; y < 216; ++y)
    for (int x = 0; x < 507; ++x) {
      const std::uint32_t a = y < 72 ? ((x < 4 || x > 502 || y % 72 < 4 || y % 72 > 67) ? 0xFFu : 0x00u)
                                     : static_cast<std::uint32_t>(96 + (x % 64));
      const std::uint32_t rgb = y < 72 ? 0xC0A060u : (y < 144 ? 0x3050A0u : 0x202840u) + static_cast<std::uint32_t>(x / 8);
      p[y * 507 + x] = a << 24 | rgb;
    }
  Picture("system/select_p.bmp", 507, 216, p, 32);
  Picture("system/select_base.bmp", 800, 600, 0x80000000u, 32);
  std::vector<std::uint32_t> sparkle(240 * 60, 0);
  for (int y = 0; y < 60; ++y)
    for (int x = 180; x < 240; ++x) {
      const int dx = x - 210, dy = y - 30, d2 = dx * dx + dy * dy;
      sparkle[y * 240 + x] = d2 < 900 ? (static_cast<std::uint32_t>(255 - d2 * 255 / 900) << 24 | 0xFFF0C0u) : 0;
    }
  Picture("system/c_wait.bmp", 240, 60, sparkle, 32);
  Reload(g_SelectPDib, "system\\select_p.bmp");
  Reload(g_SelectBaseDib, "system\\select_base.bmp");
  Reload(g_CWaitDib, "system\\c_wait.bmp");
  Options(3);
  // the scene under the dimmed picture: a gradient drawn before the set-up
  g_GameMain->mode = MODE_SCRIPT;
  s().subState = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) *cdib[CDIB_SCREEN]->PixelAt(x, y) = (x / 4) << 16 | (y * 255 / 599) << 8 | 0x40;
  g_GameMain->mode = MODE_CHOICE;
  std::srand(7);
  const DWORD t0 = 70001;  // odd: the seeds' products keep their low bits, so the sizes vary
  h_.clock().Set(t0);
  Step();
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "choice_setup"));
  Move(300, s().choiceRect[1].top + 10);
  h_.clock().Set(t0 + 29);
  Step();
  EXPECT_EQ(s().choiceHover, 2);
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "choice_hovered"));
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

TEST_F(ChoiceTest, TheCursorGlidesToTheFirstBoxIn150Ms) {
  g_SystemData.autoCursor = 1;
  const DWORD t0 = 90000;
  Move(100, 500);
  h_.clock().Set(t0);
  Options(2);
  EXPECT_EQ(s().subState, 6);
  EXPECT_EQ(s().glideTarget[0], 410);  // the centre of box 1
  EXPECT_EQ(s().glideTarget[1], 170 + 36);
  EXPECT_EQ(s().glideStart[0], 100);
  EXPECT_EQ(s().glideStart[1], 500);
  h_.clock().Set(g_SparkleTime + 75);
  Step();
  EXPECT_EQ(s().fadeLevel, 45);  // 75 x 90 / 150
  EXPECT_EQ(s().subState, 6);
  g_MouseState->lButton = 1;
  h_.clock().Set(g_SparkleTime + 150);
  Step();
  EXPECT_EQ(s().subState, 1);
  EXPECT_EQ(g_MouseState->lButton, 0);
  Step();
  EXPECT_EQ(s().choiceHover, 1);  // the cursor lies on box 1
  g_SystemData.autoCursor = 0;
}

}  // namespace
}  // namespace velmora::test
