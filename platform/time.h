// The millisecond clock and sleeping, behind one seam that tests replace.
#pragma once

#include "platform/types.h"

// timeGetTime: milliseconds since the clock started, wrapping at 2^32.
DWORD timeGetTime();
// Sleep: blocks the calling thread for ms milliseconds (on the fake clock: advances it).
void Sleep(DWORD ms);
// The timer resolution requests of the multimedia timer API; the clock here is
// always 1 ms exact, so these only count requests. Both return 0 (no error).
UINT timeBeginPeriod(UINT ms);
UINT timeEndPeriod(UINT ms);

namespace platform {

// The seam. The real clock is the process's monotonic clock; tests install a
// FakeClock that only moves when told to (or when the game sleeps).
class IClock {
 public:
  virtual ~IClock() = default;
  virtual DWORD Now() = 0;
  virtual void SleepFor(DWORD ms) = 0;
};

// Installs a clock; nullptr restores the real one. Returns the previous clock.
IClock* SetClock(IClock* clock);
IClock* GetClock();
// Outstanding timeBeginPeriod requests (for tests).
int TimerPeriodRequests();

class FakeClock : public IClock {
 public:
  explicit FakeClock(DWORD start = 0) : now_(start) {}
  DWORD Now() override { return now_; }
  // Sleeping on the fake clock advances it, so timed loops still end.
  void SleepFor(DWORD ms) override {
    now_ += ms;
    slept_ += ms;
  }
  void Advance(DWORD ms) { now_ += ms; }
  void Set(DWORD t) { now_ = t; }
  DWORD slept() const { return slept_; }
  void ResetSlept() { slept_ = 0; }

 private:
  DWORD now_;
  DWORD slept_ = 0;
};

// Installs a fake clock for the life of the object.
class ScopedFakeClock {
 public:
  explicit ScopedFakeClock(DWORD start = 0) : clock_(start), previous_(SetClock(&clock_)) {}
  ~ScopedFakeClock() { SetClock(previous_); }
  ScopedFakeClock(const ScopedFakeClock&) = delete;
  ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;
  FakeClock& clock() { return clock_; }

 private:
  FakeClock clock_;
  IClock* previous_;
};

}  // namespace platform

// The local calendar time, as saved games stamp it.
struct SYSTEMTIME {
  WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* out);

namespace platform {
// Makes GetLocalTime report a fixed time (tests); null returns to the real clock.
void SetFakeLocalTime(const SYSTEMTIME* time);
}  // namespace platform
