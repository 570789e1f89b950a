// The message window's quick menu on the fake clock: which button the cursor
// is on and when it is offered, the click and its cancelling, the glow frame
// by frame, the screens it opens, hide, backlog and voice replay, and the
// looping skip and auto indicators.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "scenario/voice_tables.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "tests/message/message_fixture.h"

namespace velmora::test {
namespace {

// The button picture's cells painted here: each quick-menu cell one colour,
// the indicator icons another.
constexpr std::uint32_t kCellColour = 0xFF402010;
constexpr std::uint32_t kIconColour = 0xFF204080;
constexpr std::uint32_t kBlack = 0;

// One channel of an additive glow of an opaque source pixel at a level.
std::uint32_t AddGlow(std::uint32_t dst, std::uint32_t src, int level) {
  std::uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const unsigned s = (src >> (8 * c)) & 0xFF, d = (dst >> (8 * c)) & 0xFF;
    // For an opaque source the product with alpha 255 already loses a little: 64 becomes 63 (16320
    // >> 8). At level 102 that adds 25 (6426 >> 8), so 64 over 64 gives 89. Rounding once instead
    // of twice would miss the expected pixels by one in places.
    const unsigned v = d + ((static_cast<unsigned>(level) * ((s * 255) >> 8)) >> 8);
    // The clamp keeps a bright sum from carrying into the next channel. The loop covers three
    // bytes, so the top byte stays 0 and the result compares directly with 24-bit pixel values.
    out |= (v > 255 ? 255u : v) << (8 * c);
  }
  return out;
}

// Fixture whose tests drive the menu in two ways: through whole frames, by moving the cursor,
// setting a mouse button and running the clock, or by planting the phase, item and popup fields
// and calling a single menu method. The flat colours painted in SetUp let one pixel tell which
// picture was drawn.
class QuickMenu : public MessageTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, since the window picture painted below is used here without
    // being created.
    MessageTest::SetUp();
    // quick-menu cells of both styles and the two indicator icons
    g_WindowPDib->FillRect(0, 0, 408, 30, kCellColour);
    g_WindowPDib->FillRect(0, 30, 32, 32, kIconColour);
    // This icon overlaps the cell strip (x 46 to 77, rows 0 to 29), so it has to be painted after
    // the strip; in the other order the strip would cover it.
    g_WindowPDib->FillRect(46, 0, 32, 32, kIconColour);
    g_WindowPDib->FillRect(78, 30, 46, 11, kCellColour);
  }
  void TearDown() override {
    // NewestVoice leaves a history entry behind, so the count is reset before the base fixture
    // tears down. The test on the pointer covers a setup that stopped before the game object
    // existed.
    if (g_GameMain) g_GameMain->historyCount = 0;
    MessageTest::TearDown();
  }
  // Moves the cursor and nothing else: the hover field changes when a hit test or a frame runs
  // afterwards.
  void At(int x, int y) {
    g_MouseState->x = x;
    g_MouseState->y = y;
  }
  // Buttons are numbered from 1 and the tables from 0. Style 1 has its own table and any other
  // style, 10 included, uses the horizontal one, so windowStyle must be set before this call. The
  // left top corner counts as inside the rectangle.
  void AtButton(int button) {
    const RECT& r = (g_Scenario->windowStyle == 1 ? g_QuickMenuHitRectV : g_QuickMenuHitRect)[button - 1];
    At(r.left, r.top);
  }
  // A read line drawn whole, waiting for the reader.
  void Waiting(std::int32_t id = 1) {
    // The line is marked read before it is shown, so that the skip button is offered on it; over
    // an unread line the hit test would drop the pending click and glow instead.
    g_SystemData.readFlags[id] = 1;
    Show(Sjis("あ"), id);
    // A failed assertion here leaves this helper, not the test that called it, so later failures
    // in that test may only be consequences of this one.
    ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  }
  // Makes entry 0 the one and only history entry, hence the newest. An empty name stands for a
  // line without voice, which differs from an empty history (count 0).
  void NewestVoice(const char* name) {
    g_GameMain->historyCount = 1;
    std::strcpy(g_GameMain->historyVoice[0], name);
  }
};

