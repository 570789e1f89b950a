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
    CDibLoadQueue::Run();
  });
}

CDibLoadQueue::~CDibLoadQueue() {
  Stop();
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> g(lock_);
  requests_.clear();
}

void CDibLoadQueue::SetRunning(bool on) {
  {
    std::lock_guard<std::mutex> g(lock_);
    running_.store(on);
  }
  wake_.notify_all();
}

void CDibLoadQueue::Stop() { SetRunning(false); }

void CDibLoadQueue::Run() {
  std::unique_lock<std::mutex> g(lock_);
  for (;;) {
    wake_.wait(g, [this] { return !running_.load() || !requests_.empty(); });
    // nothing is taken once the queue was stopped
    if (!running_.load()) return;
    Request req = std::move(requests_.front());
    requests_.pop_front();
    ++loading_;
    g.unlock();
    req.target->Load(req.name, req.param);
    g.lock();
    --loading_;
  }
}

int CDibLoadQueue::Enqueue(CDib* target, const std::string& name, int param) {
  if (!target) return 1;
  {
    std::lock_guard<std::mutex> g(lock_);
    requests_.push_back(Request{target, name, param});
  }
  wake_.notify_one();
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
