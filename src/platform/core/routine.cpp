/*
 * Turns each co_await into a wait recorded in the RoutineState: a kind plus the time, frame,
 * predicate, request or child it depends on. The awaiter then suspends, and the Runtime reads that
 * record to decide when to resume. The promise's state pointer must be set before the body first
 * runs, which StartRoutine does.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
  // Exceptions never cross component boundaries: log and end the routine.
  try {
    // Rethrows the exception in flight to get at its type and message. The coroutine then reaches
    // its final suspend, so Resume finds it done and frees it.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

using P = Routine::promise_type;

P::Awaiter P::await_transform(NextFrame) {
  state->wait = WaitKind::NextFrame;
  state->frameStarted = Runtime::Current().time().frameCount;
  return {this};
}

P::Awaiter P::await_transform(WaitForSeconds w) {
  state->wait = WaitKind::Seconds;
  state->resumeAt = Runtime::Current().time().time + w.seconds;
  return {this};
}

P::Awaiter P::await_transform(WaitForSecondsRealtime w) {
  state->wait = WaitKind::Realtime;
  state->resumeAt = Runtime::Current().time().realtimeSinceStartup + w.seconds;
  return {this};
}

P::Awaiter P::await_transform(WaitForFixedUpdate) {
  state->wait = WaitKind::FixedStep;
  return {this};
}

P::Awaiter P::await_transform(WaitUntil w) {
  state->wait = WaitKind::Condition;
  state->condition = std::move(w.predicate);
  return {this};
}

P::Awaiter P::await_transform(std::shared_ptr<AsyncRequest> request) {
  state->wait = WaitKind::Request;
  state->request = std::move(request);
  return {this};
}

P::Awaiter P::await_transform(Routine child) {
  // The child runs to its first wait right here, before the parent suspends, and shares the
  // parent's owner, so StopRoutinesOf ends both.
  auto handle = Runtime::Current().StartRoutine(state->owner, std::move(child));
  return await_transform(handle);
}

P::Awaiter P::await_transform(std::shared_ptr<RoutineState> other) {
  state->wait = WaitKind::Child;
  state->child = std::move(other);
  return {this};
}

}  // namespace eng
