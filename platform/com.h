// COM start-up. Nothing in this layer needs COM initialised, so this only
// answers as Windows does on the first call.
#pragma once

#include "platform/types.h"

using HRESULT = LONG;

// Returns S_OK (0).
HRESULT CoInitialize(void* reserved);
