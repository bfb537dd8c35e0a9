#pragma once
// An action list that UI controls raise (a button's click, a slider's value
// change). Listeners are added in code or by scene set-up; RemoveAllListeners
// clears the list. Invoking works on a snapshot, so a listener may add or
// remove listeners (the garage's back button rewires itself from inside its
// own click) without disturbing the call in progress.

#include <functional>
#include <memory>
#include <vector>

namespace eng::ui {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    int id = nextId_++;
    listeners_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& e) { return e->id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    auto snapshot = listeners_;
    for (const auto& e : snapshot)
      if (e->fn) e->fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<std::shared_ptr<Entry>> listeners_;
  int nextId_ = 1;
};

}  // namespace eng::ui
