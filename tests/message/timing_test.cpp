// The message modes on the fake clock: characters at the text speeds, a click
// that completes and a click that passes, auto and skip, the page wait, the
// window fades, the inline voice, the reader's keys and the right click. Every
// frame of a text mode sleeps 8 ms unless the line is skipped, so the clock
// moves in steps of 8.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/dib.h"
#include "platform/msgbox.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "tests/message/message_fixture.h"

namespace velmora::test {
namespace {

std::size_t Ink() { return InkAt(g_TextLayerDib).size(); }

TEST_F(MessageTest, CharactersComeAtTheTextSpeed) {
  // the delay ends in the first frame more than 100 - speed ms after the
  // character, the next character comes the frame after
  struct Case {
    std::uint8_t speed;
    DWORD step;
  } cases[] = {{50, 64}, {0, 112}, {90, 24}, {99, 16}, {200, 8}, {150, 8}};
  for (const Case& c : cases) {
    g_SystemData.textSpeed = c.speed;
    Show(Sjis("あいう"));
    ASSERT_TRUE(RunUntil([] { return Ink() == 1; }, 10));
    const DWORD first = timeGetTime();
    ASSERT_TRUE(RunUntil([] { return Ink() == 2; }));
    EXPECT_EQ(timeGetTime() - first, c.step) << int(c.speed);
    ASSERT_TRUE(RunUntil([] { return Ink() == 3; }));
    EXPECT_EQ(g_Scenario->subState, 3) << int(c.speed);
  }
  g_SystemData.textSpeed = 100;
  Show(Sjis("あいう"));
  Frames(3);
  EXPECT_EQ(Ink(), 3u);  // the whole line in one step
  EXPECT_EQ(g_Scenario->subState, 3);
}

TEST_F(MessageTest, AClickCompletesTheLineAndOnlyASecondClickPassesIt) {
  g_SystemData.textSpeed = 50;
  const std::int32_t before = g_GameMain->historyCount;
  Show(Sjis("あいうえお"), 7);
  ASSERT_TRUE(RunUntil([] { return Ink() == 1; }, 10));
  EXPECT_EQ(g_GameMain->historyCount, before + 1);  // committed as the pen was placed
  g_MouseState->lButton = 1;
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 5));
  EXPECT_EQ(Ink(), 5u);
  EXPECT_EQ(g_MouseState->lButton, 0);
  Frames(3);
  EXPECT_EQ(Mode(), MODE_MESSAGE);
  EXPECT_EQ(g_SystemData.readFlags[7], 0);
  g_MouseState->lButton = 1;
  Frames(1);
  EXPECT_EQ(Mode(), MODE_SCRIPT);
  EXPECT_EQ(g_Scenario->subState, 0);
  EXPECT_EQ(g_SystemData.readFlags[7], 1);
  EXPECT_EQ(g_GameMain->historyCount, before + 1);
}

TEST_F(MessageTest, ReadFlagsOutsideTheTableAreNeitherReadNorWritten) {
  for (std::int32_t id : {-1, 60000, 0x7FFFFFFF}) {
    Show(Sjis("あ"), id);
    ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
    g_MouseState->lButton = 1;
    Frames(1);
    EXPECT_EQ(Mode(), MODE_SCRIPT) << id;
  }
}

TEST_F(MessageTest, AutoModeWaitsByTheAutoSpeedAfterTheLine) {
  g_Scenario->autoMode = 1;
  g_SystemData.autoSpeed = 50;
  Show(Sjis("あ"));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  const DWORD done = g_Scenario->autoWaitStart;
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_SCRIPT; }, 400));
  // 3000 - 30 x 50 = 1500: the first frame past it
  EXPECT_EQ(timeGetTime() - done, 1504u);
}

