// The first staff roll.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CStaffRollScreenA {
 public:
  CStaffRollScreenA();
  ~CStaffRollScreenA();
  CStaffRollScreenA(const CStaffRollScreenA&) = delete;
  CStaffRollScreenA& operator=(const CStaffRollScreenA&) = delete;

  bool Step(HWND window);
};

extern CStaffRollScreenA* g_StaffRollScreenA;
