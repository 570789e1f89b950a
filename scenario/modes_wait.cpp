// Pan, waits, colour fade and crossfade modes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"

namespace {

// Runs the script's pauses and full-screen picture effects as small state machines. A Cmd method
// copies the operands it needs from the command bytes into scenario fields and switches the game
// mode. The Step method for that mode then moves subState on call by call, timing effects from
// fxStart, and at the end sets MODE_SCRIPT and puts subState back to 0; only the idle mode has no
// such exit. Fields such as waitDuration, waitKind and currentLayer are shared between commands,
// so a step relies on the values stored last.
constexpr RECT kWholeScreen{0, 0, 800, 600};

CDib* Screen() { return cdib[CDIB_SCREEN]; }

void SetDirtyWhole() {
  if (g_GameMain) g_GameMain->dirtyRect = kWholeScreen;
}

bool CtrlHeld() { return g_MouseState && g_MouseState->ctrl; }

// elapsed x scale / duration in 64 bits (a menu can hold a mode for hours);
// a duration of 0 or less counts as over at once.
std::int64_t Progress(std::uint32_t elapsed, std::int32_t duration, int scale) {
  if (duration <= 0) return scale;
  // Widened before the multiplication so the product cannot overflow 32 bits. The result is not
  // capped: at scale 255 and duration 2000, elapsed 500 gives 63 and elapsed 3000 gives 382, so
  // callers test for >= 255.
  return static_cast<std::int64_t>(elapsed) * scale / duration;
}

// The slot is set to null because the steps test slots for null to learn whether a picture is
// there.
void DeleteSlot(int slot) {
  delete cdib[slot];
  cdib[slot] = nullptr;
}

}  // namespace

// ---- The commands ------------------------------------------------------------