// A read line in subState 3 with a voiced history entry meets the offering rules of each button,
// so what remains to decide the result is the geometry.
TEST_F(QuickMenu, EveryHitRectangleHoldsItsLeftAndTopEdgesButNotItsRightAndBottom) {
  g_SystemData.readFlags[1] = 1;
  g_Scenario->messageId = 1;
  g_Scenario->subState = 3;
  NewestVoice("aya001.ogg");
  for (std::uint8_t style : {0, 1}) {
    g_Scenario->windowStyle = style;
    const RECT* rects = style == 1 ? g_QuickMenuHitRectV : g_QuickMenuHitRect;
    // The vertical table is walked for nine buttons, as the notebook, button 10, exists in the
    // horizontal one alone.
    const int count = style == 1 ? 9 : 10;
    for (int i = 0; i < count; ++i) {
      const RECT& r = rects[i];
      const auto b = static_cast<std::uint8_t>(i + 1);
      const struct {
        int x, y;
        bool in;
      } points[] = {
          {r.left, r.top, true},         {r.right - 1, r.bottom - 1, true}, {r.left - 1, r.top, false},
          {r.right, r.bottom - 1, false}, {r.left, r.top - 1, false},       {r.right - 1, r.bottom, false},
      };
      // The first two points are opposite inner corners, the other four lie one pixel beyond an
      // edge. Such a point may fall on a neighbouring button, so it is checked for not being this
      // button rather than for being 0.
      for (const auto& p : points) {
        At(p.x, p.y);
        const std::uint8_t got = g_Scenario->HitTestQuickMenu();
        if (p.in) {
          EXPECT_EQ(got, b) << int(style) << " " << p.x << "," << p.y;
        } else {
          EXPECT_NE(got, b) << int(style) << " " << p.x << "," << p.y;
        }
      }
    }
    At(10, 10);
    EXPECT_EQ(g_Scenario->HitTestQuickMenu(), 0);
  }
  // the vertical style has no notebook button where the horizontal one is
  g_Scenario->windowStyle = 1;
  At(g_QuickMenuHitRect[9].left, g_QuickMenuHitRect[9].top);
  EXPECT_EQ(g_Scenario->HitTestQuickMenu(), 0);
}

// The cursor is put on a button and the hit test must answer its number, or 0 when it is not
// offered. Skip needs a read line, skipAll or a replay; hide needs subState 3; a replay refuses
// save, load and notebook but keeps options and a voiced replay button.
TEST_F(QuickMenu, ButtonsAreOfferedOnlyWhenTheirRulesAllow) {
  struct Case {
    const char* what;
    int button;
    std::uint8_t style, subState, replay, read, skipAll;
    const char* voice;  // newest history voice; null: empty history
    std::uint8_t skip, autoOn, hidden;
    std::uint8_t expected;
  } cases[] = {
      {"skip on a read line", 1, 0, 3, 0, 1, 0, "", 0, 0, 0, 1},
      {"skip on an unread line", 1, 0, 3, 0, 0, 0, "", 0, 0, 0, 0},
      {"skip on an unread line, skip all", 1, 0, 3, 0, 0, 1, "", 0, 0, 0, 1},
      {"skip in a replay, unread", 1, 0, 3, 1, 0, 0, "", 0, 0, 0, 1},
      {"save while skipping", 3, 0, 3, 0, 1, 0, "", 1, 0, 0, 0},
      {"save in auto mode", 3, 0, 3, 0, 1, 0, "", 0, 1, 0, 0},
      {"save, window hidden", 3, 0, 3, 0, 1, 0, "", 0, 0, 1, 0},
      {"hide while drawing", 7, 0, 2, 0, 1, 0, "", 0, 0, 0, 0},
      {"hide while waiting", 7, 0, 3, 0, 1, 0, "", 0, 0, 0, 7},
      {"hide in a replay while drawing", 7, 0, 2, 1, 1, 0, "", 0, 0, 0, 0},
      {"notebook in state 1", 10, 0, 1, 0, 1, 0, "", 0, 0, 0, 0},
      {"notebook in state 2", 10, 0, 2, 0, 1, 0, "", 0, 0, 0, 10},
      {"notebook in style 10", 10, 10, 3, 0, 1, 0, "", 0, 0, 0, 0},
      {"voice, empty history", 9, 0, 3, 0, 1, 0, nullptr, 0, 0, 0, 0},
      {"voice, newest line silent", 9, 0, 3, 0, 1, 0, "", 0, 0, 0, 0},
      {"voice", 9, 0, 3, 0, 1, 0, "aya001.ogg", 0, 0, 0, 9},
      {"voice in a replay", 9, 0, 3, 1, 1, 0, "aya001.ogg", 0, 0, 0, 9},
      {"voice in a replay, silent", 9, 0, 3, 1, 1, 0, "", 0, 0, 0, 0},
      {"save in a replay", 3, 0, 3, 1, 1, 0, "", 0, 0, 0, 0},
      {"load in a replay", 4, 0, 3, 1, 1, 0, "", 0, 0, 0, 0},
      {"notebook in a replay", 10, 0, 3, 1, 1, 0, "", 0, 0, 0, 0},
      {"options in a replay", 5, 0, 3, 1, 1, 0, "", 0, 0, 0, 5},
      {"exit while drawing", 6, 0, 2, 0, 1, 0, "", 0, 0, 0, 6},
      {"vertical backlog", 8, 1, 3, 0, 1, 0, "", 0, 0, 0, 8},
  };
  // Each row writes every field the rules are tested on, because the game state carries over from
  // the row before.
  for (const Case& c : cases) {
    g_Scenario->windowStyle = c.style;
    g_Scenario->subState = c.subState;
    g_Scenario->replayMode = c.replay;
    g_Scenario->messageId = 2;
    g_SystemData.readFlags[2] = c.read;
    g_SystemData.skipAll = c.skipAll;
    g_Scenario->skipMode = c.skip;
    g_Scenario->autoMode = c.autoOn;
    g_Scenario->windowHidden = c.hidden;
    g_GameMain->historyCount = 0;
    // A null voice leaves the count at 0, while an empty string makes one silent entry; both must
    // give 0 for button 9, by different routes.
    if (c.voice) NewestVoice(c.voice);
    AtButton(c.button);
    EXPECT_EQ(g_Scenario->HitTestQuickMenu(), c.expected) << c.what;
  }
}

