// The notebook's three list pages: people (two columns of 20), evidence and
// diary (pages of 20 rows with page buttons), each with its detail area.
#include <cstdio>

#include "investigation/item_pictures.h"
#include "investigation/notebook_draw.h"
#include "investigation/notebook_screen.h"
#include "investigation/notebook_tables.h"
#include "scenario/scenario.h"

using namespace notebook;

namespace {

// Draws numbered lists and lets the mouse hover over, select and page through them. The List
// methods paint a whole page; the Step methods then repaint just what changed, directly on the
// screen, restoring the clean page first because a new blend would otherwise mix with the old
// name. Hover and selected rows are stored from 1, with 0 for none. hoverItem is an entry on the
// people page but a page button on the other two, where hoverEntry takes the entries. A click is
// judged by the hover found earlier in the same call.
constexpr int kSheetNo = 24;  // "system\note_no.bmp" on every list page
constexpr int kRowsPerPage = 20;
constexpr int kPersons = 45;
constexpr int kShownPersons = 40;
constexpr int kDiaryEntries = 100;
constexpr int kNameLevel = 128;  // names not hovered or selected are drawn half strong

// Cells are 20 high with a gap of one pixel: row 0 starts at 106, row 19 at 505.
int RowY(int r) { return 106 + 21 * r; }

void LoadDetail(int slot, const char* name) { LoadSlot(nullptr, slot, name); }

// ---- people -----------------------------------------------------------------
constexpr int kNames = 25;        // "system\note_name01.bmp"
constexpr int kNameBig = 26;      // "system\note_name02.bmp"
constexpr int kNameDetail = 27;   // "system\note_name03.bmp"
constexpr int kJobs = 29;         // "system\job.bmp"
constexpr int kRelations = 30;    // "system\relation.bmp"
constexpr int kNameChosen = 31;   // "system\note_name04.bmp"

int PersonX(int k) { return 170 * (k / kRowsPerPage); }
int PersonY(int k) { return RowY(k % kRowsPerPage); }

// The person listed at entry k, or -1 for an id past the person tables (a
// saved game may hold one).
int PersonAt(int k) {
  // The result is also -1 without a scenario or for an entry out of range, so a caller that gets a
  // real id may read the scenario without testing it.
  if (!g_Scenario || k < 0 || k >= kPersons) return -1;
  const int id = g_Scenario->personList[k];
  return id < kPersons ? id : -1;
}

// The name cell of a person in a name sheet: a column per name stage, a row
// per id; stage 0 (not yet learnt) is the cell at (0, 0).
void NameCell(int id, int* sx, int* sy) {
  // Stage 2 of person 7 is the cell at (132, 140). The id must already have passed PersonAt, since
  // nothing is checked here.
  const int s = g_Scenario->personNameStage[id];
  *sx = s ? 132 * (s - 1) : 0;
  *sy = s ? 20 * id : 0;
}

void DrawPersonName(CDib* dst, int k, int sheet, int width, int level) {
  const int id = PersonAt(k);
  if (id < 0) return;
  int sx, sy;
  NameCell(id, &sx, &sy);
  BlendLevel(dst, 94 + PersonX(k), PersonY(k), sheet, sx, sy, width, 20, level);
}

// Restores an entry's name area and draws the name again (106 wide).
void RedrawPersonName(int k, int sheet, int level) {
  // ListPeople draws names 132 wide, but here 94 + 106 = 200 has to stop short of x 207, where the
  // second column's new-entry marks start; a wider restore would wipe such a mark.
  Restore(kClean, 94 + PersonX(k), PersonY(k), 106, 20);
  DrawPersonName(Screen(), k, sheet, 106, level);
}

// ---- evidence ---------------------------------------------------------------
constexpr int kItemNames = 25;   // "system\proof_name01.bmp"
constexpr int kItemChosen = 26;  // "system\proof_name02.bmp"
constexpr int kItemAttrA = 27;   // "system\proof_name03.bmp"
constexpr int kItemAttrB = 29;   // "system\proof_name04.bmp"
constexpr int kItemAttrC = 30;   // "system\proof_name05.bmp"

int ItemAt(int pos) { return g_Scenario && pos >= 0 && pos < 256 ? g_Scenario->evidenceList[pos] : 0; }

// The sheet holds 20 names to a column: id 45 is column 2, row 5, at (500, 100).
void DrawItemName(CDib* dst, int r, int id, int sheet, int level) {
  BlendLevel(dst, 94, RowY(r), sheet, 250 * (id / 20), 20 * (id % 20), 250, 20, level);
}

// ---- diary ------------------------------------------------------------------
constexpr int kCalendar = 25;     // "system\note_p02.bmp"
constexpr int kDiaryTitles = 26;  // "system\diary_p01.bmp"
constexpr int kDiaryChosen = 27;  // "system\diary_p02.bmp"

void DrawDiaryRow(CDib* dst, int r, int pos, int sheet, int level) {
  if (!g_Scenario || pos < 0 || pos >= kDiaryEntries) return;
  const int a = g_Scenario->diaryA[pos], b = g_Scenario->diaryB[pos];
  BlendLevel(dst, 94, RowY(r), sheet, 0, 20 * a, 70, 20, level);
  // b counts from 1: b = 1 reads at x 70, just past the 70-wide cell drawn above, and b = 2 at x
  // 270.
  BlendLevel(dst, 164, RowY(r), sheet, 200 * b - 130, 20 * a, 200, 20, level);
}

void RedrawDiaryRow(int r, int pos, int sheet, int level) {
  Restore(kClean, 94, RowY(r), 270, 20);
  DrawDiaryRow(Screen(), r, pos, sheet, level);
}

// The number cell of row r (column of list page p), the new-entry mark and
// the selection marker, all in "system\note_no.bmp".
void DrawNumber(CDib* dst, int x, int r, int column) { Blend(dst, x, RowY(r), kSheetNo, 35 * column, 20 * r, 35, 20); }
// The two marks lie below the 20 rows of number cells, hence y 400.
void DrawNewMark(CDib* dst, int x, int y) { Blend(dst, x, y, kSheetNo, 35, 400, 25, 14); }
void DrawMarker(CDib* dst, int x, int y) { Blend(dst, x, y, kSheetNo, 0, 400, 20, 20); }

}  // namespace