const std::uint8_t* CScenario::CmdWait(const std::uint8_t* cmd) {
  waitDuration = ScrWord(cmd, 4);
  SetDirtyWhole();
  SetGameMode(MODE_TIMED_WAIT);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdScroll(const std::uint8_t* cmd) {
  const std::uint8_t slot = ScrByte(cmd, 2);
  // the pan deletes its picture at the end: the scene and the back surface are
  // never that picture, so such a pan (or one outside the table) only goes on
  if (slot == 0 || slot == CDIB_SCREEN || slot >= CDIB_COUNT) return ScrContinue(cmd);
  currentLayer = slot;
  waitKind = ScrByte(cmd, 3);
  scrollBlend = ScrByte(cmd, 4);
  scrollFromX = ScrShort(cmd, 8);
  scrollFromY = ScrShort(cmd, 10);
  scrollToX = ScrShort(cmd, 12);
  scrollToY = ScrShort(cmd, 14);
  // For a pan this field holds the duration in milliseconds, not a start time; StepScroll reads it
  // back as signed and takes the start from fxStart.
  waitStart = static_cast<std::uint32_t>(ScrWord(cmd, 16));
  SetGameMode(MODE_SCROLL);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdFadeColor(const std::uint8_t* cmd) {
  currentLayer = ScrByte(cmd, 2);
  waitDuration = ScrWord(cmd, 4);
  // Byte 8 ends up on top and later serves as the blend level: bytes 80 FF 00 00 (hex) give
  // 0x80FF0000, level 128.
  fadeColor = static_cast<std::uint32_t>(ScrByte(cmd, 8)) << 24 | static_cast<std::uint32_t>(ScrByte(cmd, 9)) << 16 |
              static_cast<std::uint32_t>(ScrByte(cmd, 10)) << 8 | ScrByte(cmd, 11);
  SetGameMode(MODE_FADE_COLOR);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdIdle(const std::uint8_t* cmd) {
  currentLayer = ScrByte(cmd, 2);
  waitKind = ScrByte(cmd, 3);
  waitDuration = ScrWord(cmd, 4);
  SetGameMode(MODE_IDLE);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdWaitClick(const std::uint8_t* cmd) {
  SetGameMode(MODE_CLICK_WAIT);
  return ScrNext(cmd);
}

// ---- The pan -------------------------------------------------------------------

namespace {

// The window origin on one axis from s to t at elapsed e of d (d > 0), angle a.
// False when this easing draws nothing at this point.
bool PanOrigin(int easing, int s, int t, std::int64_t e, std::int64_t d, int a, int* out) {
  // An axis that does not move needs no easing, but it must still report false where the moving
  // formula would, so both axes agree on whether to draw.
  if (s == t) {
    *out = t;
    return easing >= 0 && easing <= 4 && !((easing == 3 || easing == 4) && a == 0);
  }
  switch (easing) {
    // Linear: from 100 to 500, at 250 of 1000 ms, the origin is 200.
    case 0: *out = static_cast<int>(s + (t - s) * e / d); return true;
    // Fast start, slow end: at angle 30, a third of the time, about half the way is done.
    case 1: *out = static_cast<int>(s + SinDeg(a) * (t - s)); return true;
    // The sine of a + 90 falls from 1 to 0, so the pan starts slowly and speeds up; half the way
    // is reached at angle 60.
    case 2: *out = static_cast<int>(t + SinDeg(a + 90) * (s - t)); return true;
    case 3:
      // The logarithm maps a sine of 0..1 onto 0..1, since log10(1) is 0 and log10(10) is 1. The
      // angle is whole degrees, so a pan of 1800 ms draws nothing for its first 20 ms.
      if (a == 0) return false;
      *out = static_cast<int>(s + std::log10(9 * SinDeg(a) + 1) * (t - s));
      return true;
    case 4:
      if (a == 0) return false;
      *out = static_cast<int>(t + std::log10(9 * SinDeg(a + 90) + 1) * (s - t));
      return true;
    default: return false;
  }
}

}  // namespace

bool CScenario::StepScroll() {
  CDib* screen = Screen();
  const std::uint32_t now = timeGetTime();
  // Looked up again on each call, so it is null once state 2 has deleted the picture.
  CDib* large = currentLayer < CDIB_COUNT && currentLayer != CDIB_SCREEN ? cdib[currentLayer] : nullptr;
  switch (subState) {
    case 0:
      windowShown = 0;
      SetDirtyWhole();
      fxStart = now;
      subState = 1;
      [[fallthrough]];
    case 1: {
      const std::int32_t d = static_cast<std::int32_t>(waitStart);
      const std::int64_t e = static_cast<std::int32_t>(now - fxStart);
      const std::int64_t p = d > 0 ? e * 255 / d : 255;
      // The same elapsed time as an angle: 500 of 2000 ms gives p = 63 and a = 22.
      const int a = d > 0 ? static_cast<int>(std::clamp<std::int64_t>(e * 90 / d, -90, 90)) : 90;
      fadeLevel = static_cast<std::uint16_t>(std::clamp<std::int64_t>(p, 0, 255));
      // This test must stay ahead of PanOrigin, which divides by d: a duration of 0 or less gives
      // p = 255 and leaves here.
      if (p >= 255 || CtrlHeld() || skipEffects) {
        fadeLevel = 255;
        subState = 2;
        return true;
      }
      int x = 0, y = 0;
      if (!PanOrigin(waitKind, scrollFromX, scrollToX, e, d, a, &x) ||
          !PanOrigin(waitKind, scrollFromY, scrollToY, e, d, a, &y) || !large || !screen)
        return true;
      switch (scrollBlend) {
        case 0: CopyDib(screen, 0, 0, large, x, y, 800, 600); break;
        case 1: DrawTransition(TRANS_CROSSFADE_LUT, screen, large, cdib[0], 0, 0, x, y, 800, 600, fadeLevel, 0); break;
        case 2:
          // The level runs backwards, from 255 down to 0, and state 2 then leaves the plain scene
          // on the screen.
          DrawTransition(TRANS_CROSSFADE_LUT, screen, large, cdib[0], 0, 0, x, y, 800, 600, 255 - fadeLevel, 0);
          break;
        case 3:
          if (waitKind == 0 || waitKind == 3 || waitKind == 4)
            DrawTransition(TRANS_CROSSFADE_LUT, screen, large, nullptr, 0, 0, x, y, 800, 600, 255 - fadeLevel, 0);
          break;
        default: break;
      }
      return true;
    }
    case 2:
      // The end picture is set here even when the pan was cut short. Blend 2 returns to the scene,
      // blend 3 makes the present screen the new scene, and the others put the target position
      // into both.
      if (scrollBlend == 2) {
        message::CopyWhole(screen, cdib[0]);
      } else if (scrollBlend == 3) {
        message::CopyWhole(cdib[0], screen);
      } else if (large) {
        CopyDib(screen, 0, 0, large, scrollToX, scrollToY, 800, 600);
        CopyDib(cdib[0], 0, 0, large, scrollToX, scrollToY, 800, 600);
      }
      if (large) DeleteSlot(currentLayer);
      subState = 3;
      return true;
    default:
      SetGameMode(MODE_SCRIPT);
      subState = 0;
      return true;
  }
}

// ---- The waits -------------------------------------------------------------------

bool CScenario::StepTimedWait() {
  switch (subState) {
    case 0:
      subState = 1;
      fxStart = timeGetTime();
      fxDuration = waitDuration;
      windowShown = 0;
      message::CopyWhole(g_TextLayerDib, g_WindowWDib);
      return true;
    case 1: {
      const std::int64_t p = Progress(timeGetTime() - fxStart, fxDuration, 255);
      waveAmpY = static_cast<std::uint16_t>(p >= 255 ? 0 : p);
      // Skip mode ends this wait too, whereas the pan and the fades heed only Ctrl and
      // skipEffects.
      if (p >= 255 || CtrlHeld() || skipEffects || skipMode) subState = 2;
      return true;
    }
    default:
      SetGameMode(MODE_SCRIPT);
      subState = 0;
      return true;
  }
}

bool CScenario::StepClickWait() {
  switch (subState) {
    case 0: subState = 1; return true;
    case 1:
      if (g_MouseState && g_MouseState->lButton) {
        // The press is used up here, so the same click is not taken again by whatever reads the
        // latch next.
        g_MouseState->lButton = 0;
        subState = 2;
      }
      return true;
    default:
      SetGameMode(MODE_SCRIPT);
      subState = 0;
      return true;
  }
}

// Nothing leaves this mode; the player leaves it through the window's menus.
bool CScenario::StepIdle() { return true; }

// ---- Colour fade and crossfade ------------------------------------------------------

bool CScenario::StepFadeColor() {
  CDib* screen = Screen();
  switch (subState) {
    case 0: {
      SetDirtyWhole();
      // Slot 1 becomes the tinted target while slot 0 stays untouched as the picture the fade
      // starts from.
      message::ReplaceWithCopy(cdib[1], cdib[0]);
      CDib colour;
      // If the colour picture cannot be created, slot 1 stays a plain copy of the scene and the
      // fade still runs its course.
      if (colour.Create(hwnd, 800, 600, 32)) {
        // the whole word, level byte included: all ones is the fill colour
        colour.FillRect(0, 0, 800, 600, fadeColor);
        StretchFadeDib(cdib[1], 0, 0, 800, 600, &colour, 0, 0, 0, 800, 600, static_cast<int>(fadeColor >> 24));
      }
      fadeLevel = 0;
      fxStart = timeGetTime();
      subState = 1;
      return true;
    }
    case 1: {
      const std::int64_t p = Progress(timeGetTime() - fxStart, waitDuration, 255);
      if (p < 255 && !CtrlHeld() && !skipEffects) {
        DrawTransition(TRANS_CROSSFADE, screen, cdib[1], cdib[0], 0, 0, 0, 0, 800, 600, static_cast<int>(p), 0);
      } else {
        message::CopyWhole(screen, cdib[1]);
        subState = 2;
      }
      return true;
    }
    case 2:
      // Both copies must be made before slot 1, their source, is deleted.
      message::ReplaceWithCopy(cdib[0], cdib[1]);
      message::ReplaceWithCopy(cdib[65], cdib[1]);
      DeleteSlot(1);
      subState = 3;
      return true;
    default:
      SetGameMode(MODE_SCRIPT);
      subState = 0;
      return true;
  }
}

bool CScenario::StepCrossfade() {
  CDib* screen = Screen();
  switch (subState) {
    case 0:
      SetDirtyWhole();
      // without a new picture there is nothing to fade to: the scene stays
      if (!cdib[1]) {
        // State 3 falls to the default branch on the next call, which returns to the script
        // without touching any picture.
        subState = 3;
        return true;
      }
      message::ReplaceWithCopy(g_FadeBaseDib, cdib[1]);
      // The window's area, from y 480 down, shows the new picture at once, before the first
      // blended frame is drawn.
      if (g_WindowDib && screen)
        CopyDib(screen, 0, 480, g_FadeBaseDib, 0, 480, g_WindowDib->GetWidth(), g_WindowDib->GetHeight());
      fxStart = timeGetTime();
      subState = 1;
      [[fallthrough]];
    case 1: {
      std::int64_t p = 255;
      // With Ctrl or skipEffects p stays 255, so the fade ends on this call.
      if (!CtrlHeld() && !skipEffects) p = Progress(timeGetTime() - fxStart, waitDuration, 255);
      if (p < 255 && g_FadeBaseDib) {
        fadeLevel = static_cast<std::uint16_t>(p);
        DrawTransition(TRANS_CROSSFADE, screen, g_FadeBaseDib, cdib[0], 0, 0, 0, 0, 800, 600, static_cast<int>(p), 0);
      } else {
        fadeLevel = 255;
        subState = 2;
      }
      return true;
    }
    case 2:
      if (cdib[1]) message::ReplaceWithCopy(cdib[0], cdib[1]);
      // The last call of state 1 draws nothing, so the finished picture reaches the screen here.
      message::CopyWhole(screen, g_FadeBaseDib);
      subState = 3;
      return true;
    default:
      SetGameMode(MODE_SCRIPT);
      subState = 0;
      return true;
  }
}
