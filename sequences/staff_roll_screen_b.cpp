/*
 * Defines the global pointer to the second roll's screen, initially null.
 */
#include "sequences/staff_roll_screen_b.h"

CStaffRollScreenB* g_StaffRollScreenB = nullptr;
