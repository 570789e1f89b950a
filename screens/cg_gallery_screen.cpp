/*
 * Drives the gallery as a state machine: Step runs the handler of the current state, and the
 * handlers pass control on by writing state. After set-up and fade-in, StepInput is the hub, from
 * which a click leads to the viewer, to another page or out of the screen. Drawing copies between
 * work slots: a composed page, a bare background that erases highlights, and snapshots for the
 * fades. The page number decides through RowOf which table rows the slots show, so the counts and
 * the thumbnail sheet have to be renewed after it changes and before anything is drawn from them.
 */
#include "screens/cg_gallery_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/dib.h"
#include "platform/time.h"
#include "platform/window.h"
#include "scenario/picture_tables.h"
#include "screens/extras_tabs.h"
#include "screens/menu_common.h"
#include "screens/scene_replay_screen.h"
#include "screens/screen_slots.h"
#include "screens/screen_sound.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"

CCgGalleryScreen* g_CgGalleryScreen = nullptr;

namespace {

// The work slots of the gallery.
constexpr int kSlotStart = 0;    // the screen on entry
constexpr int kSlotPage = 1;     // the composed page
constexpr int kSlotParts = 2;    // system\cg_p.bmp
constexpr int kSlotClean = 3;    // the bare background, to erase highlights
constexpr int kSlotThumbs = 4;   // system\sam_NN.bmp of the page
constexpr int kSlotPicture = 5;  // the picture being viewed
constexpr int kSlotFrame = 6;    // the viewer's frame: the picture on black
constexpr int kSlotBefore = 7;   // the screen before the viewer fades to a picture
// Separate from slot 7, which is overwritten for each further variant, while this copy has to last
// until the viewer closes.
constexpr int kSlotReturn = 8;   // the page as it was when a thumbnail was clicked
constexpr int kSlotDigits = 11;  // system\cg_num02.bmp

constexpr int kFadeMs = 500;
constexpr int kLastRow = kCgTableUsedRows - 1;  // CG 101

constexpr int kThumbW = 180, kThumbH = 135;
constexpr int kFrameW = 184, kFrameH = 139;
constexpr int kMarker = 34;
constexpr int kDigit = 16;

// Cells of the parts sheet.
constexpr POINT kGalleryTabLit{0, 54};
constexpr POINT kPlateCell{136, 74};
constexpr POINT kThumbFrameCell{180, 74};
constexpr POINT kLockedCell{0, 98};
constexpr ExtrasIntro kIntro{346, 378, 372, 154, 378, 154};
constexpr ExtrasTabCells kTabCells{34, {0, 74}, {306, 0}, 26};
constexpr int kSlashX = 160;

constexpr char kGalleryBgm[] = "bgm14a.ogg";
constexpr char kThumbSe[] = "sys_g004.ogg";
constexpr char kTabSe[] = "sys_a002.ogg";
constexpr char kBackSe[] = "sys_010.ogg";

CDib* Screen() { return cdib[CDIB_SCREEN]; }
CDib* Slot(int i) { return SlotDib(i); }

void Restore(int x, int y, int w, int h) { CopyDib(Screen(), x, y, Slot(kSlotClean), x, y, w, h); }

// The sheet packs its cells without gaps, unlike the screen grid with its steps of 196 and 151:
// slot 5 is cell {180, 135} here but stands at 212, 231 on the screen.
POINT ThumbCell(int slot) { return POINT{kThumbW * (slot % 4), kThumbH * (slot / 4)}; }

void LoadThumbnails(HWND window, int page) {
  char path[64];
  std::snprintf(path, sizeof path, "system\\sam_%02d.bmp", page + 1);
  LoadSlot(window, kSlotThumbs, path);
}

int Width(const CDib* d) { return d ? d->GetWidth() : 0; }
int Height(const CDib* d) { return d ? d->GetHeight() : 0; }

}  // namespace

