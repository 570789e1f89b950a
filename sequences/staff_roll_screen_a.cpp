/*
 * Defines the global pointer to the first roll's screen, initially null.
 */
#include "sequences/staff_roll_screen_a.h"

CStaffRollScreenA* g_StaffRollScreenA = nullptr;
