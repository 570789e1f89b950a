/*
 * Exercises the platform layer's versions of the Win32 events, threads and multimedia timers. The
 * event tests start a real waiter thread and use WaitForEventIdle to be sure it is blocked before
 * they signal, pulse or close. Most timer tests install a fake clock, advance it and call
 * PumpTimers, so callbacks run at known moments on a known thread; one uses the real clock and the
 * timer thread. Callbacks reach their state (Counter, Slow or Gate) through the user value, so
 * that state must outlive the timer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/mmtimer.h"
#include "platform/sync.h"
#include "platform/time.h"

namespace {

TEST(EventTest, AutoResetWakesOneWaitAndResets) {
  // The second argument selects manual reset and the third the initial state: this event resets
  // itself and starts signalled, so the first wait succeeds without a SetEvent.
  HEVENT e = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT) << "the wait took the signal";
  EXPECT_TRUE(SetEvent(e));
  EXPECT_TRUE(ResetEvent(e));
  EXPECT_EQ(WaitForSingleObject(e, 10), WAIT_TIMEOUT);
  HEVENT m = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetEvent(m);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0) << "a manual-reset event stays set";
  EXPECT_TRUE(CloseHandle(e));
  EXPECT_TRUE(CloseHandle(m));
  // Named events are not offered; asking for one yields null.
  EXPECT_EQ(CreateEventA(nullptr, FALSE, FALSE, "named"), nullptr);
}

TEST(EventTest, WaitForOneOfTwoNamesTheLowestSignalled) {
  HEVENT a = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HEVENT b = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HEVENT both[2] = {a, b};
  SetEvent(b);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  SetEvent(a);
  SetEvent(b);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
  // The wait before took the signal of a alone. The signal of b is still there, so this wait
  // reports index 1.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_FAILED) << "waiting for all is not supported";
  CloseHandle(a);
  CloseHandle(b);
}

TEST(EventTest, PulseReleasesAWaiterAndIsMissedByNobodyElse) {
  HEVENT e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  PulseEvent(e);  // nobody waits: lost
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
  // WAIT_OBJECT_0 is 0, so a start value of 0 would look like a successful wait.
  std::atomic<DWORD> result{0xDEAD};
  std::thread waiter([&] { result = WaitForSingleObject(e, 5000); });
  // A pulse does not stay pending. If it came before the waiter blocked, the waiter would sit out
  // its 5 seconds and report a timeout.
  ASSERT_TRUE(platform::WaitForEventIdle(e, 5000));
  PulseEvent(e);
  waiter.join();
  EXPECT_EQ(result.load(), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT) << "a pulse leaves the event reset";
  CloseHandle(e);
}

TEST(EventTest, ClosingEndsWaitsAndLateUsesFail) {
  HEVENT a = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HEVENT b = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HEVENT both[2] = {a, b};
  std::atomic<DWORD> result{0};
  std::thread waiter([&] { result = WaitForMultipleObjects(2, both, FALSE, INFINITE); });
  ASSERT_TRUE(platform::WaitForEventIdle(b, 5000));
  // Closing one of the two handles must wake a thread that waits on both without a time limit;
  // otherwise the join below would hang.
  CloseHandle(b);
  waiter.join();
  EXPECT_EQ(result.load(), WAIT_FAILED);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), WAIT_FAILED) << "a closed handle never waits";
  EXPECT_FALSE(SetEvent(b));
  EXPECT_FALSE(CloseHandle(b));
  CloseHandle(a);
}

DWORD RecordId(void* p) {
  *static_cast<DWORD*>(p) = GetCurrentThreadId();
  return 7;
}

TEST(ThreadTest, RunsJoinsAndHasItsOwnId) {
  DWORD seen = 0;
  DWORD id = 0;
  HTHREAD t = CreateThread(nullptr, 0, RecordId, &seen, 0, &id);
  ASSERT_NE(t, nullptr);
  // The wait joins the thread, so its write to seen is complete before seen is read, and a plain
  // DWORD is enough.
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(t));
  EXPECT_EQ(seen, id);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_NE(id, 0u);
}

struct Counter {
  std::atomic<int> calls{0};
  std::atomic<UINT> lastId{0};
  // 0 means no kill: timeSetEvent returns 0 for failure, so a running timer's id does not match
  // it.
  UINT killFromInside = 0;
};

void Count(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* c = reinterpret_cast<Counter*>(user);
  ++c->calls;
  c->lastId = id;
  if (c->killFromInside == id) {
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  }
}

TEST(TimerTest, UnderAFakeClockTimersFireOnlyWhenPumpedAndDue) {
  // Started at 1000 with a period of 10, the timer is due at 1010: nothing at 1009, one call at
  // 1010 and the next at 1020. PumpTimers returns the number of callbacks it ran.
  platform::ScopedFakeClock fake(1000);
  Counter c;
  UINT id = timeSetEvent(10, 20, Count, reinterpret_cast<DWORD_PTR>(&c), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  // Three periods of real time pass while the fake clock stands still.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(c.calls.load(), 0) << "the timer thread leaves fake-clock timers alone";
  fake.clock().Advance(9);
  EXPECT_EQ(platform::PumpTimers(), 0);
  fake.clock().Advance(1);
  EXPECT_EQ(platform::PumpTimers(), 1);
  EXPECT_EQ(c.lastId.load(), id);
  EXPECT_EQ(platform::PumpTimers(), 0) << "not due again yet";
  fake.clock().Advance(10);
  EXPECT_EQ(platform::PumpTimers(), 1);
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  fake.clock().Advance(100);
  EXPECT_EQ(platform::PumpTimers(), 0);
  EXPECT_EQ(c.calls.load(), 2);
  // The id died with the first kill, so a second one reports a bad parameter.
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

TEST(TimerTest, OneShotFiresOnceAndZeroDelayIsRefused) {
  platform::ScopedFakeClock fake(0);
  Counter c;
  EXPECT_EQ(timeSetEvent(0, 20, Count, 0, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(5, 20, nullptr, 0, TIME_PERIODIC), 0u);
  UINT id = timeSetEvent(5, 20, Count, reinterpret_cast<DWORD_PTR>(&c), TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  // The clock goes far past the delay of 5, yet a one-shot timer gives one call and is then
  // removed.
  fake.clock().Advance(50);
  platform::PumpTimers();
  fake.clock().Advance(50);
  platform::PumpTimers();
  EXPECT_EQ(c.calls.load(), 1);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM) << "a fired one-shot timer is gone";
}

// A kill normally waits for the timer's running callback. Called from inside that callback it must
// not, or the thread would wait for itself.
TEST(TimerTest, KillFromInsideTheCallbackStopsIt) {
  platform::ScopedFakeClock fake(0);
  Counter c;
  UINT id = timeSetEvent(1, 20, Count, reinterpret_cast<DWORD_PTR>(&c), TIME_PERIODIC);
  c.killFromInside = id;
  fake.clock().Advance(1);
  platform::PumpTimers();
  fake.clock().Advance(1);
  platform::PumpTimers();
  EXPECT_EQ(c.calls.load(), 1);
}

bool WaitFor(const std::atomic<bool>& flag) {
  // long enough for a machine under any load; a flag that is set ends it at once
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!flag && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Returns the flag itself, so running out of time gives false and setting it in the last moment
  // still counts.
  return flag;
}

struct Slow {
  std::atomic<bool> entered{false};  // stays set once a callback has begun
  std::atomic<bool> inside{false};
  std::atomic<bool> afterKill{false};
  std::atomic<bool> killed{false};
};

// Looks at killed on entry and again after the sleep. The first look catches a callback that
// begins after the kill, the second one that was still running when the kill returned.
void SlowCallback(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* s = reinterpret_cast<Slow*>(user);
  if (s->killed) s->afterKill = true;
  s->inside = true;
  s->entered = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (s->killed) s->afterKill = true;
  s->inside = false;
}

TEST(TimerTest, KillWaitsForARunningCallbackOnTheTimerThread) {
  Slow s;
  UINT id = timeSetEvent(1, 1, SlowCallback, reinterpret_cast<DWORD_PTR>(&s), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  // `inside` may already be clear again here (between two calls of the
  // periodic timer), so the wait is for the flag that stays set
  ASSERT_TRUE(WaitFor(s.entered)) << "the real clock drives the timer thread";
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  // Set once timeKillEvent has returned, so a callback that sees it has outlived the kill.
  s.killed = true;
  EXPECT_FALSE(s.inside.load()) << "kill returned while the callback ran";
  // Longer than the 20 ms a callback sleeps, so a straggler would reach its second look before the
  // check below.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(s.afterKill.load());
}

// Holds its callback until released; says whether one is running.
struct Gate {
  // Stays set once the callback has begun, whereas inside is cleared when it ends.
  std::atomic<bool> entered{false};
  std::atomic<bool> inside{false};
  std::atomic<bool> release{false};
};

void GatedCallback(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* g = reinterpret_cast<Gate*>(user);
  g->inside = true;
  g->entered = true;
  while (!g->release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  g->inside = false;
}

// Two pump threads each hold one callback open. The second timer is created while the first
// callback is running, and the first is let go before the kill, so the end of an unrelated
// callback must not be taken for the end of the one being killed.
TEST(TimerTest, KillWaitsForItsCallbackWhileOtherThreadsRunOtherCallbacks) {
  platform::ScopedFakeClock fake(0);
  Gate first, second;
  timeSetEvent(10, 1, GatedCallback, reinterpret_cast<DWORD_PTR>(&first), TIME_ONESHOT);
  fake.clock().Advance(10);
  std::thread pumpFirst([] { platform::PumpTimers(); });
  ASSERT_TRUE(WaitFor(first.entered));
  const UINT id = timeSetEvent(10, 1, GatedCallback, reinterpret_cast<DWORD_PTR>(&second), TIME_PERIODIC);
  fake.clock().Advance(10);
  std::thread pumpSecond([] { platform::PumpTimers(); });
  ASSERT_TRUE(WaitFor(second.entered));
  // the first callback ends while the second still runs on its own thread
  first.release = true;
  // After this join the first callback and its pump are finished, and the second callback alone is
  // still running.
  pumpFirst.join();
  std::atomic<bool> killed{false}, ranAfterKill{false};
  std::thread killer([&] {
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    // Sampled directly after the kill returns; if inside is still set then, the kill did not wait.
    ranAfterKill = second.inside.load();
    killed = true;
  });
  // Gives the killer thread time to return too early, which the next check would notice.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(killed.load()) << "kill returned while the timer's callback was running";
  // Must come before the join: the killer waits for the callback, and the callback waits for this
  // flag.
  second.release = true;
  killer.join();
  pumpSecond.join();
  EXPECT_FALSE(ranAfterKill.load());
}

TEST(EventTest, APulseReleasesOnlyTheThreadsWaitingWhenItCame) {
  // Both reset kinds have to behave alike here: a manual-reset event must not stay set after the
  // pulse, and an auto-reset one must not hand its release to a later wait.
  for (BOOL manual : {FALSE, TRUE}) {
    HEVENT e = CreateEventA(nullptr, manual, FALSE, nullptr);
    std::atomic<DWORD> result{0xDEAD};
    std::thread waiter([&] { result = WaitForSingleObject(e, 5000); });
    ASSERT_TRUE(platform::WaitForEventIdle(e, 5000));
    PulseEvent(e);
    // a wait that begins after the pulse is not among those it releases, and
    // does not take the release of the thread that was waiting
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT) << "manual reset " << manual;
    waiter.join();
    EXPECT_EQ(result.load(), WAIT_OBJECT_0) << "manual reset " << manual;
    CloseHandle(e);
  }
}

}  // namespace
