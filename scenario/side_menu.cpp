// The side quick menu's steps, shared by the map, search and choice screens,
// and the skip and auto indicators it starts.
#include "scenario/side_menu.h"

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "platform/time.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

namespace side_menu {
namespace {

constexpr int kPanelX = 720;
constexpr int kPanelY = 459;
constexpr int kPanelW = 80;
constexpr int kPanelH = 141;
constexpr int kTabX = 785;
constexpr int kTabW = 15;

// The tab, then the six items; the eighth rectangle is never hit.
constexpr RECT kHitRects[8] = {{785, 459, 799, 599}, {740, 464, 779, 480}, {737, 489, 783, 504},
                               {737, 512, 782, 526}, {737, 534, 782, 549}, {740, 556, 792, 572},
                               {740, 578, 778, 595}, {0, 0, 0, 0}};
constexpr std::uint8_t kScreenModes[4] = {MODE_SAVE, MODE_LOAD, MODE_CONFIG, MODE_EXIT_DIALOG};

CDib* Screen() { return cdib[CDIB_SCREEN]; }

bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// A rectangle of the screen put back from the host's clean picture.
void RestoreFromClean(int x, int y, int w, int h) {
  if (Screen() && cdib[5]) CopyDib(Screen(), x, y, cdib[5], x, y, w, h);
}

void RestorePanelArea() { RestoreFromClean(kPanelX, kPanelY, kPanelW, kPanelH); }

// Rows y to y + rows - 1 of the open panel.
void DrawPanelRows(int y, int rows) {
  if (Screen() && cdib[6]) BlendDib(Screen(), kPanelX, kPanelY + y, cdib[6], 0, y, kPanelW, rows);
}

void DrawPanel(int x, int columns) {
  if (Screen() && cdib[6]) BlendDib(Screen(), x, kPanelY, cdib[6], 0, 0, columns, kPanelH);
}

}  // namespace

void Setup(CScenario& s) {
  for (int i = 0; i < 8; ++i) s.sideMenuRect[i] = kHitRects[i];
  for (int i = 0; i < 6; ++i) {
    s.sideMenuItemPos[i] = POINT{g_QuickMenuDrawRect[i].left, g_QuickMenuDrawRect[i].top};
  }
  s.sideMenuState = 0;
  s.sideMenuHover = s.sideMenuHoverLast = 0;
}

void DrawTab(CDib* dst) {
  if (dst && cdib[6]) BlendDib(dst, kTabX, kPanelY, cdib[6], 0, 0, kTabW, kPanelH);
}

void LoadPanel(CScenario& s) {
  delete cdib[6];
  cdib[6] = new CDib;
  cdib[6]->LoadFile(s.hwnd, "system\\map_win.bmp");
}

void HitTest(CScenario& s, int x, int y) {
  s.sideMenuHover = 0;
  for (int i = 0; i < 7; ++i) {
    if (!Contains(s.sideMenuRect[i], x, y)) continue;
    if (i == 0 && s.sideMenuState == 0) s.sideMenuHover = 1;
    if (i > 0 && s.sideMenuState == 2) s.sideMenuHover = static_cast<std::uint8_t>(i + 1);
    return;
  }
}

void Gate(CScenario& s) {
  if (s.popupState != 0 && s.sideMenuHover > 1) s.sideMenuHover = 0;
}

void CollapseOrIndicator(CScenario& s, int x, int y) {
  if (s.sideMenuState != 2) return;
  const bool inside = x > kPanelX && x < kPanelX + kPanelW && y > kPanelY && y <= kPanelY + kPanelH - 1;
  if (!inside) {
    RestorePanelArea();
    DrawPanel(kTabX, kTabW);
    s.sideMenuState = 0;
  } else if (s.popupState == 3) {
    s.DrawSkipAutoIndicator();
    s.EndSkipAutoSide();
  }
}

void ChangeOfHover(CScenario& s, std::uint32_t now) {
  if (s.sideMenuHover == s.sideMenuHoverLast) return;
  if (s.sideMenuState == 2) {
    RestorePanelArea();
    DrawPanel(kPanelX, kPanelW);
  }
  if (s.sideMenuHover == 1) {
    s.sideMenuState = 1;
    s.stepStart = now;
  } else if (s.sideMenuHover >= 2 && s.sideMenuHover <= 7 && s.sideMenuState == 2 && g_WindowPDib) {
    const int i = s.sideMenuHover - 2;
    const RECT& cell = g_QuickMenuCellRect[i];
    BlendDib(Screen(), s.sideMenuItemPos[i].x, s.sideMenuItemPos[i].y, g_WindowPDib, cell.left, cell.top, cell.right,
             cell.bottom);
  }
}

void SlideOut(CScenario& s, std::uint32_t now) {
  if (s.sideMenuState != 1) return;
  s.stepElapsed = now - s.stepStart;
  const std::uint64_t w = static_cast<std::uint64_t>(s.stepElapsed) * 76 / 300;
  RestorePanelArea();
  if (w <= 65) {
    DrawPanel(kTabX - static_cast<int>(w), static_cast<int>(w) + kTabW);
  } else {
    DrawPanel(kPanelX, kPanelW);
    s.sideMenuState = 2;
  }
}

bool StartIndicator(CScenario& s, std::uint32_t now) {
  CMouseState* mouse = g_MouseState;
  if (!mouse || !mouse->lButton || s.sideMenuState != 2 || (s.sideMenuHover != 2 && s.sideMenuHover != 3))
    return false;
  const int item = s.sideMenuHover - 1;  // 1 skip, 2 auto
  s.popupState = 3;
  s.popupStart = now;
  (item == 1 ? s.skipMode : s.autoMode) = 1;
  s.popupFrame = 0;
  s.quickMenuItem = static_cast<std::uint8_t>(item);
  mouse->lButton = 0;
  s.quickMenuPhase = 1;
  return true;
}

std::uint8_t ClickedScreen(const CScenario& s) {
  const CMouseState* mouse = g_MouseState;
  if (!mouse || !mouse->lButton || s.sideMenuState != 2 || s.sideMenuHover < 4 || s.sideMenuHover > 7) return 0;
  return kScreenModes[s.sideMenuHover - 4];
}

bool ItemClick(CScenario& s, std::uint32_t now, CDib* display) {
  if (StartIndicator(s, now)) return true;
  const std::uint8_t mode = ClickedScreen(s);
  if (!mode) return false;
  // the thumbnail of a save is taken from slot 0: the screen as it is now
  if (cdib[0]) message::CopyWhole(cdib[0], Screen());
  else message::ReplaceWithCopy(cdib[0], Screen());
  OpenMenu(s, display);
  // the snapshot the screen comes back to shows the collapsed tab
  ForgetPanel(s);
  g_MouseState->rButton = 0;
  // both hosts take the left click too, or the screen would see it again
  g_MouseState->lButton = 0;
  PlayClickSound();
  s.SetGameMode(mode);
  return true;
}

void OpenMenu(CScenario& s, CDib* display) {
  message::StopMessageVoice();
  message::DeleteSeSlot(1);
  message::TakeSnapshot(display);
  if (g_GameMain) g_GameMain->returnMode = g_GameMain->mode;
  s.openedFromPlay = 1;
  delete[] s.speakerName;
  s.speakerName = nullptr;
}

void ForgetPanel(CScenario& s) {
  s.sideMenuState = 0;
  s.sideMenuHover = s.sideMenuHoverLast = 0;
}

void PlayClickSound() {
  message::DeleteSeSlot(0);
  CSeChannel* se = new CSeChannel;
  g_SeChannel[0] = se;
  if (se->Open("se\\sys_010.ogg")) {
    se->PostOpen();
    se->SetMasterVolume(g_SystemData.seVolume);
    se->Play(false);
  }
}

}  // namespace side_menu

