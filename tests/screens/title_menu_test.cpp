// The title menu: hit-testing, keys, the locked extras, the ambient cycle,
// the chosen label's swell and the effects of each item.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/degree.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "tests/screens/title_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

// Keeps two times: menuStart_, from which the ambient cycle is measured, and now_, which HoverAt
// and Press advance by 1 ms per frame. Tests that call FrameAt with a time of their own leave now_
// behind.
class MenuTest : public TitleTest {
 protected:
  void EnterMenu(bool unlocked) {
    // The flags are global, so they are all cleared first, and they are set before the title is
    // entered so that its set-up already finds them.
    std::memset(g_SystemData.endingSeen, 0, sizeof g_SystemData.endingSeen);
    if (unlocked) g_SystemData.endingSeen[3] = 1;
    EnterTitle();
    menuStart_ = SkipToMenu();
    now_ = menuStart_;
  }
  // One menu frame with the cursor at (x, y); returns the item hovered.
  int HoverAt(int x, int y) {
    // Delivers any cursor move still queued from a key press, which could otherwise overwrite the
    // position set below.
    h_.Pump();
    mouse().x = x;
    mouse().y = y;
    FrameAt(++now_);
    return title().hover;
  }
  // One frame with the key down; then the cursor move it asked for is delivered.
  int Press(bool up) {
    (up ? keys().up : keys().down) = 1;
    FrameAt(++now_);
    // Read before the pump, so it is the key's own result. The pump then puts the cursor on the
    // item, and the next frame's hit test starts from there.
    const int hovered = title().hover;
    EXPECT_EQ(up ? keys().up : keys().down, 0) << "the key is taken";
    h_.Pump();
    return hovered;
  }

  DWORD menuStart_ = 0;
  DWORD now_ = 0;
};

