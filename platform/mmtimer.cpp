#include "platform/mmtimer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/time.h"

namespace platform {
namespace {

struct Timer {
  UINT delay;
  LPTIMECALLBACK callback;
  DWORD_PTR user;
  bool periodic;
  DWORD due;          // on the clock below
  IClock* clock;      // the clock the due time was taken from
};

bool IsFake(IClock* clock) { return dynamic_cast<FakeClock*>(clock) != nullptr; }

// Signed difference, so that the wrapping millisecond clock compares right.
bool Reached(DWORD now, DWORD due) { return static_cast<std::int32_t>(now - due) >= 0; }

class TimerService {
 public:
  UINT Set(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user, bool periodic) {
    IClock* clock = GetClock();
    DWORD now = clock->Now();
    std::lock_guard<std::mutex> lock(mutex_);
    UINT id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    timers_[id] = Timer{delay, callback, user, periodic, now + delay, clock};
    if (!started_) {
      started_ = true;
      std::thread([this] { Run(); }).detach();
    }
    wake_.notify_all();
    return id;
  }

  MMRESULT Kill(UINT id) {
    std::unique_lock<std::mutex> lock(mutex_);
    bool found = timers_.erase(id) != 0;
    // From inside its own callback the running call just finishes; from any
    // other thread wait until it has, also when the callback killed its timer
    // itself a moment ago.
    idle_.wait(lock, [&] { return !RunningElsewhere(id); });
    return found ? TIMERR_NOERROR : MMSYSERR_INVALPARAM;
  }

  int Pump() {
    IClock* clock = GetClock();
    if (!IsFake(clock)) return 0;
    std::unique_lock<std::mutex> lock(mutex_);
    std::vector<UINT> ids;
    for (auto& [id, timer] : timers_) ids.push_back(id);
    int fired = 0;
    for (UINT id : ids) {
      if (FireIfDue(lock, id, clock)) ++fired;
    }
    return fired;
  }

  int Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(timers_.size());
  }

 private:
  // Fires one timer when due; the callback runs without the service's lock.
  bool FireIfDue(std::unique_lock<std::mutex>& lock, UINT id, IClock* clock) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return false;
    Timer& timer = it->second;
    DWORD now = clock->Now();
    if (timer.clock != clock) {
      // The clock was swapped since the timer was set: start its period afresh.
      timer.clock = clock;
      timer.due = now + timer.delay;
      return false;
    }
    if (!Reached(now, timer.due)) return false;
    LPTIMECALLBACK callback = timer.callback;
    DWORD_PTR user = timer.user;
    if (timer.periodic) {
      timer.due += timer.delay;
      if (Reached(now, timer.due)) timer.due = now + timer.delay;  // missed periods are dropped
    } else {
      timers_.erase(it);
    }
    // several threads can be in callbacks at once (the timer thread, and
    // every thread that pumps): each call is counted until it returns
    const auto call = running_.insert({id, std::this_thread::get_id()});
    lock.unlock();
    callback(id, 0, user, 0, 0);
    lock.lock();
    running_.erase(call);
    idle_.notify_all();
    return true;
  }

  // A callback of the timer is running on a thread other than this one.
  bool RunningElsewhere(UINT id) const {
    const auto [first, last] = running_.equal_range(id);
    for (auto it = first; it != last; ++it) {
      if (it->second != std::this_thread::get_id()) return true;
    }
    return false;
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      IClock* clock = GetClock();
      if (timers_.empty()) {
        wake_.wait(lock);
        continue;
      }
      if (IsFake(clock)) {
        // Tests pump the timers themselves; look again now and then in case
        // the real clock comes back.
        wake_.wait_for(lock, std::chrono::milliseconds(5));
        continue;
      }
      DWORD now = clock->Now();
      std::vector<UINT> due;
      DWORD wait = 20;
      for (auto& [id, timer] : timers_) {
        if (timer.clock != clock || Reached(now, timer.due)) {
          due.push_back(id);
        } else if (timer.due - now < wait) {
          wait = timer.due - now;
        }
      }
      for (UINT id : due) FireIfDue(lock, id, clock);
      if (due.empty()) wake_.wait_for(lock, std::chrono::milliseconds(wait));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::map<UINT, Timer> timers_;
  UINT nextId_ = 1;
  bool started_ = false;
  std::multimap<UINT, std::thread::id> running_;  // the callbacks running now
};

TimerService& Service() {
  static TimerService* service = new TimerService;  // its thread runs to the end of the process
  return *service;
}

}  // namespace

int PumpTimers() { return Service().Pump(); }

int ActiveTimerCount() { return Service().Count(); }

}  // namespace platform

UINT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT event) {
  if (delay == 0 || !callback || (event & ~TIME_PERIODIC) != TIME_CALLBACK_FUNCTION) return 0;
  return platform::Service().Set(delay, callback, user, (event & TIME_PERIODIC) != 0);
}

MMRESULT timeKillEvent(UINT timerId) { return platform::Service().Kill(timerId); }
