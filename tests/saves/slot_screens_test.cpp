// The save and load screens through the mode machine: a save written through
// the page and its confirmation box, injected write failures, a load that
// puts the game back, and files the load refuses without touching the game.
#include "tests/saves/slot_fixture.h"

namespace velmora::test {
namespace {

TEST_F(SlotScreenTest, SaveWritesTheWholeRecordStampedWithTheLocalTime) {
  g_Scenario->scriptVars[7] = 1234;
  SaveInto(2);
  const std::string file = ReadAll(SlotPath(2));
  ASSERT_EQ(file.size(), kSaveRecordSize);
  // g_SaveRecord still holds what was written, so the file can be checked against it byte for
  // byte.
  EXPECT_EQ(std::memcmp(file.data(), &g_SaveRecord, kSaveRecordSize), 0);
  // Year, month, day, hour and minute as 16-bit values. They are copied out because a char buffer
  // promises no alignment for a direct read.
  std::int16_t t[5];
  std::memcpy(t, file.data() + 0x39A88, sizeof t);
  EXPECT_EQ(t[0], 2026);
  EXPECT_EQ(t[2], 19);
  EXPECT_EQ(t[4], 45);
  EXPECT_FALSE(std::filesystem::exists(SlotPath(2).string() + ".tmp"));
  EXPECT_TRUE(h_.boxes().boxes().empty());
  // the slot just written shows its date: year thousands digit 2 at (212, 94) of slot 2
  const std::uint32_t box = cdib[CDIB_SCREEN]->GetPixel(380, 88 + SlotY(2));
  // +3 and +7 step from the cell's corner into the digit. Digits are blended, so the expected
  // colour is worked out over the box pixel sampled above.
  EXPECT_EQ(cdib[CDIB_SCREEN]->GetPixel(212 + 3, 94 + SlotY(2) + 7) & 0xFFFFFF, Drawn(DigitColour(2), box));
  // Minute 45 puts its tens digit, 4, in the cell at x 350.
  EXPECT_EQ(cdib[CDIB_SCREEN]->GetPixel(350 + 3, 94 + SlotY(2) + 7) & 0xFFFFFF, Drawn(DigitColour(4), box));
}

TEST_F(SlotScreenTest, AnsweringNoWritesNothing) {
  Open(MODE_SAVE);
  Pick(4, false);
  Run();
  Skip();
  EXPECT_EQ(g_SaveScreen->state, 3);
  EXPECT_FALSE(std::filesystem::exists(SlotPath(4)));
}

TEST_F(SlotScreenTest, FailedWritesKeepTheOldSlotAndSayWriteSlot) {
  for (int fault : {1, 2, 3}) {
    // The old file is put back for every fault, so no round depends on what the previous one left
    // in the slot.
    h_.dir().Write("save/savefile05.sav", "the old game");
    h_.boxes().Clear();
    SetSlotWriteFault(fault);
    SaveInto(5);
    EXPECT_EQ(ReadAll(SlotPath(5)), "the old game") << fault;
    EXPECT_FALSE(std::filesystem::exists(SlotPath(5).string() + ".tmp")) << fault;
    // The list was cleared before this save, so a count of one means this fault was reported
    // exactly once.
    ASSERT_EQ(h_.boxes().boxes().size(), 1u) << fault;
    EXPECT_EQ(h_.boxes().boxes()[0].text, "Error:WriteSlot");
    EXPECT_EQ(h_.boxes().boxes()[0].caption, "Error");
    // Leaves the page through kNoMode so that the next round opens it afresh.
    g_GameMain->mode = kNoMode;
    Run();
  }
}

TEST_F(SlotScreenTest, LoadPutsTheSavedGameBackAndResumesItsMode) {
  g_Scenario->scriptVars[7] = 1234;
  g_GameMain->historyCount = 3;
  SaveInto(3);
  // The live values are wiped after the save, so 1234 and 3 can only come back from the file.
  g_Scenario->scriptVars[7] = 0;
  g_GameMain->historyCount = 0;
  g_GameMain->mode = kNoMode;
  Run();
  Open(MODE_LOAD);
  // an empty slot never highlights
  AtSlot(1);
  Run();
  // hoverSlot counts from 1, with 0 for none: pointing at slot 0 gives 1 in the refusal test
  // below.
  EXPECT_EQ(g_LoadScreen->hoverSlot, 0);
  Pick(3, true);
  // A good load passes through states 8, 9, 10, 12 and 13. Skip carries it over 8 and 12, while a
  // plain Run is enough for 9 and 10.
  ASSERT_EQ(g_LoadScreen->state, 8);
  Skip();
  EXPECT_EQ(g_LoadScreen->state, 9);
  Run();
  EXPECT_EQ(g_LoadScreen->state, 10);
  Run();
  EXPECT_EQ(g_LoadScreen->state, 12);
  // The data must already be back in state 12; the mode is checked after state 13 has run.
  EXPECT_EQ(g_Scenario->scriptVars[7], 1234);
  EXPECT_EQ(g_GameMain->historyCount, 3);
  Skip();
  EXPECT_EQ(g_LoadScreen->state, 13);
  Run();
  EXPECT_EQ(g_GameMain->mode, MODE_MESSAGE);
}

TEST_F(SlotScreenTest, RefusedFilesLeaveTheGameUntouched) {
  g_Scenario->scriptVars[9] = 77;
  SaveInto(0);
  const std::string good = ReadAll(SlotPath(0));
  g_GameMain->mode = kNoMode;
  Run();
  std::string corrupt = good;
  // The count is little-endian: 0x03E7 is 999. The file keeps its correct length, so a size check
  // alone would let it through.
  corrupt[0x09044] = static_cast<char>(0xE7);  // historyCount 999
  corrupt[0x09045] = 0x03;
  struct Case {
    const char* what;
    std::string bytes;
    bool vanish;
  };
  // One byte short, one byte long, right size with a bad count, and a good file that is deleted
  // after it has been picked.
  const Case cases[] = {{"short", good.substr(0, good.size() - 1), false},
                        {"long", good + "x", false},
                        {"corrupt", corrupt, false},
                        {"vanished", good, true}};
  for (const Case& c : cases) {
    h_.dir().Write("save/savefile00.sav", c.bytes);
    // The file holds 77 here, so even a partly applied load would show up against the live 5.
    g_Scenario->scriptVars[9] = 5;
    g_GameMain->historyCount = 2;
    std::strcpy(g_GameMain->layerName[1], "live.bmp");
    const SaveRecord before = g_SaveRecord;
    h_.boxes().Clear();
    Open(MODE_LOAD);
    AtSlot(0);
    Run();
    // A file of the wrong size still highlights, so the refusal has to come later, once the load
    // is confirmed.
    ASSERT_EQ(g_LoadScreen->hoverSlot, 1) << c.what;
    Click();
    Skip();
    // The pick is spelled out by hand to get between its two clicks: the file goes after the slot
    // was chosen but before the confirmation at (349, 342).
    if (c.vanish) std::filesystem::remove(SlotPath(0));
    At(349, 342);
    Click();
    Skip();
    Run();
    Run();
    // A refused load returns to state 3 and stays on the page, where a good one would have reached
    // 12 after the same two runs.
    EXPECT_EQ(g_LoadScreen->state, 3) << c.what;
    EXPECT_EQ(g_GameMain->mode, MODE_LOAD) << c.what;
    EXPECT_EQ(g_Scenario->scriptVars[9], 5) << c.what;
    EXPECT_EQ(g_GameMain->historyCount, 2) << c.what;
    EXPECT_STREQ(g_GameMain->layerName[1], "live.bmp") << c.what;
    EXPECT_EQ(std::memcmp(&before, &g_SaveRecord, sizeof before), 0) << c.what;
    ASSERT_EQ(h_.boxes().boxes().size(), 1u) << c.what;
    EXPECT_EQ(h_.boxes().boxes()[0].caption, "Error");
    g_GameMain->mode = kNoMode;
    Run();
  }
}

TEST_F(SlotScreenTest, BackFromTheTitleLeavesAtOnce) {
  g_Scenario->openedFromPlay = 0;
  Open(MODE_LOAD);
  // The button is down for a single run, so the states that follow do not see a second right
  // click.
  mouse().rButton = 1;
  Run();
  mouse().rButton = 0;
  EXPECT_EQ(g_LoadScreen->state, 11);
  Skip();
  EXPECT_EQ(g_LoadScreen->state, 5);
  Run();
  EXPECT_EQ(g_GameMain->mode, MODE_TITLE);
  // Leaving must also empty picture slot 20; a picture left there would show as a non-null
  // pointer.
  EXPECT_EQ(cdib[20], nullptr);
}

TEST_F(SlotScreenTest, PageOutsideItsRangeOpensTheFirstAndTabsSwitchPages) {
  g_SystemData.saveLoadPage = 9;
  Open(MODE_SAVE);
  EXPECT_EQ(g_SaveScreen->page, 0);
  // the tab of page 3 at (693..712, 25..45)
  At(700, 30);
  Run();
  // Buttons count from 1 and pages from 0, so tab 3 selects page 2. With ten slots a page, that
  // page starts at file 20.
  EXPECT_EQ(g_SaveScreen->hoverButton, 3);
  Click();
  EXPECT_EQ(g_SaveScreen->page, 2);
  EXPECT_EQ(g_SystemData.saveLoadPage, 2);
  // the labels now name files 20..29
  EXPECT_EQ(cdib[CDIB_SCREEN]->GetPixel(23 + 5, 93 + 10) & 0xFFFFFF, LabelColour(20));
}

// Calls the slot drawing functions directly on a private surface filled with 0x010203, so a pixel
// nothing was drawn on can be told from a drawn one. The record starts zeroed and each test sets
// just the fields it needs.
class SlotDrawingTest : public SlotScreenTest {
 protected:
  void SetUp() override {
    SlotScreenTest::SetUp();
    Open(MODE_SAVE);
    dst_.Create(nullptr, 800, 600, 32);
    dst_.FillRect(0, 0, 800, 600, 0x010203);
  }
  std::uint32_t Px(int x, int y) const { return dst_.GetPixel(x, y) & 0xFFFFFF; }
  CDib dst_;
  SaveRecord r_{};
};

TEST_F(SlotDrawingTest, InfoCellsByYearMonthChapterAndDay) {
  // Slots run down the columns, five to a column: 7 = 5 * 1 + 2.
  const int X = SlotX(7), Y = SlotY(7);  // column 1, row 2
  const std::int16_t t[5] = {987, 3, 4, 5, 123};
  std::memcpy(r_.saveTime, t, sizeof t);
  r_.chapterNumber = 2;
  r_.dayNumber = 0;
  DrawSlotInfo(&dst_, 7, r_);
  EXPECT_EQ(Px(214 + X, 100 + Y), 0x010203u);  // no thousands digit below 1000
  EXPECT_EQ(Px(224 + X, 100 + Y), Drawn(DigitColour(9), 0x010203));
  EXPECT_EQ(Px(234 + X, 100 + Y), Drawn(DigitColour(8), 0x010203));
  EXPECT_EQ(Px(244 + X, 100 + Y), Drawn(DigitColour(7), 0x010203));
  EXPECT_EQ(Px(254 + X, 100 + Y), Drawn(0x0A0A0A, 0x010203));
  // Month 3 is padded to 03, unlike the year, whose missing thousands digit leaves its cell blank.
  EXPECT_EQ(Px(264 + X, 100 + Y), Drawn(DigitColour(0), 0x010203));
  EXPECT_EQ(Px(274 + X, 100 + Y), Drawn(DigitColour(3), 0x010203));
  EXPECT_EQ(Px(348 + X, 99 + Y), Drawn(0x0B0B0B, 0x010203));
  EXPECT_EQ(Px(352 + X, 100 + Y), 0x010203u);  // minute 123 is no two-digit value: nothing
  EXPECT_EQ(Px(210 + X, 125 + Y), Drawn(ChapterColour(2), 0x010203));
  EXPECT_EQ(Px(300 + X, 125 + Y), 0x010203u);  // day 0: no day label
  r_.dayNumber = 4;
  // This draws over the first result without clearing. Blended cells may now be mixed twice, so
  // the check is on the day label, whose pixel was still background.
  DrawSlotInfo(&dst_, 7, r_);
  // Day labels count from 1, so day 4 uses label 3 and 0 means none; chapter 2 above used label 2
  // directly.
  EXPECT_EQ(Px(300 + X, 125 + Y), Drawn(DayColour(3), 0x010203));
}

TEST_F(SlotDrawingTest, CoverPictureUnlessSavedOnAChoice) {
  std::strcpy(r_.layerName[1], "E019_night.bmp");
  for (int row = 0; row < 75; ++row)
    for (int col = 0; col < 100; ++col) {
      // The thumbnail gets a plain colour of its own, so one pixel tells whether it or the cover
      // was drawn.
      const std::uint32_t p = 0xFF445566;
      std::memcpy(r_.thumbnail[row][col], &p, 4);
    }
  r_.returnMode = MODE_MESSAGE;
  DrawSlotPicture(nullptr, &dst_, 0, r_);
  EXPECT_EQ(Px(48 + 10, 93 + 10), CoverColour(2));
  // (98, 73) is the last pixel of a 99 x 74 area, so the cover has to fill it to the corner.
  EXPECT_EQ(Px(48 + 98, 93 + 73), CoverColour(2));
  r_.returnMode = MODE_CHOICE;
  DrawSlotPicture(nullptr, &dst_, 0, r_);
  EXPECT_EQ(Px(48 + 10, 93 + 10), 0x445566u);
  EXPECT_EQ(Px(48 + 99, 93 + 10), 0x010203u);  // 99 x 74 of the 100 x 75
  // Both picture slots must be empty again after drawing, whichever of the two pictures was used.
  EXPECT_EQ(cdib[51], nullptr);
  EXPECT_EQ(cdib[52], nullptr);
}

}  // namespace
}  // namespace velmora::test
