// The text sub-modes (inline voice, page wait, the vertical window's fades)
// and the message-window painter with its click-wait icon.
#include <cmath>
#include <cstdint>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "shell/system_data.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "sound/sound_channel.h"

// How far each of the eight cells of the horizontal styles' icon has come in, 0 to 254.
// DrawClickWaitIcon adds 64 per draw, so a cell runs 0, 64, 128, 192, 254 and stays there until
// the whole icon has faded out.
std::uint16_t g_ClickWaitLevel[8] = {};
// 0 while the cells come in one by one, 1 while all eight fade out together; lineDoneTime is the
// clock for both phases.
std::uint8_t g_ClickWaitFading = 0;

namespace {

constexpr RECT kWholeScreen{0, 0, 800, 600};
constexpr int kNotebook = 9;  // the notebook button's entry in the quick-menu tables

CDib* Screen() { return cdib[CDIB_SCREEN]; }

std::uint8_t CurrentMode() { return g_GameMain ? g_GameMain->mode : 0; }

bool SkipKey() { return g_MouseState && g_MouseState->ctrl; }

// Progress 0..255 and beyond of a fade: elapsed x 255 / duration.
std::int64_t FadeProgress(std::uint32_t start, std::int64_t duration) {
  const std::uint32_t elapsed = timeGetTime() - start;
  // Widened before the multiplication so that long spans do not overflow. With a duration of 400,
  // 200 ms gives 127 and 400 ms gives 255. duration must not be 0, which StepWindowFadeOut checks
  // before it calls.
  return static_cast<std::int64_t>(elapsed) * 255 / duration;
}

void DrawWhole(CDib* dst, CDib* src, int x, int y) {
  if (src) BlendDib(dst, x, y, src, 0, 0, src->GetWidth(), src->GetHeight());
}

void DrawWholeLevel(CDib* dst, CDib* src, int x, int y, int level) {
  if (src) BlendDibLevel(dst, x, y, src, 0, 0, src->GetWidth(), src->GetHeight(), level);
}

void ReplaceWithPicture(CDib*& slot, HWND window, const char* path) {
  delete slot;
  slot = new CDib;
  slot->LoadFile(window, path);
}

}  // namespace

// ---- Inline voice --------------------------------------------------------------

bool CScenario::StepInlineVoice() {
  // State 0 waits until the playing voice ends or a click cuts it, state 1 starts the tag's voice,
  // and the next call goes back to the message mode. Nothing waits for the tag's voice to end, so
  // the text goes on while it plays.
  switch (subState) {
    case 0:
      if (g_MouseState && g_MouseState->lButton) {
        // Clearing the button uses the click up, so the message mode does not read the same press
        // again.
        g_MouseState->lButton = 0;
        message::StopMessageVoice();
        subState = 1;
      } else if (CVoiceChannel* voice = g_VoiceChannel[0]) {
        // the tag's voice waits for the line's own voice to end
        if (voice->IsStopped()) {
          message::StopMessageVoice();
          if (g_MouseState) g_MouseState->lButton = 0;
          subState = 1;
        }
      } else {
        // no voice plays: nothing to wait for
        subState = 1;
      }
      break;
    case 1: {
      message::StopMessageVoice();
      auto* voice = new CVoiceChannel;
      // The slot takes the channel before Open is tried, so a voice that fails to open is still
      // freed by the next StopMessageVoice.
      g_VoiceChannel[0] = voice;
      if (voice->Open(inlineVoiceName)) {
        voice->PostOpen();
        voice->Play(false);
      }
      subState = 2;
      break;
    }
    default:
      if (g_MouseState) g_MouseState->lButton = 0;
      SetGameMode(MODE_MESSAGE);
      subState = 2;  // the renderer goes on after the tag
      break;
  }
  return true;
}

// ---- Page wait ------------------------------------------------------------------

bool CScenario::StepPageWait() {
  HandleRightClick();
  quickMenuLast = quickMenuHover;
  quickMenuHover = HitTestQuickMenu();
  // A pointer over the quick menu holds the page, for skip and auto mode too, since a click there
  // is meant for the menu.
  if (subState != 3 || quickMenuHover != 0) return true;
  const bool click = g_MouseState && (g_MouseState->lButton || g_MouseState->ctrl);
  if (!click && !skipMode && !autoMode) return true;
  CopyDib(Screen(), penX - 5, penY + 20, cdib[0], penX - 5, penY + 20, 28, 28);
  if (g_MouseState) {
    g_MouseState->lButton = 0;
    g_MouseState->ctrl = 0;
  }
  subState = 2;
  SetGameMode(MODE_MESSAGE);
  ReplaceWithPicture(g_ClickWaitDib, hwnd, "system\\click_wait00.bmp");
  return true;
}