// ---- page 0, people -----------------------------------------------------------

void CNotebookScreen::ListPeople(CDib* dst) {
  const int count = g_Scenario ? g_Scenario->personCount : 0;
  // clamp: two columns of 20 entries; persons listed after the 40th are not shown
  personShown = static_cast<std::uint8_t>(count < kShownPersons ? count : kShownPersons);
  for (int k = 0; k < kShownPersons; ++k)
    personRect[k] = RECT{94 + PersonX(k), PersonY(k), 226 + PersonX(k), PersonY(k) + 20};
  for (int k = 0; k < personShown; ++k) {
    const int c = k / kRowsPerPage;
    DrawNumber(dst, 56 + 170 * c, k % kRowsPerPage, c);
    const int id = PersonAt(k);
    if (id < 0) continue;
    // The full width does no harm here because entries are drawn in order: the second column's
    // marks at x 207 go on after the first column's names, which run up to x 226.
    DrawPersonName(dst, k, kNames, 132, kNameLevel);
    // A nonzero personKnown means the mark is still due; selecting the entry in StepPeoplePage
    // clears it.
    if (g_Scenario->personKnown[id]) DrawNewMark(dst, 37 + PersonX(k), PersonY(k) + 6);
  }
}

bool CNotebookScreen::StepPeoplePage(HWND) {
  hoverItemPrev = hoverItem;
  hoverItem = 0;
  for (int k = 0; k < personShown; ++k) {
    if (!Inside(personRect[k], MouseX(), MouseY())) continue;
    // The selected entry never counts as hovered, so moving over it keeps its chosen look and
    // clicking it again does nothing.
    if (k + 1 != selectedPersonRow) hoverItem = static_cast<std::uint8_t>(k + 1);
    break;
  }
  if (hoverItem != hoverItemPrev) {
    if (hoverItemPrev) RedrawPersonName(hoverItemPrev - 1, kNames, kNameLevel);
    if (hoverItem) RedrawPersonName(hoverItem - 1, kNames, 255);
  }
  if (!LeftLatched() || !hoverItem) return true;

  // 1. the entry selected before goes back to its plain look
  if (selectedPersonRow) {
    const int k = selectedPersonRow - 1;
    // The marker sits inside the number cell, x 66 to 85 within 56 to 90, so the number has to be
    // drawn again after this restore.
    Restore(kClean, 66 + PersonX(k), PersonY(k), 20, 20);
    DrawNumber(Screen(), 56 + PersonX(k), k % kRowsPerPage, k / kRowsPerPage);
    RedrawPersonName(k, kNames, kNameLevel);
  }
  // 2. the new one loses its new-entry mark
  const int k = hoverItem - 1;
  const int id = PersonAt(k);
  selectedPersonRow = hoverItem;
  // An entry without a valid id can still be selected; it is stored as person 0 and the detail
  // area keeps what it showed.
  selectedPerson = static_cast<std::uint8_t>(id < 0 ? 0 : id);
  Restore(kClean, 37 + PersonX(k), PersonY(k) + 6, 25, 14);
  if (id >= 0) {
    g_Scenario->personKnown[id] = 0;
    const int s = g_Scenario->personNameStage[id];
    // 3. name
    Restore(kClean, 615, 113, 162, 34);
    Restore(kClean, 439, 105, 135, 168);
    // From stage 1 on the name takes two cells, 13 and 20 high, inside the 34 rows just restored.
    // Person 3 at stage 2 reads them at (162, 39) and (132, 60). Stage 0 has a single cell.
    if (s > 0) {
      Blend(Screen(), 615, 113, kNameBig, 162 * (s - 1), 13 * id, 162, 13);
      Blend(Screen(), 630, 127, kNameDetail, 132 * (s - 1), 20 * id, 132, 20);
    } else {
      Blend(Screen(), 630, 113, kNameDetail, 0, 0, 132, 20);
    }
    // 4. job and 5. relation
    Restore(kClean, 615, 169, 162, 20);
    Blend(Screen(), 615, 169, kJobs, 3, 20 * g_Scenario->personJob[id], 162, 20);
    Restore(kClean, 615, 211, 162, 20);
    Blend(Screen(), 615, 211, kRelations, 0, 20 * g_Scenario->personRelation[id], 162, 20);
    // 6. text
    Restore(kClean, 432, 295, 355, 230);
    // The text area is already cleared, so stage 0 leaves it empty. Person 7 at stage 2 loads
    // c07_02.tx.
    if (const int t = g_Scenario->personTextStage[id]) {
      char name[32];
      std::snprintf(name, sizeof name, "c%02d_%02d.tx", id, t);
      LoadTx(name);
      DrawTx(Screen(), 297);
    }
    // 7. photo
    char photo[64];
    std::snprintf(photo, sizeof photo, "system\\note_photo%02d.bmp", g_Scenario->personPhoto[id] ? id : 0);
    LoadDetail(kDetail, photo);
    CopyDib(Screen(), 439, 105, Slot(kDetail), 0, 0, 135, 168);
  }
  // 8. the selection marker (this page's sits in the name sheet) and the chosen name
  Blend(Screen(), 66 + PersonX(k), PersonY(k), kNames, 132, 0, 20, 20);
  RedrawPersonName(k, kNameChosen, 255);
  // 9.
  hoverItem = 0;
  // Were hoverItem left set, the next call would see a hover that ended and redraw this entry in
  // its plain look over the chosen one.
  ClearLeft();
  return true;
}

