// The configuration screen's main page: its hit table, sliders, option boxes
// and their immediate effects, defaults, OK and Cancel with the picture each
// returns to, and the page as drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/dib.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "screens/config_screen.h"
#include "screens/screen_slots.h"
#include "shell/display.h"
#include "sound/sound_channel.h"
#include "tests/config/config_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

using ConfigPage = ConfigTest;

// Probes the corners of each rectangle and the pixels just outside. Left and top belong to a
// control, right and bottom do not: the first button spans x 673 to 783, so 782 hits and 783
// misses.
TEST_F(ConfigPage, EveryControlIsHitInsideItsRectangleOnly) {
  Open(false);
  struct Case {
    int x, y, button, control;
  };
  std::vector<Case> cases = {{0, 0, 0, 0}, {400, 250, 0, 0}};
  // In the order of the button numbers: 1 defaults, 2 OK, 3 Cancel.
  const RECT buttons[3] = {{673, 123, 783, 161}, {690, 414, 766, 439}, {690, 448, 766, 473}};
  for (int b = 0; b < 3; ++b) {
    const RECT& r = buttons[b];
    cases.push_back({r.left, r.top, b + 1, 0});
    cases.push_back({r.right - 1, r.bottom - 1, b + 1, 0});
    cases.push_back({r.right, r.top, 0, 0});
    cases.push_back({r.left, r.bottom, 0, 0});
  }
  // Controls 1 to 5 are sliders of 147 by 11, 6 to 24 option boxes of 10 by 10, and 25 opens the
  // voice page.
  for (int c = 1; c <= 25; ++c) {
    RECT r;
    if (c <= 5) {
      const POINT p = SliderTrack(c);
      r = RECT{p.x, p.y, p.x + 147, p.y + 11};
    } else if (c <= 24) {
      const POINT p = OptionBox(c);
      r = RECT{p.x, p.y, p.x + 10, p.y + 10};
    } else {
      r = RECT{442, 458, 572, 476};
    }
    cases.push_back({r.left, r.top, 0, c});
    cases.push_back({r.right - 1, r.bottom - 1, 0, c});
    // A miss expects 0 and not a neighbour, which works because even the closest controls have a
    // gap between them: boxes 21 and 23 are 8 rows apart.
    cases.push_back({r.left - 1, r.top, 0, 0});
    cases.push_back({r.right - 1, r.bottom, 0, 0});
  }
  for (const Case& c : cases) {
    At(c.x, c.y);
    Run();
    EXPECT_EQ(screen().buttonHover, c.button) << c.x << "," << c.y;
    EXPECT_EQ(screen().controlHover, c.control) << c.x << "," << c.y;
  }
  EXPECT_EQ(screen().state, 3);
}

TEST(SliderGeometry, ValuesComeInStepsOfFiveAndFillsCoverTheTrack) {
  struct Case {
    int dx, value;
  };
  // The expected values follow dx / 7 * 5 in whole numbers: 13 / 7 is 1 and gives 5, 139 / 7 is 19
  // and gives 95, and the last seven pixels all give 100.
  for (const Case c : {Case{0, 0}, Case{6, 0}, Case{7, 5}, Case{13, 5}, Case{14, 10}, Case{139, 95}, Case{140, 100},
                       Case{146, 100}})
    EXPECT_EQ(SliderValueAt(131 + c.dx, 131), c.value) << c.dx;
  struct Fill {
    int value, width;
  };
  // Each started step of five adds 7 pixels, with one step shown even at 0: 50 gives (10 + 1) * 7
  // = 77. From 100 upwards the width stays at the full 147.
  for (const Fill f : {Fill{0, 7}, Fill{4, 7}, Fill{5, 14}, Fill{50, 77}, Fill{100, 147}, Fill{101, 147},
                       Fill{255, 147}})
    EXPECT_EQ(SliderFillWidth(f.value), f.width) << f.value;
}

