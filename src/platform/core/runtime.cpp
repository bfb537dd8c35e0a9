/*
 * Drives the program frame by frame and owns what a frame works on: scenes, systems, routines and
 * destroyed objects awaiting release. Frame advances the clocks, then runs the phases in a fixed
 * order, flushing pending Starts before Update, each physics step and LateUpdate. StartRoutine
 * runs a coroutine to its first wait; later passes resume it once the wait recorded in its state
 * is over. Components are listed by raw pointer, so destroyed ones are parked through Graveyard
 * and freed only at the end of the frame.
 */
#include "platform/core/runtime.h"

#include <algorithm>

#include "platform/core/job_system.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace eng {
namespace {
Runtime* gCurrent = nullptr;
}

// Remembers the Runtime that was current and the destructor puts it back, so nested Runtimes must
// be destroyed in reverse order of creation.
Runtime::Runtime() : previous_(gCurrent) {
  gCurrent = this;
  scenes_.persistent_ = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
  scenes_.active_ = std::make_unique<Scene>(-2, "Untitled");
}

Runtime::~Runtime() {
  scenes_.Shutdown();
  for (auto& r : routines_)
    if (r->handle) {
      r->handle.destroy();
      r->handle = nullptr;
    }
  routines_.clear();
  FreeDestroyed();
  systems_.clear();
  // Restored last, so code run by the teardown above can still reach this Runtime through
  // Current().
  gCurrent = previous_;
}

Runtime& Runtime::Current() { return *gCurrent; }
bool Runtime::HasCurrent() { return gCurrent != nullptr; }

void Runtime::Register(Component* c) {
  c->creationOrder_ = nextCreationOrder_++;
  components_.push_back(c);
}

void Runtime::Graveyard(std::unique_ptr<GameObject> object) {
  if (object) deadObjects_.push_back(std::move(object));
}
void Runtime::Graveyard(std::unique_ptr<Component> component) {
  if (component) deadComponents_.push_back(std::move(component));
}

GameObject* Runtime::FindObject(std::string_view name) const {
  for (Scene* s : {scenes_.active_.get(), scenes_.persistent_.get()}) {
    if (!s) continue;
    for (const auto& o : s->objects())
      if (o && !o->IsDestroyed() && o->activeInHierarchy() && o->name() == name) return o.get();
  }
  return nullptr;
}

