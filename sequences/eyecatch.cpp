// The eye-catch: from black the base picture fades in, the title assembles
// from pieces that slide together while they fade in, the picture holds and
// fades back to black. Variant 0 builds its title on the right half from four
// columns, variant 1 on the left half from five strips.
#include <cstdint>

#include "graphics/dib.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "scenario/scene_pictures.h"
#include "sequences/sequence_util.h"
#include "shell/game_main.h"

namespace {

// Slots: black (the fade's source and target), the base picture the finished
// title is baked into, the title sheet.
constexpr int kBlack = 0, kBase = 1, kTitle = 2;

struct EyeCatchVariant {
  const char* base;
  const char* title;
  int half;  // left edge of the half the title is built on
  int subW, subH;
};

constexpr EyeCatchVariant kVariants[2] = {
    {"eye_base.bmp", "eye_t.bmp", 400, 200, 24},
    {"eye_base02.bmp", "eye_t02.bmp", 0, 198, 22},
};

// The title block is 360x110 at the top of the sheet, the subtitle below it.
constexpr int kBlockW = 360, kBlockH = 110;

// One frame of the title on its way: d is the slide (0..32), u the
// subtitle's (0..20); the screen half is restored from the base first.
void DrawTitle(int variant, CDib* back, CDib* base, CDib* title, int d, int u, int opacity) {
  const EyeCatchVariant& v = kVariants[variant];
  CopyDib(back, v.half, 0, base, v.half, 0, 400, 600);
  if (variant == 0) {
    for (int i = 0; i < 4; ++i) {
      const int y = i % 2 == 0 ? 282 - d : 218 + d;
      BlendDibLevel(back, 430 + 90 * i, y, title, 90 * i, 0, 90, kBlockH, opacity);
    }
    BlendDibLevel(back, 600 - u, 226, title, 0, kBlockH, v.subW, v.subH, opacity);
  } else {
    for (int i = 0; i < 5; ++i) {
      const int x = i % 2 == 0 ? d - 12 : 52 - d;
      BlendDibLevel(back, x, 245 + 22 * i, title, 0, 22 * i, kBlockW, 22, opacity);
    }
    BlendDibLevel(back, 36, 376 - u, title, 0, kBlockH, v.subW, v.subH, opacity);
  }
}

// The finished title baked into the base picture.
void BakeTitle(int variant, CDib* base, CDib* title) {
  const EyeCatchVariant& v = kVariants[variant];
  if (variant == 0) {
    BlendDibLevel(base, 430, 250, title, 0, 0, kBlockW, kBlockH, 254);
    BlendDibLevel(base, 580, 226, title, 0, kBlockH, v.subW, v.subH, 254);
  } else {
    BlendDibLevel(base, 20, 245, title, 0, 0, kBlockW, kBlockH, 254);
    BlendDibLevel(base, 36, 356, title, 0, kBlockH, v.subW, v.subH, 254);
  }
}

}  // namespace

bool CScenario::StepEyeCatch() {
  // only two variants exist; any other would wait for ever, so the script goes on
  if (waitKind > 1) {
    subState = 0;
    SetGameMode(MODE_SCRIPT);
    return true;
  }
  const int variant = waitKind;
  CDib* back = cdib[CDIB_SCREEN];
  const std::uint32_t now = timeGetTime();
  stepElapsed = now - stepStart;
  const bool cut = PhaseCutShort(*this);
  auto next = [&](std::uint8_t state) {
    stepStart = now;
    subState = state;
  };

  switch (subState) {
    case 0:
      if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
      if (back) back->FillRect(0, 0, 800, 600, 0);
      // slot 0 is the scene's; the screen's black goes into it only when it is there
      if (cdib[kBlack]) CopyDib(cdib[kBlack], 0, 0, back, 0, 0, 800, 600);
      ReplaceByPicture(cdib[kBase], hwnd, FOLDER_SYSTEM, kVariants[variant].base);
      ReplaceByPicture(cdib[kTitle], hwnd, FOLDER_SYSTEM, kVariants[variant].title);
      if (variant == 1) subState2 = 0;
      fadeLevel = 0;
      next(1);
      break;
    case 1: {
      const std::uint32_t level = PhaseLevel(stepElapsed, 255, 1000);
      fadeLevel = static_cast<std::uint16_t>(level < 255 ? level : 255);
      if (level >= 255 || cut) {
        // the button stays set: a click runs on through the title and the hold
        ShowWhole(cdib[kBase]);
        next(2);
      } else {
        CrossfadeScreen(cdib[kBase], cdib[kBlack], static_cast<int>(level));
      }
      break;
    }
    case 2: {
      std::uint32_t opacity = PhaseLevel(stepElapsed, 254, 750);
      if (opacity >= 254) opacity = 255;
      const std::uint32_t d = PhaseLevel(stepElapsed, 32, 1000);
      const std::uint32_t u = PhaseLevel(stepElapsed, 20, 1000);
      if (d < 32 && !cut) {
        DrawTitle(variant, back, cdib[kBase], cdib[kTitle], static_cast<int>(d), static_cast<int>(u),
                  static_cast<int>(opacity));
      } else {
        BakeTitle(variant, cdib[kBase], cdib[kTitle]);
        const int half = kVariants[variant].half;
        CopyDib(back, half, 0, cdib[kBase], half, 0, 400, 600);
        next(3);
      }
      break;
    }
    case 3: {
      const std::uint32_t level = PhaseLevel(stepElapsed, 255, 1000);
      ShowWhole(cdib[kBase]);
      if (level >= 255 || cut) {
        if (cdib[kBlack]) cdib[kBlack]->FillRect(0, 0, 800, 600, 0);
        ClearCtrlAndLeft();
        next(4);
      }
      break;
    }
    case 4: {
      const std::uint32_t level = PhaseLevel(stepElapsed, 255, 1000);
      fadeLevel = static_cast<std::uint16_t>(level < 255 ? level : 255);
      if (level >= 255 || cut) {
        ShowWhole(cdib[kBlack]);
        // without a slot 0 the screen is made black by hand
        if (!cdib[kBlack] && back) back->FillRect(0, 0, 800, 600, 0);
        ClearCtrlAndLeft();
        next(5);
      } else {
        CrossfadeScreen(cdib[kBlack], cdib[kBase], static_cast<int>(level));
      }
      break;
    }
    default:
      ReplaceByScreenCopy(cdib[kBlack], back);
      DeleteDib(cdib[kBase]);
      DeleteDib(cdib[kTitle]);
      subState = 0;
      SetGameMode(MODE_SCRIPT);
      break;
  }
  return true;
}
