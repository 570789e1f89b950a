// The notebook's states, tabs and page building; the list pages are in
// notebook_lists.cpp, the map and chart in notebook_map_chart.cpp.
#include "investigation/notebook_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/dib.h"
#include "graphics/transition.h"
#include "investigation/item_pictures.h"
#include "investigation/notebook_draw.h"
#include "investigation/notebook_tables.h"
#include "investigation/text_page.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

CNotebookScreen* g_NotebookScreen = nullptr;

using namespace notebook;

namespace notebook {

int MouseX() { return g_MouseState ? g_MouseState->x : -1; }
int MouseY() { return g_MouseState ? g_MouseState->y : -1; }
// Whoever acts on a click calls ClearLeft, otherwise a later test in the same frame sees it again.
bool LeftLatched() { return g_MouseState && g_MouseState->lButton; }
void ClearLeft() {
  if (g_MouseState) g_MouseState->lButton = 0;
}

}  // namespace notebook

namespace {

constexpr int kPages = 5;
constexpr int kCloseButton = 6;
constexpr int kFadeMs = 300;

// The fade's progress, kept in 16 bits as the screen stores it; the product
// is taken in 64 bits so a very late frame cannot overflow it.
int FadeProgress(std::uint32_t start) {
  // Unsigned subtraction gives the right span even when the millisecond counter wraps past zero.
  const std::uint32_t elapsed = timeGetTime() - start;
  // 150 ms gives 150 * 255 / 300 = 127, and 300 ms gives 255, where FadeEnds stops the fade.
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(elapsed) * 255 / kFadeMs);
}

bool FadeEnds(int progress) {
  return progress >= 255 || (g_MouseState && g_MouseState->ctrl) || (g_Scenario && g_Scenario->skipEffects) ||
         LeftLatched();
}

// An 800x600 surface in slot i (made when missing) holding src, or black.
CDib* Canvas(HWND window, int i, CDib* src) {
  CDib* dib = Slot(i);
  if (!dib || dib->GetWidth() != 800 || dib->GetHeight() != 600) {
    // The slot owns its surface, so one of the wrong size is freed before the pointer is replaced;
    // Close frees the new one.
    FreeSlot(i);
    dib = cdib[i] = new CDib;
    dib->Create(window, 800, 600, 32);
  }
  dib->FillRect(0, 0, 800, 600, 0);
  CopyWhole(dib, src);
  return dib;
}

}  // namespace

CNotebookScreen::CNotebookScreen() {
  // a saved game may carry any byte here: a page the notebook does not have opens the first
  page = g_Scenario && g_Scenario->notePage < kPages ? g_Scenario->notePage : 0;
  for (int i = 0; i < kPages; ++i) {
    tabRect[i] = RECT{5, 62 + 100 * i, 35, 147 + 100 * i};
    tabCell[i] = RECT{30 * i, 0, 30, 85};
    tabPos[i] = RECT{5, 62 + 100 * i, 0, 0};
  }
  // The close button reacts on a smaller area than the 72 by 28 cell drawn for it at (724, 26).
  tabRect[5] = RECT{732, 33, 790, 48};
  tabCell[5] = RECT{0, 85, 72, 28};
  tabPos[5] = RECT{724, 26, 0, 0};
  for (int d = 0; d < kCalendarDays; ++d) calendarCell[d] = POINT{g_CalendarCell[d].x, g_CalendarCell[d].y};

  // the map's places and markers as the scenario holds them now: a change
  // shows the next time the notebook opens
  for (int n = 0; n < kMapPlaces; ++n) {
    const MapPlace& p = g_MapPlace[n];
    placeCell[n] = RECT{0, 17 * n, p.w, 17};
    placePos[n] = RECT{p.x, p.y, p.w, 17};
    // The hit area is two pixels in from the label on each side: a label 60 wide reacts over 56 by
    // 13 pixels.
    placeRect[n] = RECT{p.x + 2, p.y + 2, p.x + p.w - 2, p.y + 17 - 2};
    placeState[n] = g_Scenario ? g_Scenario->noteState[n] : 0;
  }
  for (int m = 0; m < kMapMarkers; ++m) {
    const MapMarker& r = g_MapMarker[m];
    markerRect[m] = RECT{r.left, r.top, r.right, r.bottom};
    markerState[m] = g_Scenario ? g_Scenario->areaState[m] : 0;
  }
  for (int i = 0; i < kChartNodes; ++i) chartNodePos[i] = POINT{g_ChartNodePos[i].x, g_ChartNodePos[i].y};
  InitItemPicTable();
}

