// The map movement screen: up to seven labelled places of a map row, a name
// and a preview that open over the pointed place, the chosen label's flash and
// the fade to black before the place's script starts. The side quick menu and
// the right click lead to the system screens, which come back to the choosing.
#include <cstring>

#include "graphics/blender.h"
#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/transition.h"
#include "investigation/map_tables.h"
#include "platform/time.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "scenario/side_menu.h"
#include "shell/game_main.h"
#include "shell/input.h"

namespace {

// Place n's cells fill row 28 * n of the sheet in slot 3, its variants side by side.
constexpr int kLabelH = 28;
// The name strip and the preview panel.
constexpr int kStripX = 343, kStripY = 518, kStripW = 256, kStripH = 48, kStripBackH = 22, kStripBackY = 480;
constexpr int kNameH = 48, kNameHalf = 24;
constexpr int kPreviewX = 41, kPreviewY = 442, kPreviewW = 300, kPreviewH = 151;
// Restored when nothing is pointed at: the preview with room above it.
constexpr int kPreviewAreaY = 418, kPreviewAreaH = 175;
// Level() divides by these, so none of them may be 0.
constexpr std::uint32_t kOpenMs = 300, kFadeInMs = 500, kLeaveMs = 500, kFadeOutMs = 500;

CDib* Screen() { return cdib[CDIB_SCREEN]; }

// A row above the tables offers no place; the menus still work.
int PlaceCount(const CScenario& s) { return s.mapRow < kMapRowCount ? g_MapDestCount[s.mapRow] : 0; }
// k counts from 1. Neither the row nor k is checked here, so callers must keep k within
// 1..PlaceCount(), which is 0 for a row above the tables.
int PlaceAt(const CScenario& s, int k) { return g_MapDestTable[s.mapRow][k - 1]; }

// The right and bottom edges are outside, so rectangles that touch never both contain a point.
bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void NewSlot(int slot, const char* path, HWND hwnd) {
  delete cdib[slot];
  cdib[slot] = new CDib;
  cdib[slot]->LoadFile(hwnd, path);
}

// The null matters: a later delete of the slot is then harmless and the null checks on it hold.
void FreeSlot(int slot) {
  delete cdib[slot];
  cdib[slot] = nullptr;
}

// A new 800 x 600 surface of one colour in slot.
void NewBlackSlot(int slot) {
  delete cdib[slot];
  cdib[slot] = new CDib;
  if (cdib[slot]->Create(nullptr, 800, 600, 32)) cdib[slot]->FillRect(0, 0, 800, 600, 0);
}

// Holding Ctrl or the left button counts, not just a new press, so a button left set from an
// earlier step cuts the next fade short.
bool Skipping(const CScenario& s) {
  const CMouseState* m = g_MouseState;
  return (m && (m->ctrl || m->lButton)) || s.skipEffects || s.skipMode;
}

void ClearCtrlAndLeft() {
  if (!g_MouseState) return;
  g_MouseState->ctrl = 0;
  g_MouseState->lButton = 0;
}

// The elapsed share of ms, scaled: 250 of 500 ms at scale 255 gives 127. The result isn't capped,
// so callers test for the top value themselves. The product is taken in 64 bits because elapsed *
// 255 passes 32 bits after about 4.7 hours.
std::uint32_t Level(std::uint32_t elapsed, std::uint32_t scale, std::uint32_t ms) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed) * scale / ms);
}

// The variants of a place's label: 0 normal, 1 visited, 2 highlighted.
void DrawLabel(const CScenario& s, CDib* dst, int place, int variant, int level) {
  // In a label cell, right and bottom hold the width and height, not edges. For place 3 with a
  // label 100 wide, the highlighted variant starts at x 200, y 84.
  const RECT& cell = s.mapLabelCell[place];
  const RECT& at = s.mapHotspot[place];
  BlendDibLevel(dst, at.left, at.top, cdib[3], cell.left + variant * cell.right, cell.top, cell.right, cell.bottom,
                level);
}

// While a place is being chosen, slot 1 holds the map with its resting labels, so copying the same
// rectangle back erases whatever the hover drew there.
void RestoreFromLabelled(int x, int y, int w, int h) {
  if (Screen() && cdib[1]) CopyDib(Screen(), x, y, cdib[1], x, y, w, h);
}

