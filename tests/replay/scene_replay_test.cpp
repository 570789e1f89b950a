// The scene replay list: its tables, the replay state its set-up puts back,
// the list's pictures and highlights, starting a scene, and the roads back
// from a replayed scene.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/degree.h"
#include "graphics/glyph_renderer.h"
#include "platform/msgbox.h"
#include "sequences/staff_roll_screen_a.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "tests/replay/replay_fixture.h"
#include "tests/support/field_bytes.h"

namespace velmora::test {
namespace {

// Top-left of scene s's slot.
POINT SlotAt(int s) { return POINT{16 + 196 * (s % 4), 80 + 151 * (s / 4)}; }

// Needed wherever a test hovers or clicks a slot and expects an answer, as a locked slot shows no
// frame and plays no sound.
void UnlockAll() {
  for (int s = 0; s < kReplaySceneCount; ++s) g_SystemData.sceneUnlocked[s] = 1;
}

TEST(ReplayTables, NameTheTwelveScenesAndTheirSpeakerStages) {
  EXPECT_STREQ(g_ReplayScripts[0], "05a_0315_0320.s");
  EXPECT_STREQ(g_ReplayScripts[5], "10a_0331_0421.s");
  EXPECT_STREQ(g_ReplayScripts[7], "03a_0309_0461.s");
  EXPECT_STREQ(g_ReplayScripts[11], "14b_0413_0200.s");
  EXPECT_STREQ(g_ReplayScripts[12], "");
  // Pairs of scene and stage. Scenes 3 and 4 share stage 6, and scenes 7 and 8 share stage 25, so
  // a stage does not identify its scene.
  const std::pair<int, int> flags[] = {{0, 10}, {1, 3}, {3, 6}, {4, 6}, {6, 27}, {7, 25}, {8, 25}, {11, 12}};
  for (auto [scene, stage] : flags) EXPECT_EQ(g_ReplaySceneFlags[scene], stage) << "scene " << scene;
}

// The fields expected to be zero after the set-up. The list is expanded twice, once to fill them
// with junk and once to check them, so a field added here is covered on both sides. Fields with
// another fixed value, such as windowStyle, stay out and are checked by hand.
#define RESET_TO_ZERO(X)                                                                                       \
  X(subState) X(autoMode) X(forceSkip) X(skipMode) X(quickMenuHover) X(quickMenuLast) X(quickMenuPhase)         \
  X(quickMenuItem) X(popupState) X(speakerStage) X(scriptVars) X(dayNumber) X(chapterNumber) X(namePlate)       \
  X(particlesOn) X(iconActive) X(iconType) X(iconX) X(iconY) X(iconW) X(iconH) X(iconStart) X(iconElapsed)      \
  X(iconSubState) X(iconAlpha) X(iconDuration) X(charaMotionState) X(charaMotionType) X(charaMotionFromX)       \
  X(charaMotionToX) X(charaMotionFromLevel) X(charaMotionToLevel) X(charaMotionDuration) X(charaMotionAngle)    \
  X(charaMotionStart) X(charaMotionElapsed) X(charaMotionActive)

// Everything the set-up should write is first given a wrong value, so a field it misses shows up.
// Array entries just past the expected range must still hold junk afterwards, which catches a loop
// that runs too far.
TEST_F(ReplayTest, SetUpPutsTheFixedReplayStateBack) {
  CScenario& s = *g_Scenario;
  CGameMain& g = *g_GameMain;
#define JUNK(f) Junk(s.f);
  RESET_TO_ZERO(JUNK)
#undef JUNK
  Junk(s.personNameStage);
  Junk(s.personPhoto);
  Junk(s.personJob);
  Junk(s.personRelation);
  Junk(s.personTextStage);
  Junk(s.personList);
  Junk(s.evidenceStage);
  Junk(s.evidenceList);
  Junk(s.indicatorOn);
  Junk(g.stageLayerName);
  Junk(g.stageLayerAttr);
  Junk(g.stageLayerWordA);
  Junk(g.stageLayerWordB);
  s.windowStyle = 1;
  s.speakerName = new char[4]{'a', 'b', 'c', 0};
  // Height 13 in both the renderer and the scenario, so that 24 in both afterwards shows each was
  // reset.
  g_GlyphRenderer->SetFont(13, 1);
  s.fontHeight = 13;
  // a loaded window picture is loaded again (here: it is missing, so it comes
  // back empty); one that was never loaded stays unloaded
  delete g_WindowDib;
  g_WindowDib = new CDib;
  // The width of 4 makes the later width of 0 proof that the picture was really replaced.
  g_WindowDib->Create(nullptr, 4, 4, 32);
  delete g_WindowWDib;
  g_WindowWDib = nullptr;

  EnterList();

#define ZERO(f) EXPECT_TRUE(AllZero(s.f)) << #f;
  RESET_TO_ZERO(ZERO)
#undef ZERO
  EXPECT_TRUE(AllZero(g.stageLayerName));
  EXPECT_TRUE(AllZero(g.stageLayerAttr));
  EXPECT_TRUE(AllZero(g.stageLayerWordA));
  EXPECT_TRUE(AllZero(g.stageLayerWordB));
  EXPECT_EQ(s.indicatorOn, 1);
  EXPECT_EQ(s.windowStyle, 10);
  EXPECT_EQ(s.speakerName, nullptr);
  EXPECT_EQ(g_GlyphRenderer->height, 24);
  EXPECT_EQ(s.fontHeight, 24);
  ASSERT_NE(g_WindowDib, nullptr);
  EXPECT_EQ(g_WindowDib->GetWidth(), 0);
  EXPECT_EQ(g_WindowWDib, nullptr);

  EXPECT_EQ(s.personCount, 40);
  for (int k = 0; k < 40; ++k) {
    // The name stages are indexed by person number, 1 to 40, while the other person arrays are
    // indexed from 0. That is why entry 0 is the untouched one here and entry 40 in the others.
    EXPECT_EQ(s.personNameStage[k + 1], 1) << k;
    EXPECT_EQ(s.personList[k], k + 1) << k;
    // The OR is 0 just when all four values are 0.
    EXPECT_EQ(s.personPhoto[k] | s.personJob[k] | s.personRelation[k] | s.personTextStage[k], 0) << k;
  }
  // outside the forty entries nothing is touched
  EXPECT_EQ(s.personNameStage[0], kJunk);
  EXPECT_EQ(s.personPhoto[40], kJunk);
  EXPECT_EQ(s.personList[40], kJunk);
  EXPECT_EQ(s.evidenceCount, 98);
  // Index 98 is included: the count is 98, but 99 entries are filled, 0 to 98, and 99 is the first
  // one left alone.
  for (int k = 0; k <= 98; ++k) {
    EXPECT_EQ(s.evidenceStage[k], 1) << k;
    EXPECT_EQ(s.evidenceList[k], k) << k;
  }
  EXPECT_EQ(s.evidenceStage[99], kJunk);
  EXPECT_EQ(s.evidenceList[99], kJunk);
  EXPECT_EQ(s.replayMode, 1) << "the list does not change it";
  EXPECT_EQ(g.dirtyRect.right, 800);
  EXPECT_EQ(g.dirtyRect.bottom, 600);
}

TEST_F(ReplayTest, ListShowsUnlockedThumbnailsLockedTilesAndItsOwnTabLit) {
  g_SystemData.sceneUnlocked[0] = 1;
  g_SystemData.sceneUnlocked[7] = 1;
  EnterList();
  // the list dissolves in from what the screen showed
  FrameAt(T0 + 250);
  EXPECT_EQ(list().state, 1);
  // Halfway through the 500 ms fade the level is 250 x 255 / 500 = 127, rounded down.
  EXPECT_EQ(ScreenPixel(5, 5), Mix(kBase, kEntry, 127));
  EXPECT_EQ(ScreenPixel(SlotAt(7).x + 5, SlotAt(7).y + 5), Mix(ThumbColour(7), kEntry, 127));
  FrameAt(T0 + 500);
  EXPECT_EQ(list().state, 2);
  for (int s = 0; s < kReplaySceneCount; ++s) {
    const std::uint32_t want = s == 0 || s == 7 ? ThumbColour(s) : kLocked;
    EXPECT_EQ(ScreenPixel(SlotAt(s).x + 90, SlotAt(s).y + 60), want) << "scene " << s;
    // Offset (179, 134) is the last pixel of the 180x135 picture, and (-1, -1) below is just
    // outside it, so the two pin down both size and position.
    EXPECT_EQ(ScreenPixel(SlotAt(s).x + 179, SlotAt(s).y + 134), want) << "scene " << s;
    EXPECT_EQ(ScreenPixel(SlotAt(s).x - 1, SlotAt(s).y - 1), kBase) << "scene " << s;
  }
  EXPECT_EQ(ScreenPixel(383, 573), TabColour(1));
  EXPECT_EQ(ScreenPixel(524, 573), kTabLit);
  // The third tab starts at (664, 572) and measures 128x20, which makes this its last pixel.
  EXPECT_EQ(ScreenPixel(791, 591), TabColour(3));
  EXPECT_EQ(ScreenPixel(735, 25), kBase);
  EXPECT_EQ(list().tabRect[3].left, 732);
  EXPECT_EQ(list().slotRect[11].right, 16 + 196 * 3 + 180);
  EXPECT_EQ(list().slotRect[11].bottom, 80 + 151 * 2 + 135);
}

TEST_F(ReplayTest, CtrlOrEffectsOffEndTheFadeInAtOnce) {
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    EnterList();
    if (way == 0)
      mouse().ctrl = 1;
    else
      g_Scenario->skipEffects = 1;
    // After 10 ms an ordinary fade would be at level 5, so a finished picture here can come from
    // the skip alone.
    FrameAt(T0 + 10);
    EXPECT_EQ(list().state, 2);
    EXPECT_EQ(ScreenPixel(5, 5), kBase);
    mouse().ctrl = 0;
    g_Scenario->skipEffects = 0;
    // A frame in another mode leaves the list, so that the second pass enters it afresh.
    g_GameMain->mode = MODE_TITLE;
    NextFrame();
    // Without the refill the screen could already show the list's picture, and the second pass
    // would prove nothing.
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kEntry);
  }
}