// ---- The vertical window's fades ---------------------------------------------------

bool CScenario::StepWindowFadeIn() {
  CDib* screen = Screen();
  switch (subState) {
    case 0:
      if (g_GameMain) g_GameMain->dirtyRect = kWholeScreen;
      // The screen as it stands is kept in g_FadeBaseDib as the scene without the window. cdib[1]
      // gets the same scene with window and text on it, the picture the fade ends on.
      message::ReplaceWithCopy(g_FadeBaseDib, screen);
      message::ReplaceWithCopy(cdib[1], g_FadeBaseDib);
      DrawWholeLevel(cdib[1], g_WindowDib, 0, 0, message::WindowAlpha());
      DrawWhole(cdib[1], g_TextLayerDib, 0, 0);
      particlesOn = 0;
      fxStart = timeGetTime();
      subState = 1;
      break;
    case 1: {
      const std::int64_t level = FadeProgress(fxStart, 400);
      fadeLevel = static_cast<std::uint16_t>(level);
      // DrawTransition takes the picture faded to first, then the one faded from. The skip key,
      // the effects-off switch or a missing surface ends the fade on this call.
      if (level < 255 && !SkipKey() && !skipEffects && g_FadeBaseDib && cdib[1]) {
        DrawTransition(TRANS_CROSSFADE, screen, cdib[1], g_FadeBaseDib, 0, 0, 0, 0, 800, 600,
                       static_cast<int>(level), 0);
        break;
      }
      fadeLevel = 255;
      if (g_FadeBaseDib) message::CopyWhole(cdib[0], g_FadeBaseDib);
      message::CopyWhole(screen, cdib[0]);
      DrawWholeLevel(screen, g_WindowDib, 0, 0, message::WindowAlpha());
      DrawWhole(screen, g_TextLayerDib, 0, 0);
      subState = 2;
      break;
    }
    default:
      // From here on cdib[0] holds the scene with the window background blended in, but no text.
      // DrawMessageWindow relies on that in style 1: each frame it copies cdib[0] and adds the
      // text layer, without blending the background again.
      DrawWholeLevel(cdib[0], g_WindowDib, 0, 0, message::WindowAlpha());
      message::CopyWhole(screen, cdib[1]);
      // The slot must be emptied, because StepTransition takes a surface in cdib[1] for a new
      // picture to change to.
      delete cdib[1];
      cdib[1] = nullptr;
      windowShown = 1;
      subState = 0;
      SetGameMode(MODE_SCRIPT);
      break;
  }
  return true;
}

bool CScenario::StepWindowFadeOut() {
  CDib* screen = Screen();
  switch (subState) {
    case 0:
      windowShown = 0;
      // the base kept by the fade-in may be gone (a choice deletes it): the
      // scene as it stands takes its place
      if (g_FadeBaseDib) message::CopyWhole(cdib[0], g_FadeBaseDib);
      // The copy above takes out the background that StepWindowFadeIn blended into cdib[0]. The
      // start picture built here has the window and its frame but not the text layer, so the text
      // vanishes at once and the empty window then fades away.
      message::ReplaceWithCopy(cdib[1], g_FadeBaseDib ? g_FadeBaseDib : cdib[0]);
      DrawWholeLevel(cdib[1], g_WindowDib, 0, 0, message::WindowAlpha());
      DrawWhole(cdib[1], g_WindowWDib, 0, 0);
      fxStart = timeGetTime();
      if (g_GameMain) g_GameMain->dirtyRect = kWholeScreen;
      subState = 1;
      break;
    case 1: {
      // a duration of 0 (or less) ends at once
      const std::int64_t level = waitDuration > 0 ? FadeProgress(fxStart, waitDuration) : 255;
      fadeLevel = static_cast<std::uint16_t>(level);
      // skipMode cuts this fade short as well, unlike the fade-in. The roles are swapped: cdib[0]
      // is now the picture faded to.
      if (level < 255 && !SkipKey() && !skipEffects && !skipMode) {
        DrawTransition(TRANS_CROSSFADE, screen, cdib[0], cdib[1], 0, 0, 0, 0, 800, 600, static_cast<int>(level), 0);
        break;
      }
      message::CopyWhole(screen, cdib[0]);
      fadeLevel = 255;
      subState = 2;
      break;
    }
    default:
      delete cdib[1];
      cdib[1] = nullptr;
      subState = 0;
      SetGameMode(MODE_SCRIPT);
      break;
  }
  return true;
}

// ---- Click-wait icon --------------------------------------------------------------

