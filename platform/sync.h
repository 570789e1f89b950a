// Kernel synchronisation in the Win32 shape: critical sections, auto- and
// manual-reset events, waiting for one of several events, and threads.
// Subset: unnamed objects only; WaitForMultipleObjects waits for any one
// (waitAll is refused). Event and thread handles are typed, so closing them
// never meets the file handles of platform/file.h.
#pragma once

#include <cstddef>

#include "platform/types.h"

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// A recursive lock, as a Win32 critical section is.
struct CRITICAL_SECTION {
  void* impl = nullptr;
};

void InitializeCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);

// Event handles are numbers looked up in a table: a handle that has been closed
// stays invalid for good, so a late wait or signal on it fails instead of
// touching freed memory.
struct PlatformEvent;
using HEVENT = PlatformEvent*;

HEVENT CreateEventA(void* security, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HEVENT event);
BOOL ResetEvent(HEVENT event);
// Releases the threads waiting right now (one for an auto-reset event) and
// leaves the event non-signalled; a thread not yet waiting misses the pulse.
BOOL PulseEvent(HEVENT event);
// Closing an event also ends every wait on it with WAIT_FAILED.
BOOL CloseHandle(HEVENT event);
DWORD WaitForSingleObject(HEVENT event, DWORD ms);
// Returns WAIT_OBJECT_0 + index of the event that ended the wait (the lowest
// index when several are signalled), WAIT_TIMEOUT, or WAIT_FAILED when a handle
// is invalid or is closed during the wait.
DWORD WaitForMultipleObjects(DWORD count, const HEVENT* events, BOOL waitAll, DWORD ms);

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);
struct PlatformThread;
using HTHREAD = PlatformThread*;

// Subset: default security, stack size ignored, flags must be 0 (no suspended start).
HTHREAD CreateThread(void* security, std::size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                     DWORD flags, DWORD* threadId);
// Waits for the thread to end; WAIT_OBJECT_0 once it has returned.
DWORD WaitForSingleObject(HTHREAD thread, DWORD ms);
// Frees the handle; a thread still running goes on by itself.
BOOL CloseHandle(HTHREAD thread);
// Small numbers unique to each thread of the process (never 0 or 0xFFFFFFFF).
DWORD GetCurrentThreadId();

namespace platform {

// For tests: waits until the event is non-signalled and a thread is waiting on
// it, i.e. the thread served by the event has dealt with its last signal.
// False on time-out or an invalid handle.
bool WaitForEventIdle(HEVENT event, DWORD ms);

}  // namespace platform
