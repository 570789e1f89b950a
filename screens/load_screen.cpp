/*
 * Defines the global load screen pointer, null until a screen is assigned.
 */
#include "screens/load_screen.h"

CLoadScreen* g_LoadScreen = nullptr;