bool CScenario::DrawClickWaitIcon(int x, int y) {
  if (subState != 3 || autoMode) return true;
  CDib* screen = Screen();
  const std::uint32_t now = timeGetTime();
  if (windowStyle == 1 || windowStyle == 2) {
    // Five frames of 28 x 18 lie side by side, so index 3 reads from x = 84, and index 4 wraps to
    // 0. lineDoneTime is set anew at each step and so serves as the frame clock.
    if (now - lineDoneTime > 80) {
      iconFrame = iconFrame >= 4 ? 0 : iconFrame + 1;
      lineDoneTime = now;
    }
    BlendDib(screen, x + 16, y + 18, g_ClickWaitDib, 28 * iconFrame, 0, 28, 18);
    return true;
  }
  if (windowHidden || !g_Blender) return true;
  // The horizontal styles draw at this fixed place and ignore x and y.
  constexpr int kX = 658, kY = 540, kCell = 60;
  if (!g_ClickWaitFading) {
    if (now - lineDoneTime > 80) {
      // In this branch iconFrame counts the cells let in so far, up to 8, and is not a picture
      // index.
      if (iconFrame < 8) ++iconFrame;
      lineDoneTime = now;
    }
    for (int i = 0; i < iconFrame && i < 8; ++i) {
      std::uint16_t& v = g_ClickWaitLevel[i];
      // The level falls as the cell settles: 508 and 444 with the stretching blend while v is
      // below 128, then 380, 316 and 254 with the plain one.
      const int level = 508 - v;
      if (v < 128)
        g_Blender->AddAlphaStretch(screen, kX, kY, kCell, kCell, g_CWaitDib, kCell * i, 0, kCell, kCell, level);
      else
        g_Blender->AddAlpha(screen, kX, kY, g_CWaitDib, kCell * i, 0, kCell, kCell, level);
      v = static_cast<std::uint16_t>(v + 64 > 254 ? 254 : v + 64);
    }
    // The last cell starts last, so once it is full the others are too. lineDoneTime then marks
    // the start of the fade-out.
    if (g_ClickWaitLevel[7] >= 254) {
      g_ClickWaitFading = 1;
      lineDoneTime = now;
    }
    return true;
  }
  // The fade-out takes one second: after 500 ms p is 127 and the cells are drawn at 128.
  const std::uint32_t p = (now - lineDoneTime) * 255u / 1000u;
  if (p < 255) {
    for (int i = 0; i < 8; ++i)
      g_Blender->AddAlpha(screen, kX, kY, g_CWaitDib, kCell * i, 0, kCell, kCell, static_cast<int>(255 - p));
    return true;
  }
  g_ClickWaitFading = 0;
  iconFrame = 0;
  for (std::uint16_t& v : g_ClickWaitLevel) v = 0;
  lineDoneTime = now;
  return true;
}

// ---- The painter -------------------------------------------------------------------

namespace {

// The notebook button's glow started by the timer command: a half sine over 400 ms.
void DrawNotebookGlow(CScenario& s) {
  if (!s.timerActive) return;
  // 180 degrees over 400 ms: 100 ms gives 45 degrees and a level of 179, 200 ms gives 90 degrees
  // and the peak of 254, then it falls again.
  const std::uint32_t p = (timeGetTime() - s.timerStart) * 180u / 400u;
  if (p >= 180) {
    s.timerActive = 0;
    return;
  }
  if (!g_Blender) return;
  // In this table right and bottom hold the width and height, not edges, so left + right is the
  // start of the next cell to the right, the one used for the glow.
  const RECT& cell = g_QuickMenuCellRect[kNotebook];
  const int x = g_QuickMenuDrawRect[kNotebook].left, y = g_QuickMenuDrawRect[kNotebook].top;
  const int level = static_cast<int>(std::sin(p * 3.14159265358979323846 / 180.0) * 254);
  for (int pass = 0; pass < 2; ++pass)
    g_Blender->AddAlpha(Screen(), x, y, g_WindowPDib, cell.left + cell.right, cell.top, cell.right, cell.bottom, level);
}

// The day and place indicator at the top left.
void DrawIndicator(CScenario& s, int alpha) {
  CDib* screen = Screen();
  DrawWholeLevel(screen, g_WinAreaDib, 0, 0, alpha);
  DrawWhole(screen, g_WinAreaWDib, 0, 0);
  DrawWhole(screen, g_WinAreaLDib, 10, 42);
  const int n = s.placeLabel;
  // Labels lie ten to a column: number 23 is column 2, row 3, so x = 380 and y = 48.
  BlendDib(screen, 10, 44, g_WAreaDib, 190 * (n / 10), 16 * (n % 10), 190, 16);
  if (s.dayNumber > 0) {
    // Days count from 1: day 12 gives d = 11, so x = 144 and y = 28. A negative dayNumber passes
    // the painter's test and shows the indicator without a day picture.
    const int d = s.dayNumber - 1;
    BlendDib(screen, 36, 10, g_WDayDib, 144 * (d / 10), 28 * (d % 10), 144, 28);
  }
}

void DrawNamePlateFrame(int alpha) {
  CDib* screen = Screen();
  DrawWholeLevel(screen, g_WinNameDib, 3, 442, alpha);
  DrawWhole(screen, g_WinNameWDib, 3, 442);
}

// The window pictures of the horizontal styles over the scene, up to the icons.
void DrawHorizontalBase(CScenario& s, int alpha) {
  CDib* screen = Screen();
  // Starting from cdib[0] wipes the last frame; otherwise the half-transparent window would be
  // blended over itself and grow denser. The sprites come before the window so that it covers
  // them.
  message::CopyWhole(screen, cdib[0]);
  s.AnimateCharSprites();
  DrawWholeLevel(screen, g_WindowDib, 0, 480, alpha);
  DrawWhole(screen, g_WindowLDib, 0, 480);
  DrawWhole(screen, g_TextLayerDib, 0, 480);
  const RECT& cell = g_QuickMenuCellRect[kNotebook];
  // window style 10 shows the notebook button's disabled look, left of its cell
  const int cx = s.windowStyle == 10 ? cell.left - cell.right : cell.left;
  BlendDib(screen, g_QuickMenuDrawRect[kNotebook].left, g_QuickMenuDrawRect[kNotebook].top, g_WindowPDib, cx,
           cell.top, cell.right, cell.bottom);
  s.AnimateIcons();
}

}  // namespace

