#include "platform/ads/sdk_thread.h"

#include <algorithm>

namespace eng::ads {

SdkThread::SdkThread() : thread_([this] { Run(); }) {}

SdkThread::~SdkThread() { Stop(); }

void SdkThread::Post(float delaySeconds, std::function<void()> task) {
  auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(std::max(0.f, delaySeconds)));
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    tasks_.push_back({Clock::now() + delay, nextOrder_++, std::move(task)});
  }
  wake_.notify_one();
}

bool SdkThread::WaitIdle(float timeoutSeconds) {
  std::unique_lock lock(mutex_);
  auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(timeoutSeconds));
  return idle_.wait_until(lock, until, [this] { return stop_ || (tasks_.empty() && !running_); });
}

void SdkThread::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stop_ && !thread_.joinable()) return;
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable() && !OnThisThread()) thread_.join();
  std::vector<Task> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
  }
  idle_.notify_all();
}

void SdkThread::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stop_) return;
    if (tasks_.empty()) {
      idle_.notify_all();
      wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      continue;
    }
    auto next = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next->due > Clock::now()) {
      // A copy: the wait lets go of the lock, and a task posted meanwhile
      // may move the list (and the element `next` points at).
      const Clock::time_point due = next->due;
      wake_.wait_until(lock, due);
      continue;  // a sooner task may have come in meanwhile
    }
    std::function<void()> run = std::move(next->run);
    tasks_.erase(next);
    running_ = true;
    lock.unlock();
    run();
    run = nullptr;  // captured objects die off the lock, too
    lock.lock();
    running_ = false;
  }
}

}  // namespace eng::ads