// The hit test is not a pure query: over skip on an unread line it also clears the running glow,
// the hover and both mouse buttons. Message 5 is never marked read here, which is what triggers
// this.
TEST_F(QuickMenu, SkipOnAnUnreadLineDropsWhatWasPending) {
  g_Scenario->subState = 3;
  g_Scenario->messageId = 5;
  g_Scenario->quickMenuPhase = 1;
  g_Scenario->quickMenuItem = 2;
  g_Scenario->popupState = 1;
  g_Scenario->quickMenuHover = 2;
  g_MouseState->lButton = g_MouseState->rButton = 1;
  AtButton(1);
  EXPECT_EQ(g_Scenario->HitTestQuickMenu(), 0);
  // The fields are joined with OR, so a single comparison with 0 proves that each of them is 0.
  EXPECT_EQ(g_Scenario->quickMenuPhase | g_Scenario->quickMenuItem | g_Scenario->popupState, 0);
  EXPECT_EQ(g_Scenario->quickMenuHover, 0);
  EXPECT_EQ(g_MouseState->lButton | g_MouseState->rButton, 0);
  // Item 2 is the auto button, so its dropped glow must not have started auto mode on the way out.
  EXPECT_EQ(g_Scenario->autoMode, 0);
}

TEST_F(QuickMenu, TheSaveGlowRisesAndFallsOver400MsThenTheSaveScreenOpens) {
  Waiting();
  // A voice and a sound effect are planted as if playing, to see that opening the save screen ends
  // both. The effect sits in channel 1 because channel 0 receives the click sound.
  g_VoiceChannel[0] = new CVoiceChannel;
  g_SeChannel[1] = new CSeChannel;
  AtButton(3);
  // The first frame lets the hover settle on the button and the next one handles the click, which
  // is judged by that hover.
  Frames(1);
  EXPECT_EQ(g_Scenario->quickMenuHover, 3);
  g_MouseState->lButton = 1;
  Frames(1);
  EXPECT_EQ(g_Scenario->quickMenuItem, 3);
  EXPECT_EQ(g_Scenario->popupState, 1);
  EXPECT_NE(g_SeChannel[0], nullptr);  // the click sound
  EXPECT_EQ(g_MouseState->lButton, 0);
  const std::uint32_t t0 = g_Scenario->popupStart;

  // one glow frame, 80 ms in: the cell by alpha, then added at 80 x 255 / 200
  ASSERT_TRUE(RunUntil([&] { return timeGetTime() - t0 == 80; }));
  Frames(1);
  // At level 102 the cell's 0x40, 0x20 and 0x10 gain 25, 12 and 5, so the pixel is 0x592C15. The
  // two points are opposite corners of the cell and the third lies one pixel to its left.
  EXPECT_EQ(Rgb(Screen(), 730, 504), AddGlow(kCellColour, kCellColour, 102));
  EXPECT_EQ(Rgb(Screen(), 797, 533), AddGlow(kCellColour, kCellColour, 102));
  EXPECT_NE(Rgb(Screen(), 729, 504), AddGlow(kCellColour, kCellColour, 102));

  ASSERT_TRUE(RunUntil([] { return g_Scenario->popupState == 2; }));
  // popupStart is stamped again at each change of popupState, so its distance from t0 gives the
  // length of the phases: 200 ms rising in state 1, then 200 ms falling in state 2.
  EXPECT_EQ(g_Scenario->popupStart - t0, 200u);  // the first frame with p >= 255
  ASSERT_TRUE(RunUntil([] { return g_Scenario->popupState == 3; }));
  EXPECT_EQ(g_Scenario->popupStart - t0, 400u);
  EXPECT_EQ(Mode(), MODE_MESSAGE);
  // Taken before the acting frame, because the snapshot must hold the picture that was on the
  // screen when the menu acted. The comparison below masks off the alpha byte.
  const std::uint32_t screenPixel = *Screen()->PixelAt(10, 10);
  Frames(1);  // the frame that acts
  EXPECT_EQ(Mode(), MODE_SAVE);
  EXPECT_EQ(g_GameMain->returnMode, MODE_MESSAGE);
  EXPECT_EQ(g_Scenario->openedFromPlay, 1);
  EXPECT_EQ(g_Scenario->quickMenuPhase | g_Scenario->quickMenuItem | g_Scenario->popupState, 0);
  EXPECT_EQ(g_Scenario->quickMenuHover, 0);
  EXPECT_EQ(g_VoiceChannel[0], nullptr);
  EXPECT_EQ(g_SeChannel[1], nullptr);
  ASSERT_NE(g_ScreenSnapshot, nullptr);
  EXPECT_EQ(g_ScreenSnapshot->GetWidth(), 800);
  EXPECT_EQ(g_ScreenSnapshot->GetHeight(), 600);
  EXPECT_EQ(*g_ScreenSnapshot->PixelAt(10, 10) & 0xFFFFFF, screenPixel & 0xFFFFFF);
}

