/*
 * Sends timeGetTime and Sleep through a replaceable clock, where a null g_clock stands for the
 * real one. Calendar time does not use that clock and has its own override.
 */
#include "platform/time.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {

class RealClock : public IClock {
 public:
  DWORD Now() override {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    // The cast keeps the low 32 bits, so 4294967297 ms reads as 1; unsigned differences stay right
    // across the wrap.
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }
  void SleepFor(DWORD ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  // Taken when Real() is first called, so readings begin near 0.
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

RealClock& Real() {
  static RealClock clock;
  return clock;
}

std::atomic<IClock*> g_clock{nullptr};
std::atomic<int> g_periodRequests{0};

}  // namespace

// Only the pointer is kept, so the clock must outlive its installation. The result may be null,
// which can be passed back to restore the real clock.
IClock* SetClock(IClock* clock) { return g_clock.exchange(clock); }

IClock* GetClock() {
  IClock* c = g_clock.load();
  return c ? c : &Real();
}

int TimerPeriodRequests() { return g_periodRequests.load(); }

}  // namespace platform

DWORD timeGetTime() { return platform::GetClock()->Now(); }

void Sleep(DWORD ms) { platform::GetClock()->SleepFor(ms); }

UINT timeBeginPeriod(UINT) {
  ++platform::g_periodRequests;
  return 0;
}

UINT timeEndPeriod(UINT) {
  --platform::g_periodRequests;
  return 0;
}

namespace {
bool g_fakeLocalTimeSet = false;
SYSTEMTIME g_fakeLocalTime{};
}  // namespace

void GetLocalTime(SYSTEMTIME* out) {
  if (!out) return;
  if (g_fakeLocalTimeSet) {
    *out = g_fakeLocalTime;
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Years count from 1900 and months from 0: March 2024 arrives as 124 and 2. Milliseconds are
  // reported as 0.
  localtime_r(&now, &local);
  *out = SYSTEMTIME{static_cast<WORD>(local.tm_year + 1900), static_cast<WORD>(local.tm_mon + 1),
                    static_cast<WORD>(local.tm_wday), static_cast<WORD>(local.tm_mday),
                    static_cast<WORD>(local.tm_hour), static_cast<WORD>(local.tm_min),
                    static_cast<WORD>(local.tm_sec), 0};
}

namespace platform {
void SetFakeLocalTime(const SYSTEMTIME* time) {
  g_fakeLocalTimeSet = time != nullptr;
  if (time) g_fakeLocalTime = *time;
}
}  // namespace platform