// ---- page buttons of the evidence and diary lists -------------------------------

void CNotebookScreen::HoverPageButtons(bool react) {
  hoverItemPrev = hoverItem;
  hoverItem = 0;
  if (react) {
    for (int b = 0; b < 4; ++b)
      if (Inside(pageButtonRect[b], MouseX(), MouseY())) {
        hoverItem = static_cast<std::uint8_t>(b + 1);
        break;
      }
  }
  if (hoverItem == hoverItemPrev) return;
  if (hoverItemPrev) {
    // copied back, not blended: the built page's fourth byte is the snapshot's,
    // which need not be opaque
    const RECT& r = pageButtonRect[hoverItemPrev - 1];
    Restore(kPage, r.left, r.top, 37, 37);
  }
  if (hoverItem) {
    const RECT& r = pageButtonRect[hoverItem - 1];
    Blend(Screen(), r.left, r.top, kParts, 113 + 37 * hoverItem, 0, 37, 37);
  }
}

// The page a click on the hovered button leads to; true when it changed.
bool CNotebookScreen::TurnPage(int& p) {
  const int before = p;
  // Back from page 0 wraps to the last page, and forward from the last wraps to 0. With a single
  // page p stays 0, so the result is false and the caller redraws nothing.
  switch (hoverItem) {
    case 1: p = 0; break;
    case 2: p = p == 0 ? lastPage : p - 1; break;
    case 3: p = p >= lastPage ? 0 : p + 1; break;
    case 4: p = lastPage; break;
    default: break;
  }
  return p != before;
}

