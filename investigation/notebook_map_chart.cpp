// The notebook's map page (place and marker views, with a caption and picture
// that open over the hovered one) and its correlation chart.
#include <cstdio>

#include "graphics/degree.h"
#include "investigation/notebook_draw.h"
#include "investigation/notebook_screen.h"
#include "investigation/notebook_tables.h"
#include "platform/time.h"
#include "scenario/scenario.h"

using namespace notebook;

namespace {

// The chart constants below use the same slot numbers, so these names hold only while the map page
// is the one built.
constexpr int kButtons = 24;   // "system\note_p03.bmp"
constexpr int kLabels = 25;    // "system\note_map_p.bmp"
constexpr int kPicture = 26;   // the hovered place's or marker's picture
constexpr int kCaption = 27;   // its caption

constexpr int kPictureX = 41, kPictureY = 442, kPictureW = 300, kPictureH = 151;
constexpr int kCaptionX = 343, kCaptionY = 518, kCaptionW = 256, kCaptionH = 48;
constexpr int kAngleMs = 300;

void RestoreCaptionAndPicture() {
  Restore(kPage, kPictureX, kPictureY, kPictureW, kPictureH);
  Restore(kPage, kCaptionX, kCaptionY, kCaptionW, kCaptionH);
}

void LoadNumbered(int slot, const char* pattern, int n) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, n);
  LoadSlot(nullptr, slot, name);
}

// ---- chart ------------------------------------------------------------------
constexpr int kArrows = 24;     // "system\correl_yaji.bmp"
constexpr int kPortraits = 25;  // "system\correl_p01.bmp"
constexpr int kNodeLabels = 26; // "system\correl_p02.bmp"
constexpr int kRelLabels = 27;  // "system\correl_p03.bmp"
constexpr int kRedFrom = 42;

}  // namespace

// ---- page 3, map ----------------------------------------------------------------

void CNotebookScreen::DrawMapView(CDib* dst) {
  // The view's own button gets its marked cell here, on the surface that hovers are later restored
  // from.
  if (placeView) {
    Blend(dst, 226, 83, kButtons, 138, 0, 69, 24);
    for (int n = 0; n < kMapPlaces; ++n) {
      // State 0 hides a place; a higher one picks a pair of columns, plain then lit. With w = 60
      // and c = 2 the plain cell starts at x 120 and the lit one, used by StepMapPage, at 180.
      const int c = placeState[n];
      if (!c) continue;
      const int w = placeCell[n].right;
      Blend(dst, placePos[n].left, placePos[n].top, kLabels, 2 * w * (c - 1), placeCell[n].top, w, 17);
    }
  } else {
    Blend(dst, 154, 83, kButtons, 69, 0, 69, 24);
    for (int m = 0; m < kMapMarkers; ++m)
      if (markerState[m]) Blend(dst, markerRect[m].left, markerRect[m].top, kLabels, 180, 0, 16, 15);
  }
}

// One frame of a caption and picture opening: the bar grows with a sine over
// 300 ms, the caption's halves part from its middle line and the picture zooms
// out from the cell's centre, both fading in over hDuration.
void CNotebookScreen::OpenMapCaption(std::uint8_t& phase, int column, int pictureRow, int hDuration) {
  const int t = static_cast<int>(timeGetTime() - stepStart);
  const int h = PhaseValue(t, 24, hDuration);
  // The phase moves on before anything is drawn; StepMapPage tests for phase 2 right after this
  // call, so the settled caption appears in the same frame.
  if (h >= 24) {
    phase = 2;
    return;
  }
  const int angle = PhaseValue(t, 90, kAngleMs);
  // A sine of 0 to 1 becomes a bar width of 1 to 256, so the bar ends at the full caption width.
  const int u = static_cast<int>(255 * SinDeg(angle)) + 1;
  const int level = PhaseValue(t, 254, hDuration);
  const int x = kCaptionW * column;
  Restore(kPage, kCaptionX, kCaptionY, kCaptionW, kCaptionH);
  Blend(Screen(), kCaptionX, kCaptionY, kButtons, 0, 24, u, 22);
  // The upper half shows the caption's top h rows ending at y 541, the lower its last h rows
  // starting there. At h = 12 these are rows 0 to 11 from y 530 and rows 36 to 47 from y 541.
  BlendLevel(Screen(), kCaptionX, 542 - h, kCaption, x, 0, kCaptionW, h, level);
  BlendLevel(Screen(), kCaptionX, 541, kCaption, x, 48 - h, kCaptionW, h, level);
  Restore(kPage, kPictureX, kPictureY, kPictureW, kPictureH);
  // The source rectangle grows by one pixel on each side per step: 252 x 103 taken 24 pixels in at
  // h = 0, 276 x 127 taken 12 in at h = 12, nearing the full 300 x 151 cell.
  if (CDib* picture = Slot(kPicture); picture && picture->GetWidth() > 0)
    StretchFadeDib(Screen(), kPictureX, kPictureY, kPictureW, kPictureH, picture, 0, 24 - h,
                   kPictureH * pictureRow + 24 - h, 252 + 2 * h, 103 + 2 * h, level);
}

