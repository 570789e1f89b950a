// The music room: its track table, the room as it opens (the title's track lit
// and taken for playing, the music untouched), what each transport button and
// a track click do for each play state with the music on and off, the
// highlights, and the music kept or replaced across the tabs and the way back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screens/cg_gallery_screen.h"
#include "screens/music_room_screen.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "tests/extras/extras_fixture.h"

namespace velmora::test {
namespace {

// Top left corner of a track's row on the screen, 13 rows to a column: track 20 is column 1, row
// 7, so (423, 284).
POINT TrackAt(int i) { return POINT{26 + 397 * (i / 13), 67 + 31 * (i % 13)}; }
// Top left corner of a transport button: 0 is previous, 1 play/stop, 2 next, at x 224, 334 and
// 444.
POINT ButtonAt(int k) { return POINT{224 + 110 * k, 498}; }

// The scenario's name is a new[] array, so the old one is freed and a fresh copy put in its place.
// A null name leaves the pointer null.
void SetName(const char* name) {
  delete[] g_Scenario->bgmNameCopy;
  g_Scenario->bgmNameCopy = nullptr;
  if (!name) return;
  const std::size_t n = std::strlen(name) + 1;
  g_Scenario->bgmNameCopy = new char[n];
  std::memcpy(g_Scenario->bgmNameCopy, name, n);
}
// With the channel gone ClickLength() gives -1, until a later click puts a new sound there.
void DropClick() {
  delete g_SeChannel[0];
  g_SeChannel[0] = nullptr;
}

class MusicRoom : public ExtrasTest {
 protected:
  static CMusicRoomScreen& room() { return *g_MusicRoomScreen; }
  // Takes the room through its set-up frame (state 1) and the skipped fade to state 2, where the
  // tests begin. A failed ASSERT here leaves this helper but not the test that called it.
  void Open() {
    Enter(MODE_MUSIC_ROOM);
    ASSERT_NE(g_MusicRoomScreen, nullptr);
    ASSERT_EQ(room().state, 1);
    SkipFade();
    ASSERT_EQ(room().state, 2);
  }
  // The play/stop button's cell on the screen.
  static std::uint32_t PlayButton() { return ScreenPixel(ButtonAt(1).x + 40, ButtonAt(1).y + 17); }
  static std::uint32_t Row(int i) { return ScreenPixel(TrackAt(i).x + 100, TrackAt(i).y + 12); }
};

// The samples take in both sides of the column break, tracks 12 and 13, and the last track, 25.
TEST(MusicRoomTables, ListTwentySixTracksThenFourEmpty) {
  const std::pair<int, const char*> cases[] = {{0, "bgm01a.ogg"}, {8, "bgm05.ogg"},  {12, "bgm08b.ogg"},
                                               {13, "bgm09.ogg"},  {20, "bgm14a.ogg"}, {25, "opa.ogg"}};
  for (auto [i, name] : cases) EXPECT_STREQ(g_MusicRoomTracks[i], name) << i;
  for (int i = 26; i < 30; ++i) EXPECT_EQ(g_MusicRoomTracks[i], nullptr) << i;
}

TEST_F(MusicRoom, OpensWithTheTitleTrackLitAndPlayingWhateverTheChannelDoes) {
  // This is track 8, yet track 20 must be lit: the highlight does not follow the name of the
  // music.
  SetName("bgm05.ogg");
  Open();
  EXPECT_EQ(g_BgmChannel, nullptr) << "the room starts no music";
  EXPECT_STREQ(g_Scenario->bgmNameCopy, "bgm05.ogg");
  EXPECT_EQ(room().currentTrack, 20);
  EXPECT_EQ(room().playing, 1);
  for (int i = 0; i < kMusicRoomTracks; ++i) EXPECT_EQ(Row(i), i == 20 ? LitColour(20) : kBase) << i;
  // This button is sampled near its top left corner and the third one at (94, 34), the last pixel
  // of a 95 x 35 cell, so a shifted or cropped cell shows up.
  EXPECT_EQ(ScreenPixel(ButtonAt(0).x + 1, ButtonAt(0).y + 1), ButtonColour(0, false));
  EXPECT_EQ(PlayButton(), ButtonColour(95, false));
  EXPECT_EQ(ScreenPixel(ButtonAt(2).x + 94, ButtonAt(2).y + 34), ButtonColour(190, false));
  EXPECT_EQ(ScreenPixel(383, 573), TabColour(1));
  EXPECT_EQ(ScreenPixel(665, 573), kTabLit);
  EXPECT_EQ(room().trackRect[25].left, 423);
  EXPECT_EQ(room().trackRect[25].bottom, 67 + 31 * 12 + 25);

  // hovering another row frames it; the lit row takes no frame
  HoverAt(TrackAt(3).x + 5, TrackAt(3).y + 5);
  // The frame is 354 x 29 around a 350 x 25 row, so its two-pixel rim lies outside the row and one
  // pixel up and left of the corner hits it.
  EXPECT_EQ(ScreenPixel(TrackAt(3).x - 1, TrackAt(3).y - 1), kRowFrame);
  HoverAt(TrackAt(20).x + 5, TrackAt(20).y + 5);
  EXPECT_EQ(ScreenPixel(TrackAt(3).x - 1, TrackAt(3).y - 1), kBase);
  EXPECT_EQ(ScreenPixel(TrackAt(20).x - 1, TrackAt(20).y - 1), kBase);
  EXPECT_EQ(Row(20), LitColour(20));
  HoverAt(ButtonAt(1).x + 5, ButtonAt(1).y + 5);
  EXPECT_EQ(PlayButton(), ButtonColour(95, true));
  HoverAt(5, 5);
  EXPECT_EQ(PlayButton(), ButtonColour(95, false));
}

// Runs all sixteen combinations of action, play state and music switch. Previous and next move the
// highlight either way, but start a track only while playing and click only while stopped.
// Play/stop clicks each time, and a track click makes no click sound and ends up playing. With the
// music off no track starts, though highlight and play state change just the same.
TEST_F(MusicRoom, TransportAndTrackClicksOverPlayStateAndMusicSwitch) {
  // The first three values double as button indices for ButtonAt, so their order must match the
  // buttons on the screen.
  enum Action { kPrevious, kPlayStop, kNext, kTrack };
  struct Case {
    Action action;
    bool playing, musicOff;
    int started;  // track started, -1 none
    bool click;
    int lit;
    bool playingAfter;
  };
  const Case cases[] = {
      {kPrevious, true, false, 19, false, 19, true},   {kPrevious, false, false, -1, true, 19, false},
      {kPrevious, true, true, -1, false, 19, true},    {kPrevious, false, true, -1, true, 19, false},
      {kNext, true, false, 21, false, 21, true},       {kNext, false, false, -1, true, 21, false},
      {kNext, true, true, -1, false, 21, true},        {kNext, false, true, -1, true, 21, false},
      {kPlayStop, true, false, -1, true, 20, false},   {kPlayStop, false, false, 20, true, 20, true},
      {kPlayStop, true, true, -1, true, 20, false},    {kPlayStop, false, true, -1, true, 20, true},
      {kTrack, true, false, 5, false, 5, true},        {kTrack, false, false, 5, false, 5, true},
      {kTrack, true, true, -1, false, 5, true},        {kTrack, false, true, -1, false, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.action << " playing " << c.playing << " off " << c.musicOff);
    g_SystemData.bgmOff = c.musicOff ? 1 : 0;
    Open();
    // The room opens as playing, so the stopped cases have to press stop first.
    if (!c.playing) {
      ClickAt(ButtonAt(1).x + 5, ButtonAt(1).y + 5);  // stop
      ASSERT_EQ(room().playing, 0);
    }
    // Removes the sound left by the stop click, so that ClickLength() speaks for the tested click
    // alone.
    DropClick();
    // A marker name: if it survives the click, no track was started.
    SetName("old.ogg");
    const POINT at = c.action == kTrack ? TrackAt(5) : ButtonAt(c.action);
    ClickAt(at.x + 5, at.y + 5);
    // The room must have used up the click, since ClickAt does not release the button.
    EXPECT_EQ(mouse().lButton, 0);
    if (c.started >= 0) {
      EXPECT_EQ(MusicLength(), TrackLength(c.started));
      EXPECT_STREQ(g_Scenario->bgmNameCopy, g_MusicRoomTracks[c.started]);
    } else {
      EXPECT_EQ(MusicLength(), -1);
      EXPECT_STREQ(g_Scenario->bgmNameCopy, "old.ogg") << "no track started";
    }
    EXPECT_EQ(ClickLength(), c.click ? kTabSeLength : -1);
    EXPECT_EQ(room().currentTrack, c.lit);
    EXPECT_EQ(room().playing, c.playingAfter ? 1 : 0);
    // Row 5 is the clicked track, 19 and 21 are the neighbours reached by previous and next, and
    // 20 is where the room opens.
    for (int i : {5, 19, 20, 21}) EXPECT_EQ(Row(i), i == c.lit ? LitColour(i) : kBase) << "row " << i;
    const bool onPlay = c.action == kPlayStop;
    // Cell 95 shows while playing and 285 while stopped. The hovered version is due only when the
    // cursor was left on this button.
    EXPECT_EQ(PlayButton(), ButtonColour(c.playingAfter ? 95 : 285, onPlay));
    // Leaves the room for one frame so that the next Open() enters it afresh. Deleting the channel
    // brings MusicLength() back to -1 for the cases that start nothing.
    g_GameMain->mode = MODE_TITLE;
    NextFrame();
    delete g_BgmChannel;
    g_BgmChannel = nullptr;
  }
}

TEST_F(MusicRoom, TheLitTrackClickedAgainStartsOverAndTheListWraps) {
  Open();
  // Name and channel are set as if track 20 were already on. The click must open it all the same,
  // which the length of 5000 samples proves.
  SetName("bgm14a.ogg");
  CBgmChannel* before = g_BgmChannel = new CBgmChannel;
  ClickAt(TrackAt(20).x + 5, TrackAt(20).y + 5);
  ASSERT_NE(g_BgmChannel, nullptr);
  EXPECT_EQ(MusicLength(), TrackLength(20)) << "a new channel, opened on the same track";
  (void)before;
  ClickAt(TrackAt(0).x + 5, TrackAt(0).y + 5);
  ClickAt(ButtonAt(0).x + 5, ButtonAt(0).y + 5);  // previous from the first
  EXPECT_EQ(room().currentTrack, 25);
  EXPECT_EQ(MusicLength(), TrackLength(25));
  EXPECT_EQ(Row(25), LitColour(25));
  EXPECT_EQ(Row(0), kBase);
  ClickAt(ButtonAt(2).x + 5, ButtonAt(2).y + 5);  // next from the last
  EXPECT_EQ(room().currentTrack, 0);
  EXPECT_EQ(MusicLength(), TrackLength(0));
}

TEST_F(MusicRoom, TabsKeepTheMusicAndTheGalleryKeepsOrReplacesIt) {
  // a track other than the title's: the gallery starts the title's music
  Open();
  ClickAt(TrackAt(8).x + 5, TrackAt(8).y + 5);  // bgm05.ogg
  // Six bytes take in the terminator. The name is a marker that shows whether the tab click clears
  // it.
  std::memcpy(g_GameMain->bgmName, "bgm01", 6);
  ClickAt(390, 580);
  EXPECT_EQ(g_GameMain->mode, MODE_CG_GALLERY);
  EXPECT_EQ(ClickLength(), kTabSeLength);
  EXPECT_EQ(MusicLength(), TrackLength(8)) << "the tab leaves the music on";
  EXPECT_STREQ(g_GameMain->bgmName, "bgm01");
  // The tab click changes just the mode; the music is replaced when the gallery's own first frame
  // runs, from 3800 samples (track 8) to 5000 (track 20).
  FrameAt(T0 + 1000);
  ASSERT_NE(g_CgGalleryScreen, nullptr);
  EXPECT_EQ(MusicLength(), TrackLength(20));
  EXPECT_STREQ(g_Scenario->bgmNameCopy, "bgm14a.ogg");

  // the title's track itself goes on playing in the gallery
  g_GameMain->mode = MODE_MUSIC_ROOM;
  NextFrame();
  SkipFade();
  ClickAt(TrackAt(20).x + 5, TrackAt(20).y + 5);
  // The pointer is kept because a restarted track 20 would have the same length; the same channel
  // object shows that the music ran on.
  CBgmChannel* playing = g_BgmChannel;
  ClickAt(530, 580);
  EXPECT_EQ(g_GameMain->mode, MODE_SCENE_REPLAY);
  g_GameMain->mode = MODE_CG_GALLERY;
  NextFrame();
  EXPECT_EQ(g_BgmChannel, playing);
}

TEST_F(MusicRoom, TheWayBackStopsTheMusicAndForgetsItsNameUnlessNothingPlays) {
  for (bool rightClick : {false, true}) {
    SCOPED_TRACE(rightClick);
    Open();
    ClickAt(TrackAt(3).x + 5, TrackAt(3).y + 5);
    ASSERT_NE(g_BgmChannel, nullptr);
    // Set after the track click, so that only the way back can be what empties it.
    std::memcpy(g_GameMain->bgmName, "bgm01", 6);
    if (rightClick)
      RightClick();
    else
      ClickAt(740, 30);
    EXPECT_EQ(room().state, 5);
    EXPECT_EQ(ClickLength(), kBackSeLength);
    EXPECT_EQ(g_BgmChannel, nullptr);
    EXPECT_EQ(g_Scenario->bgmNameCopy, nullptr);
    EXPECT_EQ(g_GameMain->bgmName[0], 0);
    // Half a second takes the room from state 5 to state 4, and one more frame then hands over to
    // the title.
    FrameAt(h_.clock().Now() + 500);
    EXPECT_EQ(room().state, 4);
    NextFrame();
    EXPECT_EQ(g_GameMain->mode, MODE_TITLE);
  }
  // stopped first: there is nothing to stop on the way back
  Open();
  ClickAt(ButtonAt(1).x + 5, ButtonAt(1).y + 5);
  // Written after the stop click, so its survival shows that the way back skipped the whole
  // stopping step, name included.
  std::memcpy(g_GameMain->bgmName, "bgm01", 6);
  ClickAt(740, 30);
  EXPECT_STREQ(g_GameMain->bgmName, "bgm01");
}

}  // namespace
}  // namespace velmora::test