// The flags form one flat array in row order, so row 2, column 1 is index 2 * kCgTableColumns + 1.
// Arguments out of range give false, and callers may rely on that: the last page asks for rows 96
// to 107, however far the table reaches.
bool CgVariantSeen(int row, int column) {
  if (row < 0 || row >= kCgTableRows || column < 0 || column >= kCgTableColumns) return false;
  const int index = row * kCgTableColumns + column;
  if (index >= static_cast<int>(sizeof g_SystemData.cgSeen)) return false;
  return g_CgFileTable[row][column] && g_SystemData.cgSeen[index] != 0;
}

CCgGalleryScreen::CCgGalleryScreen() {
  // clamp: a page past the last would index past the seen flags, the table
  // and the thumbnail sheets
  page = g_SystemData.galleryPage < kGalleryPages ? static_cast<std::int8_t>(g_SystemData.galleryPage) : 0;
}

CCgGalleryScreen::~CCgGalleryScreen() = default;

bool CCgGalleryScreen::Step(HWND window) {
  switch (state) {
    case 0: Setup(window); break;
    case 1: StepFadeIn(); break;
    case 2: StepInput(window); break;
    case 3: StepFadeOut(); break;
    case 4:
      g_SystemData.galleryPage = static_cast<std::uint8_t>(page);
      for (int i = 1; i <= kSlotDigits; ++i) FreeSlot(i);
      state = 0;
      if (g_GameMain) g_GameMain->mode = MODE_TITLE;
      break;
    case 5: StepViewerFadeIn(); break;
    case 6: StepViewer(window); break;
    case 7: StepViewerFadeOut(); break;
    case 8: StepBackButton(); break;
    case 9: ChangePage(window); break;
    case 10: StepIntro(); break;
    default: break;
  }
  return true;
}

// Has to run after a page change and before DrawThumbnails, which takes a sum of 0 as locked.
// Adding the bool results counts them: seen, unseen, seen gives 2.
void CCgGalleryScreen::CountUnlocked() {
  for (int s = 0; s < kGallerySlots; ++s) {
    int n = 0;
    for (int c = 0; c < kCgTableColumns; ++c) n += CgVariantSeen(RowOf(s), c);
    unlockSum[s] = static_cast<std::uint8_t>(n);
  }
}

// Stops at the last used row: the last page starts at row 8 * 12 = 96, and its slots past kLastRow
// stay bare background.
void CCgGalleryScreen::DrawThumbnails(CDib* dst) {
  for (int s = 0; s < kGallerySlots && RowOf(s) <= kLastRow; ++s) {
    const POINT c = ThumbCell(s);
    if (unlockSum[s] == 0)
      BlendDib(dst, thumbRect[s].left, thumbRect[s].top, Slot(kSlotParts), kLockedCell.x, kLockedCell.y, kThumbW,
               kThumbH);
    else
      CopyDib(dst, thumbRect[s].left, thumbRect[s].top, Slot(kSlotThumbs), c.x, c.y, kThumbW, kThumbH);
  }
}

void CCgGalleryScreen::DrawPageParts(CDib* dst) {
  BlendDib(dst, pageMarkerPos[page].left, pageMarkerPos[page].top, Slot(kSlotParts), kMarker * page, 0, kMarker,
           kMarker);
  DrawExtrasTabs(dst, Slot(kSlotParts), kTabCells, REPLAY_TAB_GALLERY, kGalleryTabLit);
}