TEST_F(QuickMenu, EachGlowingButtonOpensItsScreen) {
  struct Case {
    int button;
    std::uint8_t style, mode, openedFromPlay;
    bool snapshot;
  } cases[] = {
      {4, 0, MODE_LOAD, 1, true},        {5, 0, MODE_CONFIG, 1, true},    {6, 0, MODE_EXIT_DIALOG, 0, false},
      {10, 0, MODE_NOTEBOOK, 0, true},   {5, 1, MODE_CONFIG, 1, true},    {3, 1, MODE_SAVE, 1, true},
  };
  for (const Case& c : cases) {
    g_Scenario->windowStyle = c.style;
    // The fields a button may change are put back first, so that each row shows its own effect and
    // not the previous one's. The timer is turned on because the notebook row expects it to be
    // stopped.
    g_Scenario->openedFromPlay = 0;
    g_Scenario->timerActive = 1;
    delete g_ScreenSnapshot;
    g_ScreenSnapshot = nullptr;
    Waiting();
    AtButton(c.button);
    Frames(1);
    g_MouseState->lButton = 1;
    Frames(1);
    // Ctrl stays held while the glow runs and the screen must open all the same; it is released
    // afterwards so that it does not reach the next row.
    g_MouseState->ctrl = 1;
    g_MouseState->rButton = 0;
    ASSERT_TRUE(RunUntil([this] { return Mode() != MODE_MESSAGE; }, 80)) << c.button;
    g_MouseState->ctrl = 0;
    EXPECT_EQ(Mode(), c.mode) << c.button;
    EXPECT_EQ(g_GameMain->returnMode, MODE_MESSAGE) << c.button;
    EXPECT_EQ(g_Scenario->openedFromPlay, c.openedFromPlay) << c.button;
    EXPECT_EQ(g_ScreenSnapshot != nullptr, c.snapshot) << c.button;
    if (c.button == 10) {
      EXPECT_EQ(g_Scenario->timerActive, 0);
    }
    if (c.button == 5 && c.style == 1) {
      // the options screen's picture has the scene, not the window, in the band
      EXPECT_EQ(Rgb(g_ScreenSnapshot, 400, 500), kSceneColour & 0xFFFFFF);
    }
  }
}

TEST_F(QuickMenu, TheExitClickIsSwallowedWhileTheLineIsDrawn) {
  // With this speed and five characters the line is still in subState 4 after three frames, so the
  // hover can be set up before the line is finished.
  g_SystemData.textSpeed = 0;
  g_SystemData.readFlags[1] = 1;
  Show(Sjis("あいうえお"));
  Frames(3);
  ASSERT_EQ(g_Scenario->subState, 4);
  AtButton(6);
  g_MouseState->lButton = 0;
  Frames(1);
  // straight into the click test, before the renderer could take the click
  g_Scenario->subState = 2;
  g_MouseState->lButton = 1;
  // Called directly with subState 2: the click is consumed but starts neither phase nor sound, and
  // the hover stays on 6. The same call in subState 3 below takes the button and plays the sound.
  g_Scenario->ClickQuickMenu(g_Scenario->quickMenuHover, 0);
  EXPECT_EQ(g_Scenario->quickMenuHover, 6);
  EXPECT_EQ(g_MouseState->lButton, 0);
  EXPECT_EQ(g_Scenario->quickMenuPhase, 0);
  EXPECT_EQ(g_SeChannel[0], nullptr);  // no click sound either
  g_Scenario->subState = 3;
  g_MouseState->lButton = 1;
  g_Scenario->ClickQuickMenu(6, 0);
  EXPECT_EQ(g_Scenario->quickMenuItem, 6);
  EXPECT_NE(g_SeChannel[0], nullptr);
}

TEST_F(QuickMenu, ARightClickAbandonsAGlowInThePageWaitButNotInTheMessageMode) {
  // the message mode: the renderer swallows the click, the save screen opens
  Waiting();
  AtButton(3);
  Frames(1);
  g_MouseState->lButton = 1;
  Frames(3);
  g_MouseState->rButton = 1;
  ASSERT_TRUE(RunUntil([this] { return Mode() != MODE_MESSAGE; }, 80));
  EXPECT_EQ(Mode(), MODE_SAVE);

  // the page wait: the click cancels; no screen, no snapshot
  delete g_ScreenSnapshot;
  // The first part has left a snapshot behind; with the pointer cleared, a null at the end proves
  // that the cancelled glow took none.
  g_ScreenSnapshot = nullptr;
  Waiting();
  // The hover is picked up in the message mode, with the cursor still on button 3, before the mode
  // is switched by hand.
  Frames(1);
  g_GameMain->mode = MODE_PAGE_WAIT;
  g_MouseState->lButton = 1;
  Frames(3);
  ASSERT_EQ(g_Scenario->quickMenuItem, 3);
  g_MouseState->rButton = 1;
  Frames(1);
  EXPECT_EQ(g_Scenario->quickMenuPhase | g_Scenario->quickMenuItem | g_Scenario->popupState, 0);
  EXPECT_EQ(g_MouseState->rButton, 0);
  // The cleared fields alone would not show that nothing was left to fire later, so the clock runs
  // on before the mode and snapshot are checked.
  Frames(60);
  EXPECT_EQ(Mode(), MODE_PAGE_WAIT);
  EXPECT_EQ(g_ScreenSnapshot, nullptr);

  // the skip glow abandoned by a right click in the message mode: skip stays off
  Waiting();
  AtButton(1);
  Frames(1);
  g_MouseState->lButton = 1;
  Frames(3);
  ASSERT_EQ(g_Scenario->quickMenuItem, 1);
  // Here the right click does cancel in the message mode, unlike the save glow in the first part
  // of this test.
  g_MouseState->rButton = 1;
  Frames(1);
  EXPECT_EQ(g_Scenario->quickMenuPhase | g_Scenario->quickMenuItem, 0);
  Frames(60);
  EXPECT_EQ(g_Scenario->skipMode, 0);
  EXPECT_EQ(Mode(), MODE_MESSAGE);
}

