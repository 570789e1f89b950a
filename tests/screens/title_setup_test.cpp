// What entering the title puts back: the listed game state reset, everything
// else kept, the system data written, and the title music kept or started.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics/glyph_renderer.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "tests/screens/title_fixture.h"
#include "tests/support/field_bytes.h"

namespace velmora::test {
namespace {

using SetupTest = TitleTest;

// Each list is expanded twice in the first test, once to fill the fields with junk and once to
// check them, so a field added here is both dirtied and tested. #f puts its name in the failure
// message. The names must be members of CScenario, since both expansions read s.f.
#define RESET_FIELDS(X)                                                                                       \
  X(scriptVars) X(timerActive) X(timerStart) X(timerValue) X(iconActive) X(iconType) X(iconX) X(iconY)         \
  X(iconW) X(iconH) X(iconStart) X(iconElapsed) X(iconSubState) X(iconAlpha) X(iconDuration)                  \
  X(charaMotionState) X(charaMotionType) X(charaMotionFromX) X(charaMotionToX) X(charaMotionFromLevel)        \
  X(charaMotionToLevel) X(charaMotionDuration) X(charaMotionAngle) X(charaMotionStart) X(charaMotionElapsed)  \
  X(charaMotionActive) X(subState) X(dayNumber) X(chapterNumber) X(namePlate) X(mapRow) X(mapFlag)            \
  X(mapVisited) X(searchScene) X(searchZoom) X(searchCount) X(personNameStage) X(personPhoto) X(personJob)    \
  X(personRelation) X(personTextStage) X(personList) X(personCount) X(personKnown) X(evidenceStage)           \
  X(evidenceList) X(evidenceCount) X(evidenceAttrA) X(evidenceAttrB) X(evidenceAttrC) X(evidenceObtained)     \
  X(notePage) X(diaryCount) X(diaryA) X(diaryB) X(noteState) X(areaState) X(portraitShown) X(portraitAttrA)   \
  X(portraitAttrB) X(chartOn) X(chartValue) X(quickMenuHover) X(quickMenuLast) X(replayMode) X(weatherKind)   \
  X(windowStyle) X(autoMode) X(forceSkip) X(skipMode) X(quickMenuPhase) X(quickMenuItem) X(popupState)

// Filled with the same junk as the reset fields but expected to come through entry untouched. A
// field can stand in one list only, as it cannot end up both zero and junk.
#define KEPT_FIELDS(X)                                                                                        \
  X(speakerStage) X(inferQuestion) X(inferPick) X(inferDisabled) X(searchHotspot) X(openedFromPlay)           \
  X(particlesOn) X(skipEffects) X(lineText) X(placeLabel) X(saveTime) X(fillColor)

TEST_F(SetupTest, EnteringResetsTheListedStateKeepsTheRestAndWritesTheSystemData) {
  CScenario& s = *g_Scenario;
  CGameMain& g = *g_GameMain;
// Junk goes in before entry so that a zero found afterwards proves a write, not a value that was
// zero all along.
#define JUNK(f) Junk(s.f);
  RESET_FIELDS(JUNK)
  KEPT_FIELDS(JUNK)
#undef JUNK
  Junk(s.indicatorOn);
  // Any value but 24 would do here; it lets the check below tell that entry set the height.
  s.fontHeight = 12;
  Junk(s.bgmActive);
  Junk(g.historyText);
  Junk(g.historyName);
  Junk(g.historyVoice);
  Junk(g.historyCount);
  Junk(g.stageLayerName);
  Junk(g.stageLayerAttr);
  Junk(g.stageLayerWordA);
  Junk(g.stageLayerWordB);
  Junk(g.loopSeName);
  Junk(g.layerName);
  Junk(g.spriteName);
  Junk(g.bgmName);
  Junk(g.returnMode);
  // One channel more than entry clears, so that index 4 shows where the clearing stops.
  for (int i = 0; i < 5; ++i) g_SeChannel[i] = new CSeChannel;
  // A mark to look for in the written file, at byte 1.
  g_SystemData.textSpeed = 77;
  // With any earlier file gone, one found after entry must have been written by it.
  std::filesystem::remove(h_.dir().path() / "save" / "Config.dat");

  EnterTitle();

#define RESET(f) EXPECT_TRUE(AllZero(s.f)) << #f;
  RESET_FIELDS(RESET)
#undef RESET
#define KEPT(f) EXPECT_TRUE(AllJunk(s.f)) << #f;
  KEPT_FIELDS(KEPT)
#undef KEPT
  EXPECT_EQ(s.indicatorOn, 1);
  EXPECT_EQ(s.fontHeight, 24) << "the 24-pixel horizontal font";
  EXPECT_EQ(s.bgmActive, 1);
  EXPECT_TRUE(AllZero(g.historyText));
  EXPECT_TRUE(AllZero(g.historyName));
  EXPECT_TRUE(AllZero(g.historyVoice));
  EXPECT_EQ(g.historyCount, 0);
  EXPECT_TRUE(AllZero(g.stageLayerName));
  EXPECT_TRUE(AllZero(g.stageLayerAttr));
  EXPECT_TRUE(AllZero(g.stageLayerWordA));
  EXPECT_TRUE(AllZero(g.stageLayerWordB));
  EXPECT_TRUE(AllZero(g.loopSeName));
  EXPECT_TRUE(AllJunk(g.layerName));
  EXPECT_TRUE(AllJunk(g.spriteName));
  EXPECT_TRUE(AllJunk(g.bgmName));
  EXPECT_TRUE(AllJunk(g.returnMode));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g_SeChannel[i], nullptr) << "effect channel " << i;
  EXPECT_NE(g_SeChannel[4], nullptr) << "channels past 3 are kept";

