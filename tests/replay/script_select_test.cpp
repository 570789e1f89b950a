// The script-select screen: its table, the set-up, the two pages and their
// colours, marks through the questions, and running a script in the replay
// state. No mode opens the screen, so the tests make it and step it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "graphics/glyph_renderer.h"
#include "platform/msgbox.h"
#include "screens/script_select_screen.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "tests/replay/replay_fixture.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kWhite = 0xFFFFFF, kYellow = 0xFFFF00, kRed = 0xFF0000;
constexpr int kNoCell = 7;  // a mode without a step: frames only present

// Top-left of item 1..254's cell.
POINT CellOf(int item) { return POINT{100 * ((item - 1) % 8), 16 * ((item - 1) / 8)}; }

// Name n as the list draws it onto a black 800x600 picture at item's cell:
// each character twice in the 13-pixel font. Returns the pen's last x.
int DrawReference(CDib& dst, int item, int n, std::uint32_t colour) {
  // The picture starts black because the glyphs are blended onto it, so every nonzero pixel in the
  // result is ink of the name.
  dst.Create(nullptr, 800, 600, 32);
  dst.FillRect(0, 0, 800, 600, 0);
  // This changes the font of the shared renderer, so a check of the font the screen itself chose
  // has to come before the first reference drawing.
  g_GlyphRenderer->SetFont(13, 0);
  // The pen starts two pixels inside the cell: item 10 has its cell at (100, 16) and its pen at
  // (102, 18).
  int x = CellOf(item).x + 2;
  const int y = CellOf(item).y + 2;
  for (const char* p = g_DevScriptTable[n]; *p; ++p) {
    // The returned pen position is dropped here, so the second pass lands on the same spot and
    // only that one moves x. Blending twice strengthens soft edges, and a single pass would give
    // other pixel values there.
    g_GlyphRenderer->DrawGlyphAlpha(&dst, x, y, p, colour);
    x += g_GlyphRenderer->DrawGlyphAlpha(&dst, x, y, p, colour);
  }
  return x;
}

// The screen matches the reference over [x0, x1) of item's cell rows, and it
// has ink there.
void ExpectName(int item, int n, std::uint32_t colour, int x1 = -1) {
  // A fatal assertion in this helper returns only from the helper; the calling test goes on.
  CDib ref;
  const int end = DrawReference(ref, item, n, colour);
  const POINT c = CellOf(item);
  // Without a limit from the caller the comparison ends at the pen's last x or at the cell's edge,
  // whichever comes first, so it never reaches into the next column.
  if (x1 < 0) x1 = std::min(end, c.x + 100);
  int ink = 0;
  for (int y = c.y; y < c.y + 16; ++y)
    for (int x = c.x; x < x1; ++x) {
      const std::uint32_t want = ref.GetPixel(x, y) & 0xFFFFFF;
      ASSERT_EQ(ScreenPixel(x, y), want) << "name " << n << " at " << x << "," << y;
      ink += want != 0;
    }
  // Two black cells would match pixel for pixel, so the ink count shows that a name was really
  // drawn.
  EXPECT_GT(ink, 50) << "name " << n;
}

// Each test gets its own harness and steps the screen by hand with a clock that moves only when
// told. Page, marks and mouse live in globals, so tests may set them before the screen is made.
class ScriptSelectTest : public ::testing::Test {
 protected:
  static constexpr DWORD T0 = 200000;
  void SetUp() override {
    ASSERT_TRUE(h_.Start());
    g_GameMain->mode = kNoCell;
    // A known colour on the screen gives the fade in a starting picture that its halfway blend can
    // be computed from.
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kEntry);
    h_.clock().Set(T0);
  }
  // One step of the screen with the clock at t.
  void StepAt(DWORD t) {
    h_.clock().Set(t);
    screen_->Step(h_.window());
  }
  // One millisecond is far too short to finish a fade, so a state change after this step comes
  // from the input.
  void Next() { StepAt(h_.clock().Now() + 1); }
  // Makes the screen, runs its set-up and skips the fade in.
  void Open() {
    // The first step does the set-up and leaves state 1, the fade in; ctrl then ends it at once.
    // State 2 is the list waiting for input, with the clock at T0 + 1.
    screen_ = std::make_unique<CScriptSelectScreen>();
    StepAt(T0);
    ASSERT_EQ(screen_->state, 1);
    g_MouseState->ctrl = 1;
    Next();
    ASSERT_EQ(screen_->state, 2);
  }
  void Point(int x, int y) {
    g_MouseState->x = x;
    g_MouseState->y = y;
    Next();
  }
  // The pointer to member lets one helper serve all three buttons. The button stays at 1 until the
  // screen clears it, which the tests check for.
  void Press(std::uint8_t CMouseState::*button, int x, int y) {
    g_MouseState->x = x;
    g_MouseState->y = y;
    g_MouseState->*button = 1;
    Next();
  }
  static CMouseState& mouse() { return *g_MouseState; }

  // Members are destroyed in reverse order, so the screen goes before the harness it runs in.
  Harness h_;
  std::unique_ptr<CScriptSelectScreen> screen_;
};

