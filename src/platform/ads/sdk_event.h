#pragma once
// An SDK event the game subscribes to: handlers are added on the main
// thread and raised on the SDK's own thread, so the list is guarded and
// raised from a snapshot (a handler may subscribe again while it runs).

#include <functional>
#include <mutex>
#include <vector>

namespace eng::ads {

template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }
  int count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(handlers_.size());
  }
  void Raise(Args... args) const {
    std::vector<Handler> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    for (const auto& h : snapshot)
      if (h) h(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Handler> handlers_;
};

}  // namespace eng::ads
