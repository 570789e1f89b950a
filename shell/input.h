// The keyboard and mouse state the screens read each frame. The window
// procedure updates it on every routed message; a screen that acts on a button
// byte clears it (a latch).
#pragma once

#include <cstdint>

#include "platform/types.h"

class CKeyState {
 public:
  CKeyState() = default;
  ~CKeyState() = default;

  bool Poll();

  std::uint8_t up = 0;  // Up arrow or numeric-pad 8
  std::uint8_t down = 0;
  std::uint8_t left = 0;
  std::uint8_t right = 0;
  std::uint8_t pageUp = 0;
  std::uint8_t pageDown = 0;
  std::uint8_t space = 0;
  std::uint8_t f1 = 0;
  std::uint8_t f2 = 0;
};

class CMouseState {
 public:
  CMouseState() = default;
  ~CMouseState() = default;

  std::uint8_t PollButtons();
  bool SetPos(HWND window, LPARAM lParam);

  std::int8_t upDown = 0;      // a step request: -1 like up, +1 like down
  std::uint8_t lButton = 0;    // left button or Return: decide
  std::uint8_t rButton = 0;    // right button, Escape or numeric-pad 0: cancel
  std::uint8_t mButton = 0;
  std::uint8_t ctrl = 0;       // the skip key
  std::int32_t x = 0;          // cursor in client coordinates
  std::int32_t y = 0;
};

extern CKeyState* g_KeyState;
extern CMouseState* g_MouseState;

// Moves the system cursor to a point of the game picture.
bool SetWndCursorPos(HWND window, int x, int y);