// The frame-driven counterpart of the direct hit test above: the glow belongs to auto, and moving
// the cursor, with no second click, is enough to drop it.
TEST_F(QuickMenu, MovingOntoSkipOnAnUnreadLineAbandonsAnotherGlow) {
  Show(Sjis("あ"), 7);  // unread
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  AtButton(2);
  Frames(1);
  g_MouseState->lButton = 1;
  Frames(3);
  ASSERT_EQ(g_Scenario->quickMenuItem, 2);
  AtButton(1);
  Frames(1);
  EXPECT_EQ(g_Scenario->quickMenuPhase | g_Scenario->quickMenuItem | g_Scenario->popupState, 0);
  Frames(60);
  EXPECT_EQ(g_Scenario->autoMode, 0);
}

TEST_F(QuickMenu, SkipModeStartsAfterItsGlowAndAnyClickInATimedWaitEndsIt) {
  Waiting();
  AtButton(1);
  Frames(1);
  g_MouseState->lButton = 1;
  Frames(1);
  ASSERT_TRUE(RunUntil([] { return g_Scenario->skipMode == 1; }, 80));
  // Unlike a button that opens a screen, skip keeps its phase and popupState 3 after the glow,
  // because the looping indicator runs on those same fields until the mode ends.
  EXPECT_EQ(g_Scenario->popupState, 3);
  EXPECT_EQ(g_Scenario->quickMenuPhase, 1);
  // the timed wait tests the click with the hover the renderer left, which no
  // hit test there refreshes: still skip, and the click only ends the mode
  g_GameMain->mode = MODE_TIMED_WAIT;
  EXPECT_EQ(g_Scenario->quickMenuHover, 1);
  g_MouseState->lButton = 1;
  // Present is called by itself so that the click meets the leftover hover of 1. It must end skip
  // and be consumed, not start the skip glow over again.
  g_GameMain->Present();
  EXPECT_EQ(g_Scenario->skipMode, 0);
  EXPECT_EQ(g_Scenario->quickMenuPhase | g_Scenario->quickMenuItem | g_Scenario->popupState, 0);
  EXPECT_EQ(g_MouseState->lButton, 0);
}

TEST_F(QuickMenu, TheAutoIndicatorRunsUntilAClickAnywhereErasesIt) {
  g_SystemData.autoSpeed = 0;  // a 3 s wait: the line stays while the indicator runs
  Waiting();
  At(10, 10);
  Frames(1);
  // Read with the cursor far from the menu, so this is the picture without highlight or indicator.
  // It serves as the base for the additive glow and as the picture that must return after the
  // click.
  const std::uint32_t under = Rgb(Screen(), 727, 475);
  AtButton(2);
  Frames(1);
  g_MouseState->lButton = 1;
  Frames(1);
  ASSERT_TRUE(RunUntil([] { return g_Scenario->autoMode == 1; }, 80));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->popupFrame == 10; }, 80));
  // frame 10 added at (727, 475) over what the painter drew there
  EXPECT_EQ(Rgb(Screen(), 727, 475), AddGlow(under, kIconColour, 255));
  At(10, 10);
  g_MouseState->lButton = 1;
  Frames(1);
  EXPECT_EQ(g_Scenario->autoMode, 0);
  EXPECT_EQ(g_Scenario->quickMenuPhase | g_Scenario->quickMenuItem | g_Scenario->popupState, 0);
  EXPECT_EQ(Mode(), MODE_MESSAGE);  // the click ended the mode, not the line
  EXPECT_EQ(Rgb(Screen(), 727, 475), under);
}