TEST_F(MessageTest, SkipModePassesReadLinesAndEndsAtAnUnreadOne) {
  g_Scenario->skipMode = 1;
  g_SystemData.readFlags[3] = 1;
  Show(Sjis("あいう"), 3);
  g_SystemData.textSpeed = 10;
  const DWORD start = timeGetTime();
  Frames(4);
  EXPECT_EQ(Mode(), MODE_SCRIPT);
  EXPECT_EQ(Ink(), 3u);
  EXPECT_EQ(timeGetTime(), start);  // skipped frames do not sleep
  EXPECT_EQ(g_Scenario->skipMode, 1);

  Show(Sjis("あいう"), 4);
  Frames(1);
  EXPECT_EQ(g_Scenario->skipMode, 0);
  Frames(3);
  EXPECT_EQ(Mode(), MODE_MESSAGE);
  EXPECT_EQ(Ink(), 1u);  // drawn at the text speed

  // the skip key passes read lines, and every line with "skip all" set
  g_SystemData.skipAll = 1;
  g_MouseState->ctrl = 1;
  Show(Sjis("あいう"), 5);
  Frames(4);
  EXPECT_EQ(Mode(), MODE_SCRIPT);
}

TEST_F(MessageTest, AVoiceTagPlaysUnlessTheLineIsSkipped) {
  // unread, skip key held, "skip all" off: the voice mode runs; with no voice
  // playing before it, it starts the tag's voice at once and the line goes on
  g_MouseState->ctrl = 1;
  Show(Sjis("あ#v(1)abc#い"), 9);
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_INLINE_VOICE; }, 10));
  EXPECT_STREQ(g_Scenario->inlineVoiceName, "abc.ogg");
  EXPECT_EQ(Ink(), 1u);
  g_MouseState->ctrl = 0;
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_MESSAGE; }, 5));
  EXPECT_NE(g_VoiceChannel[0], nullptr);
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  EXPECT_EQ(Ink(), 2u);

  // the same on a read line is skipped: no voice mode
  g_SystemData.readFlags[9] = 1;
  g_MouseState->ctrl = 1;
  Show(Sjis("あ#v(1)abc#い"), 9);
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    EXPECT_NE(Mode(), MODE_INLINE_VOICE);
  }
}

TEST_F(MessageTest, SoundTagsRecordTheLoopNameAndPlayInTheirSlot) {
  Show(Sjis("#b(2)door#あ"));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  EXPECT_STREQ(g_GameMain->loopSeName, "door.ogg");
  EXPECT_NE(g_SeChannel[3], nullptr);  // script channel 2 is slot 3

  // folder and extension dropped; skipped on a read line with the skip key,
  // the name recorded all the same
  g_SystemData.readFlags[2] = 1;
  g_MouseState->ctrl = 1;
  delete g_SeChannel[3];
  g_SeChannel[3] = nullptr;
  Show(Sjis("#b(2)a\\b.wav#あ"), 2);
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3 || g_GameMain->mode == MODE_SCRIPT; }, 10));
  EXPECT_STREQ(g_GameMain->loopSeName, "b.ogg");
  EXPECT_EQ(g_SeChannel[3], nullptr);

  // a channel outside the nine plays nothing
  g_MouseState->ctrl = 0;
  Show(Sjis("#b(99)x#あ"), 11);
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  for (CSeChannel* c : g_SeChannel) EXPECT_EQ(c, nullptr);
}

TEST_F(MessageTest, SpriteTagsChangeOnlySlotsThatExist) {
  Show(Sjis("#f(12)[3]##f(99)[4]#あ"));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  EXPECT_EQ(g_GameMain->spriteParam[12], 3);
  // a number field is read from its first 127 bytes only
  Show("#f(" + std::string(130, '0') + "7)[5]#");
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  EXPECT_EQ(g_GameMain->spriteParam[0], 5);
  EXPECT_EQ(g_GameMain->spriteParam[7], 0);
}