// ---- page 1, evidence ------------------------------------------------------------

void CNotebookScreen::ListItems(CDib* dst, int p) {
  for (int r = 0; r < pageEntryCount[p]; ++r) {
    DrawNumber(dst, 56, r, p);
    const int id = ItemAt(20 * p + r);
    DrawItemName(dst, r, id, kItemNames, kNameLevel);
    // The scenario is read without a test, so a page with entries presupposes one. StepItemPage
    // clears this flag when the item is selected.
    if (g_Scenario->evidenceObtained[id]) DrawNewMark(dst, 37, RowY(r) + 6);
  }
}

bool CNotebookScreen::StepItemPage(HWND) {
  const int p = evidencePage;
  HoverPageButtons(lastPage != 0);
  hoverEntryPrev = hoverEntry;
  hoverEntry = 0;
  for (int r = 0; r < pageEntryCount[p]; ++r) {  // only rows with an entry react
    if (!Inside(evidenceRect[r], MouseX(), MouseY())) continue;
    if (r + 1 != selectedEvidenceRow) hoverEntry = static_cast<std::uint8_t>(r + 1);
    break;
  }
  if (hoverEntry != hoverEntryPrev) {
    if (hoverEntryPrev) {
      const int r = hoverEntryPrev - 1;
      Restore(kClean, 94, RowY(r), 250, 20);
      DrawItemName(Screen(), r, ItemAt(20 * p + r), kItemNames, kNameLevel);
    }
    if (hoverEntry) {
      const int r = hoverEntry - 1;
      Restore(kClean, 94, RowY(r), 250, 20);
      DrawItemName(Screen(), r, ItemAt(20 * p + r), kItemNames, 255);
    }
  }

  if (LeftLatched() && hoverEntry) {
    if (selectedEvidenceRow) {
      const int r = selectedEvidenceRow - 1;
      Restore(kClean, 66, RowY(r), 20, 20);
      DrawNumber(Screen(), 56, r, p);
      Restore(kClean, 94, RowY(r), 250, 20);
      DrawItemName(Screen(), r, ItemAt(20 * p + r), kItemNames, kNameLevel);
    }
    const int r = hoverEntry - 1;
    const int id = ItemAt(20 * p + r);
    DrawMarker(Screen(), 66, RowY(r));
    selectedEvidenceRow = hoverEntry;
    selectedEvidence = static_cast<std::uint8_t>(id);
    // Counted from 1 over the whole list, so that 0 can mean none: the fifth row of page 2 is 45.
    // Unlike the row, it is kept across a page turn.
    selectedEvidencePos = static_cast<std::uint8_t>(20 * p + hoverEntry);
    Restore(kClean, 37, RowY(r) + 6, 25, 14);
    g_Scenario->evidenceObtained[id] = 0;
    Restore(kClean, 94, RowY(r), 250, 20);
    DrawItemName(Screen(), r, id, kItemChosen, 255);
    // stage 0: the item has no description yet, and the detail area keeps what it showed
    if (const int e = g_Scenario->evidenceStage[id]) {
      char name[64];
      std::snprintf(name, sizeof name, "system\\item0%02d.bmp", ItemPictureOf(id));
      LoadDetail(kDetail, name);
      CopyDib(Screen(), 439, 105, Slot(kDetail), 0, 0, 107, 136);
      const int sheets[3] = {kItemAttrA, kItemAttrB, kItemAttrC};
      const std::uint8_t values[3] = {g_Scenario->evidenceAttrA[id], g_Scenario->evidenceAttrB[id],
                                      g_Scenario->evidenceAttrC[id]};
      for (int i = 0; i < 3; ++i) {
        const int y = 127 + 42 * i;
        Restore(kClean, 618, y, 159, 20);
        Blend(Screen(), 618, y, sheets[i], 0, 20 * values[i], 159, 20);
      }
      Restore(kClean, 432, 253, 355, 272);
      std::snprintf(name, sizeof name, "i%02d_%02d.tx", id, e);
      LoadTx(name);
      DrawTx(Screen(), 255);
    }
    // Cleared so that the next call does not take the new selection for a hover that ended and
    // redraw it plain.
    hoverEntry = 0;
    ClearLeft();
  }

  // A click on an entry has been cleared from the latch above, so one click does not both select
  // and turn the page.
  if (LeftLatched() && hoverItem) {
    int next = p;
    if (TurnPage(next)) {
      evidencePage = static_cast<std::int8_t>(next);
      Restore(kClean, 0, 0, 400, 600);
      ListItems(Screen(), next);
      selectedEvidenceRow = 0;
      const int q = selectedEvidencePos;
      // Position 45 belongs to page 2, since 44 lies in 40 to 59, and becomes row 5 again. On
      // other pages the selected row stays 0, so no row there is barred from hovering.
      if (q != 0 && q - 1 >= 20 * next && q - 1 < 20 * next + 20) {
        const int r = (q - 1) % 20;
        selectedEvidenceRow = static_cast<std::uint8_t>(r + 1);
        selectedEvidence = static_cast<std::uint8_t>(ItemAt(q - 1));
        DrawMarker(Screen(), 66, RowY(r));
        Restore(kClean, 94, RowY(r), 250, 20);
        DrawItemName(Screen(), r, selectedEvidence, kItemChosen, 255);
      }
    }
    hoverItem = 0;
    ClearLeft();
  }
  return true;
}

