/*
 * Runs the in-game menu as a state machine that does one state's work per call of Step. Set-up
 * composes the menu picture from a copy of the screen, three timed states bring in picture, strip
 * and items, and the input state then waits for a choice. Each state restarts startTime for its
 * successor and blends what it has finished into the work picture kMenu, so later states can
 * restore the screen from it. States outside the switch go to the shared exit dialog, and Leave
 * hands over to the next game mode.
 */
#include "screens/system_menu.h"

#include <algorithm>

#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "screens/exit_dialog.h"
#include "screens/menu_common.h"
#include "screens/screen_slots.h"
#include "screens/screen_sound.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"

CSystemMenu* g_SystemMenu = nullptr;

namespace {

// Work slots: the menu picture, its base, the left strip, the screen as it
// was, the item sheet.
constexpr int kMenu = 20, kBase = 21, kStrip = 22, kUnder = 23, kItems = 25;

constexpr std::uint8_t kInput = 4, kFadeOut = 5, kLeave = 6, kDialog = 10, kGlide = 30;
// Values of hover, not of state: the 6 here is the back item, while kLeave is also 6.
constexpr std::uint8_t kBack = 6, kExit = 5;
constexpr std::uint8_t kNoState = 0xFF;

// The exit dialog's steps as the menu numbers them; it has no close of its own.
const ExitDialogHost kMenuHost{{kDialog, 11, 12, 13, 14, 15, kNoState, 20, 21, 22, kGlide}, true, kInput};

// The modes of items 1-4.
constexpr std::uint8_t kItemMode[4] = {MODE_CONFIG, MODE_BACKLOG, MODE_LOAD, MODE_SAVE};

CDib* Screen() { return cdib[CDIB_SCREEN]; }

}  // namespace

CSystemMenu::CSystemMenu() {
  const RECT rects[6] = {{718, 208, 777, 226}, {692, 247, 777, 264}, {733, 287, 777, 302},
                         {731, 329, 777, 344}, {742, 368, 777, 383}, {727, 408, 777, 423}};
  // Each row is source x, y, width, height in the item sheet, then screen x, y: item 1 lights a 98
  // x 46 piece from (242, 0) at (700, 194).
  const std::int16_t lit[6][6] = {{242, 0, 98, 46, 700, 194},   {242, 46, 120, 52, 674, 230},
                                  {242, 98, 80, 50, 714, 270},  {242, 148, 80, 48, 714, 312},
                                  {242, 196, 70, 48, 724, 350}, {242, 244, 84, 50, 710, 390}};
  for (int i = 0; i < 6; ++i) {
    itemRect[i] = rects[i];
    litSrcX[i] = lit[i][0];
    litSrcY[i] = lit[i][1];
    litW[i] = lit[i][2];
    litH[i] = lit[i][3];
    litX[i] = lit[i][4];
    litY[i] = lit[i][5];
  }
  ExitDialogSetRects(exitItemRect, confirmRect);
}

CSystemMenu::~CSystemMenu() = default;

bool CSystemMenu::Step(HWND window) {
  hwnd_ = window;
  // The states below use both objects without testing them again.
  if (!g_MouseState || !g_GameMain) return true;
  switch (state) {
    case 0: Setup(); return true;
    case 1: FadeIn(); return true;
    case 2: Strip(); return true;
    case 3: Reveal(); return true;
    case kInput: Input(); return true;
    case kFadeOut: FadeOut(); return true;
    case kLeave: Leave(); return true;
    default: break;
  }
  // The dialog's first state starts with no item chosen and the menu's own hover animation
  // stopped.
  if (state == kDialog) {
    ExitDialogSetRects(exitItemRect, confirmRect);
    hoverPhase = 0;
    hoverStart = 0;
    choice = prevChoice = 0;
  }
  const ExitDialogFields f{state,        nextState,   answer,       prevAnswer,   choice,      prevChoice, startTime,
                           exitItemRect, confirmRect, glideTargetX, glideTargetY, glideStartX, glideStartY};
  bool quit = false;
  ExitDialogRun(f, kMenuHost, window, &quit);
  if (quit) return true;  // this object went with the window
  // the way to the title leaves nothing of the menu behind either
  if (g_GameMain->mode == MODE_TITLE)
    for (int i = kMenu; i <= kItems; ++i) FreeSlot(i);
  return true;
}

