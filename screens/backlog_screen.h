// The message-history screen.
// Stand-in: the screen does nothing yet; the fields the window procedure reads
// and writes, and the three redraw calls of the wheel, are in place.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CDib;

class CBacklogScreen {
 public:
  CBacklogScreen();
  ~CBacklogScreen();
  CBacklogScreen(const CBacklogScreen&) = delete;
  CBacklogScreen& operator=(const CBacklogScreen&) = delete;

  bool Step(HWND window);
  // Copies the composed backlog background over the whole surface.
  bool DrawBase(CDib* surface, int topLine);
  // Draws the four history entries from the top line.
  bool DrawPage(CDib* surface, int topLine);
  bool FinishRedraw(HWND window, CDib* surface, int topLine);

  std::uint8_t state = 0;            // the state of the step; 2 = interactive
  std::uint8_t hoverButton = 0;      // right-edge button under the cursor, 0 none
  std::uint8_t lastHoverButton = 0;  // the previous frame's value
  std::int32_t topLine = 0;          // history index of the top entry shown
  std::int32_t maxTopLine = 0;       // history count - 5
  std::int32_t lastEntry = 0;        // history count - 1
};

extern CBacklogScreen* g_BacklogScreen;
