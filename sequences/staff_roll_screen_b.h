// The second staff roll.
// Stand-in: the screen does nothing yet; its step keeps the mode as it is.
#pragma once

#include "platform/types.h"

class CStaffRollScreenB {
 public:
  CStaffRollScreenB();
  ~CStaffRollScreenB();
  CStaffRollScreenB(const CStaffRollScreenB&) = delete;
  CStaffRollScreenB& operator=(const CStaffRollScreenB&) = delete;

  bool Step(HWND window);
};

extern CStaffRollScreenB* g_StaffRollScreenB;
