// A background loader: surfaces queued here are loaded on a worker thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class CDib;

class CDibLoadQueue {
 public:
  // Starts the worker, which runs until Stop or destruction.
  CDibLoadQueue();
  // Stops the worker, waits for it to end and drops the requests still queued.
  virtual ~CDibLoadQueue();
  CDibLoadQueue(const CDibLoadQueue&) = delete;
  CDibLoadQueue& operator=(const CDibLoadQueue&) = delete;

  virtual bool IsRunning() const { return running_.load(); }
  virtual void SetRunning(bool on);
  virtual void Stop();
  // The worker's loop: loads the oldest request, and sleeps while there is
  // none, until a request comes or the queue is stopped. The worker thread runs
  // this class's own loop, never an override: it starts while a derived part may
  // still be under construction.
  virtual void Run();

  // 1 without queuing when target is null, else 0. A surface being loaded
  // must not be drawn until Pending() no longer counts it.
  int Enqueue(CDib* target, const std::string& name, int param);
  // Requests queued or being loaded.
  int Pending() const;
  // The worker's id (default-constructed until it runs).
  std::thread::id WorkerId() const;

 private:
  struct Request {
    CDib* target;
    std::string name;
    int param;
  };
  mutable std::mutex lock_;
  std::condition_variable wake_;  // a request came, or the queue was stopped
  std::deque<Request> requests_;
  int loading_ = 0;
  std::thread::id workerId_;
  std::atomic<bool> running_{false};
  std::atomic<bool> started_{false};
  std::thread worker_;
};