// The numbered slots are not freed here but by Close; black_ frees itself.
CNotebookScreen::~CNotebookScreen() {
  delete[] noteText;
  noteText = nullptr;
}

// Hands back noteText itself: the screen keeps ownership, and the pointer dies with the next
// LoadTx.
char* CNotebookScreen::LoadTx(const char* name) { return ReadTextPage(noteText, name); }

bool CNotebookScreen::DrawTx(CDib* dst, int y) { return DrawTextPage(noteText, dst, y); }

// The page backgrounds are laid over this picture as well as the fades using it. The black one is
// made once, at first need, and kept.
CDib* CNotebookScreen::Snapshot() {
  if (g_ScreenSnapshot) return g_ScreenSnapshot;
  if (!black_) {
    black_ = std::make_unique<CDib>();
    if (black_->Create(nullptr, 800, 600, 32)) black_->FillRect(0, 0, 800, 600, 0);
  }
  return black_.get();
}

bool CNotebookScreen::Step(HWND window) {
  // Without a mouse object no state advances, fades included; Input relies on this when it reads
  // g_MouseState directly.
  if (!g_MouseState) return true;
  switch (state) {
    case 0: Open(window); break;
    case 1: FadeIn(); break;
    case 2: Input(window); break;
    case 3: FadeOut(); break;
    case 4: Close(); break;
    default: break;
  }
  return true;
}

bool CNotebookScreen::Open(HWND window) {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
  Canvas(window, kPage, nullptr);
  Canvas(window, kClean, nullptr);
  BuildPage(window, page);
  LoadSlot(window, kParts, "system\\note_p.bmp");
  // Taken after the loading, so slow file reads do not eat into the fade.
  stepStart = timeGetTime();
  state = 1;
  return true;
}

bool CNotebookScreen::FadeIn() {
  const int p = FadeProgress(stepStart);
  if (!FadeEnds(p)) {
    DrawTransition(TRANS_CROSSFADE, Screen(), Slot(kPage), Snapshot(), 0, 0, 0, 0, 800, 600, p, 0);
    return true;
  }
  // The click that cut the fade short must not also press something on the page.
  ClearLeft();
  CopyWhole(Screen(), Slot(kPage));
  stepStart = timeGetTime();
  state = 2;
  return true;
}

bool CNotebookScreen::FadeOut() {
  const int p = FadeProgress(stepStart);
  if (!FadeEnds(p)) {
    // kClean holds the screen as it was at closing, put there by StartClose.
    DrawTransition(TRANS_CROSSFADE, Screen(), Snapshot(), Slot(kClean), 0, 0, 0, 0, 800, 600, p, 0);
    return true;
  }
  ClearLeft();
  CopyWhole(Screen(), Snapshot());
  stepStart = timeGetTime();
  state = 4;
  return true;
}

bool CNotebookScreen::Close() {
  // Back to 0, so a further Step on this object opens the notebook afresh.
  state = 0;
  for (int i = kPage; i <= kLastSlot; ++i) FreeSlot(i);
  if (g_GameMain) g_GameMain->mode = g_GameMain->returnMode;
  return true;
}

void CNotebookScreen::StartClose() {
  // The frozen screen includes hover lights and captions that kPage lacks. kClean is no longer a
  // clean page after this, so nothing may restore from it until the next BuildPage.
  CopyWhole(Slot(kClean), Screen());
  stepStart = timeGetTime();
  if (g_Scenario) g_Scenario->notePage = page;
  state = 3;
}

// A page change has no fade: the new page is built off screen and copied in one go.
void CNotebookScreen::ShowPage(HWND window, int p) {
  page = static_cast<std::uint8_t>(p);
  BuildPage(window, p);
  CopyWhole(Screen(), Slot(kPage));
}