// Runs on each frame while the hover stays, at the positions the opening ends on: upper half at y
// 518, lower at 541 from row 24 of the caption.
void CNotebookScreen::SettleMapCaption(int column, int pictureRow) {
  const int x = kCaptionW * column;
  Restore(kPage, kCaptionX, kCaptionY, kCaptionW, kCaptionH);
  Blend(Screen(), kCaptionX, kCaptionY, kButtons, 0, 24, 256, 22);
  Blend(Screen(), kCaptionX, kCaptionY, kCaption, x, 0, kCaptionW, 24);
  Blend(Screen(), kCaptionX, 541, kCaption, x, 24, kCaptionW, 24);
  Restore(kPage, kPictureX, kPictureY, kPictureW, kPictureH);
  CopyDib(Screen(), kPictureX, kPictureY, Slot(kPicture), 0, kPictureH * pictureRow, kPictureW, kPictureH);
}

// Changes are found by comparing with the previous frame, so the old hover values are saved before
// new ones are computed.
bool CNotebookScreen::StepMapPage(HWND) {
  const int mx = MouseX(), my = MouseY();
  // a.
  hoverItemPrev = hoverItem;
  hoverEntryPrev = hoverEntry;
  hoverAreaPrev = hoverArea;
  hoverItem = 0;
  // Only the button of the view not shown can light, so a click on it changes the view.
  if (!markerView && Inside(pageButtonRect[0], mx, my)) hoverItem = 1;
  else if (!placeView && Inside(pageButtonRect[1], mx, my)) hoverItem = 2;
  if (placeView) {
    hoverEntry = 0;
    for (int n = 0; n < kMapPlaces; ++n)
      if (Inside(placeRect[n], mx, my)) {
        hoverEntry = static_cast<std::uint8_t>(n + 1);
        break;
      }
  } else {
    hoverArea = 0;
    for (int m = 0; m < kMapMarkers; ++m)
      if (Inside(markerRect[m], mx, my)) {
        hoverArea = static_cast<std::uint8_t>(m + 1);
        break;
      }
  }
  // b.
  if (hoverItem != hoverItemPrev) {
    if (hoverItemPrev) Restore(kPage, pageButtonRect[hoverItemPrev - 1].left, pageButtonRect[hoverItemPrev - 1].top, 69, 24);
    if (hoverItem)
      Blend(Screen(), pageButtonRect[hoverItem - 1].left, pageButtonRect[hoverItem - 1].top, kButtons, 0, 0, 69, 24);
  }
  // c.
  if (LeftLatched() && hoverItem) {
    markerView = hoverItem == 1;
    placeView = hoverItem == 2;
    // The new view is drawn on a fresh copy of the clean page, as kPage still holds the labels of
    // the old one.
    CopyWhole(Slot(kPage), Slot(kClean));
    DrawMapView(Slot(kPage));
    CopyWhole(Screen(), Slot(kPage));
    Blend(Screen(), pageButtonRect[hoverItem - 1].left, pageButtonRect[hoverItem - 1].top, kButtons, 0, 0, 69, 24);
    // what was open belongs to the other view: its hover would go on drawing
    // a caption the new view has no entry for
    hoverEntry = hoverEntryPrev = hoverArea = hoverAreaPrev = 0;
    placePhase = markerPhase = 0;
    // Input tests the same latch for the tabs after this handler, so the click is used up here.
    ClearLeft();
    return true;
  }
  // d.
  if (placeView && hoverEntry != hoverEntryPrev) {
    if (hoverEntryPrev && placeState[hoverEntryPrev - 1] > 0) {
      const RECT& p = placePos[hoverEntryPrev - 1];
      Restore(kPage, p.left, p.top, p.right, p.bottom);
    }
    const int n = hoverEntry - 1;
    // n is -1 when nothing is hovered, so hoverEntry has to be tested before the table is read.
    if (hoverEntry && placeState[n] > 0) {
      const int c = placeState[n], w = placeCell[n].right;
      Blend(Screen(), placePos[n].left, placePos[n].top, kLabels, 2 * w * (c - 1) + w, placeCell[n].top, w, 17);
      LoadNumbered(kPicture, "system\\note_area%02d.bmp", hoverEntry);
      LoadNumbered(kCaption, "system\\note_map_m%02d.bmp", hoverEntry);
      placePhase = 1;
      stepStart = timeGetTime();
    } else {
      RestoreCaptionAndPicture();
      placePhase = 0;
    }
  }
  // e.
  if (!placeView && hoverArea != hoverAreaPrev) {
    if (hoverAreaPrev && markerState[hoverAreaPrev - 1]) {
      const RECT& r = markerRect[hoverAreaPrev - 1];
      Restore(kPage, r.left, r.top, 16, 15);
    }
    const int m = hoverArea - 1;
    if (hoverArea && markerState[m]) {
      Blend(Screen(), markerRect[m].left, markerRect[m].top, kLabels, 196, 0, 16, 15);
      LoadNumbered(kPicture, "system\\note_mur%02d.bmp", hoverArea);
      LoadNumbered(kCaption, "system\\note_mur_m%02d.bmp", hoverArea);
      markerPhase = 1;
      stepStart = timeGetTime();
    } else {
      RestoreCaptionAndPicture();
      markerPhase = 0;
    }
  }
  // f. and g.
  if (placeView && hoverEntry && placePhase) {
    // c is at least 1, because placePhase is set only for a place with a state. State 2 takes the
    // caption column at x 256 and the picture row at y 151.
    const int c = placeState[hoverEntry - 1];
    if (placePhase == 1) OpenMapCaption(placePhase, c - 1, c - 1, 300);
    if (placePhase == 2) SettleMapCaption(c - 1, c - 1);
  }
  // h.
  if (!placeView && hoverArea && markerPhase) {
    if (markerPhase == 1) OpenMapCaption(markerPhase, 0, 0, 250);
    if (markerPhase == 2) SettleMapCaption(0, 0);
  }
  return true;
}

