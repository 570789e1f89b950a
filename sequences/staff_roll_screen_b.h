// The second staff roll (sequences/staff_roll_screen.h has the design).
#pragma once

#include "sequences/staff_roll_screen.h"

class CStaffRollScreenB : public CStaffRollScreenOf<kStaffRollB> {
 public:
  CStaffRollScreenB() = default;
  ~CStaffRollScreenB() = default;
};

extern CStaffRollScreenB* g_StaffRollScreenB;