void CNotebookScreen::PlayTabSound() {
  message::DeleteSeSlot(0);
  CSeChannel* se = g_SeChannel[0] = new CSeChannel;
  // Set before Open, because the file name is relative to the base directory.
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_SE));
  se->Open("se\\sys_010.ogg");
  se->PostOpen();
  se->SetMasterVolume(g_SystemData.seVolume);
  se->Play(false);
}

bool CNotebookScreen::Input(HWND window) {
  const int mx = MouseX(), my = MouseY();
  hoverTabPrev = hoverTab;
  hoverTab = 0;
  // Index 5 is the close button; it never equals page, so it reacts on each page.
  for (int i = 0; i < 6; ++i) {
    if (i == page) continue;  // the open page's own tab neither lights nor reacts
    if (Inside(tabRect[i], mx, my)) {
      hoverTab = static_cast<std::uint8_t>(i + 1);
      break;
    }
  }
  if (hoverTab != hoverTabPrev) {
    if (hoverTabPrev) {
      const int i = hoverTabPrev - 1;
      Restore(kPage, tabPos[i].left, tabPos[i].top, tabCell[i].right, tabCell[i].bottom);
    }
    if (hoverTab) {
      const int i = hoverTab - 1;
      Blend(Screen(), tabPos[i].left, tabPos[i].top, kParts, tabCell[i].left, tabCell[i].top, tabCell[i].right,
            tabCell[i].bottom);
    }
  }

  // The page handler runs before the tab test, so it can use up a click with ClearLeft, and the
  // page does not change until it has finished.
  switch (page) {
    case 0: StepPeoplePage(window); break;
    case 1: StepItemPage(window); break;
    case 2: StepDiaryPage(window); break;
    case 3: StepMapPage(window); break;
    default: break;
  }

  if (LeftLatched() && hoverTab) {
    if (hoverTab == kCloseButton) {
      StartClose();
    } else {
      PlayTabSound();
      ShowPage(window, hoverTab - 1);
    }
    ClearLeft();
    return true;
  }
  if (g_MouseState->mButton) {
    ShowPage(window, (page + 1) % kPages);  // no sound: the middle button leafs through
    g_MouseState->mButton = 0;
  }
  if (g_MouseState->rButton) {
    StartClose();
    g_MouseState->rButton = 0;
  }
  return true;
}

void CNotebookScreen::ClearHovers() {
  // what was lit belongs to the page that is gone: its values would redraw
  // rows and buttons of the new page that have no entry
  hoverTab = hoverTabPrev = 0;
  hoverItem = hoverItemPrev = 0;
  hoverEntry = hoverEntryPrev = 0;
  hoverArea = hoverAreaPrev = 0;
}

