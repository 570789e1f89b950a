/*
 * Runs a list of scripts to start by mouse, shown as pages of names on black. Step leads from
 * Setup through a fade in to StepInput, and a choice or a request to leave goes through the fade
 * out to RunScript. The chosen cell travels in selection from StepInput to RunScript. The page
 * number is kept in the scenario, and the marks in the system data, where they set the colour of
 * the names.
 */
#include "screens/script_select_screen.h"

#include <cstring>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "graphics/transition.h"
#include "platform/msgbox.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "screens/scene_replay_screen.h"
#include "screens/screen_slots.h"
#include "screens/screen_sound.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

namespace {

// The work slots of the screen.
constexpr int kSlotStart = 0;  // the screen at entry; the screen again before the fade out
constexpr int kSlotBlack = 1;  // the target of the fade out
constexpr int kSlotPage = 2;   // the current page: black with its names
constexpr int kSlotClear = 3;  // black, to erase a cell

constexpr int kFadeInMs = 1000;
constexpr int kFadeOutMs = 1500;
constexpr int kListFont = 13;
constexpr int kCellW = 100, kCellH = 16;
// a cell is erased one row taller than it is: the glyphs end well above it
constexpr int kEraseH = 17;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kRed = 0xFF0000;

// "チェックをＯＮにしますか？", "チェックをＯＦＦにしますか？", "確認！？"
constexpr char kAskOn[] =
    "\x83\x60\x83\x46\x83\x62\x83\x4e\x82\xf0\x82\x6e\x82\x6d\x82\xc9\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";
constexpr char kAskOff[] =
    "\x83\x60\x83\x46\x83\x62\x83\x4e\x82\xf0\x82\x6e\x82\x65\x82\x65\x82\xc9\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81"
    "\x48";
constexpr char kAskCaption[] = "\x8a\x6d\x94\x46\x81\x49\x81\x48";

CDib* Screen() { return cdib[CDIB_SCREEN]; }
CDib* Slot(int i) { return SlotDib(i); }

bool Skipping() { return (g_MouseState && g_MouseState->ctrl) || (g_Scenario && g_Scenario->skipEffects); }

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Any value of devScriptPage other than 0 counts as page 1, so the result can be used as a factor.
int Page() { return g_Scenario && g_Scenario->devScriptPage ? 1 : 0; }
// The name index of item 1..254 of the current page.
int NameOf(std::int32_t item) { return Page() * kDevScriptPageItems + item - 1; }

std::uint32_t MarkColour(int n) { return CScriptSelectScreen::Marked(n) ? kYellow : kWhite; }

// One name with its top-left at (x, y): every character drawn twice at the
// same place, which thickens the anti-aliased strokes.
void DrawName(CDib* dst, int x, int y, int n, std::uint32_t colour) {
  // The second page can have more cells than there are names left, so an index past the table
  // simply draws nothing.
  if (!dst || !g_GlyphRenderer || n < 0 || n >= kDevScriptCount) return;
  for (const char* p = g_DevScriptTable[n]; *p;) {
    g_GlyphRenderer->DrawGlyphAlpha(dst, x, y, p, colour);
    x += g_GlyphRenderer->DrawGlyphAlpha(dst, x, y, p, colour);
    // A two-byte character advances by 2. The test of p[1] keeps a lead byte at the very end of a
    // name from stepping over the final zero.
    p += CScenario::IsLeadByte(p) && p[1] ? 2 : 1;
  }
}

void DrawPageNames(CDib* dst) {
  if (g_GlyphRenderer) g_GlyphRenderer->SetFont(kListFont, 0);
  // Eight names to a row: i = 9 lands in column 1 of row 1, with its text at (102, 18), two pixels
  // inside the cell.
  for (int i = 0; i < kDevScriptPageItems; ++i) {
    const int n = Page() * kDevScriptPageItems + i;
    DrawName(dst, kCellW * (i % 8) + 2, kCellH * (i / 8) + 2, n, MarkColour(n));
  }
}

}  // namespace

// There are more names than mark bytes. A name without one counts as unmarked and is drawn white.
bool CScriptSelectScreen::HasMark(int n) { return n >= 0 && n < static_cast<int>(sizeof g_SystemData.devFlags); }

bool CScriptSelectScreen::Marked(int n) { return HasMark(n) && g_SystemData.devFlags[n] != 0; }

CScriptSelectScreen::CScriptSelectScreen() {
  if (g_GlyphRenderer) g_GlyphRenderer->SetFont(24, 0);
}

CScriptSelectScreen::~CScriptSelectScreen() = default;

bool CScriptSelectScreen::Step(HWND window) {
  switch (state) {
    case 0: Setup(window); break;
    case 1: StepFadeIn(); break;
    case 2: StepInput(window); break;
    case 3: StepFadeOut(); break;
    case 4: RunScript(window); break;
    default: break;
  }
  return true;
}

