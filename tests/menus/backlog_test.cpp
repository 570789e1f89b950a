// The backlog: where each character of an entry goes (names, choice records,
// tags, ruby, inline pictures, wrapping, malformed markup), the first entry
// shown and how far keys, wheel and buttons move it, the voice replay rules,
// hover pictures, and both ways out. Every glyph of the fixture is one pixel
// of ink at its cell's top-left, so the expected points are pen positions
// worked out from the layout rules by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "graphics/glyph_renderer.h"
#include "scenario/scenario.h"
#include "screens/backlog_screen.h"
#include "shell/system_data.h"
#include "sound/ogg_source.h"
#include "sound/sound_channel.h"
#include "tests/menus/menu_fixture.h"
#include "tools/lib/ogg_writer.h"

namespace velmora::test {
namespace {

// Opens the backlog over hand-made history rows and compares pixels, state numbers and sound
// globals with values worked out beforehand. Layout tests draw a page straight onto an off-screen
// surface through Layout() and need no frames. The others go through Open(), which runs the mode
// until its fade in has ended, and then drive it with the mouse, the key state and the clock.
// History, settings and scenario fields are globals, so a looping test sets again whatever its
// cases change. Before a loop opens the screen again, it leaves the old one and runs the frame
// that returns to kStill.
constexpr std::uint32_t kBase = 0x182838;       // backlog_base.bmp, opaque
constexpr std::uint32_t kHighlight = 0x2050A0;  // backlog_w.bmp
// Each button has a colour of its own, so one sampled pixel tells which picture is on screen, or
// that none is.
constexpr std::uint32_t kLineUp = 0xA00005, kLineDown = 0xA00006, kPageUp = 0xA00007, kPageDown = 0xA00008,
                        kBack = 0xA00009;
// Only the green byte changes with the cell: n = 7 gives 0x100710.
std::uint32_t GaijiColour(int n) { return 0x100010u + (static_cast<std::uint32_t>(n) << 8); }
constexpr std::uint32_t kChoiceInk = 0xEF00FE;  // 0xF000FF after the renderer's blend

// All three rows are zeroed before the copy, so a short entry keeps no tail of a longer one set
// earlier, and an omitted name or voice reads as empty.
void SetEntry(int i, const std::string& text, const std::string& name = "", const std::string& voice = "") {
  std::memset(g_GameMain->historyText[i], 0, 256);
  std::memset(g_GameMain->historyName[i], 0, 256);
  std::memset(g_GameMain->historyVoice[i], 0, 256);
  std::memcpy(g_GameMain->historyText[i], text.data(), std::min<std::size_t>(text.size(), 256));
  std::memcpy(g_GameMain->historyName[i], name.data(), name.size());
  std::memcpy(g_GameMain->historyVoice[i], voice.data(), voice.size());
}

// The pointer must become null as well, because the tests read a null channel as "nothing was
// played".
void StopVoice() {
  delete g_VoiceChannel[0];
  g_VoiceChannel[0] = nullptr;
}

class Backlog : public MenuTest {
 protected:
  void WritePictures() override {
    WriteSheet(h, "system/backlog_base.bmp", 800, 600, {{0, 0, 800, 600, 0xFF000000u | kBase}});
    WriteSheet(h, "system/backlog_w.bmp", 718, 146, {{0, 0, 718, 146, 0xFF000000u | kHighlight}});
    // Four scroll buttons stacked in the left column, with the back button beside them from x 52.
    // The cells leave no gap in the column: 60 + 50 + 54 + 60 = 224, the sheet's height.
    WriteSheet(h, "system/backlog_p.bmp", 110, 224,
               {{0, 0, 52, 60, 0xFF000000u | kPageUp},
                {0, 60, 52, 50, 0xFF000000u | kLineUp},
                {0, 110, 52, 54, 0xFF000000u | kLineDown},
                {0, 164, 52, 60, 0xFF000000u | kPageDown},
                {52, 26, 58, 26, 0xFF000000u | kBack}});
    std::vector<Cell> gaiji;
    for (int n = 0; n < 10; ++n) gaiji.push_back({24 * n, 0, 24, 24, 0xFF000000u | GaijiColour(n)});
    WriteSheet(h, "system/gaiji.bmp", 240, 24, gaiji);
    const std::string tone = tools::EncodeOgg(tools::MakeTone(2205, 1, 22050, 660, 0.2), 1, 22050);
    h.dir().Write("se/sys_a002.ogg", tone);
    // missing.ogg is left out on purpose: the replay test needs a voice name that has no file.
    for (const char* v : {"aya001.ogg", "gor001.ogg", "fa1001.ogg", "ma1001.ogg", "xyz001.ogg"})
      h.dir().Write(std::string("voice/") + v, tone);
  }
  // The base set-up comes first because it starts the game, and the rows and settings written here
  // belong to the running game.
  void SetUp() override {
    MenuTest::SetUp();
    for (int i = 0; i < kHistoryRows; ++i) SetEntry(i, "");
    // Clicked() looks for exactly this value, so the two must change together.
    g_SystemData.seVolume = 37;
    g_SystemData.voiceOff = 0;
    g_SystemData.voiceOffGroup1 = g_SystemData.voiceOffGroup2 = 0;
  }
  // Opens the backlog over `count` entries and ends its fade in.
  CBacklogScreen& Open(int count) {
    // The count is set before the mode opens, since the first entry shown and maxTop follow from
    // it. The cursor waits at the corner until a test moves it.
    g_GameMain->historyCount = count;
    At(0, 0);
    OpenFrom(MODE_BACKLOG);
    Run();
    Skip();
    EXPECT_EQ(g_BacklogScreen->state, 2);
    return *g_BacklogScreen;
  }
  // The ink of the page drawn from top onto a surface of the base colour.
  Points Layout(int top = 0) {
    // Draws with a screen object of its own, so neither the running mode nor the clock takes part.
    // Ordinary ink is returned; choice ink and the picture sample are kept in members that the
    // next call overwrites.
    CDib page;
    page.Create(nullptr, 800, 600, 32);
    page.FillRect(0, 0, 800, 600, kBase);
    auto screen = std::make_unique<CBacklogScreen>();
    screen->DrawPage(&page, top);
    last_ = PixelsOf(&page, kChoiceInk);
    // After one double-byte character the pen is at 100 + 24 = 124 and the glyph behind an inline
    // picture lands at 150, so x 126 falls within the picture.
    gaiji7_ = Rgb(&page, 126, 42);
    return PixelsOf(&page, kInk);
  }
  // Whether the last action played the click sound (only a play sets the
  // class volume; a new channel may reuse an old one's address).
  static bool Clicked() {
    // Reading also resets the mark to -1, so each call reports only what happened since the one
    // before.
    const bool played = g_SeVolume == 37;
    g_SeVolume = -1;
    return played;
  }