TEST_F(ReplayTest, WithNothingUnlockedOnlyTheTabsAndTheBackButtonReact) {
  EnterList();
  SkipFade();
  for (int s : {0, 5, 11}) {
    ClickAt(SlotAt(s).x + 10, SlotAt(s).y + 10);
    // Slot numbers start at 1 in hoverSlot, and 0 means none.
    EXPECT_EQ(list().hoverSlot, 0);
    EXPECT_EQ(list().state, 2);
    EXPECT_EQ(ScreenPixel(SlotAt(s).x - 2, SlotAt(s).y - 2), kBase) << "no frame";
    EXPECT_EQ(ClickLength(), -1) << "no click sound";
    // ClickAt leaves the button down, and a press still held would turn the tab hover below into a
    // click.
    mouse().lButton = 0;
  }
  HoverAt(390, 580);
  EXPECT_EQ(list().hoverTab, REPLAY_TAB_GALLERY);
  EXPECT_EQ(ScreenPixel(380, 570), kTabFrame);
  HoverAt(740, 30);
  EXPECT_EQ(list().hoverTab, REPLAY_TAB_BACK);
  EXPECT_EQ(ScreenPixel(740, 30), kBackLit);
}

TEST_F(ReplayTest, HighlightsFollowTheCursorAndAreErasedWhenItLeaves) {
  UnlockAll();
  EnterList();
  SkipFade();
  const POINT a = SlotAt(5), b = SlotAt(6);
  HoverAt(a.x + 20, a.y + 20);
  // Index 5 is reported as slot 6.
  EXPECT_EQ(list().hoverSlot, 6);
  EXPECT_EQ(ScreenPixel(a.x - 2, a.y - 2), kSlotFrame);
  // The 184x139 frame begins 2 pixels up and left of the slot, so its last pixel is at (-2 + 183,
  // -2 + 138) = (181, 136).
  EXPECT_EQ(ScreenPixel(a.x + 181, a.y + 136), kSlotFrame);
  EXPECT_EQ(ScreenPixel(a.x + 5, a.y + 5), ThumbColour(5)) << "the frame's middle is clear";
  // straight onto the neighbour: the old frame goes, the new one comes
  HoverAt(b.x + 20, b.y + 20);
  EXPECT_EQ(list().prevHoverSlot, 6);
  EXPECT_EQ(list().hoverSlot, 7);
  EXPECT_EQ(ScreenPixel(a.x - 2, a.y - 2), kBase);
  EXPECT_EQ(ScreenPixel(a.x + 181, a.y + 136), kBase);
  EXPECT_EQ(ScreenPixel(b.x - 1, b.y - 1), kSlotFrame);
  // the list's own tab is no tab to hover
  HoverAt(530, 580);
  EXPECT_EQ(list().hoverSlot, 0);
  EXPECT_EQ(list().hoverTab, 0);
  EXPECT_EQ(ScreenPixel(b.x - 1, b.y - 1), kBase);
  EXPECT_EQ(ScreenPixel(521, 570), kBase);
  HoverAt(670, 580);
  EXPECT_EQ(list().hoverTab, REPLAY_TAB_MUSIC);
  EXPECT_EQ(ScreenPixel(662, 570), kTabFrame);
  EXPECT_EQ(ScreenPixel(670, 580), TabColour(3));
  HoverAt(740, 30);
  EXPECT_EQ(list().hoverTab, REPLAY_TAB_BACK);
  EXPECT_EQ(ScreenPixel(662, 570), kBase);
  EXPECT_EQ(ScreenPixel(664, 572), TabColour(3)) << "the tab drawn again";
  // The back button's 60x26 cell starts at (732, 22), which puts its last pixel here.
  EXPECT_EQ(ScreenPixel(791, 47), kBackLit);
  HoverAt(5, 5);
  EXPECT_EQ(list().hoverTab, 0);
  EXPECT_EQ(ScreenPixel(791, 47), kBase);
}

