// The message window's quick menu: the buttons at the right end of the
// window (skip, auto, save, load, options, exit, hide, backlog, voice replay
// and, in the horizontal styles, the notebook). The hit test finds the button
// under the cursor, a click makes it the pending action, the painter runs that
// action frame by frame: an immediate action, or a 400 ms glow and then the
// menu screen or the looping skip or auto indicator.
#include <cstdint>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "platform/time.h"
#include "platform/window.h"
#include "resources/paths.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "scenario/voice_tables.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

namespace {

enum : std::uint8_t {
  kSkip = 1,
  kAuto = 2,
  kSave = 3,
  kLoad = 4,
  kConfig = 5,
  kExit = 6,
  kHide = 7,
  kBacklog = 8,
  kVoice = 9,
  kNotebook = 10,
};

constexpr RECT kWholeScreen{0, 0, 800, 600};
constexpr int kBandTop = 480;  // the horizontal window's pictures are a band from here down
constexpr std::uint32_t kGlowSpan = 200;  // ms of each half of a glow
constexpr std::uint32_t kIndicatorStep = 33;  // ms; more than this advances the indicator
constexpr int kSkipFrames = 40;  // frames 0..39
constexpr int kAutoFrames = 34;  // frames 0..33
constexpr int kIconSize = 32;

CDib* Screen() { return cdib[CDIB_SCREEN]; }
std::uint8_t CurrentMode() { return g_GameMain ? g_GameMain->mode : 0; }

void SetDirtyWhole() {
  if (g_GameMain) g_GameMain->dirtyRect = kWholeScreen;
}

// A button's look: where it is drawn and its cell in the button picture.
struct Look {
  int x, y;          // on the screen
  int sx, sy, w, h;  // in g_WindowPDib
};

Look LookOf(const CScenario& s, std::uint8_t button) {
  const bool vertical = s.windowStyle == 1;
  const RECT& draw = (vertical ? g_QuickMenuDrawRectV : g_QuickMenuDrawRect)[button - 1];
  const RECT& cell = (vertical ? g_QuickMenuCellRectV : g_QuickMenuCellRect)[button - 1];
  return Look{static_cast<int>(draw.left), static_cast<int>(draw.top), static_cast<int>(cell.left),
              static_cast<int>(cell.top), static_cast<int>(cell.right), static_cast<int>(cell.bottom)};
}

// The notebook button's looks lie side by side: disabled, normal, lit.
Look Shifted(Look look, int cells) {
  look.sx += cells * look.w;
  return look;
}

void DrawLook(const Look& l) { BlendDib(Screen(), l.x, l.y, g_WindowPDib, l.sx, l.sy, l.w, l.h); }
void DrawLookLevel(const Look& l, int level) {
  BlendDibLevel(Screen(), l.x, l.y, g_WindowPDib, l.sx, l.sy, l.w, l.h, level);
}
void AddLook(const Look& l, int level) {
  if (g_Blender && level > 0) g_Blender->AddAlpha(Screen(), l.x, l.y, g_WindowPDib, l.sx, l.sy, l.w, l.h, level);
}

// The frame picture's pixels under a screen rectangle blended over it; the
// horizontal styles' frame is a band placed at y 480.
void BlendFrameUnder(const CScenario& s, int x, int y, int w, int h) {
  const int fy = s.windowStyle == 1 ? y : y - kBandTop;
  BlendDib(Screen(), x, y, g_WindowWDib, x, fy, w, h);
}

// A screen rectangle taken back to the scene with the frame over it.
void RepaintSceneAndFrame(const CScenario& s, int x, int y, int w, int h) {
  CopyDib(Screen(), x, y, cdib[0], x, y, w, h);
  BlendFrameUnder(s, x, y, w, h);
}

void ClearLatches() {
  if (!g_MouseState) return;
  g_MouseState->lButton = 0;
  g_MouseState->rButton = 0;
}

void ClearRightLatch() {
  if (g_MouseState) g_MouseState->rButton = 0;
}

void Reset(CScenario& s) {
  s.quickMenuPhase = 0;
  s.quickMenuItem = 0;
  s.popupState = 0;
  ClearLatches();
}

void StopSounds() {
  message::StopMessageVoice();
  message::DeleteSeSlot(1);
}

// The mode of a menu screen entered; it comes back to the current one.
void Enter(std::uint8_t mode) {
  if (!g_GameMain) return;
  g_GameMain->returnMode = g_GameMain->mode;
  g_GameMain->mode = mode;
}

void PlayClick() {
  message::DeleteSeSlot(0);
  CSeChannel* se = g_SeChannel[0] = new CSeChannel;
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_SE));
  se->Open("sys_010.ogg");
  se->PostOpen();
  se->SetMasterVolume(g_SystemData.seVolume);
  se->Play(false);
}