bool CCgGalleryScreen::Setup(HWND window) {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};

  CopySlot(window, kSlotStart, Screen());
  LoadSlot(window, kSlotPage, "system\\cg_base.bmp");
  LoadSlot(window, kSlotParts, "system\\cg_p.bmp");
  // Taken before anything is drawn on the page slot, because this copy has to erase highlights
  // later.
  CopySlot(window, kSlotClean, Slot(kSlotPage));
  LoadThumbnails(window, page);
  LoadSlot(window, kSlotDigits, "system\\cg_num02.bmp");

  CountUnlocked();
  for (int s = 0; s < kGallerySlots; ++s) {
    const int x = 16 + 196 * (s % 4), y = 80 + 151 * (s / 4);
    thumbRect[s] = RECT{x, y, x + kThumbW, y + kThumbH};
  }
  for (int k = 0; k < kGalleryPages; ++k) {
    pageButtonRect[k] = RECT{508 + 24 * k, 25, 528 + 24 * k, 45};
    // Right and bottom hold the marker's width and height here, not its far edges, so this cannot
    // serve as a hit rectangle; pageButtonRect is the one to test against.
    pageMarkerPos[k] = RECT{501 + 24 * k, 18, kMarker, kMarker};
  }
  DrawThumbnails(Slot(kSlotPage));
  DrawPageParts(Slot(kSlotPage));
  std::memcpy(tabRect, g_ExtrasTabRect, sizeof tabRect);
  CountVariants();
  for (int s = 0; s < kGallerySlots; ++s) DrawCounter(Slot(kSlotPage), s);

  StartScreenMusic(window, kGalleryBgm);

  introPhase = 0;
  // The clock starts after the loading, which would otherwise use up part of the fade.
  phaseStart = timeGetTime();
  state = 1;
  return true;
}

bool CCgGalleryScreen::Crossfade(int to, int from) {
  return StepExtrasCrossfade(phaseStart, elapsed, Slot(to), Slot(from));
}

bool CCgGalleryScreen::StepFadeIn() {
  if (!Crossfade(kSlotPage, kSlotStart)) return true;
  phaseStart = timeGetTime();
  state = 2;
  CopyWhole(Screen(), Slot(kSlotPage));
  return true;
}

// Repaints only where a hover number differs from the one before. The order within a thumbnail is
// background, picture, frame, counter, since the counter lies on top of the picture.
void CCgGalleryScreen::UpdateHighlights() {
  CDib* screen = Screen();
  CDib* parts = Slot(kSlotParts);
  if (!screen) return;
  if (hoverThumb != prevHoverThumb) {
    if (prevHoverThumb) {
      const int s = prevHoverThumb - 1;
      const RECT& r = thumbRect[s];
      const POINT c = ThumbCell(s);
      Restore(r.left - 2, r.top - 2, kFrameW, kFrameH);
      if (unlockSum[s] != 0)
        CopyDib(screen, r.left, r.top, Slot(kSlotThumbs), c.x, c.y, kThumbW, kThumbH);
      else if (RowOf(s) <= kLastRow)
        BlendDib(screen, r.left, r.top, parts, kLockedCell.x, kLockedCell.y, kThumbW, kThumbH);
      DrawCounter(screen, s);
    }
    if (hoverThumb) {
      const int s = hoverThumb - 1;
      const RECT& r = thumbRect[s];
      const POINT c = ThumbCell(s);
      Restore(r.left - 2, r.top - 2, kFrameW, kFrameH);
      CopyDib(screen, r.left, r.top, Slot(kSlotThumbs), c.x, c.y, kThumbW, kThumbH);
      BlendDib(screen, r.left - 2, r.top - 2, parts, kThumbFrameCell.x, kThumbFrameCell.y, kFrameW, kFrameH);
      DrawCounter(screen, s);
    }
  }
  if (hoverPage != prevHoverPage) {
    if (hoverPage) {
      const RECT& m = pageMarkerPos[hoverPage - 1];
      BlendDib(screen, m.left, m.top, parts, kMarker * (hoverPage - 1), 0, kMarker, kMarker);
    }
    if (prevHoverPage) {
      const RECT& m = pageMarkerPos[prevHoverPage - 1];
      // Markers are 34 wide but only 24 apart, so neighbours overlap by 10. The composed page is
      // the source because the bare background would wipe the edge of the current page's marker.
      CopyDib(screen, m.left, m.top, Slot(kSlotPage), m.left, m.top, kMarker, kMarker);
    }
  }
  if (hoverTab != prevHoverTab) MoveTabHighlight(screen, Slot(kSlotClean), parts, kTabCells, prevHoverTab, hoverTab);
}