  Points last_;
  std::uint32_t gaiji7_ = 0;
};

// The expected pens start at (100, 42) and rows lie 34 pixels apart. The wrap limit depends on the
// kind of character: 23 double-byte ones (46 bytes) end a row, while 52 one-byte ones still fit.
// 93 double-byte characters are 4 x 23 + 1, so the last one stands alone on a fifth row at 42 + 4
// x 34 = 178. Malformed markup must keep what was drawn before it and drop the rest of the entry.
TEST_F(Backlog, EntriesLayOutByThePenRules) {
  const std::string a = Sjis("あ"), i = Sjis("い");
  struct Case {
    const char* what;
    std::string text;
    Points ink;
  } cases[] = {
      {"double-byte characters from x 100", a + i, Row(100, 42, 2, 24)},
      {"one-byte characters advance half", "ab", Row(100, 42, 2, 12)},
      {"＄ flows on", a + Sjis("＄") + i, Row(100, 42, 2, 24)},
      {"↓ is skipped", a + Sjis("↓") + i, Row(100, 42, 2, 24)},
      {"a second ＄ is a glyph", a + Sjis("＄＄") + i, Row(100, 42, 3, 24)},
      {"a row breaks after 46 bytes", Repeat(a, 24), Row(100, 42, 23, 24) + Row(100, 76, 1, 24)},
      {"a kept 、 stays at the row's end", Repeat(a, 23) + Sjis("、") + i,
       Row(100, 42, 24, 24) + Row(100, 76, 1, 24)},
      {"52 one-byte characters fill a row", Repeat("a", 53), Row(100, 42, 52, 12) + Row(100, 76, 1, 12)},
      {"nothing clips to the box", Repeat(a, 93),
       Row(100, 42, 23, 24) + Row(100, 76, 23, 24) + Row(100, 110, 23, 24) + Row(100, 144, 23, 24) +
           Row(100, 178, 1, 24)},
      {"sound, frame, swap and voice tags are skipped",
       "#b(1)door#" + a + "#f(1)[2]#" + a + "#p(0)[x.bmp]400:(2)[y.bmp]200#" + a + "#v(1)aya001#" + a,
       Row(100, 42, 4, 24)},
      {"an unknown letter skips two bytes", "#q" + a, Row(100, 42, 1, 24)},
      {"a size tag sets the font for the rest", "#s16#" + a + i, Row(100, 42, 2, 16)},
      {"a size tag the font layer refuses is skipped", "#s9999#" + a + i, Row(100, 42, 2, 24)},
      {"an unclosed size tag ends the entry", a + "#s16" + i, Row(100, 42, 1, 24)},
      {"an unclosed sound tag ends the entry", a + "#b(1)door", Row(100, 42, 1, 24)},
      {"an unclosed swap group ends the entry", a + "#p(0)[x.bmp]400:(2)[y", Row(100, 42, 1, 24)},
      {"ruby over its base", "<" + Sjis("漢字") + "<" + Sjis("かんじ") + ">" + Sjis("です"),
       Row(100, 42, 2, 24) + Row(108, 32, 3, 12) + Row(148, 42, 2, 24)},
      {"an unclosed ruby ends the entry", "<" + Sjis("漢") + "<" + Sjis("かん"), Row(100, 42, 1, 24)},
      {"an inline picture after a double-byte character", a + Sjis("∬") + "07" + i,
       Row(100, 42, 1, 24) + Row(150, 42, 1, 24)},
      {"∬ after a one-byte character is a glyph", "a" + Sjis("∬") + "07",
       Row(100, 42, 1, 12) + Row(112, 42, 1, 24) + Row(136, 42, 2, 12)},
      {"∬ without both digits ends the entry", a + Sjis("∬") + "0", Row(100, 42, 1, 24)},
      {"a lead byte cut off at the end is not drawn", a + "\x82", Row(100, 42, 1, 24)},
      {"a kept character cut off at the end is not drawn", Repeat(a, 23) + "\x81", Row(100, 42, 23, 24)},
  };
  for (const Case& c : cases) {
    SetEntry(0, c.text);
    EXPECT_EQ(Layout(), c.ink) << c.what;
  }
  // Drawn once more because each Layout() call overwrites gaiji7_, and the last case of the table
  // has no picture.
  SetEntry(0, a + Sjis("∬") + "07" + i);
  Layout();
  EXPECT_EQ(gaiji7_, GaijiColour(7));
}

TEST_F(Backlog, NamesAreCentredByLengthAndChoicesSitOnOneLine) {
  SetEntry(0, Sjis("あ"), Sjis("探偵"));
  SetEntry(1, Sjis("い"), Sjis("探偵助手"));
  // The ※ at both ends makes this a choice record. It is drawn in the choice ink, so the first
  // expectation has no points for it and last_ holds them. The spaces still advance the pen: 305,
  // (329), 353, 377, (401), 425.
  SetEntry(2, Sjis("※　はい　※"));
  // 68 - ((4 - 2) / 2) x 10 = 58 and 68 - 30 = 38, glyphs 8 to the left
  EXPECT_EQ(Layout(), Row(50, 10, 2, 24) + Row(100, 42, 1, 24) + Row(30, 160, 4, 24) + Row(100, 192, 1, 24));
  // 378 - ((12 - 2) / 2) x 13 = 313; the full-width spaces draw nothing
  EXPECT_EQ(last_, Row(305, 366, 1, 24) + Row(353, 366, 2, 24) + Row(425, 366, 1, 24));
}

// The second entry is drawn in the same pass as the first, so a size left over from the tag would
// show as a step of 16 instead of 24.
TEST_F(Backlog, ASizeTagHoldsOnlyForItsEntry) {
  SetEntry(0, "#s16#" + Sjis("あい"));
  SetEntry(1, Sjis("あい"));
  EXPECT_EQ(Layout(), Row(100, 42, 2, 16) + Row(100, 192, 2, 24));
}

TEST_F(Backlog, ThePageShowsTheEntriesBeforeTheNewest) {
  // Entry i has i + 1 characters, so the length of a row identifies the entry: 4 to 7 characters
  // are entries 3 to 6.
  for (int i = 0; i < 8; ++i) SetEntry(i, Repeat("a", i + 1));
  // entries 3 to 6 from the top of each box; entry 7 is the line on screen
  const Points ink = Layout(3);
  EXPECT_EQ(ink, Row(100, 42, 4, 12) + Row(100, 192, 5, 12) + Row(100, 342, 6, 12) + Row(100, 492, 7, 12));
}

// Each column is topEntry after one more action, starting from where the previous one left it.
// With 250 entries it opens at 250 - 5 = 245, two wheel notches give 243, page down stops at the
// limit of 245, three frames of Up give 242, line up gives 241, and two page ups of four give 233.
// With fewer than five entries maxTop is negative, yet topEntry must stay 0.
TEST_F(Backlog, TopEntryStaysInRangeUnderKeysWheelAndButtons) {
  struct Case {
    int count;
    int open, wheelUp2, pageDown, upHeld3, lineUp, pageUp2;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0},           {1, 0, 0, 0, 0, 0, 0},       {4, 0, 0, 0, 0, 0, 0},
      {5, 0, 0, 0, 0, 0, 0},           {6, 1, 0, 1, 0, 0, 0},       {250, 245, 243, 245, 242, 241, 233},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    CBacklogScreen& b = Open(c.count);
    EXPECT_EQ(b.topEntry, c.open);
    EXPECT_EQ(b.maxTop, c.count - 5);
    h.Wheel(120);
    h.Wheel(120);
    h.Pump();
    EXPECT_EQ(b.topEntry, c.wheelUp2);
    ClickAt(770, 545);
    EXPECT_EQ(b.topEntry, c.pageDown);
    // The cursor has to be in the first box, since from there Up scrolls; from elsewhere it moves
    // the highlight. A held key scrolls one entry a frame.
    At(100, 60);
    Run();
    g_KeyState->up = 1;
    Run(3);
    g_KeyState->up = 0;
    EXPECT_EQ(b.topEntry, c.upHeld3);
    ClickAt(770, 450);
    EXPECT_EQ(b.topEntry, c.lineUp);
    ClickAt(770, 400);
    ClickAt(770, 400);
    EXPECT_EQ(b.topEntry, c.pageUp2);
    ClickAt(760, 585);  // back
    // Ends the fade out; the frame after it closes the screen and returns to kStill, which the
    // next case needs.
    Skip();
    Run();
    EXPECT_EQ(Mode(), kStill);
  }
}

TEST_F(Backlog, ScrollButtonsClickOnlyWhenTheyMove) {
  CBacklogScreen& b = Open(5);
  // Throws away any sound made while opening, so the next call speaks only for the click under
  // test.
  Clicked();
  ClickAt(770, 545);  // page down with nowhere to go: redrawn, silent
  EXPECT_FALSE(Clicked());
  EXPECT_EQ(b.topEntry, 0);
  EXPECT_EQ(b.hover, 0);
  b.maxTop = 3;  // as with eight entries
  ClickAt(770, 490);
  EXPECT_TRUE(Clicked());
  EXPECT_EQ(b.topEntry, 1);
  ClickAt(770, 400);  // page up from 1 goes to 0
  EXPECT_TRUE(Clicked());
  EXPECT_EQ(b.topEntry, 0);
  ClickAt(770, 400);
  EXPECT_FALSE(Clicked());
}

TEST_F(Backlog, KeysMoveTheHighlightOneBoxAPress) {
  // Ten entries open at topEntry 5, so the one scroll step further down is expected to give 4.
  CBacklogScreen& b = Open(10);
  At(790, 10);  // on nothing
  Run();
  g_KeyState->down = 1;
  Run();
  EXPECT_EQ(g_KeyState->down, 0);  // taken
  // The key moved the cursor, not the highlight itself; hover follows from the cursor position in
  // a further frame.
  Run();
  EXPECT_EQ(b.hover, 1);  // the cursor was put on box 1
  // near the box's bottom-right corner (the glide leaves out the window border)
  const int dx = mouse().x - 679, dy = mouse().y - 120;
  EXPECT_EQ(dx, dy);
  EXPECT_LE(std::abs(dx), 4);
  g_KeyState->up = 1;  // from box 1 Up scrolls instead
  Run();
  EXPECT_EQ(g_KeyState->up, 1);
  EXPECT_EQ(b.topEntry, 4);
  g_KeyState->up = 0;
  At(790, 10);
  Run();
  g_KeyState->up = 1;  // from none Up goes to box 4
  Run();
  Run();
  EXPECT_EQ(b.hover, 4);
  // Boxes are 150 pixels apart, so the fourth corner is at 120 + 3 x 150 = 570. The offset must
  // equal the one measured on the first box.
  EXPECT_EQ(mouse().y - 570, dy);
}

TEST_F(Backlog, HoverShowsTheVoiceHighlightAndOneButtonAtATime) {
  SetEntry(0, Sjis("あ"), "", "aya001.ogg");
  SetEntry(1, Sjis("い"));
  // Three entries leave the scroll buttons without pictures, which the last step relies on.
  Open(3);
  At(300, 60);
  Run();
  EXPECT_EQ(Rgb(Screen(), 3, 3), kHighlight);
  // The text must still be visible over the highlight that now covers the box.
  EXPECT_EQ(Rgb(Screen(), 100, 42), kInk);
  At(300, 200);  // an entry without a voice: the page without a highlight
  Run();
  EXPECT_EQ(Rgb(Screen(), 3, 3), kBase);
  // The same spot one box lower (3 + 150): the highlight is neither left behind nor moved to the
  // entry without a voice.
  EXPECT_EQ(Rgb(Screen(), 3, 153), kBase);
  EXPECT_EQ(Rgb(Screen(), 100, 192), kInk);
  At(760, 585);
  Run();
  EXPECT_EQ(Rgb(Screen(), 741, 573), kBack);
  // the scroll buttons show no picture with fewer than four entries to list
  At(770, 450);
  Run();
  EXPECT_EQ(Rgb(Screen(), 741, 573), kBase);
  EXPECT_EQ(Rgb(Screen(), 747, 427), kBase);
}

TEST_F(Backlog, MovingStraightFromButtonToButtonShowsOnlyTheNewOne) {
  Open(9);
  At(770, 450);
  Run();
  EXPECT_EQ(Rgb(Screen(), 747, 430), kLineUp);
  At(770, 490);
  Run();
  // The old button's spot must be back to the page colour although the cursor never rested off the
  // buttons in between.
  EXPECT_EQ(Rgb(Screen(), 747, 430), kBase);
  EXPECT_EQ(Rgb(Screen(), 747, 500), kLineDown);
}

TEST_F(Backlog, VoiceReplayFollowsVoicesOffTheGroupsAndWhetherTheSpeakerWasMet) {
  // Every slot gets a different volume, so the volume played names the slot: 40 is slot 0, 55 is
  // slot 15 and 67 is slot 27.
  for (int i = 0; i < 28; ++i) g_SystemData.voiceVolume[i] = static_cast<std::uint8_t>(40 + i);
  // The rows show that voiceOffGroup1 silences aya and fa1, and voiceOffGroup2 gor and ma1, while
  // xyz belongs to neither and plays with both set. An unmet speaker is not silent but falls back
  // to slot 27, and upper case in the file name makes no difference.
  struct Case {
    const char* voice;
    int off, group1, group2, met;  // met: the speaker's stage entry
    int volume;                    // -1: nothing plays
  } cases[] = {
      {"aya001.ogg", 0, 0, 0, 1, 40},  {"aya001.ogg", 0, 0, 0, 0, 67},  {"aya001.ogg", 1, 0, 0, 1, -1},
      {"aya001.ogg", 0, 1, 0, 1, -1},  {"AYA001.ogg", 0, 0, 1, 1, 40},  {"gor001.ogg", 0, 1, 0, 1, 55},
      {"gor001.ogg", 0, 0, 1, 1, -1},  {"fa1001.ogg", 0, 1, 0, 0, -1},  {"fa1001.ogg", 0, 0, 1, 0, 67},
      {"ma1001.ogg", 0, 0, 1, 0, -1},  {"xyz001.ogg", 0, 1, 1, 0, 67},  {"missing.ogg", 0, 0, 0, 0, 67},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voice);
    SetEntry(0, Sjis("あ"), "", c.voice);
    g_SystemData.voiceOff = static_cast<std::uint8_t>(c.off);
    g_SystemData.voiceOffGroup1 = static_cast<std::uint8_t>(c.group1);
    g_SystemData.voiceOffGroup2 = static_cast<std::uint8_t>(c.group2);
    std::memset(g_Scenario->speakerStage, 0, sizeof g_Scenario->speakerStage);
    g_Scenario->speakerStage[6] = g_Scenario->speakerStage[13] = static_cast<std::uint8_t>(c.met);
    // Without this a channel from the previous case would pass for one started by this click.
    StopVoice();
    Open(3);
    // -1 is no real volume, so it survives only if nothing plays and then matches the table's -1.
    g_VoiceVolume = -1;
    ClickAt(300, 60);
    EXPECT_EQ(g_VoiceVolume, c.volume);
    if (c.volume < 0) {
      EXPECT_EQ(g_VoiceChannel[0], nullptr);
    } else {
      ASSERT_NE(g_VoiceChannel[0], nullptr);
      // the file opened when it is there
      EXPECT_EQ(g_VoiceChannel[0]->source->IsOpen(), std::string(c.voice) != "missing.ogg");
    }
    // The right click also stops the voice; the two frames after it end the fade out and close the
    // screen.
    RightClick();
    Skip();
    Run();
  }
}