// The newest history entry's voice, or null when it has none (or there is no
// entry at all).
const char* NewestVoice() {
  if (!g_GameMain) return nullptr;
  const std::int32_t n = g_GameMain->historyCount;
  if (n <= 0 || n > kHistoryRows) return nullptr;
  const char* voice = g_GameMain->historyVoice[n - 1];
  return voice[0] ? voice : nullptr;
}

void ReplayVoice(CScenario& s) {
  const char* voice = NewestVoice();
  if (!voice) return;
  // no voices-off test: the reader asked for it
  const int volume = VoiceReplayVolume(s.speakerStage, voice);
  if (volume < 0) return;  // muted: the voice playing goes on
  message::StopMessageVoice();
  CVoiceChannel* channel = g_VoiceChannel[0] = new CVoiceChannel;
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_VOICE));
  channel->Open(voice);
  channel->SetMasterVolume(volume);
  channel->Play(false);
}

void HideWindowAction(CScenario& s) {
  Reset(s);
  CDib* screen = Screen();
  if (s.windowStyle == 1) {
    SetDirtyWhole();
    message::TakeSnapshot(cdib[0]);
    message::CopyWhole(screen, cdib[66]);
    RECT r = kWholeScreen;
    InvalidateRect(s.hwnd, &r, FALSE);
  } else {
    // the button's highlight is taken off before the screen is kept
    const Look l = LookOf(s, kHide);
    CopyDib(screen, l.x, l.y, cdib[0], l.x, l.y, l.w, l.h);
    BlendDibLevel(screen, l.x, l.y, g_WindowDib, l.x, l.y - kBandTop, l.w, l.h, message::WindowAlpha());
    BlendFrameUnder(s, l.x, l.y, l.w, l.h);
    message::TakeSnapshot(screen);
    message::CopyWhole(screen, cdib[0]);
    SetDirtyWhole();
  }
  s.windowHidden = 1;
  s.windowShown = 0;
  if (g_KeyState) g_KeyState->space = 0;
  s.quickMenuLast = 0;
  s.quickMenuHover = 0;
}

void BacklogAction(CScenario& s) {
  StopSounds();
  const Look l = LookOf(s, kBacklog);
  RepaintSceneAndFrame(s, l.x, l.y, l.w, l.h);
  message::TakeSnapshot(Screen());
  Enter(MODE_BACKLOG);
  Reset(s);
  s.openedFromPlay = 1;
  s.quickMenuHover = 0;
}

// State 3 of save, load, options, exit and notebook: the screen opens.
void OpenScreenAction(CScenario& s, std::uint8_t button) {
  Reset(s);
  StopSounds();
  if (button != kExit) message::TakeSnapshot(Screen());
  if (button == kConfig && s.windowStyle == 1 && g_WindowDib && g_ScreenSnapshot) {
    // the options screen is shown over the scene without the vertical window's band
    CopyDib(g_ScreenSnapshot, 0, kBandTop, cdib[0], 0, kBandTop, g_WindowDib->GetWidth(), g_WindowDib->GetHeight());
  }
  switch (button) {
    case kSave: Enter(MODE_SAVE); break;
    case kLoad: Enter(MODE_LOAD); break;
    case kConfig: Enter(MODE_CONFIG); break;
    case kExit: Enter(MODE_EXIT_DIALOG); break;
    default:
      Enter(MODE_NOTEBOOK);
      if (g_MouseState) g_MouseState->ctrl = 0;
      break;
  }
  if (button != kExit && button != kNotebook) s.openedFromPlay = 1;
  ClearRightLatch();
  s.quickMenuHover = 0;
}