TEST_F(ConfigPage, PageShowsTheSettingsWithTitleOverTheBase) {
  g_SystemData.seVolume = 0;
  g_SystemData.bgmVolume = 100;
  g_SystemData.textSpeed = 200;  // a Config.dat value above 100 draws a full fill, no more
  g_SystemData.rightClickAction = 2;
  g_SystemData.fullScreen = 7;   // a value no box holds shows no mark
  Open(false);
  const POINT se = SliderTrack(1), bgm = SliderTrack(2), text = SliderTrack(3);
  // Volume 0 still fills 7 pixels, so offset 6 is the last coloured one and 7 shows the base.
  EXPECT_EQ(Pixel(se.x + 6, se.y + 5), kFill);
  EXPECT_EQ(Pixel(se.x + 7, se.y + 5), kBase);
  EXPECT_EQ(Pixel(bgm.x + 146, bgm.y + 10), kFill);
  EXPECT_EQ(Pixel(bgm.x + 147, bgm.y + 5), kBase);
  EXPECT_EQ(Pixel(text.x + 146, text.y + 5), kFill);
  EXPECT_EQ(Pixel(text.x + 147, text.y + 5), kBase);
  const POINT right = OptionBox(12), left = OptionBox(10);
  // The mark cell is 22 by 10 and starts 2 pixels up and left of its box, so it reaches offset 19
  // across and 7 down. Value 2 selects the third box of the group, number 12.
  EXPECT_EQ(Pixel(right.x - 2, right.y - 2), kMark);
  EXPECT_EQ(Pixel(right.x + 19, right.y + 7), kMark);
  EXPECT_EQ(Pixel(right.x + 20, right.y + 7), kBase);
  EXPECT_EQ(Pixel(left.x - 2, left.y - 2), kBase);
  EXPECT_EQ(Pixel(OptionBox(17).x, OptionBox(17).y), kBase);
  EXPECT_EQ(Pixel(OptionBox(18).x, OptionBox(18).y), kBase);
  // The two corners of each cell pin its place: the title's 180 by 50 runs from (26, 0) to (205,
  // 49), the subtitle's 186 by 16 from (246, 34) to (431, 49).
  EXPECT_EQ(Pixel(26, 0), kTitle);
  EXPECT_EQ(Pixel(205, 49), kTitle);
  EXPECT_EQ(Pixel(246, 34), kSubtitle);
  EXPECT_EQ(Pixel(431, 49), kSubtitle);
  EXPECT_EQ(Pixel(400, 300), kBase);
}

// Drives the clock by hand instead of using Open, whose skips would cut the timed states short.
// Each limit is tested one millisecond before and exactly on it.
TEST_F(ConfigPage, TimedStatesFollowTheClock) {
  cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kEntry);
  g_Scenario->openedFromPlay = 0;
  At(0, 0);
  g_GameMain->mode = MODE_CONFIG;
  FrameAt(50000);
  ASSERT_EQ(screen().state, 1);
  FrameAt(50299);
  EXPECT_EQ(screen().state, 1);
  FrameAt(50300);
  EXPECT_EQ(screen().state, 2);
  // the title drops in: 8 px above its place half way, the subtitle 8 px left of its own
  FrameAt(50450);
  EXPECT_EQ(Pixel(30, 7), kBase);
  EXPECT_NE(Pixel(30, 8), kBase);
  EXPECT_EQ(Pixel(237, 40), kBase);
  EXPECT_NE(Pixel(238, 40), kBase);
  FrameAt(50600);
  EXPECT_EQ(screen().state, 3);
  EXPECT_EQ(Pixel(30, 7), kTitle);
  // defaults: 200 ms in, 200 ms out; OK: 250 ms in, 400 ms out, 750 ms fade
  struct Phase {
    DWORD at;
    std::uint8_t state;
  };
  At(700, 130);
  FrameAt(51000);
  mouse().lButton = 1;
  FrameAt(51001);
  ASSERT_EQ(screen().state, 8);
  // The press starts at 51001, so state 8 ends at 51201 and state 9 at 51401, after which the page
  // takes input again.
  for (const Phase p : {Phase{51200, 8}, Phase{51201, 9}, Phase{51400, 9}, Phase{51401, 3}}) {
    FrameAt(p.at);
    EXPECT_EQ(screen().state, p.state) << p.at;
  }
  At(700, 420);
  FrameAt(52000);
  mouse().lButton = 1;
  FrameAt(52001);
  ASSERT_EQ(screen().state, 8);
  // Counted from the press at 52001: 250 ms lead to 52251, 400 more to 52651 and the 750 ms fade
  // to 53401. OK goes on to state 4 where defaults went back to 3.
  for (const Phase p : {Phase{52250, 8}, Phase{52251, 9}, Phase{52650, 9}, Phase{52651, 4}, Phase{53400, 4},
                        Phase{53401, 5}}) {
    FrameAt(p.at);
    EXPECT_EQ(screen().state, p.state) << p.at;
  }
}