// The old hover numbers are saved first, then the hits are tested, the highlights drawn and the
// clicks handled, so a click acts on what is lit in the same frame. A click that is acted on is
// cleared, or a later state would see it again.
bool CCgGalleryScreen::StepInput(HWND window) {
  if (!g_MouseState) return true;
  CMouseState& mouse = *g_MouseState;
  prevHoverThumb = hoverThumb;
  prevHoverPage = hoverPage;
  prevHoverTab = hoverTab;

  hoverThumb = 0;
  for (int s = 0; s < kGallerySlots; ++s)
    if (InsideRect(thumbRect[s], mouse.x, mouse.y)) {
      if (unlockSum[s] >= 1) hoverThumb = static_cast<std::uint8_t>(s + 1);
      break;
    }
  hoverPage = 0;
  for (int k = 0; k < kGalleryPages; ++k)
    if (InsideRect(pageButtonRect[k], mouse.x, mouse.y)) {
      if (k != page) hoverPage = static_cast<std::uint8_t>(k + 1);
      break;
    }
  hoverTab = 0;
  for (int t = 0; t < 4; ++t)
    if (InsideRect(tabRect[t], mouse.x, mouse.y)) {
      if (t + 1 != REPLAY_TAB_GALLERY) hoverTab = static_cast<std::uint8_t>(t + 1);
      break;
    }

  UpdateHighlights();

  if (hoverPage && mouse.lButton) {
    PlayScreenClick(kTabSe);
    phaseStart = timeGetTime();
    state = 9;
    mouse.lButton = 0;
    return true;
  }
  if (hoverThumb && mouse.lButton) {
    PlayScreenClick(kThumbSe);
    mouse.lButton = 0;
    // The scan starts at column 0 for a newly clicked thumbnail. hoverThumb stays set, because the
    // viewer finds the row of the next variant by it.
    shownCount = 0;
    nextVariant = 0;
    variantCursor = 0;
    OpenNextVariant(window, hoverThumb - 1, true);
    return true;
  }
  if (hoverTab && mouse.lButton) {
    mouse.lButton = 0;
    switch (hoverTab) {
      case REPLAY_TAB_REPLAY:
        PlayScreenClick(kTabSe);
        if (g_GameMain) g_GameMain->mode = MODE_SCENE_REPLAY;
        break;
      case REPLAY_TAB_MUSIC:
        PlayScreenClick(kTabSe);
        if (g_GameMain) g_GameMain->mode = MODE_MUSIC_ROOM;
        break;
      default:
        PlayScreenClick(kBackSe);
        phaseStart = timeGetTime();
        state = 8;
        break;
    }
  }
  if (mouse.rButton) {
    // a right click anywhere is the back button
    mouse.rButton = 0;
    PlayScreenClick(kBackSe);
    phaseStart = timeGetTime();
    state = 8;
    hoverTab = REPLAY_TAB_BACK;
  }
  return true;
}

// Skips unseen columns from variantCursor on; nextVariant moves along and ends one past the
// variant shown. With columns 0 and 2 seen, the thumbnail click shows 0 and leaves nextVariant at
// 1; the next click starts at 1, skips it, shows 2 and leaves 3. When nothing is left, only these
// two counters have changed and state is untouched.
bool CCgGalleryScreen::OpenNextVariant(HWND window, int slot, bool fromThumbnail) {
  const int row = RowOf(slot);
  variantCursor = std::max(variantCursor, 0);
  while (variantCursor < kCgTableColumns && !CgVariantSeen(row, variantCursor)) {
    ++variantCursor;
    ++nextVariant;
  }
  if (variantCursor >= kCgTableColumns) return false;

  char path[64];
  std::snprintf(path, sizeof path, "bmp\\%s", g_CgFileTable[row][variantCursor]);
  CDib* picture = LoadSlot(window, kSlotPicture, path);
  // The fade starts from this copy: the page for the first variant, the previous picture for later
  // ones. The return copy includes the lit thumbnail, which agrees with hoverThumb when input
  // resumes.
  CopySlot(window, kSlotBefore, Screen());
  if (fromThumbnail) CopySlot(window, kSlotReturn, Screen());
  CDib* frame = FillSlot(window, kSlotFrame, 0x000000);

  scrollable = 0;
  dragAnchorX = dragAnchorY = 0;
  scrollX = scrollY = 0;
  const int w = Width(picture), h = Height(picture);
  // The two axes are handled separately. A 640 by 480 picture is centred at 80, 60; an 800 by 1200
  // one starts at its top with 600 rows shown and becomes scrollable.
  if (w <= 800) {
    viewSrcX = 0;
    viewDstX = 400 - w / 2;
    viewWidth = w;
  } else {
    viewDstX = viewSrcX = 0;
    viewWidth = 800;
    scrollable = 1;
  }
  if (h <= 600) {
    viewSrcY = 0;
    viewDstY = 300 - h / 2;
    viewHeight = h;
  } else {
    viewDstY = viewSrcY = 0;
    viewHeight = 600;
    scrollable = 1;
  }
  CopyDib(frame, viewDstX, viewDstY, picture, viewSrcX, viewSrcY, viewWidth, viewHeight);

  phaseStart = timeGetTime();
  elapsed = 0;
  ++shownCount;
  ++nextVariant;
  if (fromThumbnail) ++variantCursor;
  state = 5;
  return true;
}

