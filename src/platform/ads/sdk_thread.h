#pragma once
// The SDK's own thread: tasks run on it in the order they fall due, each
// after its delay. A real ads SDK answers loads and full-screen events on
// its own thread; the simulated one does the same, so the game's handling
// of callbacks from another thread is exercised for real.
//
// Stopping (or destroying) the thread drops the tasks that have not run;
// a task that is running finishes first.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng::ads {

class SdkThread {
 public:
  SdkThread();
  ~SdkThread();
  SdkThread(const SdkThread&) = delete;
  SdkThread& operator=(const SdkThread&) = delete;

  // Runs `task` on the SDK thread `delaySeconds` from now (0: as soon as it can).
  void Post(float delaySeconds, std::function<void()> task);
  // Waits until no task is queued or running, or `timeoutSeconds` passed
  // (tasks that fall due in that time are waited for); true when idle.
  bool WaitIdle(float timeoutSeconds);
  void Stop();
  bool OnThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Task {
    Clock::time_point due;
    uint64_t order;
    std::function<void()> run;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Task> tasks_;  // unsorted; few at a time
  uint64_t nextOrder_ = 0;
  bool running_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace eng::ads