void Runtime::RunPendingStarts() {
  // Start may create components that queue their own Start; run those too.
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    // Swapping empties the queue first, so a Start that queues more components does not disturb
    // the loop over this batch.
    batch.swap(pendingStart_);
    std::sort(batch.begin(), batch.end(),
              [](Component* a, Component* b) { return a->creationOrder() < b->creationOrder(); });
    for (Component* c : batch) {
      // A component that is inactive now drops out of the queue and must be queued again to get
      // its Start.
      if (c->IsDestroyed() || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Runtime::Frame(float unscaledDt) {
  TimeState& t = time_;
  t.unscaledDeltaTime = unscaledDt;
  t.deltaTime = std::min(unscaledDt, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += unscaledDt;
  t.realtimeSinceStartup += unscaledDt;
  ++t.frameCount;

  // Results of finished jobs first, so this frame's handlers see them.
  JobSystem::DeliverCompleted();
  for (auto& s : systems_) s->InputPhase();

  RunPendingStarts();
  ForEachLive([](Component* c) { c->Update(); });

  ResumeRoutines(false);

  fixedAccumulator_ += t.deltaTime;
  int steps = 0;
  // The small tolerance keeps rounding from losing a step that is due. With 0.02 s steps, 0.05 s
  // accumulated gives two steps and leaves 0.01, a fixedStepFraction of 0.5.
  while (fixedAccumulator_ >= t.fixedDeltaTime - 1e-7 && steps < maxPhysicsStepsPerFrame) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    ++steps;
    t.inFixedStep = true;
    t.fixedTime += t.fixedDeltaTime;
    RunPendingStarts();
    ForEachLive([](Component* c) { c->FixedUpdate(); });
    for (auto& s : systems_) s->FixedStep(t.fixedDeltaTime);
    ResumeRoutines(true);
    t.inFixedStep = false;
  }
  // At the cap, at most one step of backlog is kept. With five steps of 0.02 s, 0.15 s accumulated
  // leaves 0.05, which is cut to 0.02.
  if (steps == maxPhysicsStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, double(t.fixedDeltaTime));
  t.fixedStepFraction = static_cast<float>(std::clamp(fixedAccumulator_ / t.fixedDeltaTime, 0.0, 1.0));
  for (auto& s : systems_) s->AfterPhysics();

  RunPendingStarts();
  ForEachLive([](Component* c) { c->LateUpdate(); });

  ForEachLive([](Component* c) { c->OnAnimatorIK(0); });
  for (auto& s : systems_) s->AfterIK();

  for (auto& s : systems_) s->Render();

  scenes_.ProcessPendingLoads();
  for (auto& s : systems_) s->EndFrame();
  FreeDestroyed();
}

RoutineHandle Runtime::StartRoutine(Component* owner, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.release();
  state->owner = owner;
  if (!state->handle) {
    state->finished = true;
    return state;
  }
  // Must precede the first Resume: await_transform writes the wait through this pointer.
  state->handle.promise().state = state.get();
  routines_.push_back(state);
  Resume(state);
  return state;
}

void Runtime::Resume(const RoutineHandle& r) {
  r->wait = WaitKind::None;
  r->running = true;
  r->handle.resume();
  r->running = false;
  // A routine that stopped itself is destroyed here, after it has suspended, because destroying a
  // running coroutine is undefined behaviour.
  if (r->handle.done() || r->stopRequested) {
    r->handle.destroy();
    r->handle = nullptr;
    r->finished = true;
  }
}

void Runtime::StopRoutine(const RoutineHandle& handle) {
  if (!handle || handle->finished) return;
  if (handle->running) {
    handle->stopRequested = true;  // destroyed once it suspends
    return;
  }
  handle->handle.destroy();
  handle->handle = nullptr;
  handle->finished = true;
}

void Runtime::StopRoutinesOf(const Component* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) StopRoutine(r);
}

void Runtime::ResumeRoutines(bool fixedStep) {
  const TimeState& t = time_;
  // Routines started while resuming wait for the next pass.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy, not a reference: the resumed routine may start others and make routines_ reallocate.
    RoutineHandle r = routines_[i];
    if (r->finished || r->running) continue;
    bool ready = false;
    if (fixedStep) {
      ready = r->wait == WaitKind::FixedStep;
    } else {
      switch (r->wait) {
        case WaitKind::NextFrame:
          // A wait begun in frame 10 is not ready in that frame's own pass; it resumes in frame
          // 11.
          ready = t.frameCount > r->frameStarted;
          break;
        case WaitKind::Seconds:
          ready = t.time >= r->resumeAt;
          break;
        case WaitKind::Realtime:
          ready = t.realtimeSinceStartup >= r->resumeAt;
          break;
        case WaitKind::Condition:
          ready = !r->condition || r->condition();
          break;
        case WaitKind::Request:
          ready = !r->request || r->request->isDone();
          break;
        case WaitKind::Child:
          // A child counts as finished however it ended: by returning, by an exception or by being
          // stopped.
          ready = !r->child || r->child->finished;
          break;
        default:
          break;
      }
    }
    if (!ready) continue;
    // Cleared before resuming, since the next co_await stores its own condition, request or child
    // in the same fields.
    r->condition = nullptr;
    r->request.reset();
    r->child.reset();
    Resume(r);
  }
  // Finished entries leave only after the loop, which keeps its indices valid; StopRoutine relies
  // on this too, as it only marks them.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r->finished; }),
                  routines_.end());
}

void Runtime::NotifySceneActivated(Scene& scene) {
  for (auto& s : systems_) s->OnSceneActivated(scene);
}
void Runtime::NotifySceneUnloading(Scene& scene) {
  for (auto& s : systems_) s->OnSceneUnloading(scene);
}

void Runtime::FreeDestroyed() {
  if (deadObjects_.empty() && deadComponents_.empty()) return;
  auto dead = [](Component* c) { return c->IsDestroyed(); };
  components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
  for (Scene* s : {scenes_.active_.get(), scenes_.persistent_.get()})
    if (s) s->Compact();
  if (scenes_.pendingAsync_ && scenes_.pendingAsync_->scene) scenes_.pendingAsync_->scene->Compact();
  // Freed last, because the sweeps above still call IsDestroyed on these components.
  deadComponents_.clear();
  deadObjects_.clear();
}

}  // namespace eng
