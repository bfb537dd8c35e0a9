#pragma once
// Work handed from another thread to the main thread: posted from anywhere,
// run by the main thread when it drains the queue (at the start of a
// frame). A task posted while the queue drains waits for the next drain.

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace eng::ads {

class MainThreadQueue {
 public:
  void Post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    pending_.store(true, std::memory_order_release);
  }
  // Runs what was posted so far; returns how many tasks ran.
  int Drain() {
    // The idle frame costs one atomic load, not a lock.
    if (!pending_.load(std::memory_order_acquire)) return 0;
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(tasks_);
      pending_.store(false, std::memory_order_release);
    }
    for (auto& task : batch) task();
    return static_cast<int>(batch.size());
  }
  bool empty() const { return !pending_.load(std::memory_order_acquire); }
  void Clear() {
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
    pending_.store(false, std::memory_order_release);
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
  std::atomic<bool> pending_{false};
};

}  // namespace eng::ads