// One frame of the looping skip or auto indicator.
void RunIndicator(CScenario& s, std::uint8_t button, std::uint32_t now) {
  const bool skip = button == kSkip;
  const int frames = skip ? kSkipFrames : kAutoFrames;
  if (now - s.popupStart > kIndicatorStep) {
    s.popupStart = now;
    ++s.popupFrame;
  }
  // the frame counter is shared with the side menu's indicator: kept in range
  if (s.popupFrame >= frames) s.popupFrame = 0;
  const bool vertical = s.windowStyle == 1;
  const bool overTransition = CurrentMode() == MODE_TRANSITION && s.keepWindow == 1;
  if (overTransition && !vertical) return;
  if (vertical && !overTransition) {
    const Look l = LookOf(s, button);
    RepaintSceneAndFrame(s, l.x - 15, l.y - 15, l.w + 30, l.h + 30);
  }
  const int f = s.popupFrame;
  int x = 0, y = 0, level = 0;
  constexpr int kPathX = sizeof s.skipIconX / sizeof s.skipIconX[0];
  constexpr int kLevelsE = sizeof s.autoIconLevel;
  if (skip) {
    // the path has no place for the last frame: it is blank, as its level says
    if (f >= kPathX) return;
    x = s.skipIconX[f] + (vertical ? 237 : 221);
    y = s.skipIconY[f] + (vertical ? -51 : 13);
    level = s.skipIconLevel[f];
  } else {
    // the levels lag one frame behind the path: frame 0 is blank
    if (f == 0 || f - 1 >= kLevelsE) return;
    x = f + (vertical ? 733 : 717);
    y = s.autoIconY[f] + (vertical ? -48 : 0);
    level = s.autoIconLevel[f - 1];
  }
  if (g_Blender && level > 0)
    g_Blender->AddAlpha(Screen(), x, y, g_WindowPDib, vertical ? 46 : 0, vertical ? 0 : 30, kIconSize, kIconSize,
                        level);
}

// One frame of the glow of buttons 1 to 6 and 10: up over 200 ms, down over
// 200 ms, then state 3, in which the button acts.
void RunGlow(CScenario& s, std::uint8_t button, std::uint32_t now) {
  const bool vertical = s.windowStyle == 1;
  const bool notebook = button == kNotebook;
  const Look cell = LookOf(s, button);
  const Look glow = notebook ? Shifted(cell, 1) : cell;
  const std::uint64_t p = static_cast<std::uint64_t>(now - s.popupStart) * 255 / kGlowSpan;
  const bool screenButton = button >= kSave && button <= kExit;
  if (s.popupState == 0) {
    s.popupStart = now;
    s.popupState = 1;
    if (notebook) s.timerActive = 0;
    return;
  }
  if (vertical) {
    // the vertical window is not redrawn under the button every frame
    CopyDib(Screen(), cell.x, cell.y, cdib[0], cell.x, cell.y, cell.w, cell.h);
    if (screenButton) BlendFrameUnder(s, cell.x, cell.y, cell.w, cell.h);
  }
  if (s.popupState == 1) {
    if (p < 255) {
      DrawLook(glow);
      AddLook(glow, static_cast<int>(p));
      return;
    }
    if (vertical && button == kSkip) BlendFrameUnder(s, cell.x, cell.y, cell.w, cell.h);
    else if (button == kSkip || button == kAuto) DrawLook(glow);
    AddLook(glow, 255);
    s.popupState = 2;
    s.popupFrame = 0;
    s.popupStart = now;
    return;
  }
  if (p < 255) {
    const int level = 255 - static_cast<int>(p);
    if (notebook) DrawLook(cell);
    DrawLookLevel(glow, level);
    AddLook(glow, level);
    return;
  }
  s.popupState = 3;
  s.popupStart = now;
  if (button == kSkip) s.skipMode = 1;
  if (button == kAuto) s.autoMode = 1;
  if (notebook) DrawLook(cell);
}

}  // namespace

