// The save slot screen: a page of ten slots over the game screen; a confirmed
// slot receives the running game.
#pragma once

#include "screens/slot_drawing.h"

class CSaveScreen : public CSlotScreen {
 public:
  CSaveScreen() : CSlotScreen(false) {}
  ~CSaveScreen() = default;
};

extern CSaveScreen* g_SaveScreen;
