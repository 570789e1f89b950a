/*
 * Builds critical sections, events and threads on the C++ standard library. Event calls find their
 * object in one table under its mutex; those that can end a wait then notify the shared condition
 * variable, and each woken wait rechecks its own events. A wait is known by its ticket, which lets
 * a pulse name the waits it frees. Threads share their finish state with their handle, so either
 * may go first.
 */
#include "platform/sync.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

namespace platform {
namespace {

// All events share one mutex and one condition variable: a wait for several
// events then needs no per-event bookkeeping, and the event calls are short.
struct EventObject {
  bool manualReset = false;
  bool signaled = false;
  // Set as the handle leaves the table. Waits still holding the object see it and fail.
  bool closed = false;
  // The waits on this event now, by the ticket each took when it began, and
  // those of them a pulse has released that have not yet returned. A pulse
  // releases only waits that were there when it came.
  std::set<std::uint64_t> waiting;
  std::set<std::uint64_t> released;
};

struct EventTable {
  std::mutex mutex;
  std::condition_variable changed;
  std::unordered_map<std::uintptr_t, std::shared_ptr<EventObject>> events;
  // Starts at 1 because 0 would be the null handle that means failure, and only counts up, so a
  // closed number does not come back.
  std::uintptr_t nextId = 1;
  // Rising tickets make the sets' ascending order the order of arrival.
  std::uint64_t nextTicket = 1;
};

EventTable& Events() {
  static EventTable* table = new EventTable;  // outlives every static object
  return *table;
}

std::uintptr_t IdOf(HEVENT event) { return reinterpret_cast<std::uintptr_t>(event); }

std::shared_ptr<EventObject> Find(EventTable& t, HEVENT event) {
  auto it = t.events.find(IdOf(event));
  return it == t.events.end() ? nullptr : it->second;
}

std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

}  // namespace

bool WaitForEventIdle(HEVENT event, DWORD ms) {
  EventTable& t = Events();
  std::unique_lock<std::mutex> lock(t.mutex);
  std::shared_ptr<EventObject> e = Find(t, event);
  if (!e) return false;
  // A pulsed ticket stays in `waiting` until its thread wakes, so `released` must be empty too, or
  // a thread with a pulse still to handle would pass as idle.
  return t.changed.wait_for(lock, std::chrono::milliseconds(ms),
                            [&] { return e->closed || (!e->signaled && !e->waiting.empty() && e->released.empty()); }) &&
         !e->closed;
}

}  // namespace platform

using platform::EventObject;
using platform::Events;
using platform::EventTable;

// Must run before Enter or Leave, which use impl unchecked.
void InitializeCriticalSection(CRITICAL_SECTION* cs) { cs->impl = new std::recursive_mutex; }

void DeleteCriticalSection(CRITICAL_SECTION* cs) {
  delete static_cast<std::recursive_mutex*>(cs->impl);
  cs->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* cs) { static_cast<std::recursive_mutex*>(cs->impl)->lock(); }

void LeaveCriticalSection(CRITICAL_SECTION* cs) { static_cast<std::recursive_mutex*>(cs->impl)->unlock(); }

HEVENT CreateEventA(void*, BOOL manualReset, BOOL initialState, const char* name) {
  if (name) return nullptr;  // named events are not needed
  EventTable& t = Events();
  auto e = std::make_shared<EventObject>();
  e->manualReset = manualReset != 0;
  e->signaled = initialState != 0;
  std::lock_guard<std::mutex> lock(t.mutex);
  std::uintptr_t id = t.nextId++;
  t.events.emplace(id, std::move(e));
  return reinterpret_cast<HEVENT>(id);
}

BOOL SetEvent(HEVENT event) {
  EventTable& t = Events();
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    std::shared_ptr<EventObject> e = platform::Find(t, event);
    if (!e) return FALSE;
    // A flag, not a count: two calls before a wait release an auto-reset waiter once.
    e->signaled = true;
  }
  t.changed.notify_all();
  return TRUE;
}

BOOL ResetEvent(HEVENT event) {
  EventTable& t = Events();
  std::lock_guard<std::mutex> lock(t.mutex);
  std::shared_ptr<EventObject> e = platform::Find(t, event);
  if (!e) return FALSE;
  e->signaled = false;
  return TRUE;
}

BOOL PulseEvent(HEVENT event) {
  EventTable& t = Events();
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    std::shared_ptr<EventObject> e = platform::Find(t, event);
    if (!e) return FALSE;
    e->signaled = false;
    if (e->manualReset) {
      e->released.insert(e->waiting.begin(), e->waiting.end());
    } else {
      // the longest waiting of those not yet released
      for (std::uint64_t ticket : e->waiting) {
        // insert reports false for a ticket that an earlier pulse already released. With tickets 5
        // and 7 waiting, two quick pulses free 5 and then 7.
        if (e->released.insert(ticket).second) break;
      }
    }
  }
  t.changed.notify_all();
  return TRUE;
}

BOOL CloseHandle(HEVENT event) {
  EventTable& t = Events();
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.events.find(platform::IdOf(event));
    if (it == t.events.end()) return FALSE;
    // Waits hold their own shared_ptr, so the erase below does not free the object under them;
    // this flag is how they learn of the close.
    it->second->closed = true;
    t.events.erase(it);
  }
  t.changed.notify_all();
  return TRUE;
}

