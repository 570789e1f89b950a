// The CG gallery's pages: thumbnails of the CGs seen, locked tiles, the
// variant counters, the page buttons, the tabs and the way back, the music it
// keeps or starts; and the name table the scenario marks seen flags through.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scenario/picture_tables.h"
#include "screens/cg_gallery_screen.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "tests/extras/extras_fixture.h"
#include "tests/support/golden.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {
namespace {

// Slots run left to right, four to a row and three rows to a page, 196 pixels apart across and 151
// down. Slot 7 is column 3 of row 1, so its corner is at (604, 231).
POINT SlotAt(int s) { return POINT{16 + 196 * (s % 4), 80 + 151 * (s / 4)}; }
// CG numbers count from 1 while the flags count from 0, with ten flags to each CG: See(56, 2) sets
// cgSeen[552].
void See(int cg, int column) { g_SystemData.cgSeen[(cg - 1) * 10 + column] = 1; }

class Gallery : public ExtrasTest {
 protected:
  static CCgGalleryScreen& gallery() { return *g_CgGalleryScreen; }
  // Stops in state 1, while the page is still dissolving in, for tests that look at the fade or
  // need only the entry; Open goes on to state 2, where the page answers the mouse.
  void EnterGallery() {
    Enter(MODE_CG_GALLERY);
    ASSERT_NE(g_CgGalleryScreen, nullptr);
    ASSERT_EQ(gallery().state, 1);
  }
  void Open() {
    EnterGallery();
    SkipFade();
    ASSERT_EQ(gallery().state, 2);
  }
  // The counter of slot s shows seen/total (total 0: only the seen digit).
  void ExpectCounter(int s, int seen, int total) {
    const POINT p = SlotAt(s);
    // The offsets pick out one part of the counter each: the seen digit at 145, the slash at 160,
    // the total at 172, and the bare plate near the top edge at (150, 1).
    EXPECT_EQ(ScreenPixel(p.x + 145, p.y + 8), DigitColour(seen)) << "slot " << s;
    if (total == 0) return;
    EXPECT_EQ(ScreenPixel(p.x + 160, p.y + 8), kSlash) << "slot " << s;
    EXPECT_EQ(ScreenPixel(p.x + 172, p.y + 8), DigitColour(total)) << "slot " << s;
    EXPECT_EQ(ScreenPixel(p.x + 150, p.y + 1), kPlate) << "slot " << s;
  }
  // Samples the same four points as ExpectCounter, so they must move together. The caller passes
  // the colour that should show there instead: kLocked on a locked tile, kBase on a blank slot.
  void ExpectNoCounter(int s, std::uint32_t under) {
    const POINT p = SlotAt(s);
    for (auto [dx, dy] : {std::pair{145, 8}, std::pair{160, 8}, std::pair{172, 8}, std::pair{150, 1}})
      EXPECT_EQ(ScreenPixel(p.x + dx, p.y + dy), under) << "slot " << s;
  }
};

TEST(GalleryTables, EveryNameMarksItsOwnRowAndColumnThroughTheEventPictureCommand) {
  Harness h;
  ASSERT_TRUE(h.Start());
  std::string text;
  int names = 0;
  for (int row = 0; row < kCgTableRows; ++row)
    for (int c = 0; c < kCgTableColumns && g_CgFileTable[row][c]; ++c) {
      text += std::string("SCR_LOAD_EVENT_CG slot=2 \"") + g_CgFileTable[row][c] + "\"\n";
      ++names;
    }
  text += "SCR_END\n";
  tools::ScriptAssembly a = tools::AssembleScriptText(text, "allcg.s");
  ASSERT_TRUE(a.ok()) << a.ErrorText();
  h.dir().Write("script/allcg.s", std::string(a.file.begin(), a.file.end()));
  // Cleared first, so that each flag found set afterwards comes from this script.
  std::memset(g_SystemData.cgSeen, 0, sizeof g_SystemData.cgSeen);
  g_Scenario->replayMode = 0;
  g_Scenario->LoadScript("allcg.s");
  g_GameMain->mode = MODE_SCRIPT;
  // Allows two frames for each name; SCR_END leading to the title ends the loop early, and the
  // assertion after it tells that from running out of frames.
  for (int frame = 0; frame < 2 * names && g_GameMain->mode != MODE_TITLE; ++frame) h.RunFrames(1);
  ASSERT_EQ(g_GameMain->mode, MODE_TITLE);
  EXPECT_EQ(names, 178);
  // every flag of a name is set, and no other
  for (int row = 0; row < 110; ++row)
    for (int c = 0; c < kCgTableColumns; ++c) {
      // The rows run past the table's end on purpose: a flag set there, or in a column without a
      // name, fails the test.
      const bool named = row < kCgTableRows && g_CgFileTable[row][c];
      EXPECT_EQ(g_SystemData.cgSeen[row * 10 + c], named ? 1 : 0) << row << "," << c;
    }
}

TEST_F(Gallery, MiddlePageShowsSeenThumbnailsWithCountersAndLockedTiles) {
  g_SystemData.galleryPage = 4;  // CGs 49 to 60
  See(49, 0);
  // Page 4 starts at CG 49, so a CG's slot is its number less 49: 51 is slot 2, 56 slot 7 and 58
  // slot 9. CG 51 has only its second variant seen, which is enough to unlock the tile.
  See(51, 1);
  See(56, 0);
  See(56, 2);
  g_SystemData.cgSeen[(58 - 1) * 10 + 5] = 1;  // a flag on a column without a picture
  EnterGallery();
  // the page dissolves in from what the screen showed
  FrameAt(T0 + 250);
  // Half-way through the 500 ms fade the page must still be in state 1.
  EXPECT_EQ(gallery().state, 1);
  FrameAt(T0 + 500);
  ASSERT_EQ(gallery().state, 2);
  EXPECT_EQ(gallery().page, 4);

  for (int s = 0; s < 12; ++s) {
    const bool unlocked = s == 0 || s == 2 || s == 7;
    const std::uint32_t want = unlocked ? ThumbColour(4, s) : kLocked;
    EXPECT_EQ(ScreenPixel(SlotAt(s).x + 90, SlotAt(s).y + 60), want) << "slot " << s;
    EXPECT_EQ(ScreenPixel(SlotAt(s).x + 179, SlotAt(s).y + 134), want) << "slot " << s;
    // One pixel outside the tile's corner, where a hover frame would show.
    EXPECT_EQ(ScreenPixel(SlotAt(s).x - 1, SlotAt(s).y - 1), kBase) << "no hover frame";
    if (!unlocked) ExpectNoCounter(s, kLocked);
  }
  ExpectCounter(0, 1, 1);
  ExpectCounter(2, 1, 2);
  ExpectCounter(7, 2, 3);
  EXPECT_EQ(gallery().unlockSum[9], 0) << "CG 58's flag on an empty column is not a seen variant";
  // the current page's marker, the gallery tab lit, the others plain
  EXPECT_EQ(ScreenPixel(501 + 24 * 4 + 17, 18 + 17), MarkerColour(4));
  EXPECT_EQ(ScreenPixel(501 + 24 * 3 + 5, 18 + 17), kBase);
  EXPECT_EQ(ScreenPixel(383, 573), kTabLit);
  EXPECT_EQ(ScreenPixel(524, 573), TabColour(2));
  EXPECT_EQ(ScreenPixel(791, 591), TabColour(3));
  EXPECT_EQ(ScreenPixel(735, 25), kBase);
  // Compared before the mouse moves, so the golden picture holds no hover frame.
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "gallery_page5_seen"));

  // a locked slot does not react; a seen one takes the frame
  HoverAt(SlotAt(9).x + 20, SlotAt(9).y + 20);
  EXPECT_EQ(gallery().hoverThumb, 0);
  EXPECT_EQ(ScreenPixel(SlotAt(9).x - 2, SlotAt(9).y - 2), kBase);
  HoverAt(SlotAt(7).x + 20, SlotAt(7).y + 20);
  // hoverThumb holds the slot plus one, since 0 means that no thumbnail is hovered.
  EXPECT_EQ(gallery().hoverThumb, 8);
  EXPECT_EQ(ScreenPixel(SlotAt(7).x - 2, SlotAt(7).y - 2), kThumbFrame);
  ExpectCounter(7, 2, 3);
  HoverAt(5, 5);
  EXPECT_EQ(ScreenPixel(SlotAt(7).x - 2, SlotAt(7).y - 2), kBase) << "the frame is erased";
  // Erasing the frame must leave the thumbnail and its counter in place.
  EXPECT_EQ(ScreenPixel(SlotAt(7).x + 90, SlotAt(7).y + 60), ThumbColour(4, 7));
  ExpectCounter(7, 2, 3);
}