TEST_F(MenuTest, TheCursorHoversTheItemWhoseRectangleHoldsIt) {
  EnterMenu(true);
  // Right and bottom edges are exclusive: item 1 is 72 x 44 at (80, 282), so (151, 325) is its
  // last pixel, while x 152 and y 326 are outside.
  struct Case {
    int x, y, item;
  } cases[] = {
      {80, 282, 1},  {151, 325, 1}, {152, 300, 0}, {100, 326, 0}, {79, 300, 0},    // item 1 and its edges
      {104, 338, 2}, {175, 381, 2}, {120, 330, 0}, {103, 350, 0},                  // the gap above item 2
      {128, 398, 3}, {199, 441, 3}, {150, 390, 0}, {150, 450, 0},                  // gaps around item 3
      {148, 458, 4}, {219, 501, 4}, {220, 480, 0},                                 // extras, unlocked
      {168, 516, 5}, {239, 559, 5}, {240, 559, 0}, {200, 560, 0}, {0, 0, 0}, {799, 599, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HoverAt(c.x, c.y), c.item) << c.x << "," << c.y;
}

TEST_F(MenuTest, HoveredItemShowsItsHoverCellAndTheOthersTheirNormalCells) {
  EnterMenu(true);
  HoverAt(110, 350);
  EXPECT_EQ(ScreenPixel(104, 338), HoverColour(2));
  // The hover cell is wider than the rectangle that is hit-tested: 104 + 124 - 1 = 227 is its last
  // column, though the item stops reacting after x 175.
  EXPECT_EQ(ScreenPixel(227, 381), HoverColour(2)) << "124 px wide";
  EXPECT_EQ(ScreenPixel(228, 350), kTitleBg);
  EXPECT_EQ(ScreenPixel(80, 282), LabelColour(1));
  EXPECT_EQ(ScreenPixel(152, 300), kTitleBg) << "normal cells are 72 px wide";
  EXPECT_EQ(ScreenPixel(148, 458), LabelColour(4));
  EXPECT_EQ(ScreenPixel(600, 150), kLogoInk);
  // The shadow's block ends at 463 + 40 + 200 - 1 = 702 and the logo's, drawn at x 460, at 699, so
  // only the shadow shows here.
  EXPECT_EQ(ScreenPixel(702, 200), kShadow) << "the shadow at (463, 7)";
}

TEST_F(MenuTest, UpAndDownStepFromNoneAndWrapAndMoveTheCursorOntoTheItem) {
  EnterMenu(true);
  EXPECT_EQ(HoverAt(0, 0), 0);
  EXPECT_EQ(Press(true), 1) << "Up from none";
  EXPECT_EQ(HoverAt(mouse().x, mouse().y), 1) << "the cursor rests on item 1";
  const RECT& one = kTitleItemRect[0];
  EXPECT_NEAR(mouse().x, one.left + (one.right - one.left) / 2, 8);
  EXPECT_NEAR(mouse().y, one.top + 30, 8);
  EXPECT_EQ(Press(true), 5) << "Up from 1 wraps";
  EXPECT_EQ(Press(false), 1) << "Down from 5 wraps";
  EXPECT_EQ(Press(false), 2);
  EXPECT_EQ(Press(false), 3);
  EXPECT_EQ(Press(true), 2);
  EXPECT_EQ(HoverAt(0, 0), 0);
  EXPECT_EQ(Press(false), 5) << "Down from none selects the last item";
}

TEST_F(MenuTest, LockedExtrasAreDimNeverHoveredAndKeysLandingOnThemLeaveNothingHovered) {
  EnterMenu(false);
  EXPECT_EQ(title().extrasUnlocked, 0);
  EXPECT_EQ(HoverAt(150, 470), 0);
  EXPECT_EQ(ScreenPixel(150, 470), Mix(LabelColour(4), kTitleBg, 128));
  // The label ends at x 219, but a 124 px hover cell would reach 271, so this pixel would give it
  // away.
  EXPECT_EQ(ScreenPixel(230, 470), kTitleBg) << "no hover cell";
  // The cursor still rests at (150, 470), on the extras.
  mouse().lButton = 1;
  FrameAt(++now_);
  EXPECT_EQ(title().state, 2) << "the locked extras cannot be chosen";
  mouse().lButton = 0;

  // Puts the cursor on item 3, so that the key steps from there.
  EXPECT_EQ(HoverAt(150, 410), 3);
  EXPECT_EQ(Press(false), 0) << "Down from 3 lands on the extras";
  EXPECT_EQ(HoverAt(mouse().x, mouse().y), 0) << "the cursor rests on the extras";
  // the cursor on the extras is where the next key starts from
  EXPECT_EQ(Press(false), 5) << "Down again passes on to 5";
  EXPECT_EQ(Press(true), 0) << "Up from 5 lands on the extras";
  EXPECT_EQ(Press(true), 3) << "Up again passes on to 3";
}

TEST_F(MenuTest, AmbientPictureFadesInAndOutOverTwelveSecondsAndThenChanges) {
  EnterMenu(true);
  // Fixes the picture, which otherwise depends on the clock.
  title().ambientIndex = title().ambientPrev = 3;
  const int x = kTitleAmbientRect[3][0] + 2, y = kTitleAmbientRect[3][1] + 2;
  // The angle is t * 180 / 12000 and the level 255 * sin(angle), both cut to whole numbers: 2000
  // ms gives 30 degrees and 127, 9000 ms gives 135 degrees and 180.
  struct Case {
    DWORD t;
    int angle;
    int level;
  } cases[] = {{1, 0, 0}, {2000, 30, 127}, {6000, 90, 255}, {9000, 135, 180}, {11000, 165, 65}};
  for (const Case& c : cases) {
    FrameAt(menuStart_ + c.t);
    EXPECT_EQ(title().ambientAngle, c.angle) << c.t;
    EXPECT_EQ(title().ambientLevel, c.level) << c.t;
    EXPECT_EQ(ScreenPixel(x, y), Mix(AmbientColour(3), kTitleBg, c.level)) << c.t;
  }
  // The angle stops at 180 instead of reaching 187, and the new cycle is timed from this frame,
  // not from the 12000 ms mark. The next full level therefore comes at 12500 + 6000.
  FrameAt(menuStart_ + 12500);  // a frame that comes late
  EXPECT_EQ(title().ambientAngle, 180);
  EXPECT_EQ(title().ambientLevel, 0) << "the next picture starts from nothing";
  EXPECT_NE(title().ambientIndex, 3);
  EXPECT_EQ(title().ambientIndex, title().ambientPrev) << "the new picture is both shown and remembered";
  EXPECT_EQ(title().startTime, menuStart_ + 12500);
  EXPECT_EQ(ScreenPixel(x, y), kTitleBg);
  const int next = title().ambientIndex;
  FrameAt(menuStart_ + 12500 + 6000);
  EXPECT_EQ(ScreenPixel(kTitleAmbientRect[next][0] + 2, kTitleAmbientRect[next][1] + 2), AmbientColour(next))
      << "the next picture at full level half a cycle later";
}

// A plain TEST, since the function is static and needs no running game. A redraw loop without a
// way out would hang here on the multiples of 8 with prev 0.
TEST(AmbientIndex, NeverRepeatsAndEndsWhenTheClockAllowsNoOtherDraw) {
  for (int prev = 0; prev < 8; ++prev)
    for (DWORD now : {1u, 7u, 8u, 16u, 1000u, 12345u, 65536u, 0xFFFFFFF8u})
      EXPECT_NE(CTitleScreen::NextAmbientIndex(static_cast<std::uint8_t>(prev), now), prev) << prev << " " << now;
  // with now a multiple of 8 every draw gives 0: after 0 the next index is taken
  EXPECT_EQ(CTitleScreen::NextAmbientIndex(0, 8000), 1);
  EXPECT_EQ(CTitleScreen::NextAmbientIndex(0, 0), 1);
}

TEST_F(MenuTest, ChosenLabelSwellsAndFadesWhileTheOthersFadeOut) {
  EnterMenu(false);
  // Pins the ambient picture, so that the background expected around the label does not vary with
  // the one picked.
  title().ambientIndex = title().ambientPrev = 0;
  HoverAt(150, 410);
  mouse().lButton = 1;
  // The time of the click frame, from which the swell's 800 ms and the fade after it are counted.
  const DWORD m = ++now_;
  FrameAt(m);
  ASSERT_EQ(title().state, 6);
  EXPECT_EQ(mouse().lButton, 0);
  ASSERT_NE(g_SeChannel[0], nullptr) << "the click sound";
  const std::uint32_t large = LargeColour(3), bg = kTitleBg;
  struct Px {
    int x, y;
    std::uint32_t colour;
  };
  // The angle runs from 0 to 180 degrees in 800 ms and the level follows its sine, while the size
  // keeps growing about the centre (183, 420): 70 + 226 / 2, 38 + 290 / 2 and 7 + 352 / 2 all give
  // 183. The other labels lose 255 * t / 800, which is 127 at 400 ms, and the locked extras lose
  // half of that.
  struct Case {
    DWORD t;
    std::vector<Px> pixels;
  } cases[] = {
      // 5 ms: 1 degree, level 4; the 226x44 cell at (70, 398)
      {5, {{70, 398, Mix(large, bg, 4)}, {69, 398, bg}, {295, 441, Mix(large, bg, 4)}, {296, 441, bg},
           {295, 442, bg}, {100, 300, Mix(LabelColour(1), bg, 254)}, {150, 470, Mix(LabelColour(4), bg, 128)}}},
      // 400 ms: full level, 290x62 at (38, 389); the others at 128, the extras at 128 - 63
      {400, {{38, 389, large}, {37, 389, bg}, {327, 450, large}, {328, 450, bg}, {327, 451, bg},
             {100, 300, Mix(LabelColour(1), bg, 128)}, {150, 470, Mix(LabelColour(4), bg, 65)}}},
      // 799 ms: level 4 again, 352x78 at (7, 381)
      {799, {{7, 381, Mix(large, bg, 4)}, {6, 381, bg}, {358, 458, Mix(large, bg, 4)}, {359, 458, bg},
             {358, 459, bg}, {200, 540, Mix(LabelColour(5), bg, 1)}}},
  };
  for (const Case& c : cases) {
    FrameAt(m + c.t);
    EXPECT_EQ(title().state, 6);
    for (const Px& p : c.pixels) EXPECT_EQ(ScreenPixel(p.x, p.y), p.colour) << c.t << " at " << p.x << "," << p.y;
  }
  // Only a click is tried here; Ctrl does cut the animation short, and Choose relies on that.
  mouse().lButton = 1;
  FrameAt(m + 799);
  EXPECT_EQ(title().state, 6) << "a click does not end it";
  mouse().lButton = 0;
  FrameAt(m + 800);
  EXPECT_EQ(title().state, 4);
  // Halfway through the 1000 ms fade the black is at level 255 * 500 / 1000 = 127.
  FrameAt(m + 800 + 500);
  EXPECT_EQ(ScreenPixel(10, 10), Mix(0, bg, 127)) << "the fade to black";
  FrameAt(m + 800 + 1000);
  EXPECT_EQ(title().state, 5);
  EXPECT_EQ(ScreenPixel(10, 10), 0u);
  // The choice takes effect one frame after the screen has turned black; the frame that reaches
  // state 5 still belongs to the title.
  FrameAt(m + 800 + 1001);
  EXPECT_EQ(g_GameMain->mode, MODE_CONFIG);
  EXPECT_EQ(g_TitleScreen, nullptr);
  // Leaving the title must also release the surfaces in these slots.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(cdib[i], nullptr) << "slot " << i;
}

TEST_F(MenuTest, EachItemAppliesItsEffects) {
  EnterMenu(true);
  struct Case {
    int item;
    std::uint8_t mode;
    std::uint8_t replayMode;
    bool musicPlays;
  } cases[] = {
      {TITLE_LOAD, MODE_LOAD, 0, true},
      {TITLE_CONFIG, MODE_CONFIG, 7, true},
      {TITLE_EXTRAS, MODE_CG_GALLERY, 1, true},
      {TITLE_NEW_GAME, MODE_SCRIPT, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The 7s and the 9 are markers: one that is still there after the choice shows that the item
    // left the field alone, as replayMode 7 does for the config item.
    g_Scenario->replayMode = 7;
    g_Scenario->openedFromPlay = 7;
    g_Scenario->particlesOn = 7;
    g_Scenario->speakerStage[3] = 9;
    Choose(c.item);
    EXPECT_EQ(g_GameMain->mode, c.mode);
    EXPECT_EQ(g_Scenario->replayMode, c.replayMode);
    EXPECT_EQ(g_Scenario->openedFromPlay, 0);
    // The comparisons bind before the ?:, so new game and load expect 0 and the others the
    // untouched 7.
    EXPECT_EQ(g_Scenario->particlesOn, c.item == TITLE_NEW_GAME || c.item == TITLE_LOAD ? 0 : 7);
    EXPECT_EQ(g_BgmChannel != nullptr, c.musicPlays);
    if (c.musicPlays) {
      ASSERT_NE(g_Scenario->bgmNameCopy, nullptr);
      EXPECT_STREQ(g_Scenario->bgmNameCopy, "bgm14a.ogg");
      EXPECT_EQ(g_Scenario->speakerStage[3], 9) << "kept: only a new game clears the names met";
    } else {
      EXPECT_EQ(g_Scenario->bgmNameCopy, nullptr);
      EXPECT_EQ(g_SeChannel[0], nullptr);
      EXPECT_STREQ(g_GameMain->scriptName, "start.s");
      EXPECT_EQ(g_Scenario->speakerStage[3], 0);
      EXPECT_EQ(mouse().lButton, 0);
    }
    // Each round has left the title, so it is entered again for the next one. The time from
    // SkipToMenu is not needed, because Choose reads the clock itself.
    ReenterTitle();
    SkipToMenu();
  }
  // Quit stays out of the table and comes last because it destroys the window. Boxes from earlier
  // rounds are dropped, so any found below belongs to quitting.
  h_.boxes().Clear();
  Choose(TITLE_QUIT);
  h_.RunFrames(5);
  EXPECT_FALSE(h_.running()) << "quit destroys the window";
  for (const auto& box : h_.boxes().boxes()) ADD_FAILURE() << "box: " << box.caption << ": " << box.text;
}

TEST_F(MenuTest, NewGameFadesTheMusicOutAndTheOtherItemsLeaveItPlaying) {
  EnterMenu(true);
  // Fatal on failure, since the channel is dereferenced below.
  ASSERT_NE(g_BgmChannel, nullptr);
  HoverAt(100, 300);
  mouse().lButton = 1;
  FrameAt(++now_);
  // Checked on the click frame itself: the channel still exists and is fading, while bgmActive is
  // already 0.
  EXPECT_TRUE(g_BgmChannel->fadingOut) << "a 1000 ms fade-out";
  EXPECT_EQ(g_BgmChannel->fadeDuration, 1000u);
  EXPECT_EQ(g_Scenario->bgmActive, 0);
}

TEST_F(MenuTest, MenuLooksAsDrawnLockedUnlockedAndWithEachItemHovered) {
  // golden strip: locked, unlocked, then items 1 to 5 hovered; each frame
  // sampled every 4 px; the ambient picture 5 at full level
  CDib strip;
  ASSERT_TRUE(strip.Create(nullptr, 7 * 200, 150, 32));
  EnterMenu(false);
  title().ambientIndex = title().ambientPrev = 5;
  // 6000 ms is 90 degrees, the peak of the cycle, where the picture is opaque.
  FrameAt(menuStart_ + 6000);
  EXPECT_EQ(ScreenPixel(310, 165), AmbientColour(5));
  EXPECT_EQ(ScreenPixel(148, 458), Mix(LabelColour(4), kTitleBg, 128));
  SampleScreenInto(strip, 0, 4);
  ReenterTitle();
  std::memset(g_SystemData.endingSeen, 0, sizeof g_SystemData.endingSeen);
  // A different entry and value from those EnterMenu uses. The title is entered again after this,
  // so that its set-up runs with the new flags.
  g_SystemData.endingSeen[7] = 2;
  ReenterTitle();
  menuStart_ = SkipToMenu();
  title().ambientIndex = title().ambientPrev = 5;
  // Item 0 stands for nothing hovered, with the cursor at (0, 0). Its sample goes to x 200, after
  // the locked one, and item 5's to x 1200, the last 200 columns.
  for (int item = 0; item <= 5; ++item) {
    const RECT& r = kTitleItemRect[item ? item - 1 : 0];
    h_.Pump();
    mouse().x = item ? r.left + 10 : 0;
    mouse().y = item ? r.top + 10 : 0;
    // The frames are 1 ms apart, yet the ambient picture stays the same: even 6005 ms still gives
    // 90 whole degrees.
    FrameAt(menuStart_ + 6000 + static_cast<DWORD>(item));
    ASSERT_EQ(title().hover, item);
    if (item) {
      // The last pixel of the 124 x 44 hover cell.
      EXPECT_EQ(ScreenPixel(r.left + 123, r.top + 43), HoverColour(item));
    }
    SampleScreenInto(strip, 200 + item * 200, 4);
  }
  EXPECT_TRUE(MatchesGolden(strip, "title_menu"));
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// Every pixel of a menu frame is what drawing the background, the ambient
// picture, the logo and the labels in turn gives, for each ambient picture
// (some lie under the logo, some beside it) at a middle and at full level.
TEST_F(MenuTest, MenuFrameEqualsTheLayersDrawnInTurn) {
  EnterMenu(true);
  CDib ref;
  ASSERT_TRUE(ref.Create(nullptr, 800, 600, 32));
  for (int index = 0; index < 8; ++index)
    for (DWORD t : {2000u, 6000u}) {
      // Set again for every frame, so each picture is tested at angle 30 (level 127) and at 90
      // (level 255). The clock steps back from 6000 to 2000 ms between pictures, which works while
      // the start time stays at menuStart_.
      title().ambientIndex = title().ambientPrev = static_cast<std::uint8_t>(index);
      FrameAt(menuStart_ + t);
      // The reference draws only normal labels, so a hovered item would make the comparison fail.
      ASSERT_EQ(title().hover, 0);
      const std::int32_t* a = kTitleAmbientRect[index];
      // Clears what the previous round drew, as the one surface serves all 16 frames.
      ref.Fill(0, nullptr);
      CopyDib(&ref, 0, 0, cdib[1], 0, 0, 800, 600);
      BlendDibLevel(&ref, a[0], a[1], cdib[5], 0, kTitleAmbientSrcY[index], a[2], a[3], title().ambientLevel);
      // The shadow comes from the sheet's right half and goes down before the logo, which must
      // cover it where they overlap.
      BlendDibLevel(&ref, 463, 7, cdib[7], 289, 0, 289, 600, 255);
      BlendDibLevel(&ref, 460, 0, cdib[7], 0, 0, 289, 600, 255);
      for (int item = 1; item <= 5; ++item)
        BlendDibLevel(&ref, kTitleItemRect[item - 1].left, kTitleItemRect[item - 1].top, cdib[4], 0, (item - 1) * 44,
                      72, 44, 255);
      // Counts every differing pixel, but bad++ == 0 reports only the first, so a broken layer
      // does not flood the log. The pixels are compared whole, fourth byte included, unlike in
      // ScreenPixel.
      int bad = 0;
      for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
          if (cdib[CDIB_SCREEN]->GetPixel(x, y) != ref.GetPixel(x, y) && bad++ == 0)
            ADD_FAILURE() << "ambient " << index << " t " << t << " first difference at " << x << "," << y;
      EXPECT_EQ(bad, 0);
    }
}

}  // namespace
}  // namespace velmora::test