bool CCgGalleryScreen::StepViewerFadeIn() {
  if (!Crossfade(kSlotFrame, kSlotBefore)) return true;
  // A click made during the fade is dropped, or it would move the viewer on in its first frame.
  if (g_MouseState) g_MouseState->lButton = 0;
  state = 6;
  CopyWhole(Screen(), Slot(kSlotFrame));
  return true;
}

// The frame slot holds the picture as it was opened; copying the screen makes the fade start from
// the part last dragged into view.
void CCgGalleryScreen::CloseViewer(HWND window) {
  CopySlot(window, kSlotFrame, Screen());
  phaseStart = timeGetTime();
  state = 7;
}

bool CCgGalleryScreen::StepViewer(HWND window) {
  if (!g_MouseState) return true;
  CMouseState& mouse = *g_MouseState;
  if (!scrollable) {
    const bool next = mouse.lButton != 0;
    mouse.lButton = 0;
    if (next) {
      variantCursor = nextVariant;
      if (nextVariant < kCgTableColumns && hoverThumb && OpenNextVariant(window, hoverThumb - 1, false)) return true;
      CloseViewer(window);
      mouse.lButton = 0;
    } else if (mouse.rButton) {
      mouse.rButton = 0;
      CloseViewer(window);
    }
    return true;
  }

  // a picture larger than the screen: the left button drags it, and only the
  // right button leaves
  if (mouse.lButton) {
    if (dragAnchorX == 0 && dragAnchorY == 0) {
      dragAnchorX = mouse.x;
      dragAnchorY = mouse.y;
      // the drag goes on when the cursor leaves the window
      if (!GetCapture()) SetCapture(window);
    }
    // The picture follows the cursor: moving from 400 to 380 adds 20 to the source offset, which
    // shifts the picture 20 to the left.
    scrollX += dragAnchorX - mouse.x;
    scrollY += dragAnchorY - mouse.y;
    dragAnchorX = mouse.x;
    dragAnchorY = mouse.y;
  } else {
    // the picture stays where it was clamped: an overshoot is forgotten
    scrollX = viewSrcX;
    scrollY = viewSrcY;
    dragAnchorX = dragAnchorY = 0;
    if (window && GetCapture() == window) ReleaseCapture();
    if (mouse.rButton) {
      mouse.rButton = 0;
      CloseViewer(window);
      return true;
    }
  }
  CDib* picture = Slot(kSlotPicture);
  // Only the shown offset is clamped. A picture 1000 wide has a limit of 200; at scrollX 250 it
  // stays at 200 until the cursor has come back 50. An axis that fits has a limit of 0 or less and
  // stays at 0.
  viewSrcX = std::max(std::min(scrollX, Width(picture) - 800), 0);
  viewSrcY = std::max(std::min(scrollY, Height(picture) - 600), 0);
  CopyDib(Screen(), viewDstX, viewDstY, picture, viewSrcX, viewSrcY, viewWidth, viewHeight);
  return true;
}

