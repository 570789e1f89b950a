// Transition and screen-effect modes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"

namespace {

constexpr RECT kWholeScreen{0, 0, 800, 600};
constexpr double kPi = 3.14159265358979323846;

CDib* Screen() { return cdib[CDIB_SCREEN]; }

void SetDirty(const RECT& r) {
  if (g_GameMain) g_GameMain->dirtyRect = r;
}

bool CtrlHeld() { return g_MouseState && g_MouseState->ctrl; }

void DeleteSlot(int slot) {
  delete cdib[slot];
  cdib[slot] = nullptr;
}

void DrawWhole(CDib* dst, CDib* src, int x, int y) {
  if (dst && src) BlendDib(dst, x, y, src, 0, 0, src->GetWidth(), src->GetHeight());
}

void DrawWholeLevel(CDib* dst, CDib* src, int x, int y, int level) {
  if (dst && src) BlendDibLevel(dst, x, y, src, 0, 0, src->GetWidth(), src->GetHeight(), level);
}

// The message window drawn onto a picture, so that a transition keeps it.
void DrawWindowOverlay(const CScenario& s, CDib* t) {
  if (!t) return;
  const int level = message::WindowAlpha();
  // Places and cell steps repeat those of the painter's horizontal styles, so the window does not
  // jump when the transition ends; a change there needs one here. The window's frame is drawn
  // instead of the text layer, and the name plate without its name.
  DrawWholeLevel(t, g_WindowDib, 0, 480, level);
  if (g_WindowLDib && g_TextLayerDib)
    BlendDib(t, 0, 480, g_WindowLDib, 0, 0, g_TextLayerDib->GetWidth(), g_TextLayerDib->GetHeight());
  DrawWhole(t, g_WindowWDib, 0, 480);
  // Cells are 64 wide: 408, the disabled look, is one cell to the left of 472.
  if (g_WindowPDib) BlendDib(t, 728, 400, g_WindowPDib, s.windowStyle == 10 ? 408 : 472, 0, 64, 62);
  if (s.placeLabelOn > 0 && s.dayNumber != 0) {
    DrawWholeLevel(t, g_WinAreaDib, 0, 0, level);
    DrawWhole(t, g_WinAreaWDib, 0, 0);
    DrawWhole(t, g_WinAreaLDib, 10, 42);
    const std::int32_t n = s.placeLabel;
    if (g_WAreaDib) BlendDib(t, 10, 44, g_WAreaDib, n / 10 * 190, n % 10 * 16, 190, 16);
    const int d = s.dayNumber;
    if (d > 0 && g_WDayDib) BlendDib(t, 36, 10, g_WDayDib, (d - 1) / 10 * 144, (d - 1) % 10 * 28, 144, 28);
  }
  if (s.namePlate != 0) {
    DrawWholeLevel(t, g_WinNameDib, 3, 442, level);
    DrawWhole(t, g_WinNameWDib, 3, 442);
  }
  DrawWhole(t, g_WinMenuDib, 720, 442);
}

// The rule picture of a mask effect, or null for the others.
bool MaskName(int effect, char* out, std::size_t size) {
  // Effect 40 gives mask01, 59 gives mask20, 69 gives mask30 and 70 gives mask31.
  int number = 0;
  if (effect >= 40 && effect <= 59) number = effect - 39;
  else if (effect == 69) number = 30;
  else if (effect == 70) number = 31;
  else return false;
  std::snprintf(out, size, "bmp\\mask%02d.bmp", number);
  return true;
}

}  // namespace

// ---- The commands ------------------------------------------------------------