// ---- The skip and auto indicators over the open panel ------------------------

namespace side_menu {
namespace {

// An indicator's last frame and the area it covers: the rows restored from
// the clean picture (98 wide from x 715, past the screen's edge, clipped
// there) and the rows of the panel drawn again over them.
struct Indicator {
  int lastFrame;
  int y, rows;
  int panelRow, panelRows;
};
constexpr Indicator kSkip{39, 443, 51, 0, 35};
constexpr Indicator kAuto{33, 467, 60, 8, 60};

void Erase(const Indicator& i) {
  RestoreFromClean(715, i.y, 98, i.rows);
  DrawPanelRows(i.panelRow, i.panelRows);
}

}  // namespace
}  // namespace side_menu

bool CScenario::DrawSkipAutoIndicator() {
  if (popupState != 3 || (quickMenuItem != 1 && quickMenuItem != 2)) return true;
  const bool skip = quickMenuItem == 1;
  const side_menu::Indicator& kind = skip ? side_menu::kSkip : side_menu::kAuto;
  const std::uint32_t now = timeGetTime();
  if (now - popupStart > 33) {
    popupFrame = static_cast<std::uint8_t>(popupFrame >= kind.lastFrame ? 0 : popupFrame + 1);
    popupStart = now;
  }
  if (popupFrame > kind.lastFrame) popupFrame = 0;
  side_menu::Erase(kind);
  const int f = popupFrame;
  if (!g_Blender || !g_WindowPDib) return true;
  if (!skip) {
    g_Blender->AddAlpha(side_menu::Screen(), 717 + f, autoIconY[f], g_WindowPDib, 0, 30, 32, 32, autoIconLevel[f]);
  } else if (f < static_cast<int>(sizeof skipIconX / sizeof skipIconX[0])) {
    // the x path has one value less than the others; its last frame has no icon
    g_Blender->AddAlpha(side_menu::Screen(), skipIconX[f] + 221, skipIconY[f] + 13, g_WindowPDib, 0, 30, 32, 32,
                        skipIconLevel[f]);
  }
  return true;
}

bool CScenario::EndSkipAutoSide() {
  CMouseState* mouse = g_MouseState;
  if (!mouse) return true;
  // one click ends at most one of the two, skip first
  auto end = [&](std::uint8_t& modeSwitch, const side_menu::Indicator& kind) {
    if (!modeSwitch || !(mouse->lButton || mouse->rButton)) return;
    mouse->lButton = 0;
    mouse->rButton = 0;
    modeSwitch = 0;
    quickMenuPhase = 0;
    quickMenuItem = 0;
    popupState = 0;
    side_menu::Erase(kind);
  };
  end(skipMode, side_menu::kSkip);
  end(autoMode, side_menu::kAuto);
  return true;
}