bool CScenario::ClickQuickMenu(std::uint8_t button, int) {
  if (!g_MouseState) return true;
  CMouseState& mouse = *g_MouseState;
  // a right click abandons a glow; any click ends a running indicator
  if (quickMenuPhase != 0 && (mouse.rButton || (mouse.lButton && popupState == 3))) {
    if (quickMenuItem == kSkip) skipMode = 0;
    if (quickMenuItem == kAuto) autoMode = 0;
    Reset(*this);
    quickMenuHover = 0;
    return true;
  }
  if (button == 0 || !mouse.lButton || quickMenuPhase != 0) return true;
  if (button == kExit && subState != 3) {
    // no exit while the line is still being drawn
    mouse.lButton = 0;
    return true;
  }
  quickMenuItem = button;
  quickMenuPhase = 1;
  mouse.lButton = 0;
  popupState = 0;
  const bool silent = replayMode ? (button == kSave || button == kLoad || button == kNotebook) : button == kVoice;
  if (!silent) PlayClick();
  return true;
}

bool CScenario::RunQuickMenu(std::uint8_t) {
  const std::uint8_t button = quickMenuItem;
  switch (button) {
    case kHide: HideWindowAction(*this); return true;
    case kBacklog: BacklogAction(*this); return true;
    case kVoice:
      Reset(*this);
      ReplayVoice(*this);
      return true;
    default: break;
  }
  if (button < kSkip || button > kNotebook) return true;
  // the vertical style has no notebook button
  if (button == kNotebook && windowStyle == 1) {
    Reset(*this);
    return true;
  }
  const std::uint32_t now = timeGetTime();
  if (popupState < 3) {
    RunGlow(*this, button, now);
    return true;
  }
  if (button == kSkip || button == kAuto) RunIndicator(*this, button, now);
  else OpenScreenAction(*this, button);
  return true;
}

std::uint8_t CScenario::HitTestQuickMenu() {
  if (skipMode || autoMode || windowHidden || !g_MouseState) return 0;
  const bool vertical = windowStyle == 1;
  const RECT* rects = vertical ? g_QuickMenuHitRectV : g_QuickMenuHitRect;
  const int count = vertical ? 9 : 10;
  const int x = g_MouseState->x, y = g_MouseState->y;
  std::uint8_t button = 0;
  for (int i = 0; i < count && button == 0; ++i)
    if (x >= rects[i].left && x < rects[i].right && y >= rects[i].top && y < rects[i].bottom)
      button = static_cast<std::uint8_t>(i + 1);
  if (button == 0) return 0;
  if (!vertical && button == kNotebook && windowStyle == 10) return 0;
  if (button == kHide && subState != 3) return 0;
  if (button == kVoice && !NewestVoice()) return 0;
  if (replayMode) return button == kSave || button == kLoad || button == kNotebook ? 0 : button;
  if (button == kNotebook && subState < 2) return 0;
  if (button == kSkip && g_SystemData.skipAll == 0 && !message::LineRead(messageId)) {
    // skip cannot be chosen on an unread line: whatever was pending is dropped
    quickMenuPhase = 0;
    quickMenuItem = 0;
    popupState = 0;
    quickMenuHover = 0;
    ClearLatches();
    return 0;
  }
  return button;
}

bool CScenario::DrawQuickMenuHover(std::uint8_t button, std::uint8_t previous) {
  if (popupState != 0 || !Screen()) return true;
  if (windowStyle == 1) {
    if (button >= 1 && button <= 9) DrawLook(LookOf(*this, button));
    return true;
  }
  // window style 10 shows the notebook button disabled
  const int notebookLook = windowStyle == 10 ? -1 : 0;
  if (previous == kNotebook) DrawLook(Shifted(LookOf(*this, kNotebook), notebookLook));
  if (button >= 1 && button <= kNotebook) DrawLook(LookOf(*this, button));
  if (button == kNotebook) DrawLook(Shifted(LookOf(*this, kNotebook), windowStyle == 10 ? -1 : 1));
  return true;
}