TEST_F(MessageTest, TheSpriteSwapTagRebuildsTheScene) {
  WriteChara(h, "x.bmp", 100, 50, 0xFFAA0000);
  WriteChara(h, "y.bmp", 40, 20, 0xFF00AA00);
  delete cdib[65];
  cdib[65] = new CDib;
  cdib[65]->Create(nullptr, 800, 600, 32);
  cdib[65]->FillRect(0, 0, 800, 600, 0x112233);
  for (int s = 0; s < 10; ++s) g_GameMain->spriteVisible[s] = 1;
  g_GameMain->spriteVisible[12] = 1;
  g_LayerDib[4] = new CDib;
  Show(Sjis("#p(0)[x.bmp]400:(2)[y.bmp]200:(3)[x.bmp]0:(4)[x.bmp]0#"));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  for (int s = 0; s < 10; ++s) EXPECT_EQ(g_GameMain->spriteVisible[s], s == 0 || s == 2 || s == 3) << s;
  EXPECT_EQ(g_GameMain->spriteVisible[12], 1);
  EXPECT_EQ(g_GameMain->spriteX[0], 400);
  EXPECT_EQ(g_GameMain->spriteX[2], 200);
  EXPECT_STREQ(g_GameMain->spriteName[2], "y.bmp");
  EXPECT_EQ(g_GameMain->spriteName[4][0], 0);  // a fourth group is not performed
  for (CDib* layer : g_LayerDib) EXPECT_EQ(layer, nullptr);
  // the base picture with the sprites over it: x.bmp centred on 400 covers 350..449
  EXPECT_EQ(Rgb(cdib[0], 349, 0), 0x112233u);
  EXPECT_EQ(Rgb(cdib[0], 350, 0), 0xAA0000u);
  EXPECT_EQ(Rgb(cdib[0], 449, 49), 0xAA0000u);
  EXPECT_EQ(Rgb(cdib[0], 180, 19), 0x00AA00u);
  EXPECT_EQ(Rgb(cdib[0], 450, 0), 0x112233u);
}

TEST_F(MessageTest, TheReaderHidesTheWindowAndOpensTheHistory) {
  Show(Sjis("あ"));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  g_KeyState->space = 1;
  Frames(1);
  EXPECT_EQ(g_Scenario->windowHidden, 1);
  EXPECT_EQ(g_Scenario->windowShown, 0);
  ASSERT_NE(g_ScreenSnapshot, nullptr);
  // hidden: the screen is the scene alone
  EXPECT_EQ(Rgb(Screen(), 10, 500), kSceneColour & 0xFFFFFF);
  g_MouseState->lButton = 1;
  Frames(1);
  EXPECT_EQ(g_Scenario->windowHidden, 0);
  EXPECT_EQ(Mode(), MODE_MESSAGE);  // showing the window does not pass the line
  EXPECT_EQ(g_ScreenSnapshot, nullptr);
  EXPECT_EQ(Rgb(Screen(), 10, 500), kWindowColour & 0xFFFFFF);

  g_KeyState->pageUp = 1;
  Frames(1);
  EXPECT_EQ(Mode(), MODE_BACKLOG);
  EXPECT_EQ(g_GameMain->returnMode, MODE_MESSAGE);
  EXPECT_NE(g_ScreenSnapshot, nullptr);
}