// The frame decides both position and brightness, and some frames draw nothing. Style 1 shifts the
// path: auto frame 10 moves from (727, 475) to (743, 427), and skip frame 3 from (735, 455) to
// (751, 391).
TEST_F(QuickMenu, TheIndicatorsDrawTheirCurvesFrameByFrame) {
  struct Case {
    std::uint8_t style;
    int button, frame;
    int x, y, level;  // level 0: nothing drawn
  } cases[] = {
      {0, 1, 0, 0, 0, 0},        {0, 1, 3, 514 + 221, 442 + 13, 128}, {0, 1, 20, 513 + 221, 449 + 13, 255},
      {0, 1, 38, 513 + 221, 435 + 13, 32}, {0, 1, 39, 0, 0, 0},      {1, 1, 3, 514 + 237, 442 - 51, 128},
      {0, 2, 0, 0, 0, 0},        {0, 2, 1, 0, 0, 0},                  {0, 2, 2, 719, 478, 32},
      {0, 2, 10, 727, 475, 255}, {0, 2, 30, 0, 0, 0},                 {0, 2, 33, 0, 0, 0},
      {1, 2, 10, 743, 475 - 48, 255},
  };
  for (const Case& c : cases) {
    g_Scenario->windowStyle = c.style;
    g_Scenario->quickMenuPhase = 1;
    g_Scenario->quickMenuItem = static_cast<std::uint8_t>(c.button);
    g_Scenario->popupState = 3;
    g_Scenario->popupFrame = static_cast<std::uint8_t>(c.frame);
    // Starting the frame's time now keeps the indicator from advancing, so the call draws exactly
    // the frame planted above.
    g_Scenario->popupStart = timeGetTime();
    Screen()->FillRect(0, 0, 800, 600, kBlack);
    // Slot 0 is blackened as well as the screen, so that any area repainted from it stays black
    // and only icon pixels are counted as lit.
    cdib[0]->FillRect(0, 0, 800, 600, kBlack);
    g_Scenario->RunQuickMenu(0);
    int lit = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) lit += Rgb(Screen(), x, y) != 0;
    const std::string what = std::to_string(c.button) + "/" + std::to_string(c.frame);
    if (c.level == 0) {
      EXPECT_EQ(lit, 0) << what;
      continue;
    }
    // The count of 1024 pixels proves that the icon is drawn whole and that nothing else is lit;
    // the two corners below then fix its position and level. On black, level 128 gives 0x0F1F3F.
    EXPECT_EQ(lit, 32 * 32) << what;
    const std::uint32_t glow = AddGlow(kBlack, kIconColour, c.level);
    EXPECT_EQ(Rgb(Screen(), c.x, c.y), glow) << what;
    EXPECT_EQ(Rgb(Screen(), c.x + 31, c.y + 31), glow) << what;
  }
}

// Skip runs through frames 0 to 39 and auto through 0 to 33. The comparison is strict: after 33 ms
// frame 5 stays, after 34 ms it becomes 6, and the last frame goes back to 0.
TEST_F(QuickMenu, TheIndicatorAdvancesAfterMoreThan33MsAndWraps) {
  struct Case {
    int button, from;
    std::uint32_t wait;
    int to;
  } cases[] = {{1, 5, 33, 5}, {1, 5, 34, 6}, {1, 39, 34, 0}, {2, 33, 34, 0}, {2, 32, 34, 33}};
  for (const Case& c : cases) {
    g_Scenario->quickMenuPhase = 1;
    g_Scenario->quickMenuItem = static_cast<std::uint8_t>(c.button);
    g_Scenario->popupState = 3;
    g_Scenario->popupFrame = static_cast<std::uint8_t>(c.from);
    // Dating the start back by the wait tests the exact threshold without running frames on the
    // clock.
    g_Scenario->popupStart = timeGetTime() - c.wait;
    g_Scenario->RunQuickMenu(0);
    EXPECT_EQ(g_Scenario->popupFrame, c.to) << c.button << "/" << c.from << "/" << c.wait;
  }
}

TEST_F(QuickMenu, OverATransitionKeepingTheWindowOnlyTheVerticalIndicatorIsDrawn) {
  g_GameMain->mode = MODE_TRANSITION;
  g_Scenario->keepWindow = 1;
  for (std::uint8_t style : {0, 1}) {
    g_Scenario->windowStyle = style;
    g_Scenario->quickMenuPhase = 1;
    g_Scenario->quickMenuItem = 1;
    g_Scenario->popupState = 3;
    g_Scenario->popupFrame = 10;
    g_Scenario->popupStart = timeGetTime();
    // Neither the scene nor the icon has this colour, so a pixel that still shows it was not
    // touched.
    Screen()->FillRect(0, 0, 800, 600, 0x00FF00FF);
    g_Scenario->RunQuickMenu(0);
    const int x = 519 + (style == 1 ? 237 : 221), y = 444 + (style == 1 ? -51 : 13);
    if (style == 0) {
      EXPECT_EQ(Rgb(Screen(), x, y), 0xFF00FFu);
    } else {
      // Red and blue are already full and stay clamped at 255 while green gains 62, so the
      // expected pixel is 0xFF3EFF.
      EXPECT_EQ(Rgb(Screen(), x, y), AddGlow(0xFF00FF, kIconColour, 255));
      // no repaint of the area around the button
      EXPECT_EQ(Rgb(Screen(), x - 2, y), 0xFF00FFu);
    }
  }
}