  std::ifstream in(h_.dir().path() / "save" / "Config.dat", std::ios::binary);
  ASSERT_TRUE(in) << "Config.dat written on entry";
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size is asserted first because memcmp reads sizeof(SystemData) bytes from the string.
  ASSERT_EQ(bytes.size(), sizeof(SystemData));
  // This compares with memory as it stands after entry, so it would still pass if entry had
  // changed both copies. The next check ties the file to the 77 set beforehand.
  EXPECT_EQ(std::memcmp(bytes.data(), &g_SystemData, sizeof(SystemData)), 0);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 77);
}

TEST_F(SetupTest, WindowPicturesAreReloadedOnlyWhereLoadedAndTheSlotsFilled) {
  // The pointer is cleared after the delete because entry decides by it whether there is a picture
  // to reload.
  delete g_WindowPDib;
  g_WindowPDib = nullptr;
  EnterTitle();
  EXPECT_NE(g_WindowDib, nullptr);
  EXPECT_NE(g_WindowWDib, nullptr);
  EXPECT_EQ(g_WindowPDib, nullptr) << "one that was not loaded stays unloaded";
  ASSERT_NE(cdib[0], nullptr);
  // The mask drops the top byte, so only the colour is compared.
  EXPECT_EQ(cdib[0]->GetPixel(5, 5) & 0xFFFFFF, kStart) << "slot 0 is the screen on entry";
  ASSERT_NE(cdib[10], nullptr);
  EXPECT_EQ(cdib[10]->GetPixel(5, 5) & 0xFFFFFF, kTitleBg) << "slot 10 copies the background";
  EXPECT_EQ(cdib[7]->GetWidth(), 578);
  EXPECT_EQ(cdib[8], nullptr);
}

TEST_F(SetupTest, ExtrasUnlockCountsTheEndingsSeen) {
  // Any nonzero flag counts as one ending, whatever its value. 255 and 1 give 2, where an 8-bit
  // sum would wrap to 0 and a count of set bits would give 9.
  struct Case {
    std::uint8_t flags[8];
    int unlocked;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {{0, 0, 1, 0, 0, 0, 0, 0}, 1},
      {{128, 128, 0, 0, 0, 0, 0, 0}, 2},  // a byte sum would wrap to 0
      {{255, 1, 0, 0, 0, 0, 0, 0}, 2},
      {{1, 1, 1, 1, 1, 1, 1, 1}, 8},
  };
  bool first = true;
  for (const Case& c : cases) {
    // The flags are set before entry because the count is taken on the way in; each later case
    // therefore enters the title again.
    std::memcpy(g_SystemData.endingSeen, c.flags, sizeof c.flags);
    if (first)
      EnterTitle();
    else
      ReenterTitle();
    first = false;
    EXPECT_EQ(title().extrasUnlocked, c.unlocked);
  }
}

TEST_F(SetupTest, TitleMusicIsKeptRestartedOrLeftOffAsTheCurrentMusicAndSettingSay) {
  // Kept or not depends on the name alone, compared without regard to case. bgmOff matters only
  // when the music has to change: bgm03 with it set is stopped and nothing starts, while bgm14a
  // plays on.
  struct Case {
    const char* current;  // CScenario::bgmNameCopy before, null for none
    bool channel;         // a music channel plays before
    std::uint8_t bgmOff;
    bool kept;            // the same channel goes on
    bool playing;         // a channel exists after
  } cases[] = {
      {"bgm14a.ogg", true, 0, true, true},
      {"BGM14A.OGG", true, 0, true, true},
      {"bgm03.ogg", true, 0, false, true},
      {nullptr, false, 0, false, true},
      {"bgm03.ogg", true, 1, false, false},
      {"bgm14a.ogg", true, 1, true, true},
  };
  EnterTitle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current ? c.current : "none");
    SCOPED_TRACE(c.bgmOff);
    CScenario& s = *g_Scenario;
    // The scenario's name is a new[] string, so it is freed with delete[] and replaced by one
    // allocated the same way, with room for the terminator.
    delete[] s.bgmNameCopy;
    s.bgmNameCopy = nullptr;
    if (c.current) {
      s.bgmNameCopy = new char[std::strlen(c.current) + 1];
      std::strcpy(s.bgmNameCopy, c.current);
    }
    if (g_BgmChannel) {
      // The timer is killed while the channel still exists, and the pointer is cleared so that a
      // case without a channel starts from null.
      g_BgmChannel->KillFadeTimer();
      delete g_BgmChannel;
      g_BgmChannel = nullptr;
    }
    if (c.channel) {
      g_BgmChannel = new CBgmChannel;
      // The mark tells a kept channel from a new one more surely than the pointer would, since a
      // new channel may be allocated at the address just freed.
      g_BgmChannel->fadeDuration = 4321;  // a mark the channel keeps while it lives
    }
    g_SystemData.bgmOff = c.bgmOff;
    ReenterTitle();
    EXPECT_EQ(g_BgmChannel != nullptr, c.playing);
    if (g_BgmChannel) {
      EXPECT_EQ(g_BgmChannel->fadeDuration == 4321u, c.kept);
    }
    ASSERT_NE(s.bgmNameCopy, nullptr);
    // A kept name must keep its spelling too: BGM14A.OGG stays in capitals, which shows that entry
    // did not write the name again.
    if (c.kept)
      EXPECT_STREQ(s.bgmNameCopy, c.current);
    else
      EXPECT_STREQ(s.bgmNameCopy, "bgm14a.ogg") << "named even with the music off";
  }
  // The settings are global and the last case leaves the music off.
  g_SystemData.bgmOff = 0;
}

}  // namespace
}  // namespace velmora::test