TEST(ScriptSelectTable, ListsEveryScriptOnTwoPages) {
  EXPECT_STREQ(g_DevScriptTable[0], "010_0000_0000.s");
  // Names 0 to 253 fill the first page and 254 to 507 the second, so these two entries are the
  // last and first on either side of the page break.
  EXPECT_STREQ(g_DevScriptTable[253], "10a_0331_0421.s");
  EXPECT_STREQ(g_DevScriptTable[254], "10a_0331_0430.s");
  EXPECT_STREQ(g_DevScriptTable[424], "13a_0412_0710z.s");
  EXPECT_STREQ(g_DevScriptTable[499], "19a_0418_0100.s");
  EXPECT_STREQ(g_DevScriptTable[507], "99a_9999_9999.s");
  EXPECT_STREQ(g_DevScriptTable[508], "");
  // kept as given: one replayed scene is not in the list
  const auto listed = [](const char* name) {
    for (int n = 0; n < kDevScriptCount; ++n)
      if (std::strcmp(g_DevScriptTable[n], name) == 0) return true;
    return false;
  };
  EXPECT_TRUE(listed("03a_0309_0461.s"));
  EXPECT_FALSE(listed("09z_0326_0211.s"));
}

TEST_F(ScriptSelectTest, SetUpStopsTheMusicAndPreparesTheReplayState) {
  CScenario& s = *g_Scenario;
  // Every byte becomes 7, so no variable is zero before the set-up. The fields below are spoilt
  // for the same reason: a value that was right already would prove nothing.
  std::memset(s.scriptVars, 7, sizeof s.scriptVars);
  s.windowStyle = 1;
  s.textLine = s.textColumn = s.textPage = 3;
  s.penX = s.penY = 40;
  s.subState = 3;
  s.particlesOn = 1;
  s.indicatorOn = 0;
  s.iconActive[2] = 1;
  s.charaMotionActive[4] = 1;
  std::strcpy(g_GameMain->stageLayerName[3], "x");
  std::strcpy(g_GameMain->bgmName, "bgm01.ogg");
  // The test frees neither this channel nor the name copy below; the set-up has to leave both
  // pointers null.
  g_BgmChannel = new CBgmChannel;
  s.bgmNameCopy = new char[10]{"bgm01.ogg"};
  s.speakerStage[5] = 1;  // the script-select screen keeps the speaker stages

  screen_ = std::make_unique<CScriptSelectScreen>();
  StepAt(T0);
  EXPECT_EQ(s.windowStyle, 0);
  // The OR is zero only if all four fields are zero.
  EXPECT_EQ(s.textLine | s.textColumn | s.textPage | s.subState, 0);
  EXPECT_EQ(s.penX | s.penY, 0);
  for (int v : s.scriptVars) ASSERT_EQ(v, 0);
  EXPECT_EQ(s.particlesOn, 0);
  EXPECT_EQ(s.indicatorOn, 1);
  EXPECT_EQ(s.iconActive[2], 0);
  EXPECT_EQ(s.charaMotionActive[4], 0);
  EXPECT_EQ(g_GameMain->stageLayerName[3][0], 0);
  EXPECT_EQ(g_BgmChannel, nullptr);
  EXPECT_EQ(s.bgmNameCopy, nullptr);
  EXPECT_EQ(g_GameMain->bgmName[0], 0);
  EXPECT_EQ(s.personCount, 40);
  // The person list counts from slot 0, so the last of 40 is in slot 39, while the evidence stages
  // are reached by number, up to slot 98.
  EXPECT_EQ(s.personList[39], 40);
  EXPECT_EQ(s.evidenceCount, 98);
  EXPECT_EQ(s.evidenceStage[98], 1);
  EXPECT_EQ(s.speakerStage[5], 1);
  // The rectangles count from 0 and the items from 1, so rectangle 9 is the cell of item 10. Its
  // right and bottom are 99 and 15 past the corner, not 100 and 16, which leaves a gap before the
  // next cell.
  EXPECT_EQ(screen_->itemRect[9].left, 100);
  EXPECT_EQ(screen_->itemRect[9].top, 16);
  EXPECT_EQ(screen_->itemRect[9].right, 199);
  EXPECT_EQ(screen_->itemRect[9].bottom, 31);
  EXPECT_EQ(g_GlyphRenderer->height, 13) << "the list's font";
}

