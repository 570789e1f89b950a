// The third staff roll (sequences/staff_roll_screen.h has the design).
#pragma once

#include "sequences/staff_roll_screen.h"

class CStaffRollScreenC : public CStaffRollScreenOf<kStaffRollC> {
 public:
  CStaffRollScreenC() = default;
  ~CStaffRollScreenC() = default;
};

extern CStaffRollScreenC* g_StaffRollScreenC;
