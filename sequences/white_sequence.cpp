// The white-screen sequence: three pictures and a caption fade in and out
// through white, after which the progress value is recorded; and a second
// fixed sequence that nothing in the game enters.
#include <cstdint>

#include "graphics/dib.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "scenario/scene_pictures.h"
#include "sequences/sequence_util.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"

namespace {

// Slots: white, the first picture (later the screen with the caption), the
// second (the third is blended into it), the third, the caption.
constexpr int kWhite = 0, kFirst = 1, kSecond = 2, kThird = 3, kCaption = 4;
constexpr std::uint32_t kWhiteColour = 0xFFFFFF;

// Ctrl and the no-effects setting end a phase at once; clicks never do.
bool CtrlOrNoEffects(const CScenario& s) { return (g_MouseState && g_MouseState->ctrl) || s.skipEffects; }

// A whole-screen cross-fade phase e ms in; true at its end (or cut short),
// with `to` shown.
bool CrossfadePhase(CScenario& s, std::uint32_t e, std::uint32_t ms, bool cut, CDib* to, CDib* from) {
  const std::uint32_t level = PhaseLevel(e, 255, ms);
  s.fadeLevel = static_cast<std::uint16_t>(level < 255 ? level : 255);
  if (level < 255 && !cut) {
    CrossfadeScreen(to, from, static_cast<int>(level));
    return false;
  }
  ShowWhole(to);
  return true;
}

}  // namespace

bool CScenario::StepWhiteCaptionSequence() {
  CDib* back = cdib[CDIB_SCREEN];
  const std::uint32_t now = timeGetTime();
  const std::uint32_t e = now - waitStart;
  const bool cut = CtrlOrNoEffects(*this) || skipMode;
  auto next = [&](std::uint8_t state) {
    subState = state;
    waitStart = now;
  };
  auto crossfade = [&](CDib* to, CDib* from) { return CrossfadePhase(*this, e, 4500, cut, to, from); };

  switch (subState) {
    case 0:
      if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
      ReplaceByFill(cdib[kWhite], kWhiteColour);
      ReplaceByPicture(cdib[kFirst], hwnd, FOLDER_SYSTEM, "ann_base.bmp");
      ReplaceByPicture(cdib[kSecond], hwnd, FOLDER_SYSTEM, "ann_base02.bmp");
      ReplaceByPicture(cdib[kThird], hwnd, FOLDER_SYSTEM, "ann_base03.bmp");
      ReplaceByPicture(cdib[kCaption], hwnd, FOLDER_SYSTEM, "ann_moji.bmp");
      next(1);
      break;
    case 1:
      if (crossfade(cdib[kFirst], cdib[kWhite])) next(8);
      break;
    case 8:
      if (crossfade(cdib[kWhite], cdib[kFirst])) next(2);
      break;
    case 2:
      if (crossfade(cdib[kSecond], cdib[kWhite])) next(3);
      break;
    case 3: {
      const std::uint32_t opacity = PhaseLevel(e, 254, 2000);
      if (opacity < 254 && !cut) {
        ShowWhole(cdib[kSecond]);
        BlendDibLevel(back, 0, 0, cdib[kThird], 0, 0, 800, 600, static_cast<int>(opacity));
      } else {
        BlendDibLevel(cdib[kSecond], 0, 0, cdib[kThird], 0, 0, 800, 600, 254);
        ShowWhole(cdib[kSecond]);
        next(4);
      }
      break;
    }
    case 4: {
      // the picture goes to white in the first half while the caption takes all three seconds
      const std::uint32_t t = PhaseLevel(e, 512, 3000);
      const std::uint32_t caption = 2 * PhaseLevel(e, 127, 3000);
      CDib* moji = cdib[kCaption];
      const int mw = moji ? moji->GetWidth() : 0, mh = moji ? moji->GetHeight() : 0;
      if (caption < 254 && !cut) {
        if (t < 255)
          CrossfadeScreen(cdib[kWhite], cdib[kSecond], static_cast<int>(t));
        else
          ShowWhole(cdib[kWhite]);
        BlendDibLevel(back, 140, 56, moji, 0, 0, mw, mh, static_cast<int>(caption));
      } else {
        ShowWhole(cdib[kWhite]);
        BlendDibLevel(back, 140, 56, moji, 0, 0, mw, mh, 254);
        next(5);
      }
      break;
    }
    case 5:
      if (PhaseLevel(e, 255, 4500) >= 255 || cut) {
        ReplaceByScreenCopy(cdib[kFirst], back);
        next(6);
      }
      break;
    case 6:
      if (crossfade(cdib[kWhite], cdib[kFirst])) next(7);
      break;
    default:
      subState = 0;
      // kept in memory: it reaches Config.dat when the system data is next written
      g_SystemData.clearStage = 2;
      SetGameMode(MODE_SCRIPT);
      break;
  }
  return true;
}

bool CScenario::StepGoSequence() {
  CDib* back = cdib[CDIB_SCREEN];
  const std::uint32_t now = timeGetTime();
  const std::uint32_t e = now - waitStart;
  const bool cut = CtrlOrNoEffects(*this);
  auto next = [&](std::uint8_t state) {
    subState = state;
    waitStart = now;
  };
  auto crossfade = [&](CDib* to, CDib* from, std::uint32_t ms) { return CrossfadePhase(*this, e, ms, cut, to, from); };
  switch (subState) {
    case 0: {
      if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
      ReplaceByScreenCopy(cdib[0], back);
      ReplaceByPicture(cdib[1], hwnd, FOLDER_SYSTEM, "g_o_base.bmp");
      CDib* label = nullptr;
      ReplaceByPicture(label, hwnd, FOLDER_SYSTEM, "g_o_font.bmp");
      BlendDib(cdib[1], 688, 538, label, 0, 0, 72, 26);
      DeleteDib(label);
      next(1);
      break;
    }
    case 1:
      if (crossfade(cdib[1], cdib[0], 2500)) next(2);
      break;
    case 2:
      if (PhaseLevel(e, 255, 3000) >= 255 || cut) {
        ReplaceByFill(cdib[0], 0x000000);
        next(3);
      }
      break;
    case 3:
      if (crossfade(cdib[0], cdib[1], 3000)) next(4);
      break;
    default:
      subState = 0;
      SetGameMode(MODE_SCRIPT);
      break;
  }
  return true;
}