// Moves the pointer from control to control and checks two things at most stops: the new control
// shows its hover look, and the one just left is drawn back to its normal look.
TEST_F(ConfigPage, HoverLooksAndPressGlows) {
  Open(false);
  At(700, 420);  // OK
  Run();
  EXPECT_EQ(Pixel(684, 408), kOkHover);
  At(700, 130);  // defaults: its glow cell at level 64
  Run();
  EXPECT_EQ(Pixel(684, 408), kBase);
  EXPECT_EQ(Pixel(666, 116), Glowed(kDefaultsGlow, kBase, 64));
  At(450, 460);  // the voice-page control
  Run();
  EXPECT_EQ(Pixel(666, 116), kBase);
  EXPECT_EQ(Pixel(436, 451), kVoicePageHover);
  const POINT box = OptionBox(7);  // skip all: value 0 holds, box 7 gets the hover cell
  At(box.x + 1, box.y + 1);
  Run();
  EXPECT_EQ(Pixel(436, 451), kBase);
  EXPECT_EQ(Pixel(box.x, box.y), kBoxHover);
  At(OptionBox(6).x, OptionBox(6).y);  // the box holding the value keeps its mark
  Run();
  EXPECT_EQ(Pixel(box.x, box.y), kBase);
  EXPECT_EQ(Pixel(OptionBox(6).x, OptionBox(6).y), kMark);
  const POINT track = SliderTrack(4);
  At(track.x + 100, track.y);
  Run();
  // The hovered fill changes colour along its whole length, so its first pixel is enough to tell
  // the two cells apart.
  EXPECT_EQ(Pixel(track.x, track.y), kFillHover);
  At(0, 0);
  Run();
  EXPECT_EQ(Pixel(track.x, track.y), kFill);
  // the defaults press glow is added twice, up to 255; control 25's only up to 128
  At(700, 130);
  Run();
  Click();
  mouse().ctrl = 1;
  Run();
  // Level 255 adds 30 to a channel for a glow value of 32, so two passes take the base's red from
  // 32 to 62 and then 92.
  EXPECT_EQ(Pixel(666, 116), Glowed(kDefaultsGlow, Glowed(kDefaultsGlow, kBase, 255), 255));
  Run();
  mouse().ctrl = 0;
  EXPECT_EQ(Pixel(666, 116), kBase);
  At(450, 460);
  Run();
  Click();
  // Counted from the recorded start, because frames move the clock on and the test does not know
  // the reading at which the press began.
  h_.clock().Set(screen().startTime + 125);
  Run();
  EXPECT_EQ(screen().state, 8);
  EXPECT_EQ(Pixel(436, 451), Glowed(kVoicePageGlow, kBase, 64));
}

// Dragging relies on the button staying set between frames. On the track the screen leaves it at
// 1, so the next frame still sees it held; off the track it is cleared, which is why the test sets
// it again for slider 5.
TEST_F(ConfigPage, SliderFollowsTheHeldButtonOnlyOnItsTrack) {
  Open(false);
  const POINT se = SliderTrack(1);
  At(se.x + 146, se.y + 5);
  mouse().lButton = 1;
  Run();
  EXPECT_EQ(g_SystemData.seVolume, 100);
  EXPECT_EQ(mouse().lButton, 1) << "the held button is not taken on the track";
  EXPECT_EQ(Pixel(se.x + 146, se.y), kFillHover);
  At(se.x + 20, se.y + 5);
  Run();
  // Offset 20 lies in the third step, 20 / 7 = 2, so the value is 10 and the fill 21 pixels wide,
  // ending exactly under the pointer.
  EXPECT_EQ(g_SystemData.seVolume, 10);
  EXPECT_EQ(Pixel(se.x + 20, se.y), kFillHover);
  EXPECT_EQ(Pixel(se.x + 21, se.y), kBase);
  // The track is 11 rows high, so offset 11 is the first row below it.
  At(se.x + 80, se.y + 11);  // off the track, button still held
  Run();
  EXPECT_EQ(g_SystemData.seVolume, 10);
  EXPECT_EQ(Pixel(se.x + 20, se.y), kFill);
  EXPECT_EQ(Pixel(se.x + 21, se.y), kBase);
  EXPECT_EQ(mouse().lButton, 0) << "off the track the press is taken";
  const POINT alpha = SliderTrack(5);
  At(alpha.x, alpha.y);
  mouse().lButton = 1;
  Run();
  EXPECT_EQ(g_SystemData.windowTransparency, 0);
}