TEST_F(QuickMenu, TheHighlightedLooks) {
  Screen()->FillRect(0, 0, 800, 600, kBlack);
  g_Scenario->DrawQuickMenuHover(2, 0);
  EXPECT_EQ(Rgb(Screen(), 741, 482), kCellColour & 0xFFFFFF);
  EXPECT_EQ(Rgb(Screen(), 797, 511), kCellColour & 0xFFFFFF);
  EXPECT_EQ(Rgb(Screen(), 729, 482), 0u);
  g_Scenario->DrawQuickMenuHover(10, 0);
  EXPECT_EQ(Rgb(Screen(), 728, 400), kButtonLit & 0xFFFFFF);
  // The first argument is the button to light and the second the one to put back: with 0 and 10
  // the notebook returns to its normal look, and in style 10 to its disabled look.
  g_Scenario->DrawQuickMenuHover(0, 10);
  EXPECT_EQ(Rgb(Screen(), 728, 400), kButtonNormal & 0xFFFFFF);
  g_Scenario->windowStyle = 10;
  g_Scenario->DrawQuickMenuHover(0, 10);
  EXPECT_EQ(Rgb(Screen(), 728, 400), kButtonDisabled & 0xFFFFFF);
  // the vertical cells; nothing while a glow runs
  g_Scenario->windowStyle = 1;
  Screen()->FillRect(0, 0, 800, 600, kBlack);
  g_Scenario->DrawQuickMenuHover(1, 0);
  EXPECT_EQ(Rgb(Screen(), 742, 394), kCellColour & 0xFFFFFF);
  EXPECT_EQ(Rgb(Screen(), 787, 423), kCellColour & 0xFFFFFF);
  EXPECT_EQ(Rgb(Screen(), 741, 394), 0u);
  // The screen is cleared again because the cell was lit a moment ago; otherwise the old highlight
  // would be read as a new one.
  Screen()->FillRect(0, 0, 800, 600, kBlack);
  g_Scenario->popupState = 1;
  g_Scenario->DrawQuickMenuHover(1, 0);
  EXPECT_EQ(Rgb(Screen(), 742, 394), 0u);
}

TEST_F(QuickMenu, HideKeepsTheScreenWithoutTheHighlightAndShowGivesItBack) {
  // the click-wait icon glows on its own clock: its corner is left out
  auto same = [](const CDib* a, const CDib* b) {
    // Despite its name the lambda returns the number of differing pixels, so 0 means equal. The
    // alpha byte is compared too.
    int differ = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (!(x >= 640 && x < 720 && y >= 530) && *a->PixelAt(x, y) != *b->PixelAt(x, y)) ++differ;
    return differ;
  };
  Waiting();
  At(10, 10);
  Frames(2);
  CDib before;
  ASSERT_TRUE(before.Create(nullptr, 800, 600, 32));
  // A copy is needed because later frames go on drawing into the screen. It is taken with the
  // cursor away from the menu, so it holds no highlight.
  CopyDib(&before, 0, 0, Screen(), 0, 0, 800, 600);
  AtButton(7);
  Frames(1);
  ASSERT_EQ(g_Scenario->quickMenuHover, 7);
  EXPECT_EQ(Rgb(Screen(), 689, 492), kCellColour & 0xFFFFFF);  // lit
  EXPECT_EQ(Rgb(Screen(), 702, 502), kCellColour & 0xFFFFFF);
  g_MouseState->lButton = 1;
  // Hide has no glow: the same frame that takes the click removes the window and leaves the phase
  // at 0.
  Frames(1);
  EXPECT_EQ(g_Scenario->windowHidden, 1);
  EXPECT_EQ(g_Scenario->windowShown, 0);
  EXPECT_EQ(g_Scenario->quickMenuHover | g_Scenario->quickMenuLast | g_Scenario->quickMenuPhase, 0);
  EXPECT_EQ(Rgb(Screen(), 400, 550), kSceneColour & 0xFFFFFF);  // the window is gone
  ASSERT_NE(g_ScreenSnapshot, nullptr);
  // The button was lit when it was clicked, yet the kept picture equals the one from before the
  // hover, so the highlight was taken off before the snapshot.
  EXPECT_EQ(same(g_ScreenSnapshot, &before), 0);
  Frames(3);
  At(10, 10);
  // With the window hidden a click far from any button brings it back.
  g_MouseState->lButton = 1;
  Frames(1);
  EXPECT_EQ(g_Scenario->windowHidden, 0);
  EXPECT_EQ(same(Screen(), &before), 0);

  // vertical: the scene is kept and the screen without the window shown
  g_Scenario->windowStyle = 1;
  if (!cdib[66]) {
    cdib[66] = new CDib;
    ASSERT_TRUE(cdib[66]->Create(nullptr, 800, 600, 32));
  }
  // A colour used nowhere else in the test tells the sources apart: the screen must come from slot
  // 66, while the snapshot holds the scene.
  cdib[66]->FillRect(0, 0, 800, 600, 0x00123456);
  Waiting();
  AtButton(7);
  Frames(1);
  g_MouseState->lButton = 1;
  Frames(1);
  EXPECT_EQ(g_Scenario->windowHidden, 1);
  EXPECT_EQ(Rgb(Screen(), 400, 300), 0x123456u);
  EXPECT_EQ(Rgb(g_ScreenSnapshot, 400, 300), kSceneColour & 0xFFFFFF);
}

