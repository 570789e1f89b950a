// The calling thread's last error code, as the platform calls leave it.
// Subset: set by the calls of this layer that document it (CreateFontA,
// ReleaseMutex).
#pragma once

#include "platform/types.h"

constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_INVALID_HANDLE = 6;

DWORD GetLastError();
void SetLastError(DWORD code);