// Separates the stored setting from the volume in use. Dragging always changes the setting, but
// the volume in use follows at once only while the script has a loop effect or music running.
// Leaving applies the effect volume in all four cases, the music volume only with music active.
TEST_F(ConfigPage, VolumesAreHeardWhileDraggingOnlyWithScriptSoundAndAgainOnLeaving) {
  struct Case {
    bool loopSe, bgm;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "loop effect " << c.loopSe << ", script music " << c.bgm);
    g_SystemData.seVolume = g_SystemData.bgmVolume = 50;
    g_SeVolume = 50;
    g_BgmVolume = 50;
    // The slot is emptied first because the previous pass may have left a channel in it.
    message::DeleteSeSlot(1);
    g_SeChannel[1] = new CSeChannel;
    if (!g_BgmChannel) g_BgmChannel = new CBgmChannel;
    g_Scenario->loopSeActive = c.loopSe;
    g_Scenario->bgmActive = c.bgm;
    Open(true);
    At(SliderTrack(1).x + 70, SliderTrack(1).y);
    mouse().lButton = 1;
    Run();
    // The button is still held, so the drag passes from the first track straight to the second.
    // Offset 140 is step 20 and sets the music to 100.
    At(SliderTrack(2).x + 140, SliderTrack(2).y);
    Run();
    mouse().lButton = 0;
    EXPECT_EQ(g_SystemData.seVolume, 50);
    EXPECT_EQ(g_SystemData.bgmVolume, 100);
    At(SliderTrack(1).x + 14, SliderTrack(1).y);
    mouse().lButton = 1;
    Run();
    mouse().lButton = 0;
    EXPECT_EQ(g_SystemData.seVolume, 10);
    EXPECT_EQ(g_SeVolume, c.loopSe ? 10 : 50);
    EXPECT_EQ(g_BgmVolume, c.bgm ? 100 : 50);
    Press(CONFIG_OK);
    Finish();
    EXPECT_EQ(g_GameMain->mode, MODE_MESSAGE);
    EXPECT_EQ(g_SeVolume, 10) << "effect channel 1 takes the volume on leaving";
    EXPECT_EQ(g_BgmVolume, c.bgm ? 100 : 50);
    // Goes back to the mode without a step, so the next pass opens the screen afresh.
    g_GameMain->mode = 7;
    Run();
  }
}

TEST_F(ConfigPage, OptionBoxesSetTheirGroupAndMoveTheMark) {
  Open(false);
  // Boxes 17 and 18 are left out, since they switch the display and have a test of their own.
  const std::vector<std::vector<int>> groups = {{6, 7},   {8, 9},   {10, 11, 12}, {13, 14}, {15, 16},
                                                 {19, 20}, {21, 22}, {23, 24}};
  for (const auto& group : groups)
    for (int c : group) {
      SCOPED_TRACE(c);
      int old = 0;
      // The current box is found from the picture, by the mark's top-left pixel, so the check does
      // not depend on how the setting is stored.
      for (int o : group)
        if (Pixel(OptionBox(o).x - 2, OptionBox(o).y - 2) == kMark) old = o;
      ASSERT_NE(old, 0) << "one box of the group holds the value";
      const POINT p = OptionBox(c);
      At(p.x + 5, p.y + 5);
      Run();
      Click();
      EXPECT_EQ(mouse().lButton, 0);
      EXPECT_EQ(Pixel(p.x - 2, p.y - 2), kMark);
      EXPECT_EQ(Pixel(p.x + 5, p.y + 8), kBase) << "the mark is 10 rows high";
      if (old != c) {
        EXPECT_EQ(Pixel(OptionBox(old).x - 2, OptionBox(old).y - 2), kBase) << old;
      }
      ASSERT_NE(g_SeChannel[0], nullptr) << "the option sound";
    }
  // Each group was clicked from its first box to its last, so the settings end on the last box's
  // value: 1 for pairs, 2 for the group of three.
  EXPECT_EQ(g_SystemData.skipAll, 1);
  EXPECT_EQ(g_SystemData.autoCursor, 1);
  EXPECT_EQ(g_SystemData.rightClickAction, 2);
  EXPECT_EQ(g_SystemData.skipMotion, 1);
  EXPECT_EQ(g_SystemData.skipEffects, 1);
  EXPECT_EQ(g_Scenario->skipEffects, 1) << "no effects acts at once";
  EXPECT_EQ(g_SystemData.voiceOffGroup1, 1);
  EXPECT_EQ(g_SystemData.voiceOffGroup2, 1);
  EXPECT_EQ(g_SystemData.stopVoiceOnClick, 1);
  At(OptionBox(15).x, OptionBox(15).y);
  Click();
  EXPECT_EQ(g_SystemData.skipEffects, 0);
  EXPECT_EQ(g_Scenario->skipEffects, 0);
}

