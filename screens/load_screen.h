// The load slot screen: the save screen's page, where only slots with a file
// can be chosen; a confirmed slot replaces the running game.
#pragma once

#include "screens/slot_drawing.h"

class CLoadScreen : public CSlotScreen {
 public:
  CLoadScreen() : CSlotScreen(true) {}
  ~CLoadScreen() = default;
};

extern CLoadScreen* g_LoadScreen;