TEST_F(Gallery, LastPageHasFiveCgsAndBlankSlotsPastTheTable) {
  g_SystemData.galleryPage = 8;  // CGs 97 to 101
  See(97, 0);
  See(101, 0);
  g_SystemData.cgSeen[105 * 10] = 1;  // set by index past the table's last CG
  Open();
  for (int s = 0; s < 12; ++s) {
    // Three cases: slots 0 and 4 are seen, slots 1 to 3 are CGs still locked, and from slot 5 on
    // there is no CG, so the bare background shows.
    const std::uint32_t want = s == 0 || s == 4 ? ThumbColour(8, s) : s < 5 ? kLocked : kBase;
    EXPECT_EQ(ScreenPixel(SlotAt(s).x + 90, SlotAt(s).y + 60), want) << "slot " << s;
    if (s >= 5) ExpectNoCounter(s, kBase);
  }
  ExpectCounter(0, 1, 1);
  ExpectCounter(4, 1, 1);
  EXPECT_EQ(ScreenPixel(501 + 24 * 8 + 17, 18 + 17), MarkerColour(8));
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "gallery_page9_seen"));
  HoverAt(SlotAt(9).x + 20, SlotAt(9).y + 20);
  // Row 105 counts from 0 and the page starts at row 96, which puts the stray flag at slot 9.
  EXPECT_EQ(gallery().hoverThumb, 0) << "the slot of row 105 stays blank";
  ClickAt(SlotAt(9).x + 20, SlotAt(9).y + 20);
  EXPECT_EQ(gallery().state, 2);
  EXPECT_EQ(ClickLength(), -1);
}

