// Day title card: the scene crossfades into the card background, a line
// grows from the centre, the label fades in while the day's title rises out
// of and drops below the line, the card holds, and all fades to black.
#include <cstdint>
#include <cstdio>

#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "scenario/scene_pictures.h"
#include "shell/game_main.h"
#include "shell/input.h"

namespace {

// Slots of the card: the scene left (then black), the background the parts
// are baked into, the line and label sheet, the day's title.
constexpr int kScene = 0, kBase = 1, kParts = 2, kTitle = 3;

// A new black 800x600 surface.
CDib* BlackScreen() {
  CDib* dib = new CDib;
  dib->Create(nullptr, 800, 600, 32);
  dib->FillRect(0, 0, 800, 600, 0);
  return dib;
}

void Crossfade(CDib* to, CDib* from, int progress) {
  DrawTransition(TRANS_CROSSFADE, cdib[CDIB_SCREEN], to, from, 0, 0, 0, 0, 800, 600, progress, 0);
}

}  // namespace

const std::uint8_t* CScenario::CmdDayCard(const std::uint8_t* cmd) {
  SetGameMode(MODE_DAY_CARD);
  return ScrNext(cmd);
}

bool CScenario::StepDayCard() {
  CDib* back = cdib[CDIB_SCREEN];
  const std::uint32_t now = timeGetTime();
  CMouseState* mouse = g_MouseState;
  const bool skipped = (mouse && (mouse->lButton || mouse->ctrl)) || skipEffects || skipMode;
  const std::uint32_t elapsed = now - fxStart;
  // progress 0..255 of a phase; in 64 bits, so a long stall cannot wrap it
  auto progress = [&](std::uint32_t length) {
    const std::uint64_t p = static_cast<std::uint64_t>(elapsed) * 255 / length;
    fadeLevel = static_cast<std::uint16_t>(p < 255 ? p : 255);
    return p;
  };
  auto next = [&] {
    fxStart = now;
    ++subState;
  };

  switch (subState) {
    case 0: {
      if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
      ReplaceByScreenCopy(cdib[kScene], back);
      // everything is baked into the background: without its picture it is black
      if (!ReplaceByPicture(cdib[kBase], hwnd, FOLDER_SYSTEM, "daydisp_base.bmp") || cdib[kBase]->GetWidth() < 800 ||
          cdib[kBase]->GetHeight() < 600) {
        DeleteDib(cdib[kBase]);
        cdib[kBase] = BlackScreen();
      }
      ReplaceByPicture(cdib[kParts], hwnd, FOLDER_SYSTEM, "day_p.bmp");
      char name[32];
      std::snprintf(name, sizeof name, "daydisp_%02d.bmp", static_cast<int>(static_cast<std::int8_t>(dayNumber)));
      // a day without its title shows the card without it
      if (!ReplaceByPicture(cdib[kTitle], hwnd, FOLDER_SYSTEM, name)) DeleteDib(cdib[kTitle]);
      fadeLevel = 0;
      fxStart = now;
      subState = 1;
      break;
    }
    case 1: {
      const std::uint64_t p = progress(500);
      if (p <= 254 && !skipped) {
        Crossfade(cdib[kBase], cdib[kScene], static_cast<int>(p));
      } else {
        CopyDib(back, 0, 0, cdib[kBase], 0, 0, 800, 600);
        next();
      }
      break;
    }
    case 2: {
      const std::uint64_t p = progress(300);
      if (p < 255 && !skipped) {
        const int w = static_cast<int>(static_cast<std::uint64_t>(elapsed) * 760 / 300);
        CopyDib(back, 20, 310, cdib[kBase], 20, 310, 760, 6);
        StretchBlendDibLevel(back, 400 - w / 2, 310, w, 6, cdib[kParts], 0, 0, 760, 6, 254);
      } else {
        BlendDibLevel(cdib[kBase], 20, 310, cdib[kParts], 0, 0, 760, 6, 254);
        CopyDib(back, 20, 310, cdib[kBase], 20, 310, 760, 6);
        next();
      }
      break;
    }
    case 3: {
      const std::uint64_t p = progress(800);
      if (p < 255 && !skipped) {
        const int t = static_cast<int>(static_cast<std::uint64_t>(elapsed) * 80 / 800);
        const int u = static_cast<int>(static_cast<std::uint64_t>(elapsed) * 44 / 800);
        CopyDib(back, 20, 190, cdib[kBase], 20, 190, 760, 360);
        BlendDibLevel(back, 308, 190, cdib[kParts], 0, 6, 210, 40, static_cast<int>(p));
        if (t > 0) StretchBlendDibLevel(back, 20, 310 - t, 760, t, cdib[kTitle], 0, 0, 760, t, 255);
        if (u > 0) StretchBlendDibLevel(back, 20, 316, 760, u, cdib[kTitle], 0, 124 - u, 760, u, 255);
      } else {
        BlendDibLevel(cdib[kBase], 308, 190, cdib[kParts], 0, 6, 210, 40, 255);
        StretchBlendDibLevel(cdib[kBase], 20, 230, 760, 80, cdib[kTitle], 0, 0, 760, 80, 255);
        StretchBlendDibLevel(cdib[kBase], 20, 316, 760, 44, cdib[kTitle], 0, 80, 760, 44, 255);
        CopyDib(back, 20, 190, cdib[kBase], 20, 190, 760, 360);
        // the click that cut the card short is spent here, so the hold waits
        if (mouse) mouse->lButton = 0;
        next();
      }
      break;
    }
    case 4: {
      const std::uint64_t p = progress(1700);
      if (p < 255 && !skipped) {
        CopyDib(back, 0, 0, cdib[kBase], 0, 0, 800, 600);
      } else {
        if (cdib[kScene]) cdib[kScene]->FillRect(0, 0, cdib[kScene]->GetWidth(), cdib[kScene]->GetHeight(), 0);
        next();
      }
      break;
    }
    case 5: {
      const std::uint64_t p = progress(800);
      if (p <= 254 && !skipped) {
        Crossfade(cdib[kScene], cdib[kBase], static_cast<int>(p));
        break;
      }
      CopyDib(back, 0, 0, cdib[kScene], 0, 0, 800, 600);
      next();
      [[fallthrough]];
    }
    default:
      DeleteDib(cdib[kBase]);
      DeleteDib(cdib[kParts]);
      DeleteDib(cdib[kTitle]);
      subState = 0;
      if (mouse) mouse->lButton = 0;
      SetGameMode(MODE_SCRIPT);
      break;
  }
  return true;
}