TEST_F(Backlog, BackLetsTheVoicePlayOnAndTheRightClickStopsIt) {
  SetEntry(0, Sjis("あ"), "", "aya001.ogg");
  for (bool right : {false, true}) {
    SCOPED_TRACE(right);
    Open(3);
    ClickAt(300, 60);
    ASSERT_NE(g_VoiceChannel[0], nullptr);
    // Moves off the voiced entry, so the voice highlight is gone before the reference pixel is
    // taken.
    At(300, 200);
    Run();
    const std::uint32_t shown = Rgb(Screen(), 100, 192);
    if (right)
      RightClick();
    else
      ClickAt(760, 585);
    EXPECT_EQ(g_BacklogScreen->state, 3);
    // the fade out starts from the page as last shown
    EXPECT_EQ(Rgb(cdib[20], 100, 192), shown);
    // Only the right click may delete the channel, so it is null exactly when right is true.
    EXPECT_EQ(g_VoiceChannel[0] == nullptr, right);
    Skip();
    EXPECT_EQ(Rgb(Screen(), 400, 300), kSnapshotColour);
    Run();
    EXPECT_EQ(Mode(), kStill);
    // The closing frame must free the screen's four surfaces, whichever way out was taken.
    for (int i = 20; i <= 23; ++i) EXPECT_EQ(cdib[i], nullptr) << i;
  }
}