// ---- page 2, diary ---------------------------------------------------------------

void CNotebookScreen::DrawCalendar(CDib* dst, int shownDay, int selectedDay) {
  // the month of the selected entry's day when there is one, else today's
  const int month = selectedDay >= 0 ? selectedDay : shownDay;
  const bool first = month < 35;
  // Tells whether today falls in the month shown. With day 40 selected and today 20, first is
  // false and 20 fails the test against 35, so today gets no mark.
  const bool today = first ? shownDay >= 8 && shownDay <= 34 : shownDay >= 35 && CalendarHasCell(shownDay);
  if (selectedDay < 0 ? CalendarHasCell(shownDay) : today)
    Blend(dst, calendarCell[shownDay].x, calendarCell[shownDay].y, kCalendar, 0, 140, 30, 19);
  // The grid goes over today's mark and under the selected day's, so the order of these three
  // blends decides what covers what.
  Blend(dst, 500, 110, kCalendar, first ? 216 : 432, 0, 216, 140);
  if (selectedDay >= 0 && CalendarHasCell(selectedDay))
    Blend(dst, calendarCell[selectedDay].x, calendarCell[selectedDay].y, kCalendar, 30, 140, 32, 20);
}

void CNotebookScreen::ListDiary(CDib* dst, int p) {
  for (int r = 0; r < pageEntryCount[p]; ++r) {
    DrawNumber(dst, 56, r, p);
    DrawDiaryRow(dst, r, 20 * p + r, kDiaryTitles, kNameLevel);
  }
}

