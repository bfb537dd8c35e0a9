#pragma once
// Frame-stepped routines as C++20 coroutines. A routine is a member function
// returning Routine that co_awaits one of:
//   NextFrame{}                 resume in the next frame, after Update
//   WaitForSeconds{s}           s seconds of game (scaled) time
//   WaitForSecondsRealtime{s}   s seconds of real time, ignoring the time scale
//   WaitForFixedUpdate{}        after the next physics step
//   WaitUntil{predicate}        the first frame the predicate holds
//   an AsyncRequest (shared_ptr) until it reports done
//   another Routine or RoutineHandle, until it finishes
// Routines run on the main thread only; the scheduler lives in the Runtime.

#include <coroutine>
#include <functional>
#include <memory>

namespace eng {

class Component;
struct RoutineState;

// Something that finishes later (a file read, an image or audio decode, a
// scene load). Polled once per frame by routines that wait on it.
class AsyncRequest {
 public:
  virtual ~AsyncRequest() = default;
  virtual bool isDone() const = 0;
  virtual float progress() const { return isDone() ? 1.f : 0.f; }
};

enum class WaitKind { None, NextFrame, Seconds, Realtime, FixedStep, Condition, Request, Child };

struct NextFrame {};
struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct WaitForFixedUpdate {};
struct WaitUntil {
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
      promise_type* promise;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitForSeconds w);
    Awaiter await_transform(WaitForSecondsRealtime w);
    Awaiter await_transform(WaitForFixedUpdate);
    Awaiter await_transform(WaitUntil w);
    Awaiter await_transform(std::shared_ptr<AsyncRequest> request);
    Awaiter await_transform(Routine child);
    Awaiter await_transform(std::shared_ptr<RoutineState> other);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_ = nullptr;
};

// The running state of a started routine; RoutineHandle refers to it.
struct RoutineState {
  Routine::Handle handle = nullptr;
  Component* owner = nullptr;  // null for routines owned by the runtime itself
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;        // game or real time, by wait kind
  uint64_t frameStarted = 0;  // frame of the NextFrame wait
  std::function<bool()> condition;
  std::shared_ptr<AsyncRequest> request;
  std::shared_ptr<RoutineState> child;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
};
using RoutineHandle = std::shared_ptr<RoutineState>;

inline bool IsRunning(const RoutineHandle& h) { return h && !h->finished; }

}  // namespace eng