TEST_F(ReplayTest, ASceneFadesToBlackStopsTheMusicAndRunsWithOnlyItsSpeakerStage) {
  UnlockAll();
  EnterList();
  ASSERT_NE(g_BgmChannel, nullptr) << "the list's music";
  SkipFade();
  const POINT p = SlotAt(7);
  ClickAt(p.x + 30, p.y + 30);
  ASSERT_EQ(list().state, 3);
  EXPECT_EQ(mouse().lButton, 0);
  EXPECT_EQ(ClickLength(), kSceneSeLength);
  // Taken after the click, as the fade to black is timed from the frame that handled it.
  const DWORD start = list().phaseStart;
  FrameAt(start + 250);
  EXPECT_EQ(ScreenPixel(5, 5), Mix(0x000000, kBase, 127));
  EXPECT_EQ(ScreenPixel(p.x - 2, p.y - 2), Mix(0x000000, kSlotFrame, 127)) << "from the list as clicked";
  EXPECT_EQ(g_GameMain->mode, MODE_SCENE_REPLAY);
  EXPECT_NE(g_BgmChannel, nullptr) << "the music plays through the fade";
  FrameAt(start + 500);
  EXPECT_EQ(ScreenPixel(5, 5), 0x000000u);
  EXPECT_EQ(g_BgmChannel, nullptr);
  // The name is forgotten along with the channel, so the next entry to the list cannot take its
  // music for still playing.
  EXPECT_EQ(g_Scenario->bgmNameCopy, nullptr);
  EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
  EXPECT_STREQ(g_GameMain->scriptName, "03a_0309_0461.s");
  // The whole range is checked, so a stage left over from elsewhere fails as well as a missing
  // one.
  for (int k = 0; k < 45; ++k) EXPECT_EQ(g_Scenario->speakerStage[k], k == 25 ? 1 : 0) << k;
}