DWORD WaitForSingleObject(HEVENT event, DWORD ms) { return WaitForMultipleObjects(1, &event, FALSE, ms); }

DWORD WaitForMultipleObjects(DWORD count, const HEVENT* events, BOOL waitAll, DWORD ms) {
  // The upper bound also protects the fixed array objs.
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !events || waitAll) return WAIT_FAILED;
  EventTable& t = Events();
  std::shared_ptr<EventObject> objs[MAXIMUM_WAIT_OBJECTS];
  std::unique_lock<std::mutex> lock(t.mutex);
  for (DWORD i = 0; i < count; ++i) {
    objs[i] = platform::Find(t, events[i]);
    if (!objs[i]) return WAIT_FAILED;
  }
  const std::uint64_t ticket = t.nextTicket++;
  // Takes a signal (or a pulse that released this wait) from the first event that has one.
  auto take = [&](DWORD& index) {
    for (DWORD i = 0; i < count; ++i) {
      EventObject& e = *objs[i];
      if (e.closed) {
        index = WAIT_FAILED;
        return true;
      }
      // Checked before the signal, so a wait freed by a pulse leaves a later SetEvent for another
      // wait.
      if (e.released.erase(ticket) > 0) {
        index = i;
        return true;
      }
      if (e.signaled) {
        if (!e.manualReset) e.signaled = false;
        index = i;
        return true;
      }
    }
    return false;
  };
  DWORD index = 0;
  if (take(index)) return index == WAIT_FAILED ? WAIT_FAILED : WAIT_OBJECT_0 + index;
  // A pure poll never enters `waiting`, so pulses and WaitForEventIdle do not see it.
  if (ms == 0) return WAIT_TIMEOUT;
  // The lock has been held since the first take, so no signal can slip in between that check and
  // this registration.
  for (DWORD i = 0; i < count; ++i) objs[i]->waiting.insert(ticket);
  t.changed.notify_all();  // a thread may be waiting for this one to go idle
  bool done;
  // INFINITE needs its own branch: taken as milliseconds it would end after about 49.7 days.
  if (ms == INFINITE) {
    t.changed.wait(lock, [&] { return take(index); });
    done = true;
  } else {
    done = t.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return take(index); });
  }
  // a release by an event other than the one that ended the wait is dropped
  for (DWORD i = 0; i < count; ++i) {
    objs[i]->waiting.erase(ticket);
    objs[i]->released.erase(ticket);
  }
  lock.unlock();
  // Dropping the ticket may have emptied `released`, which WaitForEventIdle checks while other
  // threads still wait.
  t.changed.notify_all();
  if (!done) return WAIT_TIMEOUT;
  return index == WAIT_FAILED ? WAIT_FAILED : WAIT_OBJECT_0 + index;
}

// The shared members are copied into the running thread, so they outlive this record when the
// handle is closed early.
struct PlatformThread {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> finished;
  std::shared_ptr<std::mutex> mutex;
  std::shared_ptr<std::condition_variable> done;
};

HTHREAD CreateThread(void*, std::size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD flags,
                     DWORD* threadId) {
  if (!start || flags != 0) return nullptr;
  auto* t = new PlatformThread;
  t->finished = std::make_shared<std::atomic<bool>>(false);
  t->mutex = std::make_shared<std::mutex>();
  t->done = std::make_shared<std::condition_variable>();
  DWORD id = platform::g_nextThreadId++;
  if (threadId) *threadId = id;
  try {
    t->thread = std::thread([start, parameter, id, finished = t->finished, mutex = t->mutex, done = t->done] {
      // Set before start runs, so GetCurrentThreadId inside the thread matches the number given to
      // the creator.
      platform::t_threadId = id;
      start(parameter);
      {
        // Storing under the mutex keeps a waiter from testing the flag, missing the notify and
        // then sleeping for good.
        std::lock_guard<std::mutex> lock(*mutex);
        finished->store(true);
      }
      done->notify_all();
    });
  } catch (...) {
    delete t;
    return nullptr;
  }
  return t;
}

DWORD WaitForSingleObject(HTHREAD thread, DWORD ms) {
  if (!thread) return WAIT_FAILED;
  // Waits on the flag instead of joining, so several threads may wait, and repeated waits succeed
  // at once.
  std::unique_lock<std::mutex> lock(*thread->mutex);
  auto finished = [&] { return thread->finished->load(); };
  if (ms == INFINITE) {
    thread->done->wait(lock, finished);
  } else if (!thread->done->wait_for(lock, std::chrono::milliseconds(ms), finished)) {
    return WAIT_TIMEOUT;
  }
  return WAIT_OBJECT_0;
}

BOOL CloseHandle(HTHREAD thread) {
  if (!thread) return FALSE;
  if (thread->thread.joinable()) {
    // Joins only when the thread is past its work, so closing hardly blocks, and never from the
    // thread itself. Otherwise it must detach, because destroying a joinable std::thread
    // terminates the program.
    if (thread->finished->load() && thread->thread.get_id() != std::this_thread::get_id()) {
      thread->thread.join();
    } else {
      thread->thread.detach();
    }
  }
  delete thread;
  return TRUE;
}

DWORD GetCurrentThreadId() {
  // Threads not started by CreateThread, such as the main one, draw their number on the first
  // call.
  if (platform::t_threadId == 0) platform::t_threadId = platform::g_nextThreadId++;
  return platform::t_threadId;
}