bool CCgGalleryScreen::StepViewerFadeOut() {
  if (!Crossfade(kSlotReturn, kSlotFrame)) return true;
  if (g_MouseState) g_MouseState->lButton = 0;
  state = 2;
  CopyWhole(Screen(), Slot(kSlotReturn));
  return true;
}

bool CCgGalleryScreen::StepBackButton() {
  if (!GlowBackButton(phaseStart, Screen(), Slot(kSlotClean), Slot(kSlotParts), kTabCells)) return true;
  state = 4;
  phaseStart = timeGetTime();
  return true;
}

bool CCgGalleryScreen::StepFadeOut() {
  CopyWhole(Screen(), Slot(kSlotPage));
  elapsed = ElapsedSince(phaseStart);
  if (elapsed < kFadeMs && !MenuSkip()) return true;
  g_SystemData.galleryPage = static_cast<std::uint8_t>(page);
  state = 4;
  return true;
}

// Rebuilds the page from the bare background in the order the data depend on: page number, then
// counts and thumbnail sheet, then the thumbnails. A hoverPage out of range only returns to input.
bool CCgGalleryScreen::ChangePage(HWND window) {
  if (hoverPage < 1 || hoverPage > kGalleryPages) {
    state = 2;
    return true;
  }
  page = static_cast<std::int8_t>(hoverPage - 1);
  CopySlot(window, kSlotPage, Slot(kSlotClean));
  DrawPageParts(Slot(kSlotPage));
  CountUnlocked();
  LoadThumbnails(window, page);
  DrawThumbnails(Slot(kSlotPage));
  CopyWhole(Screen(), Slot(kSlotPage));
  CountVariants();
  for (int s = 0; s < kGallerySlots; ++s) DrawCounter(Screen(), s);
  // The old number would now name the current page; clearing both keeps UpdateHighlights from
  // repainting that marker.
  hoverPage = prevHoverPage = 0;
  state = 2;
  return true;
}

// The total is the run of names up to the first empty column, while seen counts over the whole
// row. Rows past the table give 0 for both.
void CCgGalleryScreen::CountVariants() {
  for (int s = 0; s < kGallerySlots; ++s) {
    const int row = RowOf(s);
    int total = 0, seen = 0;
    if (row < kCgTableRows)
      while (total < kCgTableColumns && g_CgFileTable[row][total]) ++total;
    for (int c = 0; c < kCgTableColumns; ++c) seen += CgVariantSeen(row, c);
    variantTotal[s] = static_cast<std::uint8_t>(total);
    variantSeen[s] = static_cast<std::uint8_t>(seen);
  }
}

// Seen, slash and total stand 12 apart in cells 16 wide, ending at 164 + 16 = 180, the thumbnail's
// right edge; two of five reads 2/5. The remainder by 10 keeps the source inside the ten digit
// cells, so only the last digit of a larger count shows. A slot with nothing seen gets no counter.
void CCgGalleryScreen::DrawCounter(CDib* dst, int slot) {
  if (slot < 0 || slot >= kGallerySlots || variantSeen[slot] == 0) return;
  const int l = thumbRect[slot].left, t = thumbRect[slot].top;
  CDib* parts = Slot(kSlotParts);
  CDib* digits = Slot(kSlotDigits);
  if (variantTotal[slot] != 0) {
    BlendDib(dst, l + 140, t, parts, kPlateCell.x, kPlateCell.y, 40, 18);
    BlendDib(dst, l + 152, t + 2, digits, kSlashX, 0, kDigit, kDigit);
    BlendDib(dst, l + 164, t + 2, digits, kDigit * (variantTotal[slot] % 10), 0, kDigit, kDigit);
  }
  BlendDib(dst, l + 140, t + 2, digits, kDigit * (variantSeen[slot] % 10), 0, kDigit, kDigit);
}

bool CCgGalleryScreen::StepIntro() {
  if (StepExtrasIntro(introPhase, phaseStart, Screen(), Slot(kSlotPage), Slot(kSlotParts), kIntro)) state = 2;
  return true;
}
