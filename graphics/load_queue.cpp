#include "graphics/load_queue.h"

#include "graphics/dib.h"

CDibLoadQueue::CDibLoadQueue() {
  // the running byte is set before the thread starts, so a Stop issued at
  // once is never undone by the worker's own start
  running_.store(true);
  worker_ = std::thread([this] {
    {
      std::lock_guard<std::mutex> g(lock_);
      workerId_ = std::this_thread::get_id();
    }
    std::this_thread::yield();
    Run();
  });
}

CDibLoadQueue::~CDibLoadQueue() {
  Stop();
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> g(lock_);
  requests_.clear();
}

void CDibLoadQueue::Run() {
  while (running_.load()) {
    Request req{nullptr, {}, 0};
    bool have = false;
    {
      std::lock_guard<std::mutex> g(lock_);
      // checked again under the lock: nothing is taken once the queue was stopped
      if (running_.load() && !requests_.empty()) {
        req = std::move(requests_.front());
        requests_.pop_front();
        ++loading_;
        have = true;
      }
    }
    if (have) {
      req.target->Load(req.name, req.param);
      std::lock_guard<std::mutex> g(lock_);
      --loading_;
    }
    std::this_thread::yield();
    if (!have) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // idle without spinning a core
  }
}

int CDibLoadQueue::Enqueue(CDib* target, const std::string& name, int param) {
  if (!target) return 1;
  std::lock_guard<std::mutex> g(lock_);
  requests_.push_back(Request{target, name, param});
  return 0;
}

int CDibLoadQueue::Pending() const {
  std::lock_guard<std::mutex> g(lock_);
  return static_cast<int>(requests_.size()) + loading_;
}

std::thread::id CDibLoadQueue::WorkerId() const {
  std::lock_guard<std::mutex> g(lock_);
  return workerId_;
}