TEST_F(ConfigPage, FullScreenSwitchesOnlyOnAChangeAndCancelKeepsIt) {
  g_SystemData.fullScreen = 0;
  Open(true);
  const POINT off = OptionBox(17), on = OptionBox(18);
  // No hover frame comes before this click, so a single frame has to find the box and act on it.
  At(off.x, off.y);
  Click();
  EXPECT_EQ(g_Display->fullScreen, 0);
  At(on.x, on.y);
  Click();
  EXPECT_EQ(g_Display->fullScreen, 1);
  EXPECT_EQ(g_SystemData.fullScreen, 1);
  Click();
  EXPECT_EQ(g_Display->fullScreen, 1) << "the value already current switches nothing";
  // Cancel restores the other settings to their entry values, but the display mode has already
  // been switched and must stay in step with its setting.
  Press(CONFIG_CANCEL);
  Finish();
  EXPECT_EQ(g_Display->fullScreen, 1);
  EXPECT_EQ(g_SystemData.fullScreen, 1);
  // a stored byte other than 0 and 1 counts as full screen, as at start-up
  g_SystemData.fullScreen = 7;
  g_GameMain->mode = 7;
  Run();
  Open(true);
  At(on.x, on.y);
  Click();
  EXPECT_EQ(g_Display->fullScreen, 1);
  EXPECT_EQ(g_SystemData.fullScreen, 1);
  // The odd value is put back because the click above replaced it with 1. Leaving it out would
  // test an ordinary change from 1 to 0.
  g_SystemData.fullScreen = 7;
  At(off.x, off.y);
  Click();
  EXPECT_EQ(g_Display->fullScreen, 0);
  EXPECT_EQ(g_SystemData.fullScreen, 0);
}

// Every setting the screen keeps, set to a value of its own.
void SetOddSettings() {
  SystemData& d = g_SystemData;
  d.fullScreen = 1;
  d.textSpeed = 15;
  d.skipAll = 1;
  d.spare03 = 3;
  d.bgmVolume = 25;
  d.seVolume = 35;
  d.voiceOffGroup2 = 1;
  d.voiceOffGroup1 = 1;
  d.rightClickAction = 2;
  d.stopVoiceOnClick = 0;
  d.windowTransparency = 85;
  // Runs from 0 to 81, a different volume for each entry, so a missed or swapped one shows up in
  // the comparison.
  for (int i = 0; i < 28; ++i) d.voiceVolume[i] = static_cast<std::uint8_t>(i * 3);
  d.skipEffects = 0;  // the timed states are run with Ctrl
  d.spare26 = 6;
  d.skipMotion = 1;
  d.bgmOff = 1;
  d.seOff = 1;
  d.voiceOff = 1;
  d.autoCursor = 1;
  d.autoSpeed = 95;
  d.autoMode = 1;
}