// Each scene with its stage, through the fade with Ctrl, and back to the list
// by the scene's end command; the next entry clears the stage again.
TEST_F(ReplayTest, EachSceneSetsItsOwnStageAndItsEndLeadsBackToTheList) {
  UnlockAll();
  EnterList();
  for (int scene : {0, 3, 4, 8, 11}) {
    SCOPED_TRACE(scene);
    // Belongs inside the loop: each return to the list starts a new fade, and clicks are made once
    // it waits in state 2.
    SkipFade();
    ClickAt(SlotAt(scene).x + 1, SlotAt(scene).y + 1);
    mouse().ctrl = 1;
    NextFrame();
    mouse().ctrl = 0;
    ASSERT_EQ(g_GameMain->mode, MODE_SCRIPT);
    EXPECT_STREQ(g_GameMain->scriptName, g_ReplayScripts[scene]);
    EXPECT_EQ(g_Scenario->speakerStage[g_ReplaySceneFlags[scene]], 1);
    // The limit turns a scene that does not end into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < 10 && g_GameMain->mode != MODE_SCENE_REPLAY; ++i) NextFrame();
    ASSERT_EQ(g_GameMain->mode, MODE_SCENE_REPLAY);
    // The end command merely sets the mode; the list is built, and the stages cleared, in the
    // frame after it.
    NextFrame();
    ASSERT_NE(g_SceneReplayScreen, nullptr);
    EXPECT_EQ(list().state, 1);
    EXPECT_TRUE(AllZero(g_Scenario->speakerStage));
  }
}

