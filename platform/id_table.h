// Live objects by handle number, for the handle kinds of the layer (files and
// searches, DCs, GDI objects). A number is never given out again, so a stale
// or doubly closed handle finds nothing and its call fails instead of reaching
// freed memory. Objects are shared: one looked up stays alive while in use,
// even when another thread closes its handle meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

template <class T>
class IdTable {
 public:
  // first: the first number given out (far from null and from -1).
  explicit IdTable(std::uintptr_t first) : next_(first) {}

  std::uintptr_t Add(std::shared_ptr<T> object) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::uintptr_t id = next_++;
    objects_.emplace(id, std::move(object));
    return id;
  }

  std::shared_ptr<T> Find(std::uintptr_t id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
  }

  // Takes the object out when matches(object) holds; null when there is none.
  // The caller lets go of it outside the table's lock.
  template <class Matches>
  std::shared_ptr<T> RemoveIf(std::uintptr_t id, Matches matches) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(id);
    if (it == objects_.end() || !matches(*it->second)) return nullptr;
    std::shared_ptr<T> gone = std::move(it->second);
    objects_.erase(it);
    return gone;
  }

  std::shared_ptr<T> Remove(std::uintptr_t id) {
    return RemoveIf(id, [](const T&) { return true; });
  }

  // f(object) for every live object, under the table's lock.
  template <class F>
  void ForEach(F f) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, object] : objects_) f(*object);
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::uintptr_t, std::shared_ptr<T>> objects_;
  std::uintptr_t next_;
};

}  // namespace platform