TEST_F(ScriptSelectTest, TheFadeInTakesASecondAndCtrlEndsItAndIsCleared) {
  screen_ = std::make_unique<CScriptSelectScreen>();
  StepAt(T0);
  StepAt(T0 + 500);
  // 500 of 1000 ms gives 500 * 255 / 1000 = 127. The corner pixel lies below the last row of
  // names, which ends at y 512, so it shows the background alone.
  EXPECT_EQ(ScreenPixel(799, 599), Mix(0, kEntry, 127));
  StepAt(T0 + 999);
  EXPECT_EQ(screen_->state, 1);
  StepAt(T0 + 1000);
  EXPECT_EQ(screen_->state, 2);
  EXPECT_EQ(ScreenPixel(799, 599), 0u);
  ExpectName(1, 0, kWhite);

  screen_ = std::make_unique<CScriptSelectScreen>();
  // This screen starts its own fade at T0 + 2000, so one millisecond later only ctrl can have
  // ended it.
  StepAt(T0 + 2000);
  mouse().ctrl = 1;
  Next();
  EXPECT_EQ(screen_->state, 2);
  // The flag is used up, so one press can't also skip a later fade.
  EXPECT_EQ(mouse().ctrl, 0);
}

TEST_F(ScriptSelectTest, NamesAreWhiteYellowWhenMarkedAndRedUnderTheCursor) {
  // Flags count from 0 like the names, so flag 3 marks item 4. It is set before the set-up so that
  // the first drawing already shows it.
  g_SystemData.devFlags[3] = 1;
  Open();
  ExpectName(1, 0, kWhite);
  ExpectName(4, 3, kYellow);
  ExpectName(254, 253, kWhite);
  Point(CellOf(4).x + 50, CellOf(4).y + 5);
  EXPECT_EQ(screen_->selection, 4);
  ExpectName(4, 3, kRed);
  Point(CellOf(1).x + 1, CellOf(1).y + 1);
  // An item the cursor leaves goes back to the colour of its mark, not simply to white.
  ExpectName(4, 3, kYellow);
  ExpectName(1, 0, kRed);
  // the gaps between the cells belong to no item
  Point(99, 5);
  // x 99 falls between item 1, whose last column is 98, and item 2, which starts at 100. Selection
  // 0 means no item.
  EXPECT_EQ(screen_->selection, 0);
  ExpectName(1, 0, kWhite);
}

TEST_F(ScriptSelectTest, ALeftClickBesideTheNamesTurnsOnePageAndThePageIsKept) {
  Open();
  // The rows of names end at y 512, so a click at y 560 hits none of them.
  Press(&CMouseState::lButton, 400, 560);
  EXPECT_EQ(mouse().lButton, 0);
  EXPECT_EQ(g_Scenario->devScriptPage, 1);
  EXPECT_EQ(screen_->state, 2);
  // On page 1 item i shows name 254 + i - 1: item 1 is name 254 and item 246 is name 499.
  ExpectName(1, 254, kWhite);
  ExpectName(246, 499, kWhite);
  // the longest name shows whole, drawn, hovered and drawn again (item 171 is name 424)
  const int longItem = 424 - 254 + 1;
  ExpectName(longItem, 424, kWhite);
  CDib ref;
  const int end = DrawReference(ref, longItem, 424, kWhite);
  EXPECT_LE(end, CellOf(longItem).x + 100) << "all sixteen characters within its cell";
  Point(CellOf(longItem).x + 3, CellOf(longItem).y + 3);
  // The same pixels are compared after each change of colour, so remains of the previous drawing
  // would show as a mismatch.
  ExpectName(longItem, 424, kRed, end);
  Point(CellOf(longItem).x + 3, 590);
  ExpectName(longItem, 424, kWhite, end);
  Press(&CMouseState::lButton, 400, 560);
  EXPECT_EQ(g_Scenario->devScriptPage, 0);
  ExpectName(1, 0, kWhite);
  Press(&CMouseState::lButton, 400, 560);
  // The new screen is constructed before the old one is destroyed, and its first step must leave
  // the page alone.
  screen_ = std::make_unique<CScriptSelectScreen>();
  StepAt(h_.clock().Now() + 1);
  EXPECT_EQ(g_Scenario->devScriptPage, 1) << "the page outlives the screen object";
}