void CSystemMenu::Setup() {
  g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
  // The untouched screen must be kept before anything is drawn, as FadeIn blends from it to the
  // menu picture.
  CopySlot(hwnd_, kUnder, Screen());
  CDib* base = LoadSlot(hwnd_, kBase, "system\\sys_m_base.bmp");
  CDib* menu = CopySlot(hwnd_, kMenu, Screen());
  BlendDib(menu, 0, 0, base, 0, 0, base->GetWidth(), base->GetHeight());
  LoadSlot(hwnd_, kStrip, "system\\sys_m_moji.bmp");
  // Hovered labels lie at x 0, plain ones at 155 and lit pieces at 242; the rule is at row 294.
  LoadSlot(hwnd_, kItems, "system\\sys_m_p02.bmp");
  hoverPhase = 0;
  hoverStart = 0;
  g_MouseState->rButton = 0;
  startTime = timeGetTime();
  state = 1;
}

void CSystemMenu::FadeIn() {
  const int level = PhaseValue(ElapsedSince(startTime), 255, 300);
  if (level < 255 && !MenuSkip()) {
    DrawTransition(TRANS_CROSSFADE, Screen(), SlotDib(kMenu), SlotDib(kUnder), 0, 0, 0, 0, 800, 600, level, 0);
    return;
  }
  // A skipped fade ends on the same full picture as one that runs its 300 ms.
  CopyWhole(Screen(), SlotDib(kMenu));
  startTime = timeGetTime();
  state = 2;
}

void CSystemMenu::Strip() {
  const int b = PhaseValue(ElapsedSince(startTime), 254, 200);
  if (b < 254 && !MenuSkip()) {
    // the strip slides in from the left edge while it fades in
    const int w = b * 67 / 128;
    CopyDib(Screen(), 0, 0, SlotDib(kMenu), 0, 0, 134, 600);
    if (w > 0) BlendDibLevel(Screen(), 0, 0, SlotDib(kStrip), 140 - w, 0, w, 600, b * b / 256);
    return;
  }
  // From here on the strip is part of the menu picture, so restoring from kMenu keeps it.
  BlendDib(SlotDib(kMenu), 0, 0, SlotDib(kStrip), 0, 0, 140, 600);
  CopyWhole(Screen(), SlotDib(kMenu));
  startTime = itemStart[0] = timeGetTime();
  itemStarted[0] = 1;
  state = 3;
}

void CSystemMenu::Reveal() {
  const std::uint32_t now = timeGetTime();
  CopyWhole(Screen(), SlotDib(kMenu));
  for (int i = 0; i < 6; ++i) {
    if (!itemStarted[i]) continue;
    const int level = std::min(PhaseValue(static_cast<std::int32_t>(now - itemStart[i]), 255, 100), 255);
    const int offset = std::min(level * 200 / 256, 200);
    itemLevel[i] = static_cast<std::uint16_t>(level);
    ruleOffset[i] = offset;
    // the items follow each other at about 65 ms
    if (offset > 127 && i < 5 && !itemStarted[i + 1]) {
      // An offset above 127 is first reached at level 164, as 164 * 200 / 256 = 128.
      itemStarted[i + 1] = 1;
      itemStart[i + 1] = now;
    }
    // The formula only gets to 691, since 255 * 22 / 256 = 21, so full level takes the resting
    // place 690 directly.
    const int x = level >= 255 ? 690 : 712 - level * 22 / 256;
    BlendDibLevel(Screen(), x, 190 + 40 * i, SlotDib(kItems), 155, 40 * i, 87, 40, level);
    BlendDibLevel(Screen(), 610 - offset, 225 + 40 * i, SlotDib(kItems), 0, 294, 390, 3, level);
  }
  if (itemLevel[5] < 255 && !MenuSkip()) return;
  // Rules and items go into the menu picture at their final places, also when a skip cut the
  // animation short.
  for (int i = 0; i < 6; ++i) BlendDib(SlotDib(kMenu), 410, 225 + 40 * i, SlotDib(kItems), 0, 294, 390, 3);
  BlendDib(SlotDib(kMenu), 690, 190, SlotDib(kItems), 155, 0, 87, 240);
  CopyWhole(Screen(), SlotDib(kMenu));
  // A right click made during the animation would otherwise close the menu in the first input
  // frame.
  g_MouseState->rButton = 0;
  hover = prevHover = 0;
  startTime = timeGetTime();
  if (g_SystemData.autoCursor) {
    // The target lies inside item 1's box. Step's switch has no case for kGlide, so ExitDialogRun
    // carries out the glide, with nextState naming the input state to follow.
    glideTargetX = 747;
    glideTargetY = 217;
    glideStartX = static_cast<std::int16_t>(g_MouseState->x);
    glideStartY = static_cast<std::int16_t>(g_MouseState->y);
    nextState = kInput;
    state = kGlide;
  } else {
    state = kInput;
  }
}