// Rebuilds the message window and text layer, resets the scenario's text position, then prepares
// the slots and the first page. The black slot has to be filled before the other two, which are
// copied from it.
bool CScriptSelectScreen::Setup(HWND window) {
  if (g_Scenario) g_Scenario->windowStyle = 0;
  delete g_WindowDib;
  g_WindowDib = new CDib;
  g_WindowDib->LoadFile(window, "system\\window.bmp");
  if (g_GlyphRenderer) g_GlyphRenderer->SetFont(24, 0);
  delete g_TextLayerDib;
  g_TextLayerDib = new CDib;
  const int w = g_WindowDib->GetWidth(), h = g_WindowDib->GetHeight();
  // The text layer takes the size of the window picture. If that picture has no size, the layer
  // stays an empty surface.
  if (w > 0 && h > 0 && g_TextLayerDib->Create(window, w, h, 32)) g_WindowDib->CopyTo(g_TextLayerDib, 0, 0, 0, 0, w, h);

  if (g_Scenario) {
    CScenario& s = *g_Scenario;
    s.fontHeight = 24;
    s.textLine = 0;
    s.textColumn = 0;
    s.textPage = 0;
    s.penX = 0;
    s.penY = 0;
    s.subState = 0;
  }
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};

  CopySlot(window, kSlotStart, Screen());
  FillSlot(window, kSlotBlack, 0x000000);
  CopySlot(window, kSlotClear, Slot(kSlotBlack));
  CopySlot(window, kSlotPage, Slot(kSlotBlack));

  for (int i = 0; i < kDevScriptPageItems; ++i) {
    const int x = kCellW * (i % 8), y = kCellH * (i / 8);
    // The rectangle is a pixel smaller than its cell, and Inside leaves out the right and bottom
    // edges. Item index 9 therefore reacts at x 100 to 198 and y 16 to 30, and the thin gaps
    // between cells count as empty space.
    itemRect[i] = RECT{x, y, x + kCellW - 1, y + kCellH - 1};
  }
  if (g_Scenario) {
    g_Scenario->indicatorOn = 1;
    std::memset(g_Scenario->scriptVars, 0, sizeof g_Scenario->scriptVars);
  }
  DrawList();
  if (g_Scenario) g_Scenario->particlesOn = 0;

  // the chosen script starts in silence
  if (g_BgmChannel) {
    StopScreenMusic();
    if (g_GameMain) std::memset(g_GameMain->bgmName, 0, sizeof g_GameMain->bgmName);
  }
  ClearReplayStage();
  FillReplayPersonsAndEvidence();

  phaseStart = timeGetTime();
  elapsed = 0;
  state = 1;
  return true;
}

void CScriptSelectScreen::DrawList() { DrawPageNames(Slot(kSlotPage)); }

bool CScriptSelectScreen::StepFadeIn() {
  if (Skipping()) {
    // The Ctrl flag is used up here, so the same press doesn't skip the fade out as well.
    if (g_MouseState) g_MouseState->ctrl = 0;
    CopyWhole(Screen(), Slot(kSlotPage));
    state = 2;
    return true;
  }
  const int q = PhaseValue(static_cast<std::int32_t>(timeGetTime() - phaseStart), 255, kFadeInMs);
  // 999 ms still gives 254 and draws a transition; 1000 ms gives 255 and shows the finished page.
  if (q > 254) {
    CopyWhole(Screen(), Slot(kSlotPage));
    state = 2;
  } else if (Screen()) {
    DrawTransition(TRANS_CROSSFADE, Screen(), Slot(kSlotPage), Slot(kSlotStart), 0, 0, 0, 0, 800, 600, q, 0);
  }
  return true;
}

