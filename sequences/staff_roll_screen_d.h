// The fourth staff roll (sequences/staff_roll_screen.h has the design).
#pragma once

#include "sequences/staff_roll_screen.h"

class CStaffRollScreenD : public CStaffRollScreenOf<kStaffRollD> {
 public:
  CStaffRollScreenD() = default;
  ~CStaffRollScreenD() = default;
};

extern CStaffRollScreenD* g_StaffRollScreenD;
