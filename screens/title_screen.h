// The title menu: on every entry it puts the game back to a fresh state,
// writes the system data and plays its opening animation; then the staircase
// of five items (new game, load, configuration, extras, quit) with a slowly
// changing ambient picture behind it.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/dib.h"
#include "platform/types.h"

// The item numbers of the menu (hover values; 0 is none).
constexpr std::uint8_t TITLE_NEW_GAME = 1;
constexpr std::uint8_t TITLE_LOAD = 2;
constexpr std::uint8_t TITLE_CONFIG = 3;
constexpr std::uint8_t TITLE_EXTRAS = 4;
constexpr std::uint8_t TITLE_QUIT = 5;

class CTitleScreen {
 public:
  CTitleScreen();
  ~CTitleScreen();
  CTitleScreen(const CTitleScreen&) = delete;
  CTitleScreen& operator=(const CTitleScreen&) = delete;

  bool Step(HWND window);

  bool Setup(HWND window);
  bool StepOpening();
  bool StepMenu(HWND window);
  bool StepFadeAlt();
  bool StepFadeOut();
  bool ApplyChoice(HWND window);
  bool StepChosen();

  // The ambient picture after `previous`: drawn from the generator and the
  // clock until it differs, a bounded number of times, then the next index.
  static std::uint8_t NextAmbientIndex(std::uint8_t previous, DWORD now);

  std::uint8_t extrasUnlocked = 0;  // ending flags set; 0 = extras locked
  std::uint8_t state = 0;  // 0 set-up, 1 opening, 2 menu, 3 alternative fade, 4 fade out, 5 apply, 6 chosen, 10 quitting
  std::uint8_t phase = 0;  // opening phase 0..4
  std::uint32_t startTime = 0;
  std::int32_t elapsed = 0;
  std::uint16_t level = 0;
  std::uint8_t hover = 0;  // item 1..5, 0 none
  std::uint8_t prevHover = 0;
  std::int32_t itemOffset[5] = {};
  std::uint8_t itemStarted[5] = {};
  std::uint16_t itemLevel[5] = {};
  std::uint32_t itemStart[5] = {};
  RECT itemRect[5] = {};
  std::int32_t zoomRect[5][4] = {};
  std::int32_t ambientSrcY[8] = {};
  std::int32_t ambientRect[8][4] = {};
  std::int16_t ambientLevel = 0;
  std::uint8_t ambientIndex = 0;
  std::uint8_t ambientPrev = 0;
  std::int32_t ambientAngle = 0;

 private:
  bool Locked() const { return extrasUnlocked == 0; }
  void DrawOpeningLabels(std::uint32_t now, bool final);
  void StartChoice(HWND window);
  // One frame of the 1000 ms cross-fade from slot 1 to slot 0 (the click
  // ends it too); true once it is over, nothing drawn then.
  bool FadeBackgroundToBlack();
  // Background, ambient picture and logo into dst.
  void DrawMenuBase(CDib* dst);

  // The background with the logo, composed on the first menu frame.
  std::unique_ptr<CDib> menuBase_;
};

extern CTitleScreen* g_TitleScreen;

// Cell geometry of the title pictures (the same for every set of pictures).
constexpr int kTitleLabelW = 72;     // "system\title_p.bmp", one row per item
constexpr int kTitleHoverW = 124;    // "system\title_p01.bmp"
constexpr int kTitleLargeW = 226;    // "system\title_p00.bmp"
constexpr int kTitleLabelH = 44;
extern const RECT kTitleItemRect[5];
extern const std::int32_t kTitleZoomRect[5][4];
extern const std::int32_t kTitleAmbientSrcY[8];
extern const std::int32_t kTitleAmbientRect[8][4];