void CSystemMenu::Input() {
  CMouseState& m = *g_MouseState;
  prevHover = hover;
  hover = 0;
  for (int i = 0; i < 6 && !hover; ++i)
    if (InsideRect(itemRect[i], m.x, m.y)) hover = static_cast<std::uint8_t>(i + 1);
  // Runs after the mouse test so that a key overrides it.
  Keys();
  if (hover != prevHover) {
    // This area takes in both highlight pieces of every item, so the old highlight goes even when
    // nothing new is hovered.
    CopyDib(Screen(), 410, 190, SlotDib(kMenu), 410, 190, 390, 294);
    hoverPhase = hover ? 1 : 0;
    hoverStart = timeGetTime();
  }
  AnimateHover();
  if (m.lButton && hover) {
    PlayScreenClick("sys_010.ogg");
    m.lButton = 0;
    startTime = timeGetTime();
    if (hover == kBack) {
      // With hover at 0 Leave takes the return mode; the other items keep theirs, by which Leave
      // picks the way.
      hover = 0;
      state = kFadeOut;
    } else {
      state = kLeave;
    }
  } else if (m.rButton) {
    m.rButton = 0;
    startTime = timeGetTime();
    hover = 0;
    state = kFadeOut;
  }
}

void CSystemMenu::Keys() {
  if (!g_KeyState) return;
  CKeyState& k = *g_KeyState;
  // the keys cycle through items 1 to 5: back is left to the mouse and the right click
  std::uint8_t to = 0;
  if (k.up) {
    // From back (6), up leads to 5 and down to 1; with nothing hovered, up starts at 1 and down at
    // 5.
    to = hover == 0 ? 1 : hover == 1 ? 5 : static_cast<std::uint8_t>(hover - 1);
    k.up = 0;
  } else if (k.down) {
    to = hover == 0 ? 5 : hover >= 5 ? 1 : static_cast<std::uint8_t>(hover + 1);
    k.down = 0;
  }
  if (!to) return;
  hover = to;
  const RECT& r = itemRect[to - 1];
  // Puts the cursor inside the item's box, (757, 219) for item 1, so the next frame's mouse test
  // finds the same item.
  SetWndCursorPos(hwnd_, r.right - 20, r.top + 11);
}

void CSystemMenu::AnimateHover() {
  if (!hover || hoverPhase == 0) return;
  const int k = hover;
  const int i = k - 1;
  const std::int32_t t = ElapsedSince(hoverStart);
  CDib* items = SlotDib(kItems);
  if (hoverPhase == 1) {
    // The label glides from x 492 to 480 in 150 ms while both pieces fade in; phase 2 then draws
    // them at rest each frame.
    const int e = PhaseValue(t, 12, 150);
    if (e < 12) {
      const int level = std::min(PhaseValue(t, 254, 150), 254);
      CopyDib(Screen(), 410, 190, SlotDib(kMenu), 410, 190, 390, 294);
      BlendDibLevel(Screen(), 492 - e, 150 + 40 * k, items, 0, 40 * i, 155, 40, level);
      BlendDibLevel(Screen(), litX[i], litY[i], items, litSrcX[i], litSrcY[i], litW[i], litH[i], level);
      return;
    }
    hoverPhase = 2;
  }
  CopyDib(Screen(), 410, 190, SlotDib(kMenu), 410, 190, 390, 294);
  BlendDib(Screen(), 480, 150 + 40 * k, items, 0, 40 * i, 155, 40);
  BlendDib(Screen(), litX[i], litY[i], items, litSrcX[i], litSrcY[i], litW[i], litH[i]);
}

// Blends from the menu to g_ScreenSnapshot, not to the copy taken in Setup.
void CSystemMenu::FadeOut() {
  const int level = PhaseValue(ElapsedSince(startTime), 255, 500);
  if (level < 255 && !MenuSkip()) {
    if (g_ScreenSnapshot)
      DrawTransition(TRANS_CROSSFADE, Screen(), g_ScreenSnapshot, SlotDib(kMenu), 0, 0, 0, 0, 800, 600, level, 0);
    return;
  }
  CopyWhole(Screen(), g_ScreenSnapshot);
  state = kLeave;
}

void CSystemMenu::Leave() {
  // The exit dialog stays within the menu, so the pictures are kept and the mode is unchanged.
  if (hover == kExit) {
    state = kDialog;
    return;
  }
  state = 0;
  for (int i = kMenu; i <= kItems; ++i) FreeSlot(i);
  if (hover >= 1 && hover <= 4) {
    // the screen chosen returns to the game, not to the menu
    if (g_Scenario) g_Scenario->openedFromPlay = 1;
    // Load, item 3, takes kItemMode[2].
    g_GameMain->mode = kItemMode[hover - 1];
  } else {
    g_GameMain->mode = g_GameMain->returnMode;
  }
}
