// The third staff roll.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CStaffRollScreenC {
 public:
  CStaffRollScreenC();
  ~CStaffRollScreenC();
  CStaffRollScreenC(const CStaffRollScreenC&) = delete;
  CStaffRollScreenC& operator=(const CStaffRollScreenC&) = delete;

  bool Step(HWND window);
};

extern CStaffRollScreenC* g_StaffRollScreenC;