TEST_F(ReplayTest, InsideAReplayedSceneScriptLoadsAndModeChangesAreIgnored) {
  g_SystemData.sceneUnlocked[0] = 1;
  // Variable 5 is set before the two ignored commands and variable 6 after them, so both values
  // together show that the script ran on past them. Variable 9 would betray a run of the other
  // script.
  WriteScript(h_, g_ReplayScripts[0], R"(
    SCR_SET_VAR var=5 value=7
    SCR_LOAD_SCRIPT "other.s"
    SCR_SET_MODE mode=27
    SCR_SET_VAR var=6 value=8
    SCR_END
  )");
  WriteScript(h_, "other.s", "SCR_SET_VAR var=9 value=1\nSCR_END\n");
  EnterList();
  SkipFade();
  ClickAt(SlotAt(0).x + 1, SlotAt(0).y + 1);
  mouse().ctrl = 1;
  NextFrame();
  mouse().ctrl = 0;
  ASSERT_EQ(g_GameMain->mode, MODE_SCRIPT);
  int frames = 0;
  while (g_GameMain->mode != MODE_SCENE_REPLAY && frames < 20) {
    NextFrame();
    ++frames;
    // Checked in every frame, since a mode entered briefly and left again would not show at the
    // end.
    EXPECT_NE(g_GameMain->mode, MODE_STAFF_ROLL_A);
  }
  ASSERT_EQ(g_GameMain->mode, MODE_SCENE_REPLAY);
  EXPECT_EQ(g_Scenario->scriptVars[5], 7);
  EXPECT_EQ(g_Scenario->scriptVars[6], 8);
  EXPECT_EQ(g_Scenario->scriptVars[9], 0) << "other.s never ran";
  EXPECT_STREQ(g_GameMain->scriptName, g_ReplayScripts[0]);
  EXPECT_EQ(g_StaffRollScreenA, nullptr);

  // the list comes back dissolving from the scene's last frame
  constexpr std::uint32_t kLast = 0x336699;
  // Painted before the set-up frame, because the dissolve starts from what the screen shows at
  // that moment. The probe at (400, 20) lies above the slots, which begin at y 80.
  cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kLast);
  NextFrame();
  ASSERT_NE(g_SceneReplayScreen, nullptr);
  const DWORD t = list().phaseStart;
  FrameAt(t + 250);
  EXPECT_EQ(ScreenPixel(400, 20), Mix(kBase, kLast, 127));
  EXPECT_EQ(g_Scenario->scriptVars[5], 0) << "the set-up cleared the variables again";
}