TEST_F(ConfigPage, DefaultsLeaveFullScreenAndThePageAndCancelBringsBackTheEntryValues) {
  SetOddSettings();
  // Copied as raw bytes because it is later compared with memcmp, which also looks at any padding;
  // assignment need not carry padding over.
  SystemData entry;
  std::memcpy(&entry, &g_SystemData, sizeof entry);
  g_Scenario->skipEffects = 1;
  Open(false);
  // Set again after opening, so that the 0 expected below has to come from the defaults button.
  g_Scenario->skipEffects = 1;
  Press(CONFIG_DEFAULTS);
  EXPECT_EQ(screen().state, 3) << "the page stays";
  const SystemData& d = g_SystemData;
  EXPECT_EQ(d.fullScreen, 1);
  EXPECT_EQ(d.textSpeed, 50);
  EXPECT_EQ(d.skipAll, 0);
  EXPECT_EQ(d.spare03, 0);
  EXPECT_EQ(d.autoCursor, 0);
  EXPECT_EQ(d.rightClickAction, 1);
  EXPECT_EQ(d.stopVoiceOnClick, 1);
  EXPECT_EQ(d.windowTransparency, 40);
  EXPECT_EQ(d.bgmVolume, 50);
  EXPECT_EQ(d.seVolume, 50);
  // Joining the flags with a bitwise or gives 0 only if each of them is 0.
  EXPECT_EQ(d.voiceOffGroup1 | d.voiceOffGroup2, 0);
  for (int i = 0; i < 28; ++i) EXPECT_EQ(d.voiceVolume[i], 50) << i;
  EXPECT_EQ(d.autoSpeed, 50);
  EXPECT_EQ(d.skipEffects | d.spare26 | d.skipMotion | d.bgmOff | d.seOff | d.voiceOff | d.autoMode, 0);
  EXPECT_EQ(g_Scenario->skipEffects, 0);
  // redrawn from the clean page: right click's mark moved to box 11, fills at 50
  EXPECT_EQ(Pixel(OptionBox(11).x - 2, OptionBox(11).y - 2), kMark);
  EXPECT_EQ(Pixel(OptionBox(12).x - 2, OptionBox(12).y - 2), kBase);
  // A speed of 50 fills 77 pixels, so offset 76 is the last coloured one.
  EXPECT_EQ(Pixel(SliderTrack(3).x + 76, SliderTrack(3).y), kFill);
  EXPECT_EQ(Pixel(SliderTrack(3).x + 77, SliderTrack(3).y), kBase);
  EXPECT_EQ(Pixel(26, 0), kTitle) << "the title stays above the redrawn part";
  mouse().rButton = 1;  // right click acts as Cancel
  Run();
  EXPECT_EQ(screen().state, 8);
  EXPECT_EQ(screen().buttonHover, CONFIG_CANCEL);
  EXPECT_EQ(mouse().rButton, 0);
  Skip();
  Skip();
  // The settings are back as soon as the press animation ends, before Finish runs the fade-out.
  EXPECT_EQ(std::memcmp(&g_SystemData, &entry, sizeof entry), 0);
  EXPECT_EQ(g_Scenario->skipEffects, 0) << "the restored setting";
  Finish();
  EXPECT_EQ(g_GameMain->mode, MODE_TITLE);
}

