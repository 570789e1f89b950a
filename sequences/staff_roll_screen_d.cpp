/*
 * Defines the global pointer to the fourth roll's screen, initially null.
 */
#include "sequences/staff_roll_screen_d.h"

CStaffRollScreenD* g_StaffRollScreenD = nullptr;