TEST_F(Gallery, APageOutsideTheNineOpensTheFirstAndIsKeptWhenLeaving) {
  See(1, 0);
  for (int bad : {9, 200}) {
    SCOPED_TRACE(bad);
    g_SystemData.galleryPage = static_cast<std::uint8_t>(bad);
    Open();
    EXPECT_EQ(gallery().page, 0);
    EXPECT_EQ(ScreenPixel(SlotAt(0).x + 90, SlotAt(0).y + 60), ThumbColour(0, 0));
    // Leaves the gallery by setting the mode and running a frame, so that the next Open enters it
    // afresh and reads galleryPage again.
    g_GameMain->mode = MODE_TITLE;
    NextFrame();
  }
  g_SystemData.galleryPage = 5;
  Open();
  ClickAt(508 + 24 * 2 + 5, 30);  // page 3
  // The click only puts the gallery in state 9; the page itself turns in the next frame.
  EXPECT_EQ(gallery().state, 9);
  EXPECT_EQ(ClickLength(), kTabSeLength);
  NextFrame();
  EXPECT_EQ(gallery().page, 2);
  RightClick();
  EXPECT_EQ(gallery().state, 8);
  FrameAt(h_.clock().Now() + 500);
  EXPECT_EQ(gallery().state, 4);
  NextFrame();
  EXPECT_EQ(g_GameMain->mode, MODE_TITLE);
  // 5 was stored before opening, so 2 can only be the page turned to inside the gallery.
  EXPECT_EQ(g_SystemData.galleryPage, 2);
}

TEST_F(Gallery, PageButtonsLightWhenHoveredTurnThePageAndTheCurrentOneIsInert) {
  See(13, 0);  // page 1, slot 0
  See(5, 0);   // page 0, slot 4
  Open();
  // Both points lie on buttons 24 pixels apart: page 0 at x 513 and page 1 at x 537.
  const int current = 508 + 5, other = 508 + 24 + 5;
  HoverAt(current, 30);
  EXPECT_EQ(gallery().hoverPage, 0);
  ClickAt(current, 30);
  EXPECT_EQ(gallery().state, 2);
  EXPECT_EQ(ClickLength(), -1);
  mouse().lButton = 0;
  HoverAt(other, 30);
  // Like hoverThumb, hoverPage is the page plus one; the current page's button reports 0, as if
  // nothing were hovered.
  EXPECT_EQ(gallery().hoverPage, 2);
  EXPECT_EQ(ScreenPixel(501 + 24 + 30, 18 + 30), MarkerColour(1));
  HoverAt(5, 5);
  EXPECT_EQ(ScreenPixel(501 + 24 + 30, 18 + 30), kBase);
  ClickAt(other, 30);
  NextFrame();
  EXPECT_EQ(gallery().state, 2);
  EXPECT_EQ(gallery().page, 1);
  EXPECT_EQ(ScreenPixel(SlotAt(0).x + 90, SlotAt(0).y + 60), ThumbColour(1, 0));
  // Slot 4 showed CG 5's thumbnail on page 0 and is the unseen CG 17 here, so a tile left over
  // from the old page would be noticed.
  EXPECT_EQ(ScreenPixel(SlotAt(4).x + 90, SlotAt(4).y + 60), kLocked);
  ExpectCounter(0, 1, 1);
  EXPECT_EQ(ScreenPixel(501 + 24 + 17, 18 + 17), MarkerColour(1));
  EXPECT_EQ(ScreenPixel(501 + 17, 18 + 30), kBase) << "the old page's marker is gone";
}