// The settled name and preview of place n onto dst (the areas restored first
// from slot 1 when dst is the screen).
void DrawSettled(CDib* dst, int place, bool restore) {
  // The pictures are blended, so without the restore each frame would add to the one before.
  if (restore) RestoreFromLabelled(kStripX, kStripY, kStripW, kStripH);
  BlendDib(dst, kStripX, kStripY, cdib[2], 0, kStripBackY, kStripW, kStripBackH);
  BlendDib(dst, kStripX, kStripY, cdib[2], 0, kNameH * place, kStripW, kNameHalf);
  // The lower half starts one row up, over the last row of the upper half, just as DrawOpening
  // places it, so the name doesn't jump when it settles.
  BlendDib(dst, kStripX, kStripY + kNameHalf - 1, cdib[2], 0, kNameH * place + kNameHalf, kStripW, kNameHalf);
  if (restore) RestoreFromLabelled(kPreviewX, kPreviewY, kPreviewW, kPreviewH);
  // The preview sheet has two columns: place 5 is column 1, row 2, at x 300, y 302.
  BlendDib(dst, kPreviewX, kPreviewY, cdib[4], kPreviewW * (place % 2), kPreviewH * (place / 2), kPreviewW,
           kPreviewH);
}

// One frame of the name opening from its middle row and the preview widening
// from a central crop; false once the opening is done.
bool DrawOpening(int place, std::uint32_t elapsed) {
  // d is how many rows of each name half show. At 150 of 300 ms d is 12, level 127, angle 45 and
  // the backing strip 181 wide.
  const int d = static_cast<int>(Level(elapsed, kNameHalf, kOpenMs));
  // Nothing has been drawn yet at this point; the caller moves to the settled phase and draws that
  // in the same frame, so no frame goes without the name.
  if (d >= kNameHalf) return false;
  const int level = static_cast<int>(Level(elapsed, 254, kOpenMs));
  const int angle = static_cast<int>(Level(elapsed, 90, kOpenMs));
  const int stripW = static_cast<int>(255 * SinDeg(angle)) + 1;
  CDib* screen = Screen();
  RestoreFromLabelled(kStripX, kStripY, kStripW, kStripH);
  BlendDib(screen, kStripX, kStripY, cdib[2], 0, kStripBackY, stripW, kStripBackH);
  // The top d rows of the name move up from the middle while the bottom d rows, drawn next, grow
  // downwards from it.
  BlendDibLevel(screen, kStripX, kStripY + kNameHalf - d, cdib[2], 0, kNameH * place, kStripW, d, level);
  BlendDibLevel(screen, kStripX, kStripY + kNameHalf - 1, cdib[2], 0, kNameH * place + kNameH - d, kStripW, d,
                level);
  RestoreFromLabelled(kPreviewX, kPreviewY, kPreviewW, kPreviewH);
  const int inset = kNameHalf - d;
  // The source crop grows by 2 * d while the target size stays fixed, so the picture seems to zoom
  // out: at d = 12 it is 276 x 127, inset by 12 on each side.
  StretchBlendDibLevel(screen, kPreviewX, kPreviewY, kPreviewW, kPreviewH, cdib[4],
                       kPreviewW * (place % 2) + inset, kPreviewH * (place / 2) + inset, 252 + 2 * d, 103 + 2 * d,
                       level);
  return true;
}

// The hover starts afresh: what a menu screen comes back to shows no name,
// preview or highlight.
void ForgetHover(CScenario& s) {
  s.mapHover = s.mapHoverPrev = 0;
  s.mapHoverPhase = 0;
}

}  // namespace

// Slots 1 and 3 must be loaded before this runs, as it draws the labels from slot 3 into slot 1.
bool CScenario::InitMapMove() {
  mapHover = mapHoverPrev = 0;
  sideMenuHover = sideMenuHoverLast = 0;
  // Visited marks last from one map screen to the next as long as mapFlag is not 0. They go by
  // position in the row, not by place number.
  if (mapFlag == 0) std::memset(mapVisited, 0, sizeof mapVisited);
  for (int n = 0; n < kMapPlaceCount; ++n) {
    const RECT& r = g_MapPlaceRect[n];
    mapHotspot[n] = r;
    mapLabelCell[n] = RECT{0, kLabelH * n, r.right - r.left, kLabelH};
    // The sensitive area is smaller than the label: one 100 wide reacts over its middle 82
    // columns.
    mapHitRect[n] = RECT{r.left + 9, r.top + 7, r.right - 9, r.bottom - 7};
  }
  side_menu::Setup(*this);
  const int count = PlaceCount(*this);
  for (int k = 1; k <= count; ++k) DrawLabel(*this, cdib[1], PlaceAt(*this, k), mapVisited[k - 1] ? 1 : 0, 255);
  mapHoverPhase = 0;
  return true;
}

