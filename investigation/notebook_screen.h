// The notebook: a full-screen page over the picture of the game, with tabs
// for people, evidence, diary, map and correlation chart. It reads the
// investigation tables of the scenario object; it writes only the new-entry
// marks of what the player selects and, when it closes, the page it was on.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/types.h"

class CDib;

class CNotebookScreen {
 public:
  CNotebookScreen();
  ~CNotebookScreen();
  CNotebookScreen(const CNotebookScreen&) = delete;
  CNotebookScreen& operator=(const CNotebookScreen&) = delete;

  // One frame: open, fade in, input, fade out, close. Always true.
  bool Step(HWND window);
  bool Open(HWND window);
  bool FadeIn();
  bool Input(HWND window);
  bool FadeOut();
  bool Close();

  // Builds page p into surfaces 20 (with its list) and 21 (without) and
  // loads its sheets.
  bool BuildPage(HWND window, int p);

  // The per-frame handlers of pages 0 to 3 (the chart has none).
  bool StepPeoplePage(HWND window);
  bool StepItemPage(HWND window);
  bool StepDiaryPage(HWND window);
  bool StepMapPage(HWND window);

  // The chart's person nodes and relation lines, drawn into dst.
  bool DrawPortraitGrid(CDib* dst);
  bool DrawChart(CDib* dst);

  // The text page beside the selected entry: read into noteText (the previous
  // one freed first) and drawn into the box with its first line at y.
  char* LoadTx(const char* name);
  bool DrawTx(CDib* dst, int y);

  // ---- Fields, in order ------------------------------------------------------
  std::uint8_t state = 0;  // 0 open, 1 fade in, 2 input, 3 fade out, 4 close
  std::uint8_t hoverTab = 0;  // 1..5 the tabs of pages 0..4, 6 the close button
  std::uint8_t hoverTabPrev = 0;
  std::uint32_t stepStart = 0;  // start of the fade, or of a map caption's opening
  std::uint32_t stepElapsed = 0;
  std::uint8_t page = 0;
  std::uint8_t hoverItem = 0, hoverItemPrev = 0;    // people entry, page button, view button
  std::uint8_t hoverEntry = 0, hoverEntryPrev = 0;  // list row, map place
  std::uint8_t hoverArea = 0, hoverAreaPrev = 0;    // map marker
  std::int8_t evidencePage = 0, diaryPage = 0;
  RECT tabRect[6] = {};
  RECT tabCell[6] = {};  // x, y, width, height in "system\note_p.bmp"
  RECT tabPos[6] = {};   // top-left corner of each hover cell
  RECT pageButtonRect[4] = {};
  std::int8_t lastPage = 0;
  char* noteText = nullptr;  // heap; freed with the screen
  std::uint8_t personShown = 0;
  RECT personRect[40] = {};
  std::uint8_t selectedPerson = 0, selectedPersonRow = 0;
  RECT evidenceRect[20] = {};
  std::uint8_t pageEntryCount[10] = {};
  std::uint8_t selectedEvidence = 0, selectedEvidenceRow = 0, selectedEvidencePos = 0;
  RECT diaryRect[20] = {};
  std::uint8_t selectedDiaryDay = 0, selectedDiaryRow = 0, selectedDiaryPos = 0;
  POINT calendarCell[55] = {};
  // map and chart
  std::uint8_t markerView = 0;
  std::uint8_t placeView = 1;
  RECT placeCell[19] = {};  // x, y, width, height in "system\note_map_p.bmp"
  RECT placePos[19] = {};   // x, y, width, height on the screen
  RECT placeRect[19] = {};
  std::uint8_t placeState[19] = {};
  std::uint8_t markerState[9] = {};
  RECT markerRect[9] = {};
  std::uint8_t placePhase = 0;  // 0 none, 1 opening, 2 settled
  std::uint8_t markerPhase = 0;
  POINT chartNodePos[45] = {};

 private:
  // The picture the screen fades from and back to: the snapshot, or black
  // when no opener left one.
  CDib* Snapshot();
  void StartClose();
  void ShowPage(HWND window, int p);
  void PlayTabSound();
  // The list of a page (rows of evidence or diary page p) drawn into dst.
  void ListPeople(CDib* dst);
  void ListItems(CDib* dst, int p);
  void ListDiary(CDib* dst, int p);
  void Paging(int count);
  void ClearHovers();
  // Page buttons of the evidence and diary lists.
  void HoverPageButtons(bool react);
  bool TurnPage(int& p);
  void DrawMapView(CDib* dst);
  void DrawCalendar(CDib* dst, int shownDay, int selectedDay);
  void OpenMapCaption(std::uint8_t& phase, int column, int pictureRow, int hDuration);
  void SettleMapCaption(int column, int pictureRow);

  std::unique_ptr<CDib> black_;
};

extern CNotebookScreen* g_NotebookScreen;
