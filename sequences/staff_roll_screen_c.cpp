#include "sequences/staff_roll_screen_c.h"

CStaffRollScreenC* g_StaffRollScreenC = nullptr;

CStaffRollScreenC::CStaffRollScreenC() = default;

CStaffRollScreenC::~CStaffRollScreenC() = default;

bool CStaffRollScreenC::Step(HWND) { return true; }
