// Multimedia timers: timeSetEvent / timeKillEvent on one timer thread.
// Killing a timer guarantees that its callback is not running and will not run
// again, also when called from inside a callback (then the running call just
// finishes). While a FakeClock (platform/time.h) is installed the timer thread
// fires nothing: a test fires due timers with platform::PumpTimers().
#pragma once

#include <cstdint>

#include "platform/types.h"

using DWORD_PTR = std::uintptr_t;
using MMRESULT = UINT;
using LPTIMECALLBACK = void (*)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                DWORD_PTR reserved2);

constexpr UINT TIME_ONESHOT = 0x0000;
constexpr UINT TIME_PERIODIC = 0x0001;
constexpr UINT TIME_CALLBACK_FUNCTION = 0x0000;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

// Returns the timer id, or 0 when refused (a delay of 0, no callback, or a
// callback kind other than a function). The resolution is accepted and ignored.
UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT event);
MMRESULT timeKillEvent(UINT timerId);

namespace platform {

// Under a fake clock: fires, on the calling thread, every timer whose delay has
// elapsed on the fake clock since it was set or last fired (once per call and
// timer). Returns the number of callbacks made.
int PumpTimers();
// Timers that exist (for tests).
int ActiveTimerCount();

}  // namespace platform