bool CNotebookScreen::StepDiaryPage(HWND) {
  const int p = diaryPage;
  // Unlike on the evidence page, the buttons react even with one page; TurnPage then reports no
  // change and the click is merely consumed.
  HoverPageButtons(true);
  hoverEntryPrev = hoverEntry;
  hoverEntry = 0;
  for (int r = 0; r < pageEntryCount[p]; ++r) {  // only rows with an entry react
    if (!Inside(diaryRect[r], MouseX(), MouseY())) continue;
    if (r + 1 != selectedDiaryRow) hoverEntry = static_cast<std::uint8_t>(r + 1);
    break;
  }
  if (hoverEntry != hoverEntryPrev) {
    if (hoverEntryPrev) RedrawDiaryRow(hoverEntryPrev - 1, 20 * p + hoverEntryPrev - 1, kDiaryTitles, kNameLevel);
    if (hoverEntry) RedrawDiaryRow(hoverEntry - 1, 20 * p + hoverEntry - 1, kDiaryTitles, 255);
  }

  if (LeftLatched() && hoverEntry) {
    if (selectedDiaryRow) {
      const int r = selectedDiaryRow - 1;
      Restore(kClean, 66, RowY(r), 20, 20);
      DrawNumber(Screen(), 56, r, p);
      RedrawDiaryRow(r, 20 * p + r, kDiaryTitles, kNameLevel);
    }
    const int r = hoverEntry - 1;
    const int pos = 20 * p + r;
    // a is the day and also the row in the title sheets, b picks the column. Together they name
    // the text: day 12 with b = 1 loads d12_01.tx.
    const int a = g_Scenario->diaryA[pos], b = g_Scenario->diaryB[pos];
    selectedDiaryRow = hoverEntry;
    selectedDiaryDay = static_cast<std::uint8_t>(a);
    selectedDiaryPos = static_cast<std::uint8_t>(pos + 1);
    DrawMarker(Screen(), 66, RowY(r));
    RedrawDiaryRow(r, pos, kDiaryChosen, 255);
    // DrawCalendar blends, so the old grid and marks have to go first. Passing a as the selected
    // day turns the calendar to the entry's month.
    Restore(kClean, 500, 110, 216, 140);
    DrawCalendar(Screen(), g_Scenario->dayNumber, a);
    Restore(kClean, 432, 295, 355, 230);
    char name[32];
    std::snprintf(name, sizeof name, "d%02d_%02d.tx", a, b);
    LoadTx(name);
    DrawTx(Screen(), 297);
    hoverEntry = 0;
    ClearLeft();
  }

  if (LeftLatched() && hoverItem) {
    int next = p;
    if (TurnPage(next)) {
      diaryPage = static_cast<std::int8_t>(next);
      // The calendar and the text lie to the right of x 400 and survive the page turn.
      Restore(kClean, 0, 0, 400, 600);
      ListDiary(Screen(), next);
      selectedDiaryRow = 0;
      const int q = selectedDiaryPos;
      if (q != 0 && q - 1 >= 20 * next && q - 1 < 20 * next + 20) {
        const int r = (q - 1) % 20;
        selectedDiaryRow = static_cast<std::uint8_t>(r + 1);
        selectedDiaryDay = g_Scenario->diaryA[q - 1];
        // the number first: the marker sits inside its cell
        DrawNumber(Screen(), 56, r, next);
        DrawMarker(Screen(), 66, RowY(r));
        RedrawDiaryRow(r, q - 1, kDiaryChosen, 255);
      }
    }
    hoverItem = 0;
    ClearLeft();
  }
  return true;
}