// Runs one frame of the screen, with subState as the step: 0 loads, 1 fades in, 2 waits for a
// choice, 3 flashes the chosen label, 4 fades to black, 5 frees the slots and starts the script.
// stepStart is the clock of the current step, and in step 2 of the name opening.
bool CScenario::StepMapMove() {
  CDib* screen = Screen();
  CMouseState* mouse = g_MouseState;
  // Elapsed times are unsigned differences, so they stay right when timeGetTime wraps to 0.
  const std::uint32_t now = timeGetTime();
  switch (subState) {
    case 0: {
      if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
      // Keeps the outgoing picture as the starting image of the fade in step 1.
      message::ReplaceWithCopy(cdib[0], screen);
      NewSlot(5, "system\\map_move.bmp", hwnd);
      // the map is drawn by its alpha: what shows through is black, never an
      // unset surface
      NewBlackSlot(1);
      BlendDib(cdib[1], 0, 0, cdib[5], 0, 0, 800, 600);
      NewSlot(2, "system\\map_move_p.bmp", hwnd);
      NewSlot(3, "system\\map_move_p01.bmp", hwnd);
      NewSlot(4, mapRow == 17 ? "system\\map_move_p03.bmp" : "system\\map_move_p02.bmp", hwnd);
      // This copy must come before the tab and labels are drawn into slot 1: step 3 needs a map
      // without labels to fade them over.
      message::ReplaceWithCopy(cdib[5], cdib[1]);
      side_menu::LoadPanel(*this);
      side_menu::DrawTab(cdib[1]);
      InitMapMove();
      stepStart = now;
      subState = 1;
      return true;
    }
    case 1: {
      const std::uint32_t level = Level(now - stepStart, 255, kFadeInMs);
      if (level > 254 || Skipping(*this)) {
        fadeLevel = 255;
        message::CopyWhole(screen, cdib[1]);
        // Otherwise the click that skipped the fade would also choose a place in step 2.
        ClearCtrlAndLeft();
        stepStart = now;
        subState = 2;
      } else {
        DrawTransition(TRANS_CROSSFADE, screen, cdib[1], cdib[0], 0, 0, 0, 0, 800, 600, static_cast<int>(level), 0);
      }
      return true;
    }
    case 2: {
      if (!mouse) return true;
      const int mx = mouse->x, my = mouse->y;
      mapHoverPrev = mapHover;
      sideMenuHoverLast = sideMenuHover;
      side_menu::HitTest(*this, mx, my);
      const int count = PlaceCount(*this);
      mapHover = 0;
      for (int k = 1; k <= count; ++k) {
        if (!Contains(mapHitRect[PlaceAt(*this, k)], mx, my)) continue;
        // A visited place counts as no hover, and so can't be chosen, but it still ends the
        // search.
        mapHover = mapVisited[k - 1] ? 0 : static_cast<std::uint8_t>(k);
        break;
      }
      side_menu::Gate(*this);
      side_menu::CollapseOrIndicator(*this, mx, my);
      side_menu::ChangeOfHover(*this, now);
      side_menu::SlideOut(*this, now);
      if (mapHover != mapHoverPrev) {
        if (mapHover == 0) {
          RestoreFromLabelled(kPreviewX, kPreviewAreaY, kPreviewW, kPreviewAreaH);
          RestoreFromLabelled(kStripX, kStripY, kStripW, kStripH);
          mapHoverPhase = 0;
        } else {
          mapHoverPhase = 1;
          stepStart = now;
        }
        if (mapHover) DrawLabel(*this, screen, PlaceAt(*this, mapHover), 2, 255);
        if (mapHoverPrev) {
          // Unlike the label cells, mapHotspot holds true edges, hence the subtractions.
          const RECT& r = mapHotspot[PlaceAt(*this, mapHoverPrev)];
          RestoreFromLabelled(r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
      }
      // mapHoverPhase is 0 with nothing shown, 1 while the name opens and 2 once it has settled. A
      // click is accepted in either of the last two.
      if (mapHoverPhase == 1 && mapHover) {
        if (!DrawOpening(PlaceAt(*this, mapHover), now - stepStart)) mapHoverPhase = 2;
      }
      if (mapHoverPhase == 2 && mapHover) DrawSettled(screen, PlaceAt(*this, mapHover), true);
      if (mapHover && mouse->lButton) {
        side_menu::PlayClickSound();
        message::CopyWhole(cdib[1], screen);
        // Slot 5 becomes the backdrop of step 3: the bare map with the settled name, preview and
        // tab, but no labels.
        if (cdib[5] && cdib[1])
          CopyDib(cdib[5], kPreviewX, kPreviewY, cdib[1], kPreviewX, kPreviewY, kPreviewW, kPreviewH);
        DrawSettled(cdib[5], PlaceAt(*this, mapHover), false);
        side_menu::DrawTab(cdib[5]);
        stepStart = now;
        // Step 3 treats a held left button as a skip, so the choosing click must be used up here
        // or the flash would never show.
        mouse->lButton = 0;
        subState = 3;
        return true;
      }
      if (side_menu::ItemClick(*this, now, cdib[1])) {
        // subState stays 2, so coming back from another mode resumes the choosing, with the hover
        // cleared.
        if (g_GameMain && g_GameMain->mode != MODE_MAP_MOVE) ForgetHover(*this);
        return true;
      }
      if (mouse->rButton && sideMenuState == 0) {
        message::CopyWhole(cdib[0], screen);
        side_menu::OpenMenu(*this, cdib[1]);
        side_menu::ForgetPanel(*this);
        ForgetHover(*this);
        SetGameMode(MODE_SYSTEM_MENU);
        mouse->rButton = 0;
      }
      return true;
    }
    case 3: {
      const std::uint32_t e = now - stepStart;
      const int level = static_cast<int>(Level(e, 254, kLeaveMs));
      fadeLevel = static_cast<std::uint16_t>(level > 254 ? 254 : level);
      const int chosen = mapHover;
      // The range check also guards the table lookups below; a choice outside the row goes
      // straight to the fade out.
      if (level < 254 && !Skipping(*this) && chosen >= 1 && chosen <= PlaceCount(*this)) {
        const int grow = static_cast<int>(Level(e, 50, kLeaveMs));
        const int rise = static_cast<int>(Level(e, 26, kLeaveMs));
        // Half a sine wave: 0 at the start, 180 at 250 ms, back to 0 at 500 ms.
        const int pulse = static_cast<int>(180 * SinDeg(static_cast<int>(Level(e, 180, kLeaveMs))));
        // The whole backdrop is redrawn each frame, so the growing flash leaves no trail.
        message::CopyWhole(screen, cdib[5]);
        const int count = PlaceCount(*this);
        for (int k = 1; k <= count; ++k)
          DrawLabel(*this, screen, PlaceAt(*this, k), mapVisited[k - 1] ? 1 : 0, 255 - level);
        const int place = PlaceAt(*this, chosen);
        // The loop above fades every label out; drawing the chosen one again at the rising level
        // keeps it visible while the others go.
        DrawLabel(*this, screen, place, 0, level);
        const RECT& at = mapHotspot[place];
        const RECT& cell = mapLabelCell[place];
        // The highlight is stretched around the label's centre: at 250 ms it is 25 wider and 13
        // higher, moved 12 left and 6 up.
        if (g_Blender && cdib[3])
          g_Blender->AddAlphaStretch(screen, at.left - grow / 2, at.top - rise / 2, cell.right + grow,
                                     cell.bottom + rise, cdib[3], cell.left + 2 * cell.right, cell.top, cell.right,
                                     cell.bottom, pulse);
        DrawLabel(*this, screen, place, 2, pulse);
      } else {
        fadeLevel = 254;
        // Step 4 fades from this last frame in slot 1 to the black surface in slot 0.
        message::CopyWhole(cdib[1], screen);
        NewBlackSlot(0);
        if (chosen >= 1 && chosen <= 7) mapVisited[chosen - 1] = 1;
        stepStart = now;
        subState = 4;
      }
      return true;
    }
    case 4: {
      const std::uint32_t level = Level(now - stepStart, 255, kFadeOutMs);
      if (level > 254 || Skipping(*this)) {
        fadeLevel = 255;
        message::CopyWhole(screen, cdib[0]);
        ClearCtrlAndLeft();
        subState = 5;
      } else {
        DrawTransition(TRANS_CROSSFADE, screen, cdib[0], cdib[1], 0, 0, 0, 0, 800, 600, static_cast<int>(level), 0);
      }
      return true;
    }
    case 5: {
      for (int slot = 1; slot <= 6; ++slot) FreeSlot(slot);
      // The next map screen has to start again with the loading step, as its slots are now empty.
      subState = 0;
      if (mouse) {
        mouse->ctrl = 0;
        mouse->lButton = 0;
        mouse->rButton = 0;
      }
      const int k = mapHover;
      // k counts from 1, so column 0 of a script row is never picked here. With no valid entry no
      // script is loaded, but the mode still returns to the script.
      const int entry = mapRow * kMapRowWidth + k;
      if (k >= 1 && k <= PlaceCount(*this) && entry < kMapScriptCount && g_MapScriptTable[entry])
        LoadScript(g_MapScriptTable[entry]);
      SetGameMode(MODE_SCRIPT);
      return true;
    }
    default: return true;
  }
}