TEST_F(ConfigPage, LeavingReturnsToThePictureAndModeOfItsOpener) {
  struct Case {
    bool fromPlay;
    int button;  // 2 OK, 3 Cancel, 0 right click
    bool snapshot;
    std::uint8_t mode;
    std::uint32_t picture;
  };
  // The title gets a black screen for either button. A return to play shows the opener's snapshot,
  // or black where there is none.
  const Case cases[] = {
      {false, CONFIG_OK, true, MODE_TITLE, 0x000000},  {false, CONFIG_CANCEL, true, MODE_TITLE, 0x000000},
      {true, CONFIG_OK, true, MODE_MESSAGE, kSnap},    {true, CONFIG_CANCEL, true, MODE_MESSAGE, kSnap},
      {true, 0, true, MODE_MESSAGE, kSnap},            {true, CONFIG_OK, false, MODE_MESSAGE, 0x000000},
      {true, CONFIG_CANCEL, false, MODE_MESSAGE, 0x000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from play " << c.fromPlay << ", button " << c.button);
    // A fresh channel for each pass, so the null check further down shows that this pass removed
    // it.
    g_VoiceChannel[0] = new CVoiceChannel;
    Open(c.fromPlay);
    // Has to follow Open, which makes a snapshot itself.
    if (!c.snapshot) {
      delete g_ScreenSnapshot;
      g_ScreenSnapshot = nullptr;
    }
    CDib* snapshot = g_ScreenSnapshot;
    if (c.button) {
      Press(c.button);
    } else {
      mouse().rButton = 1;
      Run();
      Skip();
      Skip();
    }
    EXPECT_EQ(g_VoiceChannel[0], nullptr) << "the voice stops";
    ASSERT_EQ(screen().state, 4);
    EXPECT_EQ(SlotDib(23)->GetPixel(400, 300) & 0xFFFFFF, kBase) << "the page as last shown";
    Finish();
    EXPECT_EQ(g_GameMain->mode, c.mode);
    EXPECT_EQ(Pixel(400, 300), c.picture);
    // Leaving must free the screen's picture slots; one left over would fail here on the first
    // pass already.
    for (int i = 20; i <= 47; ++i) EXPECT_EQ(cdib[i], nullptr) << i;
    EXPECT_EQ(g_SeChannel[3], nullptr);
    // the opener's snapshot is only read: it lives on unchanged
    EXPECT_EQ(g_ScreenSnapshot, snapshot);
    if (snapshot) {
      EXPECT_EQ(snapshot->GetPixel(10, 10) & 0xFFFFFF, kSnap);
    }
    g_GameMain->mode = 7;
    Run();
  }
}

TEST_F(ConfigPage, OkInTheVerticalStyleRebuildsTheWindowAtTheNewTransparency) {
  struct Case {
    int transparency;
    std::uint32_t window;
  };
  // The two ends of the range need no blending arithmetic: at 0 the window hides the scene, at 100
  // only the scene is seen.
  for (const Case c : {Case{0, kWindow}, Case{100, kScene}}) {
    SCOPED_TRACE(c.transparency);
    message::ReplaceWithCopy(cdib[65], nullptr);
    cdib[65]->FillRect(0, 0, 800, 600, kScene);
    g_Scenario->windowStyle = 1;
    g_Scenario->subState = 0;
    // Starts in the middle, so that both tested values are real changes.
    g_SystemData.windowTransparency = 50;
    Open(true);
    const POINT p = SliderTrack(5);
    // Turns the value back into a pixel offset: 100 * 7 / 5 = 140, the first offset that gives
    // 100.
    At(p.x + c.transparency * 7 / 5, p.y);
    mouse().lButton = 1;
    Run();
    mouse().lButton = 0;
    ASSERT_EQ(g_SystemData.windowTransparency, c.transparency);
    Press(CONFIG_OK);
    Finish();
    // Three spots tell the layers apart: (50, 10) is window without text, (25, 25) lies in the
    // text block, which stays solid at either setting, and (400, 300) is outside the window.
    EXPECT_EQ(Pixel(50, 10), c.window);
    EXPECT_EQ(Pixel(25, 25), kText);
    EXPECT_EQ(Pixel(400, 300), kScene);
    EXPECT_EQ(cdib[0]->GetPixel(50, 10) & 0xFFFFFF, c.window);
    EXPECT_EQ(g_Scenario->subState, 3);
    ASSERT_NE(cdib[65], nullptr);
    EXPECT_EQ(cdib[65]->GetPixel(50, 10) & 0xFFFFFF, kScene) << "the scene picture is only read";
    g_GameMain->mode = 7;
    Run();
  }
  // Cancel goes back to the snapshot taken before the screen opened
  Open(true);
  Press(CONFIG_CANCEL);
  Finish();
  EXPECT_EQ(Pixel(50, 10), kSnap);
}

TEST_F(ConfigPage, PageMatchesItsGoldenPicture) {
  g_SystemData.seVolume = 35;
  g_SystemData.bgmVolume = 80;
  g_SystemData.windowTransparency = 100;
  g_SystemData.autoCursor = 1;
  Open(false);
  // Hovers slider 4 and then Cancel, so the picture holds one hover look and also shows that the
  // slider's was removed.
  At(SliderTrack(4).x + 3, SliderTrack(4).y + 3);
  Run();
  At(700, 450);
  Run();
  CDib strip;
  ASSERT_TRUE(strip.Create(nullptr, 400, 300, 32));
  // Takes every second pixel both ways to shrink 800 by 600 to 400 by 300, so a change confined to
  // odd rows or columns does not show in the comparison.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) strip.SetPixel(x, y, Pixel(2 * x, 2 * y));
  EXPECT_TRUE(MatchesGolden(strip, "config_page"));
}

}  // namespace
}  // namespace velmora::test
