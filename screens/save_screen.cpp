/*
 * Holds the one shared pointer to the save screen, null at start.
 */
#include "screens/save_screen.h"

CSaveScreen* g_SaveScreen = nullptr;