TEST_F(ScriptSelectTest, MarksAreAskedForAndOnlyClearingWritesTheSystemData) {
  const fs::path config = h_.dir().path() / "save" / "Config.dat";
  // Any file left by the start is removed, so its existence later proves a write by the screen.
  // Removing a missing file is no error.
  fs::remove(config);
  Open();
  Press(&CMouseState::lButton, 400, 560);  // page 1
  const int item = 10, name = 254 + 9;
  const POINT c = CellOf(item);
  h_.boxes().Clear();
  // The answer is set before the click because the question is asked and answered within that
  // single step.
  h_.boxes().SetAnswer(IDCANCEL);
  Press(&CMouseState::rButton, c.x + 5, c.y + 5);
  ASSERT_EQ(h_.boxes().boxes().size(), 1u);
  const auto& ask = h_.boxes().boxes()[0];
  EXPECT_EQ(ask.text, "\x83\x60\x83\x46\x83\x62\x83\x4e\x82\xf0\x82\x6e\x82\x6d\x82\xc9\x82\xb5\x82\xdc\x82\xb7"
                      "\x82\xa9\x81\x48");  // "チェックをＯＮにしますか？"
  EXPECT_EQ(ask.caption, "\x8a\x6d\x94\x46\x81\x49\x81\x48");  // "確認！？"
  EXPECT_EQ(ask.flags, MB_OKCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(ask.owner, h_.window());
  EXPECT_EQ(mouse().rButton, 0);
  EXPECT_EQ(g_SystemData.devFlags[name], 0) << "Cancel changes nothing";
  // The cursor still rests on the item, so after Cancel it keeps the hover colour.
  ExpectName(item, name, kRed);

  h_.boxes().SetAnswer(IDOK);
  mouse().rButton = 1;
  Next();
  EXPECT_EQ(g_SystemData.devFlags[name], 1);
  // Item 10 is name 263 here; using the item alone would have marked name 9.
  EXPECT_EQ(g_SystemData.devFlags[9], 0) << "the item of page 1, not name 9";
  ExpectName(item, name, kYellow);  // at once, under the cursor too
  EXPECT_FALSE(fs::exists(config)) << "setting a mark writes nothing";

  h_.boxes().Clear();
  h_.boxes().SetAnswer(IDCANCEL);
  Press(&CMouseState::mButton, c.x + 5, c.y + 5);
  ASSERT_EQ(h_.boxes().boxes().size(), 1u);
  EXPECT_EQ(h_.boxes().boxes()[0].text, "\x83\x60\x83\x46\x83\x62\x83\x4e\x82\xf0\x82\x6e\x82\x65\x82\x65\x82\xc9"
                                        "\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48");  // "チェックをＯＦＦにしますか？"
  EXPECT_EQ(h_.boxes().boxes()[0].caption, "\x8a\x6d\x94\x46\x81\x49\x81\x48");
  EXPECT_EQ(mouse().mButton, 0);
  EXPECT_EQ(g_SystemData.devFlags[name], 1);
  EXPECT_FALSE(fs::exists(config));

  h_.boxes().SetAnswer(IDOK);
  mouse().mButton = 1;
  Next();
  EXPECT_EQ(g_SystemData.devFlags[name], 0);
  ExpectName(item, name, kWhite);
  ASSERT_TRUE(fs::exists(config)) << "clearing a mark writes at once";
  // The file holds the whole structure, not just the changed mark.
  EXPECT_EQ(fs::file_size(config), sizeof(SystemData));

  // page 0 shows name 9 unmarked all along
  Press(&CMouseState::lButton, 400, 560);
  ExpectName(item, 9, kWhite);
}

TEST_F(ScriptSelectTest, TheLastNamesHaveNoMarkAndRefuseOne) {
  g_SystemData.devFlags[499] = 1;
  // The page is set before the screen is made, and the set-up keeps it.
  g_Scenario->devScriptPage = 1;
  Open();
  ExpectName(246, 499, kYellow);
  ExpectName(247, 500, kWhite);
  ExpectName(254, 507, kWhite);
  h_.boxes().Clear();
  // Item 250 is name 254 + 249 = 503, beyond 499, the last name with a mark.
  Press(&CMouseState::rButton, CellOf(250).x + 5, CellOf(250).y + 5);
  Press(&CMouseState::mButton, CellOf(250).x + 5, CellOf(250).y + 5);
  EXPECT_TRUE(h_.boxes().boxes().empty());
  // Both clicks are consumed though nothing is asked, and the right one doesn't count as a click
  // beside the names, which would leave the screen.
  EXPECT_EQ(mouse().rButton | mouse().mButton, 0);
  EXPECT_EQ(screen_->state, 2);
}

TEST_F(ScriptSelectTest, AChosenScriptRunsAsAReplayedSceneAndEndsInTheReplayList) {
  WriteScript(h_, "01a_0303_0100.s", R"(
    SCR_SET_VAR var=4 value=2
    SCR_LOAD_SCRIPT "start.s"
    SCR_SET_MODE mode=32
    SCR_END
  )");
  Open();
  ASSERT_EQ(g_Scenario->replayMode, 0);
  Press(&CMouseState::lButton, CellOf(3).x + 5, CellOf(3).y + 5);
  EXPECT_EQ(screen_->state, 3);
  EXPECT_EQ(g_Scenario->replayMode, 1);
  // The fade out is timed from the click, so its start is read from the screen. At 750 of 1500 ms
  // the blend is 750 * 255 / 1500 = 127.
  const DWORD start = screen_->phaseStart;
  StepAt(start + 750);
  // half way from the screen as clicked (slot 0) to black
  int ink = 0;
  for (int y = CellOf(3).y; y < CellOf(3).y + 16; ++y)
    for (int x = CellOf(3).x; x < CellOf(3).x + 100; ++x) {
      const std::uint32_t from = cdib[0]->GetPixel(x, y) & 0xFFFFFF;
      ASSERT_EQ(ScreenPixel(x, y), Mix(0, from, 127)) << x << "," << y;
      ink += from != 0;
    }
  EXPECT_GT(ink, 50);
  StepAt(start + 1500);
  // State 4 is reached with the screen black; the change of mode comes one step later.
  EXPECT_EQ(screen_->state, 4);
  EXPECT_EQ(ScreenPixel(400, 300), 0u);
  Next();
  EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
  EXPECT_STREQ(g_GameMain->scriptName, "01a_0303_0100.s");
  // The list's 13-pixel font must not stay set for the script's text.
  EXPECT_EQ(g_GlyphRenderer->height, 24);
  EXPECT_EQ(cdib[2], nullptr);
  EXPECT_EQ(cdib[3], nullptr);
  // the script starts from black
  ASSERT_NE(cdib[0], nullptr);
  ASSERT_NE(cdib[1], nullptr);
  EXPECT_EQ(cdib[0]->GetPixel(400, 300) & 0xFFFFFF, 0u);
  EXPECT_EQ(cdib[1]->GetPixel(400, 300) & 0xFFFFFF, 0u);
  // The screen is gone before the harness runs frames in the new mode.
  screen_.reset();
  // The limit of 20 frames makes a script that never ends fail the test rather than hang it.
  for (int i = 0; i < 20 && g_GameMain->mode == MODE_SCRIPT; ++i) h_.RunFrames(1);
  EXPECT_EQ(g_GameMain->mode, MODE_SCENE_REPLAY);
  // The variable shows that the script really ran, and the unchanged name below that its request
  // for start.s did not replace it.
  EXPECT_EQ(g_Scenario->scriptVars[4], 2);
  EXPECT_STREQ(g_GameMain->scriptName, "01a_0303_0100.s");
}

TEST_F(ScriptSelectTest, ARightClickBesideTheNamesLeavesForTheTitle) {
  Open();
  Press(&CMouseState::rButton, 795, 590);
  EXPECT_EQ(screen_->selection, kDevSelectLeave);
  EXPECT_EQ(screen_->state, 3);
  EXPECT_TRUE(h_.boxes().boxes().empty());
  mouse().ctrl = 1;
  Next();
  EXPECT_EQ(mouse().ctrl, 0);
  // One millisecond after the click, only ctrl can have ended the fade out.
  EXPECT_EQ(screen_->state, 4);
  Next();
  EXPECT_EQ(g_GameMain->mode, MODE_TITLE);
  EXPECT_EQ(g_Scenario->replayMode, 0);
  // Leaving for the title frees slot 1 as well, which stays in use when a script is started.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(cdib[i], nullptr) << i;
}

}  // namespace
}  // namespace velmora::test