// Builds twice over the game's picture: kClean takes only the background, kPage also the page's
// content. A hover is undone from kPage, while a change of map view starts again from kClean. The
// sheet slots are reused from page to page, so a sheet loaded here replaces the one the last page
// had in that slot.
bool CNotebookScreen::BuildPage(HWND window, int p) {
  char name[64];
  std::snprintf(name, sizeof name, "system\\note_base%02d.bmp", p);
  LoadSlot(window, kBase, name);
  CDib* built = Canvas(window, kPage, Snapshot());
  CDib* clean = Canvas(window, kClean, Snapshot());
  BlendDib(clean, 0, 0, Slot(kBase), 0, 0, 800, 600);
  BlendDib(built, 0, 0, Slot(kBase), 0, 0, 800, 600);
  ClearHovers();

  static const char* const kSheets[3][7] = {
      {"note_no", "note_name01", "note_name02", "note_name03", "job", "relation", "note_name04"},
      {"note_no", "proof_name01", "proof_name02", "proof_name03", "proof_name04", "proof_name05", nullptr},
      {"note_no", "note_p02", "diary_p01", "diary_p02", nullptr, nullptr, nullptr},
  };
  // Column k of kSheets goes to kSheetSlots[k], and a null leaves that slot as it was. Slot 28 is
  // passed over, so on page 1 "proof_name04" lands in slot 29.
  static const int kSheetSlots[7] = {24, 25, 26, 27, 29, 30, 31};
  if (p <= 2) {
    for (int k = 0; k < 7; ++k) {
      if (!kSheets[p][k]) continue;
      std::snprintf(name, sizeof name, "system\\%s.bmp", kSheets[p][k]);
      LoadSlot(window, kSheetSlots[k], name);
    }
  }
  const RECT kButtons[4] = {{116, 535, 153, 572}, {173, 535, 210, 572}, {252, 535, 289, 572}, {310, 535, 347, 572}};
  switch (p) {
    case 0:
      selectedPerson = selectedPersonRow = 0;
      ListPeople(built);
      break;
    case 1:
      selectedEvidence = selectedEvidenceRow = 0;  // the position stays: paging back shows it again
      // lastPage is shared by the two lists, so it is recomputed before the remembered page is
      // checked. With 45 entries lastPage is 2, and a remembered page 3 falls back to 0.
      Paging(g_Scenario ? g_Scenario->evidenceCount : 0);
      if (evidencePage > lastPage) evidencePage = 0;
      // Rows are 20 high at a pitch of 21: row 0 runs from y 106 to 126, row 1 from 127 to 147.
      for (int r = 0; r < 20; ++r) evidenceRect[r] = RECT{94, 106 + 21 * r, 344, 126 + 21 * r};
      ListItems(built, evidencePage);
      std::memcpy(pageButtonRect, kButtons, sizeof kButtons);
      break;
    case 2:
      selectedDiaryDay = selectedDiaryRow = 0;
      DrawCalendar(built, g_Scenario ? g_Scenario->dayNumber : 0, -1);
      // clamp: the diary tables hold 100 entries (a saved game may count more)
      Paging(g_Scenario ? std::min<int>(g_Scenario->diaryCount, 100) : 0);
      if (diaryPage > lastPage) diaryPage = 0;
      for (int r = 0; r < 20; ++r) diaryRect[r] = RECT{94, 106 + 21 * r, 344, 126 + 21 * r};
      ListDiary(built, diaryPage);
      std::memcpy(pageButtonRect, kButtons, sizeof kButtons);
      break;
    case 3: {
      LoadSlot(window, 24, "system\\note_p03.bmp");
      LoadSlot(window, 25, "system\\note_map_p.bmp");
      pageButtonRect[0] = RECT{154, 83, 223, 107};
      pageButtonRect[1] = RECT{226, 83, 295, 107};
      // The map has two buttons; the empty rectangles replace those a list page left behind.
      pageButtonRect[2] = pageButtonRect[3] = RECT{0, 0, 0, 0};
      placePhase = markerPhase = 0;
      DrawMapView(built);
      break;
    }
    case 4:
      LoadSlot(window, 24, "system\\correl_yaji.bmp");
      LoadSlot(window, 25, "system\\correl_p01.bmp");
      LoadSlot(window, 26, "system\\correl_p02.bmp");
      LoadSlot(window, 27, "system\\correl_p03.bmp");
      // Nodes first, so relation lines, arrowheads and labels lie over the portraits.
      DrawPortraitGrid(built);
      DrawChart(built);
      break;
    default: break;
  }
  return true;
}

void CNotebookScreen::Paging(int count) {
  // clamp: the page table has ten bytes, so a list shows at most 200 entries
  const int n = count < 200 ? count : 200;
  // Pages hold 20 entries: a count of 45 gives 20, 20, 5 and lastPage 2, while 40 gives 20, 20 and
  // lastPage 1.
  const int full = n / 20;
  std::memset(pageEntryCount, 0, sizeof pageEntryCount);
  for (int i = 0; i < full; ++i) pageEntryCount[i] = 20;
  // At 200 entries full is 10, one past the table, and no part page is left to write.
  if (full < 10) pageEntryCount[full] = static_cast<std::uint8_t>(n % 20);
  // an empty list has one (empty) page, not page -1
  lastPage = static_cast<std::int8_t>(n == 0 ? 0 : (n % 20 ? full : full - 1));
}
