/*
 * Reports success whatever pointer it is given and keeps no state.
 */
#include "platform/com.h"

HRESULT CoInitialize(void*) { return 0; }