const std::uint8_t* CScenario::CmdTransition(const std::uint8_t* cmd) {
  waitKind = ScrByte(cmd, 2);
  waitDuration = ScrWord(cmd, 4);
  SetGameMode(MODE_TRANSITION);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdScreenEffect(const std::uint8_t* cmd) {
  waitKind = ScrByte(cmd, 2);
  waitDuration = ScrWord(cmd, 4);
  SetGameMode(MODE_SCREEN_EFFECT);
  return ScrNext(cmd);
}

// ---- The transition ------------------------------------------------------------

bool CScenario::StepTransition(std::uint8_t effect, std::int32_t duration) {
  CDib* screen = Screen();
  const std::uint32_t now = timeGetTime();
  const bool vertical = windowStyle == 1;
  // State 0 prepares and falls into state 1, so the first frame is drawn on the same call. State 1
  // draws until the time is up or the effect is cut, then falls into state 2, which settles the
  // pictures and frees the temporary ones. State 3 goes back to the script one call later.
  switch (subState) {
    case 0: {
      windowShown = 0;
      fxKind = effect;
      fxDuration = duration;
      fxCutShort = 0;
      SetDirty(kWholeScreen);
      // without a new picture there is nothing to change to: the scene stays
      if (!cdib[1]) {
        subState = 3;
        return true;
      }
      if (!vertical) {
        if (keepWindow == 0) {
          // Without a kept window the scene is put on the screen first, so the window is gone
          // before the effect starts.
          message::CopyWhole(screen, cdib[0]);
        } else {
          // The new picture must be saved before the window is painted on it, as state 2 takes the
          // result from cdib[31]. Old and new picture get the same window, so it seems to stand
          // still while the scene changes behind it.
          message::ReplaceWithCopy(cdib[31], cdib[1]);
          DrawWindowOverlay(*this, cdib[0]);
          DrawWindowOverlay(*this, cdib[1]);
        }
      }
      char mask[32];
      if (MaskName(fxKind, mask, sizeof mask)) {
        delete g_TransMask;
        g_TransMask = new CDib;
        g_TransMask->LoadFile(hwnd, mask);
      }
      if (windowStyle == 2) {
        // Black bars of 110 rows at top and bottom leave rows 110 to 489 for the picture.
        cdib[1]->FillRect(0, 0, 800, 110, 0);
        cdib[1]->FillRect(0, 490, 800, 110, 0);
      }
      fxStart = now;
      subState = 1;
      [[fallthrough]];
    }
    case 1: {
      // 64 bits: a menu can hold a kept-window transition for hours
      const std::int64_t elapsed = static_cast<std::int32_t>(now - fxStart);
      // 250 ms of 1000 gives 63. A duration of 0 or less counts as done, which also keeps the
      // division away from zero.
      const std::int64_t p = fxDuration > 0 ? elapsed * 255 / fxDuration : 255;
      const bool cut = CtrlHeld() || skipEffects || skipMode;
      fadeLevel = static_cast<std::uint16_t>(std::clamp<std::int64_t>(p, 0, 255));
      if (p < 255 && !cut) {
        DrawTransition(fxKind, screen, cdib[1], cdib[0], 0, 0, 0, 0, 800, 600, static_cast<int>(p), 0);
        return true;
      }
      // Set when the effect had not run its course; state 2 then cannot take the screen for the
      // finished picture.
      fxCutShort = (p < 255) ? 1 : 0;
      fadeLevel = 255;
      subState = 2;
      [[fallthrough]];
    }
    case 2: {
      // With a kept window the result must come from cdib[31], since cdib[1] has the window
      // painted on it.
      CDib* final = (!vertical && keepWindow && cdib[31]) ? cdib[31] : cdib[1];
      if (vertical && windowPreDrawn && g_FadeBaseDib) {
        // Rebuilds cdib[0] as the kept scene with the window background blended in, the same
        // content StepWindowFadeIn leaves there for the painter.
        message::ReplaceWithCopy(cdib[0], g_FadeBaseDib);
        if (g_WindowDib)
          BlendDibLevel(cdib[0], 0, 0, g_WindowDib, 0, 0, g_WindowDib->GetWidth(), g_WindowDib->GetHeight(),
                        message::WindowAlpha());
      } else if (fxKind == TRANS_JITTER_OUT) {
        // the effect ends on the old scene: nothing changes
      } else if ((fxKind == TRANS_JITTER_IN || fxKind == TRANS_ZOOM_IN_FADE) && !fxCutShort) {
        // Run to the end, these two leave the new scene on the screen, so it is read back from
        // there.
        message::ReplaceWithCopy(cdib[0], screen);
      } else if (final) {
        // cut short, these two would keep a frame without the new scene: take it whole
        message::ReplaceWithCopy(cdib[0], final);
        message::CopyWhole(screen, final);
      }
      delete g_TransMask;
      g_TransMask = nullptr;
      // If slot 1 stayed filled, the next transition would find this picture and change to it
      // again.
      DeleteSlot(1);
      DeleteSlot(31);
      subState = 3;
      return true;
    }
    default:
      windowPreDrawn = 0;
      SetGameMode(MODE_SCRIPT);
      subState = 0;
      return true;
  }
}

// ---- The screen effect ------------------------------------------------------------

namespace {

// The floating sine of whole degrees (any sign): the waves need both halves.
double Sine(std::int64_t deg) {
  // The remainder keeps its sign, so -450 becomes -90 and gives -1.
  deg %= 360;
  return std::sin(static_cast<double>(deg) * kPi / 180.0);
}

void CopyScene(CDib* screen, int x, int y, int w, int h) {
  if (screen && cdib[0]) CopyDib(screen, x, y, cdib[0], 0, 0, w, h);
}

void RestoreBand(CDib* screen, int y, int w, int h) {
  // Source and target rows are the same: this puts the scene back where the window stood before it
  // is drawn at its next place.
  if (screen && cdib[0]) CopyDib(screen, 0, y, cdib[0], 0, y, w, h);
}

int StepTime(int kind) {
  switch (kind) {
    case 3: case 4: case 5: return 160;
    case 10: case 12: return 120;
    default: return 96;
  }
}

}  // namespace

bool CScenario::StepShake(std::uint8_t kind, std::int32_t duration) {
  CDib* screen = Screen();
  const std::uint32_t now = timeGetTime();
  // The first call prepares the pictures, later calls move them until the time is up, and the
  // closing switch puts the resting picture back. Kinds 0 to 2 shake the scene, 3 to 5, 10 and 12
  // alternate two pictures, 7 to 9 are waves, 6, 14 and 15 shake the window, and 11 and 13 filter
  // the new picture.
  if (subState == 0) {
    SetDirty(kWholeScreen);
    fxKind = kind;
    fxDuration = duration;
    // Kinds 11 and 13 read the new picture in cdib[1], so it must survive; the others use the slot
    // as a work surface.
    if (kind != 11 && kind != 13) {
      delete cdib[1];
      cdib[1] = new CDib;
      if (cdib[1]->Create(hwnd, 800, 600, 32)) cdib[1]->FillRect(0, 0, 800, 600, 0);
    }
    switch (kind) {
      case 0: case 1: case 2: message::CopyWhole(cdib[1], cdib[0]); break;
      case 3: case 4: case 5: {
        static constexpr DWORD kFlash[3] = {0xFFFFFF, 0xAE0000, 0x00C0FF};
        cdib[1]->FillRect(0, 0, 800, 600, kFlash[kind - 3]);
        message::CopyWhole(screen, cdib[65]);
        break;
      }
      case 6: case 14: case 15:
        // Kind 14 moves the window sideways only, so its rows start at 480; the other two also
        // lift it to 472.
        SetDirty(RECT{0, kind == 14 ? 480 : 472, 800, 600});
        message::CopyWhole(g_TextLayerDib, g_WindowDib);
        break;
      case 7: case 8: case 9: message::CopyWhole(screen, cdib[0]); break;
      case 10:
        if (cdib[0]) NegateDib(cdib[1], 0, 0, cdib[0], 0, 0, 800, 600);
        break;
      case 12:
        // the second filter leaves the picture as it is
        message::CopyWhole(cdib[1], cdib[0]);
        break;
      case 11: case 13:
        // the filters work on the new picture: without one, the scene stays
        if (!cdib[1]) {
          SetGameMode(MODE_SCRIPT);
          return true;
        }
        message::ReplaceWithCopy(cdib[31], nullptr);
        if (kind == 11) NegateDib(cdib[31], 0, 0, cdib[1], 0, 0, 800, 600);
        else message::CopyWhole(cdib[31], cdib[1]);
        screenFilter = kind == 11 ? 1 : 2;
        break;
      default: break;
    }
    fxStart = waitStart = now;
    // fxDuration already has the duration, which frees this field for counting.
    waitDuration = 0;  // the step counter (the wave kinds' phase)
    windowShown = 0;
    subState = 1;
    return true;
  }

  // Unsigned subtraction, so a wrap of the clock does no harm. The test below for fxDuration <= 0
  // must come before the cast, which would turn a negative duration into a huge one that is hardly
  // ever exceeded.
  const std::uint32_t elapsed = now - fxStart;
  // the effects-off switch is the scenario's one, as for the other timed modes
  bool finish = CtrlHeld() || skipEffects || skipMode || fxDuration <= 0 ||
                elapsed > static_cast<std::uint32_t>(fxDuration);
  if (!finish) {
    const int k = fxKind;
    const bool stepped = (k <= 6 || k == 10 || k == 12 || k == 14 || k == 15);
    // The wave kinds are not among the stepped ones; they advance the counter themselves on each
    // call.
    if (stepped && now - waitStart > static_cast<std::uint32_t>(StepTime(k))) {
      ++waitDuration;
      waitStart = now;
    }
    // Four phases repeat: with steps of 96 ms a shake is back at its first offset after about 0.4
    // s.
    const int c = waitDuration & 3;
    // The + 1 keeps the divisor above zero for durations under 5. With 1000 ms ramp is 201, so
    // after 100 ms the sideways amplitude is 15, and from 201 ms on it stays at 32.
    const std::int64_t ramp = fxDuration / 5 + 1;
    switch (k) {
      case 0: {
        static constexpr int kDx[4] = {-16, 16, 16, -16}, kDy[4] = {-16, 16, -16, 16};
        CopyScene(screen, kDx[c], kDy[c], 784, 584);
        break;
      }
      case 1:
        if (c == 0) CopyScene(screen, -16, 0, 784, 600);
        else if (c == 2) CopyScene(screen, 16, 0, 784, 600);
        else CopyScene(screen, 0, 0, 800, 600);
        break;
      case 2:
        if (c == 0) CopyScene(screen, 0, -16, 800, 584);
        else if (c == 2) CopyScene(screen, 0, 16, 800, 584);
        else CopyScene(screen, 0, 0, 800, 600);
        break;
      case 3: case 4: case 5: case 10: case 12:
        // Even steps show the altered picture, odd ones the scene.
        message::CopyWhole(screen, (waitDuration & 1) == 0 ? cdib[1] : cdib[0]);
        break;
      case 6: {
        static constexpr int kY[4] = {472, 480, 488, 480};
        if (g_WindowDib) RestoreBand(screen, 472, g_WindowDib->GetWidth(), 128);
        DrawWhole(screen, g_WindowDib, 0, kY[c]);
        break;
      }
      case 7: case 8: case 9: {
        const std::int64_t a = std::min<std::int64_t>(32, 32 * static_cast<std::int64_t>(elapsed) / ramp);
        const std::int64_t b = std::min<std::int64_t>(24, 24 * static_cast<std::int64_t>(elapsed) / ramp);
        waveAmpX = static_cast<std::uint16_t>(a);
        if (k == 9) waveAmpY = static_cast<std::uint16_t>(b);
        const std::int64_t phase = waitDuration;
        if (screen && cdib[0]) {
          // One row at a time and one degree per row, so a full wave spans 360 rows. Kind 7 shifts
          // rows sideways, kind 8 picks another source row, kind 9 does both. Where the source row
          // falls outside 1 to 599, the target row keeps what it showed.
          for (int y = 0; y < 600; ++y) {
            if (k == 7) {
              const int s = static_cast<int>(Sine(phase + y) * static_cast<double>(a));
              CopyDib(screen, s, y, cdib[0], 0, y, 800, 1);
            } else if (k == 8) {
              const int from = y + static_cast<int>(Sine(phase + y) * static_cast<double>(a));
              if (from >= 1 && from <= 599) CopyDib(screen, 0, y, cdib[0], 0, from, 800, 1);
            } else {
              const int from = y + static_cast<int>(Sine(phase - y + 600) * static_cast<double>(b));
              const int s = static_cast<int>(Sine(phase + y) * static_cast<double>(a));
              if (from >= 1 && from <= 599) CopyDib(screen, s, y, cdib[0], 0, from, 800, 1);
            }
          }
        }
        // The phase moves by 2 or 3 degrees per call and not by time, so the speed of the wave
        // follows the call rate.
        waitDuration += k == 8 ? 3 : 2;
        break;
      }
      case 11: case 13:
        message::CopyWhole(cdib[1], cdib[31]);
        // Lets control run on into the closing switch on this same call.
        finish = true;
        break;
      case 14: {
        static constexpr int kX[4] = {-8, 0, 8, 0};
        if (g_WindowDib) RestoreBand(screen, 480, 800, g_WindowDib->GetHeight());
        DrawWhole(screen, g_WindowDib, kX[c], 480);
        break;
      }
      case 15: {
        static constexpr int kX[4] = {-8, 8, 8, -8}, kY[4] = {472, 488, 472, 488};
        // The band starts 8 rows above the resting place at 480, so it is 8 rows higher than the
        // window.
        if (g_WindowDib) RestoreBand(screen, 472, 800, g_WindowDib->GetHeight() + 8);
        DrawWhole(screen, g_WindowDib, kX[c], kY[c]);
        break;
      }
      default: break;
    }
    if (!finish) return true;
  }

  switch (fxKind) {
    case 0: case 1: case 2:
      message::CopyWhole(screen, cdib[1]);
      SetDirty(kWholeScreen);
      break;
    case 3: case 4: case 5: case 7: case 8: case 9: case 10: case 12: message::CopyWhole(screen, cdib[0]); break;
    case 6: case 14: case 15:
      RestoreBand(screen, 472, 800, 128);
      DrawWhole(screen, g_WindowDib, 0, 480);
      break;
    // A held key skips the step switch above, so the filtered picture has to be copied here as
    // well.
    case 11: case 13: message::CopyWhole(cdib[1], cdib[31]); break;
    default: break;
  }
  // After a filter cdib[1] stays, now holding the filtered picture for StepTransition to change
  // to.
  if (fxKind != 11 && fxKind != 13) DeleteSlot(1);
  subState = 0;
  SetGameMode(MODE_SCRIPT);
  return true;
}