TEST_F(MessageTest, ARightClickInAReplayAsksBeforeLeaving) {
  g_Scenario->replayMode = 1;
  std::strcpy(g_GameMain->loopSeName, "rain.ogg");
  Show(Sjis("あ"));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  h.boxes().SetAnswer(IDCANCEL);
  h.boxes().Clear();
  g_MouseState->rButton = 1;
  Frames(1);
  ASSERT_EQ(h.boxes().boxes().size(), 1u);
  const platform::MessageBoxRecord& box = h.boxes().boxes()[0];
  EXPECT_EQ(box.text, Sjis("中断しますか？"));
  EXPECT_EQ(box.caption, "Velmora");
  EXPECT_EQ(box.flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
  EXPECT_EQ(Mode(), MODE_MESSAGE);
  EXPECT_EQ(g_Scenario->subState, 3);
  EXPECT_EQ(g_MouseState->rButton, 0);

  h.boxes().SetAnswer(IDOK);
  g_MouseState->rButton = 1;
  Frames(1);
  EXPECT_EQ(Mode(), MODE_SCENE_REPLAY);
  EXPECT_EQ(g_Scenario->subState, 0);
  EXPECT_EQ(g_GameMain->loopSeName[0], 0);
}

TEST_F(MessageTest, ARightClickOpensTheSettingsScreenOfItsAction) {
  struct Case {
    std::uint8_t action, style, mode;
  } cases[] = {{0, 0, MODE_SYSTEM_MENU}, {2, 0, MODE_NOTEBOOK}, {2, 10, MODE_MESSAGE}};
  for (const Case& c : cases) {
    g_SystemData.rightClickAction = c.action;
    g_Scenario->windowStyle = c.style;
    Show(Sjis("あ"));
    ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
    g_MouseState->rButton = 1;
    Frames(1);
    EXPECT_EQ(Mode(), c.mode) << int(c.action) << " " << int(c.style);
    EXPECT_EQ(g_MouseState->rButton, 0);
  }
  // with the skip key held the click does nothing
  g_SystemData.rightClickAction = 0;
  g_Scenario->windowStyle = 0;
  Show(Sjis("あ"));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  g_MouseState->ctrl = 1;
  g_MouseState->rButton = 1;
  Frames(1);
  EXPECT_EQ(Mode(), MODE_MESSAGE);
}

TEST_F(MessageTest, AClickEndsSkipOrAutoModeAndIsTakenByIt) {
  g_Scenario->autoMode = 1;
  g_Scenario->quickMenuPhase = 1;
  g_Scenario->quickMenuItem = 2;
  g_Scenario->popupState = 3;
  g_SystemData.autoSpeed = 0;  // 3000 ms: the click comes first
  Show(Sjis("あ"));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  g_MouseState->lButton = 1;
  Frames(1);
  EXPECT_EQ(g_Scenario->autoMode, 0);
  EXPECT_EQ(g_Scenario->quickMenuPhase, 0);
  EXPECT_EQ(g_Scenario->popupState, 0);
  EXPECT_EQ(Mode(), MODE_MESSAGE);  // the click does not also pass the line
}

TEST_F(MessageTest, HiddenLinesAreCountedAndMarkedWithoutDrawing) {
  const std::int32_t before = g_GameMain->historyCount;
  Show(Sjis("あ"), 12);
  g_GameMain->mode = MODE_HIDDEN_TEXT;
  Frames(3);
  EXPECT_EQ(Mode(), MODE_SCRIPT);
  EXPECT_EQ(g_GameMain->historyCount, before + 1);
  EXPECT_EQ(g_SystemData.readFlags[12], 1);
  EXPECT_EQ(Ink(), 0u);
}

TEST_F(MessageTest, TheLetterboxHistoryKeyTakesItsOwnLatch) {
  RunScript("SCR_SET_WINDOW_STYLE style=2\n");
  Frames(1);
  Show(Sjis("あ"));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  g_KeyState->left = 1;
  g_MouseState->mButton = 1;
  Frames(1);
  EXPECT_EQ(Mode(), MODE_BACKLOG);
  EXPECT_EQ(g_KeyState->left, 0);  // or the history would open again on return
  EXPECT_EQ(g_MouseState->mButton, 0);
}

TEST_F(MessageTest, AFullHistoryIsNotCountedPastItsEnd) {
  g_GameMain->historyCount = 250;
  Show(Sjis("あ"));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  EXPECT_EQ(g_GameMain->historyCount, 250);
}

class VerticalTiming : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    RunScript("SCR_SET_WINDOW_STYLE style=1\n");
    Frames(1);
  }
};

