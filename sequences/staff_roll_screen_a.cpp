#include "sequences/staff_roll_screen_a.h"

CStaffRollScreenA* g_StaffRollScreenA = nullptr;

CStaffRollScreenA::CStaffRollScreenA() = default;

CStaffRollScreenA::~CStaffRollScreenA() = default;

bool CStaffRollScreenA::Step(HWND) { return true; }