TEST_F(QuickMenu, TheBacklogOpensAtOnce) {
  Waiting();
  g_VoiceChannel[0] = new CVoiceChannel;
  AtButton(8);
  Frames(1);
  g_MouseState->lButton = 1;
  // One frame after the click the mode has already changed, so there is no glow to wait for; the
  // playing voice is ended and the snapshot taken in that same frame.
  Frames(1);
  EXPECT_EQ(Mode(), MODE_BACKLOG);
  EXPECT_EQ(g_GameMain->returnMode, MODE_MESSAGE);
  EXPECT_EQ(g_Scenario->openedFromPlay, 1);
  EXPECT_EQ(g_VoiceChannel[0], nullptr);
  ASSERT_NE(g_ScreenSnapshot, nullptr);
  // the button is kept without its highlight: the scene under the frame
  EXPECT_EQ(Rgb(g_ScreenSnapshot, 690, 507), kSceneColour & 0xFFFFFF);
}

TEST_F(QuickMenu, VoiceReplayFollowsTheSpeakerVolumeAndMuteRules) {
  // Each volume slot gets its own value, from 40 in slot 0 to 67 in slot 27, so the resulting
  // volume names the slot that was used. An unmet speaker, an unknown prefix and a name that is
  // too short all end at 67.
  for (int i = 0; i < 28; ++i) g_SystemData.voiceVolume[i] = static_cast<std::uint8_t>(i + 40);
  const std::uint8_t metPerson = g_VoiceSpeakerPerson[0];  // "aya"
  struct Case {
    const char* voice;
    bool met;
    std::uint8_t mute1, mute2;
    int volume;  // -1: not played
  } cases[] = {
      {"aya001.ogg", true, 0, 0, 40},  {"AYA001.ogg", true, 0, 0, 40}, {"aya001.ogg", false, 0, 0, 67},
      {"aya001.ogg", true, 1, 0, -1},  {"aya001.ogg", true, 0, 1, 40}, {"gor001.ogg", true, 0, 1, -1},
      {"fa1001.ogg", true, 0, 0, 67},  {"fa1001.ogg", true, 1, 0, -1}, {"ma1001.ogg", true, 0, 1, -1},
      {"ma1001.ogg", true, 1, 0, 67},  {"qqq001.ogg", true, 1, 1, 67}, {"ay", true, 0, 0, 67},
  };
  g_SystemData.voiceOff = 1;  // a replay plays even with the voices off
  for (const Case& c : cases) {
    // The same voice uses slot 0 once its speaker has been met and slot 27 before that. The match
    // ignores case, as the upper-case row shows.
    g_Scenario->speakerStage[metPerson] = c.met ? 1 : 0;
    g_SystemData.voiceOffGroup1 = c.mute1;
    g_SystemData.voiceOffGroup2 = c.mute2;
    NewestVoice(c.voice);
    delete g_VoiceChannel[0];
    CVoiceChannel* playing = new CVoiceChannel;
    g_VoiceChannel[0] = playing;
    // only a replay sets the voice volume; the new channel may reuse the old
    // one's address, so the volume tells whether the voice was replayed
    g_VoiceVolume = -1;
    // The phase and item are planted directly, so a single call carries out the replay. Both are
    // cleared whether or not the voice is played.
    g_Scenario->quickMenuPhase = 1;
    g_Scenario->quickMenuItem = 9;
    g_Scenario->RunQuickMenu(0);
    EXPECT_EQ(g_Scenario->quickMenuPhase | g_Scenario->quickMenuItem, 0) << c.voice;
    if (c.volume < 0) {
      EXPECT_EQ(g_VoiceChannel[0], playing) << c.voice;  // the voice playing goes on
      EXPECT_EQ(g_VoiceVolume, -1) << c.voice;
    } else {
      EXPECT_NE(g_VoiceChannel[0], nullptr) << c.voice;
      EXPECT_EQ(g_VoiceVolume, c.volume) << c.voice;
    }
  }
  // no voice in the newest entry: nothing
  NewestVoice("");
  CVoiceChannel* playing = g_VoiceChannel[0];
  g_Scenario->quickMenuPhase = 1;
  g_Scenario->quickMenuItem = 9;
  g_Scenario->RunQuickMenu(0);
  EXPECT_EQ(g_VoiceChannel[0], playing);
}

// In a replay the voice button clicks audibly while save and notebook are silent; outside one it
// is the voice button that is silent. The item is taken in each row, since the button is passed in
// without a hit test.
TEST_F(QuickMenu, TheReplayButtonsClickAudiblyOrSilently) {
  struct Case {
    std::uint8_t replay;
    int button;
    bool sound;
  } cases[] = {{0, 9, false}, {1, 9, true}, {1, 3, false}, {1, 10, false}, {0, 3, true}, {1, 5, true}};
  for (const Case& c : cases) {
    // The channel is emptied so that finding one afterwards proves this row's click made the
    // sound. The phase is reset below for the same reason: the row before has left a button taken.
    delete g_SeChannel[0];
    g_SeChannel[0] = nullptr;
    g_Scenario->replayMode = c.replay;
    g_Scenario->subState = 3;
    g_Scenario->quickMenuPhase = 0;
    g_MouseState->lButton = 1;
    g_Scenario->ClickQuickMenu(static_cast<std::uint8_t>(c.button), 0);
    EXPECT_EQ(g_Scenario->quickMenuItem, c.button);
    EXPECT_EQ(g_SeChannel[0] != nullptr, c.sound) << int(c.replay) << "/" << c.button;
  }
}

}  // namespace
}  // namespace velmora::test