TEST_F(VerticalTiming, TheWindowFadesInOver400Ms) {
  ASSERT_EQ(Mode(), MODE_WINDOW_FADE_IN);
  const std::uint32_t before = Rgb(Screen(), 10, 10);
  Frames(1);  // state 0: the start of the fade
  const DWORD start = g_Scenario->fxStart;
  Frames(25);  // 200 ms in: half way
  const std::uint32_t mid = Rgb(Screen(), 10, 10);
  EXPECT_NE(mid, before);
  EXPECT_NE(mid, kWindowColour & 0xFFFFFF);
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_SCRIPT; }));
  EXPECT_EQ(timeGetTime() - start, 408u);
  EXPECT_EQ(g_Scenario->windowShown, 1);
  EXPECT_EQ(Rgb(Screen(), 10, 10), kWindowColour & 0xFFFFFF);
  EXPECT_EQ(Rgb(cdib[0], 10, 10), kWindowColour & 0xFFFFFF);  // the background is now part of the scene
  EXPECT_EQ(cdib[1], nullptr);
}

TEST_F(VerticalTiming, HoldingTheSkipKeyShowsTheWindowAtOnce) {
  g_MouseState->ctrl = 1;
  Frames(1);
  const DWORD start = g_Scenario->fxStart;
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_SCRIPT; }, 5));
  EXPECT_EQ(timeGetTime() - start, 16u);
}

TEST_F(VerticalTiming, FadeOutsEndAtOnceWithoutDurationOrInSkipMode) {
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_SCRIPT; }));
  struct Case {
    const char* script;
    std::uint8_t skip;
    bool dropBase;
  } cases[] = {{"SCR_HIDE_WINDOW ms=1000\n", 1, false},
               {"SCR_HIDE_WINDOW ms=0\n", 0, false},
               {"SCR_HIDE_WINDOW ms=-5\n", 0, false},
               {"SCR_HIDE_WINDOW ms=0\n", 0, true}};
  for (const Case& c : cases) {
    g_Scenario->skipMode = c.skip;
    if (c.dropBase) {
      delete g_FadeBaseDib;  // as a choice does
      g_FadeBaseDib = nullptr;
    }
    RunScript(c.script);
    Frames(1);
    ASSERT_EQ(Mode(), MODE_WINDOW_FADE_OUT) << c.script;
    Frames(3);  // start, end picture, back to the script
    EXPECT_EQ(Mode(), MODE_SCRIPT) << c.script;
    EXPECT_EQ(g_Scenario->windowShown, 0);
    EXPECT_EQ(g_Scenario->fadeLevel, 255);
    EXPECT_EQ(cdib[1], nullptr);
  }
}

TEST_F(VerticalTiming, HidingTheVerticalWindowShowsTheSceneWithoutIt) {
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_SCRIPT; }));
  cdib[66]->FillRect(0, 0, 800, 600, 0x00123456);
  Show(Sjis("あ"));
  ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  const std::uint32_t scene = Rgb(cdib[0], 400, 300);
  g_KeyState->space = 1;
  Frames(1);
  EXPECT_EQ(g_Scenario->windowHidden, 1);
  EXPECT_EQ(Rgb(Screen(), 400, 300), 0x123456u);  // the screen without the window
  ASSERT_NE(g_ScreenSnapshot, nullptr);
  EXPECT_EQ(Rgb(g_ScreenSnapshot, 400, 300), scene);  // the scene is kept
  cdib[0]->FillRect(0, 0, 800, 600, 0);
  g_MouseState->rButton = 1;
  Frames(1);
  EXPECT_EQ(g_Scenario->windowHidden, 0);
  EXPECT_EQ(Rgb(cdib[0], 400, 300), scene);  // and put back
  EXPECT_EQ(Mode(), MODE_MESSAGE);
}

TEST_F(VerticalTiming, AutoModePassesThePageAtOnce) {
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_SCRIPT; }));
  Show(Sjis("あ↓い"));
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_PAGE_WAIT; }, 10));
  g_Scenario->autoMode = 1;
  Frames(1);
  EXPECT_EQ(Mode(), MODE_MESSAGE);
  EXPECT_EQ(g_Scenario->subState, 2);
}

}  // namespace
}  // namespace velmora::test