// The cell under the cursor is found first, and the buttons are then read against it. Left starts
// a script or, on empty space, turns the page; right sets a mark or, on empty space, leaves;
// middle clears a mark.
bool CScriptSelectScreen::StepInput(HWND window) {
  if (!g_MouseState) return true;
  CMouseState& mouse = *g_MouseState;
  prevSelection = selection;
  selection = 0;
  const POINT cursor{mouse.x, mouse.y};
  for (int i = 0; i < kDevScriptPageItems; ++i)
    if (Inside(itemRect[i], cursor)) {
      selection = i + 1;
      break;
    }

  if (mouse.lButton) {
    mouse.lButton = 0;
    if (selection == 0) {
      if (g_Scenario) g_Scenario->devScriptPage = Page() ? 0 : 1;
      // The page slot goes back to black first, because names drawn over the old ones would mix
      // with them. The page flag is already switched, so DrawList picks the new names.
      CopySlot(window, kSlotPage, Slot(kSlotBlack));
      DrawList();
      CopyWhole(Screen(), Slot(kSlotPage));
    } else {
      // the chosen script runs as a replayed scene
      if (g_Scenario) g_Scenario->replayMode = 1;
      FillSlot(window, kSlotBlack, 0x000000);
      CopySlot(window, kSlotStart, Screen());
      phaseStart = timeGetTime();
      state = 3;
    }
  }

  // Only the cell left and the cell entered are redrawn. Each is erased first, since blended
  // glyphs would otherwise pile up and the old colour would show at their edges. Item 0, meaning
  // no cell, is ignored by redraw.
  if (selection != prevSelection) {
    if (g_GlyphRenderer) g_GlyphRenderer->SetFont(kListFont, 0);
    auto redraw = [&](std::int32_t item, bool hovered) {
      if (item < 1 || item > kDevScriptPageItems) return;
      const RECT& r = itemRect[item - 1];
      CopyDib(Screen(), r.left, r.top, Slot(kSlotClear), r.left, r.top, kCellW, kEraseH);
      DrawName(Screen(), r.left + 2, r.top + 2, NameOf(item), hovered ? kRed : MarkColour(NameOf(item)));
    };
    redraw(prevSelection, false);
    redraw(selection, true);
  }

  if (mouse.rButton) {
    if (selection == 0) {
      selection = kDevSelectLeave;
      FillSlot(window, kSlotBlack, 0x000000);
      CopySlot(window, kSlotStart, Screen());
      phaseStart = timeGetTime();
      state = 3;
    } else {
      AskMark(window, selection, true);
    }
    mouse.rButton = 0;
  }
  if (mouse.mButton) {
    // Unlike a right click, a middle click on empty space does nothing.
    if (selection >= 1 && selection <= kDevScriptPageItems) AskMark(window, selection, false);
    mouse.mButton = 0;
  }
  return true;
}

// Nothing changes unless the question is answered with OK. MessageBoxA blocks, so the screen
// stands still until then.
void CScriptSelectScreen::AskMark(HWND window, std::int32_t item, bool on) {
  const int n = NameOf(item);
  // the last names have no mark byte: a mark would be written past the system data
  if (!HasMark(n)) return;
  if (MessageBoxA(window, on ? kAskOn : kAskOff, kAskCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  g_SystemData.devFlags[n] = on ? 1 : 0;
  RedrawPage();
  // a cleared mark is saved at once; a set one goes with the next write
  if (!on) WriteSystemData();
}

// Only the screen is painted, and the page slot keeps the old mark colours. That doesn't show,
// because the slot is drawn anew by Setup or a page turn before it is next copied. The hovered
// name loses its red until the cursor changes cells.
void CScriptSelectScreen::RedrawPage() {
  CopyWhole(Screen(), Slot(kSlotClear));
  DrawPageNames(Screen());
}

// Serves both ways out, a chosen script and leaving; RunScript tells them apart by selection. At
// 750 ms of 1500 the level is 127.
bool CScriptSelectScreen::StepFadeOut() {
  if (Skipping()) {
    if (g_MouseState) g_MouseState->ctrl = 0;
    CopyWhole(Screen(), Slot(kSlotBlack));
    state = 4;
    return true;
  }
  elapsed = static_cast<std::int32_t>(timeGetTime() - phaseStart);
  const int q = PhaseValue(elapsed, 255, kFadeOutMs);
  if (q < 255) {
    if (Screen())
      DrawTransition(TRANS_CROSSFADE, Screen(), Slot(kSlotBlack), Slot(kSlotStart), 0, 0, 0, 0, 800, 600, q, 0);
    return true;
  }
  // the fade's last frame is black, as when it is skipped
  CopyWhole(Screen(), Slot(kSlotBlack));
  state = 4;
  return true;
}

// Puts the 24-pixel font back, since the list draws with size 13, and frees the slots of the
// screen before the mode changes.
bool CScriptSelectScreen::RunScript(HWND window) {
  if (g_GlyphRenderer) g_GlyphRenderer->SetFont(24, 0);
  for (int i = 1; i <= 3; ++i) FreeSlot(i);
  const int n = NameOf(selection);
  // A selection outside this range, or a cell with no name in the table, leads to the title
  // instead of a script.
  if (selection >= 1 && selection < 281 && n >= 0 && n < kDevScriptCount) {
    // FillSlot returns the new black surface, which is then copied to slot 0, so the script starts
    // with both slots black.
    CopySlot(window, kSlotStart, FillSlot(window, kSlotBlack, 0x000000));
    if (g_Scenario) g_Scenario->LoadScript(g_DevScriptTable[n]);
    if (g_GameMain) g_GameMain->mode = MODE_SCRIPT;
  } else if (g_GameMain) {
    g_GameMain->mode = MODE_TITLE;
  }
  return true;
}
