// Named mutexes, as far as the single-instance check needs them: a lock file
// per user (in $XDG_RUNTIME_DIR, else /tmp) held with flock while the handle is
// open, so two programs starting at the same moment cannot both own the name.
// Subset: a named mutex is never waited on; it only exists or does not.
#pragma once

#include "platform/types.h"

constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// Null (last error ERROR_FILE_NOT_FOUND) when no process holds the name.
HANDLE OpenMutexA(DWORD access, BOOL inherit, const char* name);
// The handle owns the name unless the last error is ERROR_ALREADY_EXISTS
// afterwards (another process holds it). CloseHandle gives the name up.
HANDLE CreateMutexA(void* security, BOOL initialOwner, const char* name);
constexpr DWORD ERROR_NOT_OWNER = 288;

// A named mutex here is never owned by a thread (see above): the release fails
// as Windows fails it for a thread that does not own the mutex, FALSE with
// ERROR_NOT_OWNER (ERROR_INVALID_HANDLE for a handle that is not a mutex).
BOOL ReleaseMutex(HANDLE mutex);
