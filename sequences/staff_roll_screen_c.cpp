/*
 * Defines the global pointer to the third roll's screen, initially null.
 */
#include "sequences/staff_roll_screen_c.h"

CStaffRollScreenC* g_StaffRollScreenC = nullptr;