TEST_F(Gallery, TabsLeadToTheOtherExtrasAndTheBackButtonGlowsToTheTitle) {
  struct Case {
    int x, y, left;
    std::uint8_t mode;
    int sound;
  };
  const Case cases[] = {{530, 580, 523, MODE_SCENE_REPLAY, kTabSeLength},
                         {670, 580, 664, MODE_MUSIC_ROOM, kTabSeLength}};
  for (const Case& c : cases) {
    Open();
    HoverAt(c.x, c.y);
    EXPECT_EQ(ScreenPixel(c.left - 1, 571), kTabFrame);
    EXPECT_EQ(ScreenPixel(c.left + 1, 573), TabColour(c.mode == MODE_SCENE_REPLAY ? 2 : 3));
    ClickAt(c.x, c.y);
    // A tab changes the mode at once, whereas the back button below first fades for 500 ms in
    // state 8 and passes through state 4.
    EXPECT_EQ(g_GameMain->mode, c.mode);
    EXPECT_EQ(ClickLength(), c.sound);
    g_GameMain->mode = MODE_TITLE;
    NextFrame();
  }
  Open();
  HoverAt(390, 580);
  EXPECT_EQ(gallery().hoverTab, 0) << "the gallery's own tab";
  HoverAt(740, 30);
  EXPECT_EQ(ScreenPixel(740, 30), kBackLit);
  ClickAt(740, 30);
  EXPECT_EQ(gallery().state, 8);
  EXPECT_EQ(ClickLength(), kBackSeLength);
  const DWORD start = h_.clock().Now();
  FrameAt(start + 100);
  EXPECT_EQ(gallery().state, 8);
  FrameAt(start + 500);
  EXPECT_EQ(gallery().state, 4);
  // The button's glow must be gone by the fade's last frame, while the gallery is still up.
  EXPECT_EQ(ScreenPixel(740, 30), kBase);
  NextFrame();
  EXPECT_EQ(g_GameMain->mode, MODE_TITLE);
  for (int slot : {1, 2, 3, 4, 5, 6, 7, 8, 11}) EXPECT_EQ(cdib[slot], nullptr) << slot;
}

TEST_F(Gallery, TheTitleMusicGoesOnAndAnyOtherIsReplacedByIt) {
  // the title's music plays: it is kept
  g_SystemData.bgmOff = 0;
  delete[] g_Scenario->bgmNameCopy;
  // The name is a new[] array that is freed with delete[], so the test replaces it the same way,
  // with room for the closing zero: ten letters and one.
  g_Scenario->bgmNameCopy = new char[11];
  // Written in capitals, so keeping the channel also shows that the names are compared without
  // regard to case.
  std::memcpy(g_Scenario->bgmNameCopy, "BGM14A.ogg", 11);
  CBgmChannel* kept = g_BgmChannel = new CBgmChannel;
  EnterGallery();
  EXPECT_EQ(g_BgmChannel, kept);
  g_GameMain->mode = MODE_TITLE;
  NextFrame();
  // a music-room track: the title's music starts in its place
  delete[] g_Scenario->bgmNameCopy;
  g_Scenario->bgmNameCopy = new char[10];
  std::memcpy(g_Scenario->bgmNameCopy, "bgm05.ogg", 10);
  EnterGallery();
  EXPECT_EQ(MusicLength(), TrackLength(20));
  // The name is now in small letters, the gallery's own spelling, so it was written anew along
  // with the change of track.
  EXPECT_STREQ(g_Scenario->bgmNameCopy, "bgm14a.ogg");
  g_GameMain->mode = MODE_TITLE;
  NextFrame();
  // with music off the track stops and nothing plays, but the name is taken
  g_SystemData.bgmOff = 1;
  delete[] g_Scenario->bgmNameCopy;
  g_Scenario->bgmNameCopy = new char[10];
  std::memcpy(g_Scenario->bgmNameCopy, "bgm05.ogg", 10);
  EnterGallery();
  EXPECT_EQ(g_BgmChannel, nullptr);
  EXPECT_STREQ(g_Scenario->bgmNameCopy, "bgm14a.ogg");
}

}  // namespace
}  // namespace velmora::test
