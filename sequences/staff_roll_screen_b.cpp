#include "sequences/staff_roll_screen_b.h"

CStaffRollScreenB* g_StaffRollScreenB = nullptr;

CStaffRollScreenB::CStaffRollScreenB() = default;

CStaffRollScreenB::~CStaffRollScreenB() = default;

bool CStaffRollScreenB::Step(HWND) { return true; }
