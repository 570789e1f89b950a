// The people, evidence and diary pages: what a build lists, hovers, the
// selections and their details, paging and reselection, and new-entry marks.
#include <gtest/gtest.h>

#include <string>

#include "graphics/dib.h"
#include "investigation/item_pictures.h"
#include "scenario/scenario.h"
#include "screens/save_record.h"
#include "shell/game_main.h"
#include "tests/notebook/notebook_fixture.h"

namespace velmora::test {
namespace {

using NotebookPeople = NotebookTest;
using NotebookEvidence = NotebookTest;
using NotebookDiary = NotebookTest;

int RowY(int r) { return 106 + 21 * r; }

// Any pixel of the text box's first line that is not the page's base.
bool TextDrawn(int y, std::uint32_t base) {
  for (int x = 436; x < 787; ++x)
    for (int dy = 0; dy < 21; ++dy)
      if ((cdib[CDIB_SCREEN]->GetPixel(x, y + dy) & 0xFFFFFF) != base) return true;
  return false;
}

TEST_F(NotebookPeople, BuildHoverAndSelections) {
  const std::uint32_t base = BaseColour(0);
  AddPerson(3, 2);
  AddPerson(5, 0);
  AddPerson(7, 1);
  CScenario& s = *g_Scenario;
  s.personPhoto[3] = 1;
  s.personJob[3] = 4;
  s.personRelation[3] = 2;
  s.personTextStage[3] = 1;
  s.personKnown[7] = 0;
  // 館の主人。
  Page("c03_01.tx", "\x8a\xd9\x82\xcc\x8e\xe5\x90\x6c\x81\x42");
  Open();
  // the list: numbers, names at half strength (132 wide), new-entry marks
  EXPECT_EQ(nb().personShown, 3);
  EXPECT_EQ(Px(56, RowY(0)), Rgb(0x20, 0, 0));
  EXPECT_EQ(Px(56, RowY(2)), Rgb(0x20, 0, 2));
  EXPECT_EQ(Px(94, RowY(0)), Over(Rgb(0x30, 2, 3), base, 128));
  EXPECT_EQ(Px(225, RowY(0) + 19), Over(Rgb(0x30, 2, 3), base, 128));
  EXPECT_EQ(Px(94, RowY(1)), Over(Rgb(0x30, 1, 0), base, 128));  // name not learnt: the cell at (0, 0)
  EXPECT_EQ(Px(37, 112), Rgb(0x21, 0, 0));
  EXPECT_EQ(Px(37, 112 + 42), base);  // person 7 was seen already
  EXPECT_EQ(Px(56, RowY(3)), base);   // nothing past the list

  // hover: the name at full strength, 106 wide; leaving puts it back at half
  At(100, RowY(0) + 5);
  Run();
  EXPECT_EQ(nb().hoverItem, 1);
  EXPECT_EQ(Px(94, RowY(0)), Rgb(0x30, 2, 3));
  EXPECT_EQ(Px(199, RowY(0)), Rgb(0x30, 2, 3));
  EXPECT_EQ(Px(200, RowY(0)), Over(Rgb(0x30, 2, 3), base, 128));
  At(100, RowY(3) + 5);  // a row without an entry does not react
  Run();
  EXPECT_EQ(nb().hoverItem, 0);
  EXPECT_EQ(Px(94, RowY(0)), Over(Rgb(0x30, 2, 3), base, 128));

  // select person 3: every detail cell
  At(100, RowY(0) + 5);
  Run();
  Click();
  EXPECT_EQ(nb().selectedPerson, 3);
  EXPECT_EQ(nb().selectedPersonRow, 1);
  EXPECT_EQ(nb().hoverItem, 0);
  EXPECT_EQ(mouse().lButton, 0);
  EXPECT_EQ(s.personKnown[3], 0);
  EXPECT_EQ(Px(37, 112), base);                       // its new-entry mark gone
  EXPECT_EQ(Px(66, RowY(0)), Rgb(0x30, 2, 0));        // the marker from the name sheet
  EXPECT_EQ(Px(94, RowY(0)), Rgb(0x35, 2, 3));        // the chosen name
  EXPECT_EQ(Px(615, 113), Rgb(0x31, 2, 3));
  EXPECT_EQ(Px(630, 127), Rgb(0x32, 2, 3));
  EXPECT_EQ(Px(615, 169), Rgb(0x33, 0, 4));
  EXPECT_EQ(Px(776, 188), Rgb(0x33, 0, 4));
  EXPECT_EQ(Px(615, 211), Rgb(0x34, 0, 2));
  EXPECT_EQ(Px(439, 105), Rgb(0x36, 0, 3));
  EXPECT_EQ(Px(573, 272), Rgb(0x36, 0, 3));
  EXPECT_TRUE(TextDrawn(297, base));
  ASSERT_NE(nb().noteText, nullptr);
  EXPECT_EQ(std::string(nb().noteText), "\x8a\xd9\x82\xcc\x8e\xe5\x90\x6c\x81\x42");

  // the selected entry does not light; another person takes the selection
  Run();
  EXPECT_EQ(nb().hoverItem, 0);
  At(100, RowY(1) + 5);
  Run();
  Click();
  EXPECT_EQ(nb().selectedPerson, 5);
  EXPECT_EQ(Px(66, RowY(0)), Rgb(0x20, 0, 0));  // the old marker gone under the number cell
  EXPECT_EQ(Px(94, RowY(0)), Over(Rgb(0x30, 2, 3), base, 128));
  EXPECT_EQ(Px(615, 113), base);                // no name stage: only the small cell (0, 0)
  EXPECT_EQ(Px(630, 113), Rgb(0x32, 1, 0));
  EXPECT_EQ(Px(630, 133), base);
  EXPECT_EQ(Px(439, 105), Rgb(0x36, 0, 0));     // without a photo, photo 00
  EXPECT_FALSE(TextDrawn(297, base));           // no text stage: the box is only cleared
}

TEST_F(NotebookPeople, PersonsPastTheFortiethAreNotListed) {
  for (int id = 1; id <= 44; ++id) AddPerson(id, 1);
  Open();
  EXPECT_EQ(nb().personShown, 40);
  EXPECT_EQ(Px(56 + 170, RowY(19)), Rgb(0x20, 1, 19));  // entry 40
  EXPECT_EQ(Px(94 + 170, RowY(19)), Over(Rgb(0x30, 1, 40), BaseColour(0), 128));
  // a third column's place stays empty
  EXPECT_EQ(Px(56 + 340, RowY(0)), BaseColour(0));
}

TEST_F(NotebookEvidence, PagingOfListsOfEveryLength) {
  struct Case {
    int count, lastPage;
    std::vector<int> perPage;
  } cases[] = {{0, 0, {0}},       {1, 0, {1}},          {20, 0, {20, 0}},
               {21, 1, {20, 1}},  {200, 9, {20, 20, 20, 20, 20, 20, 20, 20, 20, 20}},
               {255, 9, {20, 20, 20, 20, 20, 20, 20, 20, 20, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    CScenario& s = *g_Scenario;
    s.evidenceCount = 0;
    for (int i = 0; i < c.count; ++i) AddItem(i, 1);
    g_Scenario->notePage = 1;
    Open();
    EXPECT_EQ(nb().lastPage, c.lastPage);
    for (std::size_t p = 0; p < c.perPage.size(); ++p) EXPECT_EQ(nb().pageEntryCount[p], c.perPage[p]) << p;
    EXPECT_EQ(nb().selectedEvidence, 0);  // the byte after the page table is untouched
    // one page: the page buttons neither light nor turn
    At(270, 550);
    Run();
    EXPECT_EQ(nb().hoverItem, c.lastPage != 0 ? 3 : 0);
    Click();
    EXPECT_EQ(nb().evidencePage, c.lastPage != 0 ? 1 : 0);
    // only rows with an entry react
    At(100, RowY(19) + 5);
    Run();
    const int rowsNow = nb().pageEntryCount[nb().evidencePage];
    EXPECT_EQ(nb().hoverEntry, rowsNow == 20 ? 20 : 0);
    RightClick();
    mouse().ctrl = 1;
    Run(2);
    mouse().ctrl = 0;
    Run();
  }
}

TEST_F(NotebookEvidence, PageButtonsOnFirstMiddleAndLastPage) {
  for (int id = 0; id < 45; ++id) AddItem(id, 1);  // pages of 20, 20 and 5
  g_Scenario->notePage = 1;
  Open();
  const int kButtonX[4] = {130, 190, 270, 328};
  struct Case {
    int from, button, to;
  } cases[] = {{0, 0, 0}, {0, 1, 2}, {0, 2, 1}, {0, 3, 2}, {1, 0, 0}, {1, 1, 0},
               {1, 2, 2}, {1, 3, 2}, {2, 0, 0}, {2, 1, 1}, {2, 2, 0}, {2, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " button " << c.button);
    nb().evidencePage = static_cast<std::int8_t>(c.from);
    At(kButtonX[c.button], 550);
    Run();
    ASSERT_EQ(nb().hoverItem, c.button + 1);
    EXPECT_EQ(Px(kButtonX[c.button], 550), Rgb(0x81, 0, c.button + 1));
    Click();
    EXPECT_EQ(nb().evidencePage, c.to);
    EXPECT_EQ(mouse().lButton, 0);
    if (c.to != c.from) {
      // the page's rows, numbered in its column; nothing past its entries
      EXPECT_EQ(Px(56, RowY(0)), Rgb(0x20, c.to, 0));
      EXPECT_EQ(Px(94, RowY(0)), Over(Rgb(0x40, (20 * c.to) / 20, 0), BaseColour(1), 128));
      EXPECT_EQ(Px(56, RowY(19)), c.to == 2 ? BaseColour(1) : Rgb(0x20, c.to, 19));
    }
    At(400, 300);
    Run();
  }
}

TEST_F(NotebookEvidence, PageButtonLookIsCopiedBackOverASeeThroughSnapshot) {
  for (int id = 0; id < 25; ++id) AddItem(id, 1);
  g_Scenario->notePage = 1;
  Open();
  // where the base is see-through the built page keeps the snapshot's fourth
  // byte, 0 here: blending it back would leave the look
  ASSERT_EQ(cdib[20]->GetPixel(270, 550) >> 24, 0u);
  At(270, 550);
  Run();
  EXPECT_EQ(Px(270, 550), Rgb(0x81, 0, 3));
  At(400, 300);
  Run();
  EXPECT_EQ(Px(270, 550), kSnapshot);
}

TEST_F(NotebookEvidence, SelectionDetailStagesPicturesAndReselection) {
  const std::uint32_t base = BaseColour(1);
  for (int id = 0; id < 45; ++id) AddItem(id, 0);
  CScenario& s = *g_Scenario;
  s.evidenceStage[12] = 4;  // picture 6 from stage 4
  s.evidenceAttrA[12] = 1, s.evidenceAttrB[12] = 2, s.evidenceAttrC[12] = 3;
  s.evidenceList[39] = 105;  // an id past the picture table
  s.evidenceStage[105] = 1;
  s.evidenceList[40] = 85;  // picture 24 from stage 2
  s.evidenceStage[85] = 2;
  // 鍵
  Page("i12_04.tx", "\x8c\xae");
  g_Scenario->notePage = 1;
  Open();
  At(100, RowY(12) + 5);
  Run();
  EXPECT_EQ(Px(94, RowY(12)), Rgb(0x40, 0, 12));
  Click();
  EXPECT_EQ(nb().selectedEvidence, 12);
  EXPECT_EQ(nb().selectedEvidenceRow, 13);
  EXPECT_EQ(nb().selectedEvidencePos, 13);
  EXPECT_EQ(s.evidenceObtained[12], 0);
  EXPECT_EQ(Px(37, RowY(12) + 6), base);
  EXPECT_EQ(Px(66, RowY(12)), Rgb(0x22, 0, 0));
  EXPECT_EQ(Px(94, RowY(12)), Rgb(0x41, 0, 12));
  EXPECT_EQ(Px(439, 105), Rgb(0x45, 0, 6));
  EXPECT_EQ(Px(545, 240), Rgb(0x45, 0, 6));
  EXPECT_EQ(Px(618, 127), Rgb(0x42, 0, 1));
  EXPECT_EQ(Px(618, 169), Rgb(0x43, 0, 2));
  EXPECT_EQ(Px(776, 230), Rgb(0x44, 0, 3));
  EXPECT_TRUE(TextDrawn(255, base));

  // stage 0: selected and its mark cleared, but the detail stays as it was
  At(100, RowY(2) + 5);
  Run();
  Click();
  EXPECT_EQ(nb().selectedEvidence, 2);
  EXPECT_EQ(s.evidenceObtained[2], 0);
  EXPECT_EQ(Px(66, RowY(12)), Rgb(0x20, 0, 12));
  EXPECT_EQ(Px(94, RowY(12)), Over(Rgb(0x40, 0, 12), base, 128));
  EXPECT_EQ(Px(439, 105), Rgb(0x45, 0, 6));
  EXPECT_EQ(Px(618, 127), Rgb(0x42, 0, 1));
  EXPECT_TRUE(TextDrawn(255, base));

  // row 20 of page 2 (id 105: picture 00), then row 1 of page 3 (id 85: picture 24)
  At(270, 550);
  Run();
  Click();
  At(100, RowY(19) + 5);
  Run();
  Click();
  EXPECT_EQ(nb().selectedEvidence, 105);
  EXPECT_EQ(Px(439, 105), Rgb(0x45, 0, 0));
  At(270, 550);
  Run();
  Click();
  ASSERT_EQ(nb().evidencePage, 2);
  EXPECT_EQ(nb().selectedEvidenceRow, 0);  // the selection lies on another page
  EXPECT_EQ(Px(66, RowY(19)), base);
  At(100, RowY(0) + 5);
  Run();
  Click();
  EXPECT_EQ(nb().selectedEvidence, 85);
  EXPECT_EQ(Px(439, 105), Rgb(0x45, 0, 24));

  // back on page 3 by "previous": row 1 shown selected again, marks stay cleared
  At(190, 550);
  Run();
  Click();
  At(130, 550);  // "first", then to page 3 by "last"
  Run();
  Click();
  At(328, 550);
  Run();
  Click();
  ASSERT_EQ(nb().evidencePage, 2);
  EXPECT_EQ(nb().selectedEvidenceRow, 1);
  EXPECT_EQ(nb().selectedEvidence, 85);
  EXPECT_EQ(Px(66, RowY(0)), Rgb(0x22, 0, 0));
  EXPECT_EQ(Px(94, RowY(0)), Rgb(0x41, 85 / 20, 85 % 20));
  EXPECT_EQ(Px(37, RowY(0) + 6), base);
  // row 20: selected on page 2, shown again when page 2 comes back
  At(190, 550);
  Run();
  Click();
  At(100, RowY(19) + 5);
  Run();
  Click();
  At(270, 550);
  Run();
  Click();
  At(190, 550);
  Run();
  Click();
  EXPECT_EQ(nb().selectedEvidenceRow, 20);
  EXPECT_EQ(Px(66, RowY(19)), Rgb(0x22, 0, 0));
  EXPECT_EQ(Px(37, RowY(19) + 6), base);
  // a tab switch hides the selection; the remembered position stays
  Tab(0);
  Tab(1);
  EXPECT_EQ(nb().selectedEvidenceRow, 0);
  EXPECT_EQ(nb().selectedEvidencePos, 40);
  EXPECT_EQ(Px(66, RowY(19)), Rgb(0x20, 1, 19));
}

TEST_F(NotebookEvidence, HoversOfAnotherPageDrawNothingAfterABuild) {
  for (int id = 0; id < 30; ++id) AddItem(id, 1);
  AddDiary(9, 1);
  g_Scenario->notePage = 1;
  Open();
  At(100, RowY(14) + 5);
  Run();
  ASSERT_EQ(nb().hoverEntry, 15);
  MiddleClick();  // the diary, with one row: row 15 has no entry
  ASSERT_EQ(nb().page, 2);
  Run();
  EXPECT_EQ(nb().hoverEntry, 0);
  EXPECT_EQ(Px(94, RowY(14)), BaseColour(2));
  EXPECT_EQ(Px(164, RowY(14)), BaseColour(2));
}

TEST_F(NotebookDiary, CalendarOfTodayAndMonthSheets) {
  struct Case {
    int day;
    bool marker;
    int markerX, markerY, sheet;
  } cases[] = {{7, false, 0, 0, 1}, {8, true, 684, 149, 1}, {34, true, 684, 229, 1}, {35, true, 504, 149, 2},
               {52, true, 594, 189, 2}, {53, false, 0, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    g_Scenario->dayNumber = static_cast<std::uint8_t>(c.day);
    g_Scenario->notePage = 2;
    Open();
    EXPECT_EQ(Px(500, 110), Rgb(0x51, 0, c.sheet));
    if (c.marker) {
      EXPECT_EQ(Px(c.markerX, c.markerY), Rgb(0x50, 0, 1));
      EXPECT_EQ(Px(c.markerX + 29, c.markerY + 18), Rgb(0x50, 0, 1));
    }
    int marks = 0;
    for (int y = 110; y < 250; ++y)
      for (int x = 500; x < 716; ++x) marks += Px(x, y) == Rgb(0x50, 0, 1);
    EXPECT_EQ(marks, c.marker ? 30 * 19 : 0);
    RightClick();
    mouse().ctrl = 1;
    Run(2);
    mouse().ctrl = 0;
    Run();
  }
}

TEST_F(NotebookDiary, SelectionRedrawsTheCalendarOfItsMonth) {
  const std::uint32_t base = BaseColour(2);
  AddDiary(9, 1);
  AddDiary(35, 2);
  g_Scenario->dayNumber = 10;
  Page("d35_02.tx", "\x8c\xae");
  g_Scenario->notePage = 2;
  Open();
  EXPECT_EQ(Px(94, RowY(0)), Over(Rgb(0x52, 0, 9), base, 128));
  EXPECT_EQ(Px(164, RowY(0)), Over(Rgb(0x53, 1, 9), base, 128));
  EXPECT_EQ(Px(363, RowY(1)), Over(Rgb(0x53, 2, 35), base, 128));
  At(100, RowY(1) + 5);
  Run();
  EXPECT_EQ(Px(164, RowY(1)), Rgb(0x53, 2, 35));
  Click();
  EXPECT_EQ(nb().selectedDiaryDay, 35);
  EXPECT_EQ(nb().selectedDiaryPos, 2);
  EXPECT_EQ(Px(66, RowY(1)), Rgb(0x22, 0, 0));
  EXPECT_EQ(Px(94, RowY(1)), Rgb(0x54, 0, 35));
  EXPECT_EQ(Px(164, RowY(1)), Rgb(0x55, 2, 35));
  // day 35 lies in the second month, where today (10) has no marker
  EXPECT_EQ(Px(500, 110), Rgb(0x51, 0, 2));
  EXPECT_EQ(Px(534, 169), base);
  EXPECT_EQ(Px(504, 149), Rgb(0x50, 0, 2));
  EXPECT_TRUE(TextDrawn(297, base));
  // day 9: the first month with today's marker and the selected day's
  At(100, RowY(0) + 5);
  Run();
  Click();
  EXPECT_EQ(Px(500, 110), Rgb(0x51, 0, 1));
  EXPECT_EQ(Px(560, 180), Rgb(0x50, 0, 1));
  EXPECT_EQ(Px(504, 169), Rgb(0x50, 0, 2));
  EXPECT_EQ(Px(504, 149), base);
  EXPECT_EQ(Px(66, RowY(1)), Rgb(0x20, 0, 1));
  EXPECT_EQ(Px(94, RowY(1)), Over(Rgb(0x52, 0, 35), base, 128));
  EXPECT_FALSE(TextDrawn(297, base));  // d09_01.tx is missing: the box is only cleared
}

TEST_F(NotebookDiary, PageButtonsAlwaysLightAndReselectWithTheNumberUnderTheMarker) {
  AddDiary(9, 1);
  g_Scenario->notePage = 2;
  Open();
  At(270, 550);
  Run();
  EXPECT_EQ(nb().hoverItem, 3);  // one page, yet the buttons light
  EXPECT_EQ(Px(270, 550), Rgb(0x81, 0, 3));
  Click();
  EXPECT_EQ(nb().diaryPage, 0);
  RightClick();
  mouse().ctrl = 1;
  Run(2);
  mouse().ctrl = 0;
  Run();

  for (int i = 0; i < 25; ++i) AddDiary(9 + i % 20, 1 + i % 4);
  Open();
  At(100, RowY(19) + 5);
  Run();
  Click();
  ASSERT_EQ(nb().selectedDiaryPos, 20);
  At(270, 550);
  Run();
  Click();
  EXPECT_EQ(nb().diaryPage, 1);
  EXPECT_EQ(nb().selectedDiaryRow, 0);
  EXPECT_EQ(Px(56, RowY(0)), Rgb(0x20, 1, 0));
  Click();
  EXPECT_EQ(nb().diaryPage, 0);
  EXPECT_EQ(nb().selectedDiaryRow, 20);
  EXPECT_EQ(Px(56, RowY(19)), Rgb(0x20, 0, 19));
  EXPECT_EQ(Px(66, RowY(19)), Rgb(0x22, 0, 0));
  const int a = g_Scenario->diaryA[19], b = g_Scenario->diaryB[19];
  EXPECT_EQ(Px(94, RowY(19)), Rgb(0x54, 0, a));
  EXPECT_EQ(Px(164, RowY(19)), Rgb(0x55, b, a));
}

TEST_F(NotebookDiary, ThePageAndTheTablesSurviveASavedGame) {
  AddPerson(3, 1);
  AddItem(12, 4);
  AddDiary(9, 1);
  g_Scenario->notePage = 4;
  Open();
  MiddleClick();
  MiddleClick();
  MiddleClick();
  MiddleClick();  // 4 -> 0 -> 1 -> 2 -> 3
  ASSERT_EQ(nb().page, 3);
  RightClick();
  mouse().ctrl = 1;
  Run(2);
  mouse().ctrl = 0;
  Run();
  EXPECT_EQ(g_Scenario->notePage, 3);
  BuildSaveRecord();
  g_Scenario->notePage = 0;
  g_Scenario->personCount = 0;
  g_Scenario->evidenceCount = 0;
  g_Scenario->diaryCount = 0;
  RestoreSaveRecord(h_.window());
  g_GameMain->mode = 7;
  Run();
  EXPECT_EQ(g_Scenario->notePage, 3);
  Open();
  EXPECT_EQ(nb().page, 3);
  MiddleClick();
  MiddleClick();  // the people page lists person 3 again
  EXPECT_EQ(Px(94, RowY(0)), Over(Rgb(0x30, 1, 3), BaseColour(0), 128));
  MiddleClick();
  EXPECT_EQ(Px(94, RowY(0)), Over(Rgb(0x40, 0, 12), BaseColour(1), 128));
  MiddleClick();
  EXPECT_EQ(Px(94, RowY(0)), Over(Rgb(0x52, 0, 9), BaseColour(2), 128));
}

}  // namespace
}  // namespace velmora::test