bool CScenario::DrawMessageWindow() {
  const std::uint8_t mode = CurrentMode();
  if (mode == MODE_TRANSITION || mode == MODE_CROSSFADE || mode == MODE_IDLE) {
    if (windowStyle == 0) DrawNotebookGlow(*this);
    return true;
  }
  if (mode != MODE_MESSAGE && mode != MODE_PAGE_WAIT && mode != MODE_TIMED_WAIT) return true;
  CDib* screen = Screen();
  if (!screen) return true;
  const int alpha = message::WindowAlpha();

  if (windowShown && windowStyle == 2) {
    // Style 2 redraws just the icon's corner. The black matches the bar that StepTransition paints
    // along the bottom of the new picture in this style.
    screen->FillRect(740, 544, 60, 56, 0);
    DrawClickWaitIcon(740, 552);
    return true;
  }
  if (windowShown && windowStyle == 1) {
    if (windowHidden) return true;
    message::CopyWhole(screen, cdib[0]);
    DrawWhole(screen, g_TextLayerDib, 0, 0);
    DrawQuickMenuHover(quickMenuHover, 0);
    if (mode == MODE_MESSAGE) DrawClickWaitIcon(penX + 20, penY + 8);
    if (mode == MODE_PAGE_WAIT) DrawClickWaitIcon(penX - 22, penY + 8);
    if (quickMenuPhase) RunQuickMenu(quickMenuHover);
    return true;
  }
  if (windowShown) {
    DrawHorizontalBase(*this, alpha);
    if (placeLabelOn > 0 && indicatorOn > 0 && windowStyle != 5 && dayNumber != 0) DrawIndicator(*this, alpha);
    if (namePlate != 0) {
      DrawNamePlateFrame(alpha);
      // Plates count from 1, with 0 for none: namePlate 12 gives k = 11, so x = 128 and y = 26.
      const int k = namePlate - 1;
      BlendDib(screen, 20, 448, g_WNameDib, 128 * (k / 10), 26 * (k % 10), 128, 26);
    }
    DrawWhole(screen, g_WinMenuDib, 720, 442);
    DrawQuickMenuHover(quickMenuHover, 0);
    if (quickMenuPhase) RunQuickMenu(quickMenuHover);
    if (mode != MODE_TIMED_WAIT) DrawClickWaitIcon(667, 560);
    DrawNotebookGlow(*this);
    return true;
  }
  if (mode == MODE_TIMED_WAIT) {
    bool moving = false;
    for (std::uint8_t active : charaMotionActive) moving = moving || active;
    // the window is not on the screen: the scene, its sprites in motion and the
    // icons are redrawn, the window pictures stay off
    if (moving) {
      message::CopyWhole(screen, cdib[0]);
      AnimateCharSprites();
      AnimateIcons();
    }
    return true;
  }
  if (mode == MODE_MESSAGE && windowStyle == 0 && windowHidden) {
    message::CopyWhole(screen, cdib[0]);
    AnimateIcons();
  }
  return true;
}
