#include "sequences/staff_roll_screen_d.h"

CStaffRollScreenD* g_StaffRollScreenD = nullptr;

CStaffRollScreenD::CStaffRollScreenD() = default;

CStaffRollScreenD::~CStaffRollScreenD() = default;

bool CStaffRollScreenD::Step(HWND) { return true; }