TEST_F(Backlog, FadesTakeTheirTimeUnlessSkipped) {
  g_GameMain->historyCount = 3;
  OpenFrom(MODE_BACKLOG);
  // The clock is set before the first frame because the fade counts from there: still state 1 at
  // 990 ms, state 2 at 1000 ms.
  h.clock().Set(200000);
  Run();
  CBacklogScreen& b = *g_BacklogScreen;
  EXPECT_EQ(b.state, 1);
  h.clock().Set(200000 + 990);
  Run();
  EXPECT_EQ(b.state, 1);
  h.clock().Set(200000 + 1000);
  Run();
  EXPECT_EQ(b.state, 2);
  EXPECT_EQ(Rgb(Screen(), 400, 300), kBase);
  RightClick();
  // The fade out counts from the right click's frame. It is still running after 400 ms and over by
  // 510 ms, so it is the shorter of the two.
  const DWORD out = h.clock().Now();
  h.clock().Set(out + 400);
  Run();
  EXPECT_EQ(b.state, 3);
  h.clock().Set(out + 510);
  Run();
  EXPECT_EQ(b.state, 4);
  EXPECT_EQ(Rgb(Screen(), 400, 300), kSnapshotColour);
  // With effects off the same opening reaches state 2 by frames alone, with no clock step and no
  // Ctrl.
  g_Scenario->skipEffects = 1;
  Run();  // the close
  OpenFrom(MODE_BACKLOG);
  Run(2);
  EXPECT_EQ(g_BacklogScreen->state, 2);
  g_Scenario->skipEffects = 0;
}

TEST_F(Backlog, LeavingRestoresTheMessageWindowsFont) {
  // Style 0 gets the scenario's own height of 30 back, while styles 1 and 2 get 22 whatever
  // fontHeight says.
  struct Case {
    int style, fontHeight, height;
  } cases[] = {{0, 30, 30}, {1, 30, 22}, {2, 30, 22}};
  for (const Case& c : cases) {
    g_Scenario->windowStyle = static_cast<std::uint8_t>(c.style);
    g_Scenario->fontHeight = c.fontHeight;
    Open(3);
    RightClick();
    Skip();
    Run();
    // Checked only after the closing frame, when the mode has been left.
    EXPECT_EQ(g_GlyphRenderer->height, c.height) << c.style;
  }
}

}  // namespace
}  // namespace velmora::test