// ---- page 4, chart --------------------------------------------------------------

bool CNotebookScreen::DrawPortraitGrid(CDib* dst) {
  if (!g_Scenario) return true;
  // nodes 45 to 49 have no place on the chart and are not drawn
  for (int i = 0; i < kChartNodes; ++i) {
    if (!g_Scenario->portraitShown[i]) continue;
    // The sheet has five portraits per row: a = 7 gives column 2, row 1, so the cell at (116, 65).
    const int a = g_Scenario->portraitAttrA[i];
    Blend(dst, chartNodePos[i].x, chartNodePos[i].y, kPortraits, (a % 5) * 58, (a / 5) * 65, 58, 65);
  }
  // A second pass, so no portrait drawn later can cover a label. The label takes the bottom 14 of
  // the portrait's 65 rows, hence the offset of 51.
  for (int i = 0; i < kChartNodes; ++i) {
    if (!g_Scenario->portraitShown[i]) continue;
    const int b = g_Scenario->portraitAttrB[i];
    Blend(dst, chartNodePos[i].x, chartNodePos[i].y + 51, kNodeLabels, 0, 14 * b, 58, 14);
  }
  return true;
}

bool CNotebookScreen::DrawChart(CDib* dst) {
  if (!g_Scenario || !dst) return true;
  for (int k = 1; k <= kChartRelations; ++k) {
    // chartOn and chartValue are indexed by the one-based relation number, the drawing table by k
    // - 1.
    if (!g_Scenario->chartOn[k]) continue;
    const ChartRelation& rel = g_ChartRelation[k - 1];
    const DWORD colour = k >= kRedFrom ? 0xD40000 : 0x000000;
    for (int i = 0; i < rel.lineCount; ++i) dst->FillRect(rel.lines[i].x, rel.lines[i].y, rel.lines[i].w, rel.lines[i].h, colour);
    if (rel.arrow) Blend(dst, rel.arrowPos.x, rel.arrowPos.y, kArrows, rel.arrowCell.x, rel.arrowCell.y, 8, 8);
    int labelX = rel.labelCell.x;
    if (k == 4 || k == 31) {
      // these two carry one of two labels, or none
      const int v = g_Scenario->chartValue[k];
      // By now the lines and arrowhead are drawn; any other value leaves out the label alone.
      if (v != 1 && v != 2) continue;
      labelX = v == 1 ? 0 : 78;
    }
    Blend(dst, rel.labelPos.x, rel.labelPos.y, kRelLabels, labelX, rel.labelCell.y, rel.labelCell.w, rel.labelCell.h);
  }
  return true;
}
