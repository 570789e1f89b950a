// The first staff roll (sequences/staff_roll_screen.h has the design).
#pragma once

#include "sequences/staff_roll_screen.h"

class CStaffRollScreenA : public CStaffRollScreenOf<kStaffRollA> {
 public:
  CStaffRollScreenA() = default;
  ~CStaffRollScreenA() = default;
};

extern CStaffRollScreenA* g_StaffRollScreenA;