TEST_F(ReplayTest, TheAbortQuestionLeadsBackToTheListOnOkOnly) {
  g_SystemData.sceneUnlocked[2] = 1;
  WriteScript(h_, g_ReplayScripts[2], "SCR_MESSAGE \"あ\"\nSCR_END\n");
  EnterList();
  SkipFade();
  ClickAt(SlotAt(2).x + 1, SlotAt(2).y + 1);
  mouse().ctrl = 1;
  NextFrame();
  mouse().ctrl = 0;
  // At most 200 frames of 50 ms, or 10 seconds of fake time, for the message to reach a state in
  // which it takes input.
  for (int i = 0; i < 200 && !(g_GameMain->mode == MODE_MESSAGE && g_Scenario->subState >= 2); ++i)
    FrameAt(h_.clock().Now() + 50);
  ASSERT_EQ(g_GameMain->mode, MODE_MESSAGE);
  // The answer must be in place before the frame runs, since the box is raised and answered within
  // it.
  h_.boxes().SetAnswer(IDCANCEL);
  h_.Input(WM_RBUTTONDOWN);
  NextFrame();
  ASSERT_EQ(h_.boxes().boxes().size(), 1u);
  EXPECT_EQ(h_.boxes().boxes()[0].text, std::string("\x92\x86\x92\x66\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48"));
  EXPECT_EQ(h_.boxes().boxes()[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
  // Cancel leaves the message waiting, so the same right click can be tried again with the other
  // answer.
  EXPECT_EQ(g_GameMain->mode, MODE_MESSAGE);
  h_.boxes().SetAnswer(IDOK);
  h_.Input(WM_RBUTTONDOWN);
  NextFrame();
  EXPECT_EQ(g_GameMain->mode, MODE_SCENE_REPLAY);
  NextFrame();
  ASSERT_NE(g_SceneReplayScreen, nullptr);
  EXPECT_EQ(list().state, 1);
  EXPECT_EQ(g_Scenario->windowStyle, 10);
}

TEST_F(ReplayTest, TheListMusicStartsAgainUnlessTheSceneLeftItPlaying) {
  g_SystemData.sceneUnlocked[0] = 1;
  g_SystemData.sceneUnlocked[1] = 1;
  WriteScript(h_, g_ReplayScripts[0], "SCR_PLAY_BGM loop=1 name=\"bgm02\"\nSCR_END\n");
  // Upper case and no extension on purpose: it must still count as the list's own "bgm14a.ogg".
  WriteScript(h_, g_ReplayScripts[1], "SCR_PLAY_BGM loop=1 name=\"BGM14A\"\nSCR_END\n");
  auto playScene = [&](int scene) {
    SkipFade();
    ClickAt(SlotAt(scene).x + 1, SlotAt(scene).y + 1);
    mouse().ctrl = 1;
    NextFrame();
    mouse().ctrl = 0;
    for (int i = 0; i < 10 && g_GameMain->mode != MODE_SCENE_REPLAY; ++i) NextFrame();
    ASSERT_EQ(g_GameMain->mode, MODE_SCENE_REPLAY);
  };
  EnterList();
  EXPECT_STREQ(g_Scenario->bgmNameCopy, "bgm14a.ogg");
  playScene(0);
  // On the scene's end its music is still the current one; the list changes it in its set-up, one
  // frame later.
  EXPECT_STREQ(g_Scenario->bgmNameCopy, "bgm02.ogg");
  NextFrame();
  ASSERT_NE(g_BgmChannel, nullptr);
  EXPECT_STREQ(g_Scenario->bgmNameCopy, "bgm14a.ogg");
  playScene(1);
  ASSERT_NE(g_BgmChannel, nullptr);
  // a mark only the scene's own channel carries
  g_BgmChannel->fadeDuration = 12345;
  NextFrame();
  ASSERT_NE(g_BgmChannel, nullptr);
  EXPECT_EQ(g_BgmChannel->fadeDuration, 12345u) << "the same music goes on";
  // with the music off nothing plays, but the name is taken
  g_GameMain->mode = MODE_TITLE;
  NextFrame();
  g_SystemData.bgmOff = 1;
  // Name and channel are both cleared first, so the name found at the end must come from the
  // list's set-up with the music off.
  delete[] g_Scenario->bgmNameCopy;
  g_Scenario->bgmNameCopy = nullptr;
  g_BgmChannel->KillFadeTimer();
  delete g_BgmChannel;
  g_BgmChannel = nullptr;
  g_GameMain->mode = MODE_SCENE_REPLAY;
  NextFrame();
  EXPECT_EQ(g_BgmChannel, nullptr);
  EXPECT_STREQ(g_Scenario->bgmNameCopy, "bgm14a.ogg");
}

TEST_F(ReplayTest, TabsSwitchScreensAndTheBackButtonStartsItsGlow) {
  struct Case {
    int x, y;
    std::uint8_t mode;
    int sound;
  } cases[] = {
      {390, 575, MODE_CG_GALLERY, kTabSeLength},
      {700, 575, MODE_MUSIC_ROOM, kTabSeLength},
      {760, 30, MODE_SCENE_REPLAY, kBackSeLength},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EnterList();
    SkipFade();
    ClickAt(c.x, c.y);
    EXPECT_EQ(mouse().lButton, 0);
    EXPECT_EQ(g_GameMain->mode, c.mode);
    EXPECT_EQ(ClickLength(), c.sound);
    if (c.mode == MODE_SCENE_REPLAY) {
      EXPECT_EQ(list().state, 5);
    }
    // Passing through the title drops the current screen, and the next case begins with a new
    // list.
    g_GameMain->mode = MODE_TITLE;
    NextFrame();
  }
}

TEST_F(ReplayTest, ARightClickAnywhereIsTheBackButton) {
  EnterList();
  SkipFade();
  // This point is inside the slot of scene 5, which is locked here, so nothing is highlighted
  // before the right click.
  HoverAt(300, 300);
  h_.Input(WM_RBUTTONDOWN);
  NextFrame();
  ASSERT_EQ(list().state, 5);
  EXPECT_EQ(list().hoverTab, REPLAY_TAB_BACK);
  EXPECT_EQ(mouse().rButton, 0);
  EXPECT_EQ(ClickLength(), kBackSeLength);
  const DWORD start = list().phaseStart;
  // AddAlpha of the opaque lit cell: each channel gains level x (c x 255 / 256) / 256
  auto glow = [](std::uint32_t d, std::uint32_t s, int level) {
    std::uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t dc = (d >> (c * 8)) & 0xFF, sc = (s >> (c * 8)) & 0xFF;
      // Both divisions round down. For the blue channel at level 180: 240 x 255 / 256 = 239, then
      // 180 x 239 / 256 = 168, and the base's 64 becomes 232.
      const std::uint32_t v = dc + static_cast<std::uint32_t>(level) * (sc * 255 / 256) / 256;
      out |= (v > 255 ? 255 : v) << (c * 8);
    }
    return out;
  };
  // The level follows a sine with its peak at 180, and the 500 ms of the glow span 180 degrees.
  const int l45 = static_cast<int>(SinDeg(45) * 180), l90 = static_cast<int>(SinDeg(90) * 180);
  FrameAt(start + 125);  // 45 degrees: added on top of the screen
  const std::uint32_t once = glow(kBase, kBackLit, l45);
  EXPECT_EQ(ScreenPixel(740, 30), once);
  FrameAt(start + 250);  // 90 degrees: on the restored button
  // Computed from the plain base, not from the earlier result: by now the button is put back
  // before the light is added.
  EXPECT_EQ(ScreenPixel(740, 30), glow(kBase, kBackLit, l90));
  FrameAt(start + 375);
  // 375 ms is 135 degrees, whose sine equals that of 45, and on a restored button that gives the
  // same pixel as at 125 ms.
  EXPECT_EQ(ScreenPixel(740, 30), once);
  EXPECT_EQ(ScreenPixel(731, 30), kBase) << "only the button";
  FrameAt(start + 500);
  EXPECT_EQ(list().state, 4);
  EXPECT_EQ(ScreenPixel(740, 30), kBase);
  EXPECT_EQ(g_GameMain->mode, MODE_SCENE_REPLAY);
  // State 4 takes one more frame, which switches to the title and frees the picture slots.
  NextFrame();
  EXPECT_EQ(g_GameMain->mode, MODE_TITLE);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(cdib[i], nullptr) << "slot " << i;
}

TEST_F(ReplayTest, TheGlowBuildsUpBeforeHalfTimeAndCtrlEndsIt) {
  EnterList();
  SkipFade();
  HoverAt(300, 300);
  h_.Input(WM_RBUTTONDOWN);
  NextFrame();
  const DWORD start = list().phaseStart;
  FrameAt(start + 30);
  const std::uint32_t first = ScreenPixel(740, 30);
  // The angle goes from 10.8 to 21.6 degrees and the level from 33 to 66. Added on top of each
  // other, these raise blue from 64 to 94 and then to 155.
  FrameAt(start + 60);
  EXPECT_GT(ScreenPixel(740, 30) & 0xFF, first & 0xFF) << "added again on top";
  mouse().ctrl = 1;
  FrameAt(start + 61);
  mouse().ctrl = 0;
  EXPECT_EQ(list().state, 4);
  EXPECT_EQ(ScreenPixel(740, 30), kBase);
}

TEST_F(ReplayTest, TheHeaderAnimationDrawsTheRuleThenTheHeaderIntoTheList) {
  EnterList();
  SkipFade();
  // The state is set by hand, and the start time with it, or the elapsed time would be counted
  // from the fade-in.
  list().state = 10;
  list().phaseStart = h_.clock().Now();
  FrameAt(list().phaseStart + 100);
  // half the rule at half level: the top row of the sheet from (0, 74), which
  // here crosses the rims of both hover frames
  EXPECT_EQ(ScreenPixel(21, 60), Mix(kTabFrame, kBase, 127));
  // Column 205 of the sheet falls in the slot frame's cell (180 to 363), while column 0 above
  // falls in the tab frame's, hence the two colours. Column 206 is the first one not yet drawn.
  EXPECT_EQ(ScreenPixel(21 + 205, 60), Mix(kSlotFrame, kBase, 127));
  EXPECT_EQ(ScreenPixel(21 + 206, 60), kBase);
  mouse().ctrl = 1;
  // Ctrl stays down for two frames: the first finishes the rule, the second the header, after
  // which the list waits for input again.
  NextFrame();
  EXPECT_EQ(list().introPhase, 1);
  NextFrame();
  mouse().ctrl = 0;
  EXPECT_EQ(list().state, 2);
  EXPECT_EQ(ScreenPixel(5, 40), TabColour(1)) << "the header cell at (0, 0)";
  EXPECT_EQ(ScreenPixel(100, 60), kTabFrame) << "the rule under the header's clear part";
  // One pixel in from the label's corner is (1, 76) on the sheet, still within the tab frame's
  // 2-pixel left rim.
  EXPECT_EQ(ScreenPixel(452 + 1, 36 + 1), kTabFrame) << "the label cell (0, 75) at (452, 36)";
}

}  // namespace
}  // namespace velmora::test
