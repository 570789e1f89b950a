// The fourth staff roll.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CStaffRollScreenD {
 public:
  CStaffRollScreenD();
  ~CStaffRollScreenD();
  CStaffRollScreenD(const CStaffRollScreenD&) = delete;
  CStaffRollScreenD& operator=(const CStaffRollScreenD&) = delete;

  bool Step(HWND window);
};

extern CStaffRollScreenD* g_StaffRollScreenD;
