// The in-game system menu: six items at the right edge over the game picture
// (configuration, backlog, load, save, exit, back). The first four switch to
// their screens at once, which then return to the game; exit runs the exit
// dialog inside the menu; back and the right click fade back to the game.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CSystemMenu {
 public:
  CSystemMenu();
  ~CSystemMenu();
  CSystemMenu(const CSystemMenu&) = delete;
  CSystemMenu& operator=(const CSystemMenu&) = delete;

  bool Step(HWND window);

  std::uint8_t state = 0;
  std::uint8_t nextState = 0;
  std::uint8_t hover = 0;  // item under the mouse, then the one chosen: 0 none, 1-6
  std::uint8_t prevHover = 0;
  std::uint8_t answer = 0;  // the exit dialog's Yes (1) or No (2)
  std::uint8_t prevAnswer = 0;
  std::uint8_t choice = 0;  // the exit dialog's item: 1 title, 2 quit, 3 cancel
  std::uint8_t prevChoice = 0;
  std::uint32_t startTime = 0;
  std::int32_t ruleOffset[6] = {};
  std::int32_t litX[6] = {};
  std::int32_t litY[6] = {};
  std::uint32_t itemStart[6] = {};
  std::uint16_t itemLevel[6] = {};
  RECT itemRect[6] = {};
  RECT exitItemRect[3] = {};
  std::uint8_t itemStarted[6] = {};
  std::int16_t litW[6] = {};
  std::int16_t litH[6] = {};
  std::int16_t litSrcX[6] = {};
  std::int16_t litSrcY[6] = {};
  RECT confirmRect[2] = {};
  std::uint8_t hoverPhase = 0;  // 0 none, 1 gliding in, 2 settled
  std::uint32_t hoverStart = 0;
  std::int16_t glideTargetX = 0;
  std::int16_t glideTargetY = 0;
  std::int16_t glideStartX = 0;
  std::int16_t glideStartY = 0;

 private:
  void Setup();
  void FadeIn();
  void Strip();
  void Reveal();
  void Input();
  void Keys();
  void AnimateHover();
  void FadeOut();
  void Leave();

  HWND hwnd_ = nullptr;
};

extern CSystemMenu* g_SystemMenu;
