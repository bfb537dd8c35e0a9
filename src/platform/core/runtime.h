#pragma once
// The engine's frame loop and the owner of scenes, components, routines and
// engine systems (renderer, audio, physics, input). One Runtime is current at
// a time: the program makes one, and each test fixture makes its own.
//
// One frame, in this order (each phase in component creation order):
//   0. jobs       completion callbacks of finished jobs (JobSystem::Run)
//   1. input      systems' InputPhase: UI event handlers fire here
//   2. update     pending Start, then Update
//   3. routines   resumed after a frame, a wait in game or real time, a
//                 condition, a request or a child routine
//   4. physics    per 0.02 s step (capped per frame): pending Start,
//                 FixedUpdate, systems' FixedStep (simulation, trigger and
//                 collision events), then routines waiting for the step;
//                 then systems' AfterPhysics once
//   5. late       pending Start, then LateUpdate
//   6. IK         OnAnimatorIK, then systems' AfterIK (the solver)
//   7. render     systems' Render
//   8. end        pending scene loads, then memory of destroyed objects freed

#include <algorithm>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace eng {

class Scene;

// A service the frame loop drives. Systems are called in the order added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void InputPhase() {}
  virtual void FixedStep(float /*dt*/) {}
  // After the frame's physics steps, before LateUpdate (pose smoothing).
  virtual void AfterPhysics() {}
  virtual void AfterIK() {}
  virtual void Render() {}
  virtual void OnSceneActivated(Scene& /*scene*/) {}
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
  virtual void EndFrame() {}
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  // Runs one frame of `unscaledDt` seconds.
  void Frame(float unscaledDt);

  TimeState& time() { return time_; }
  SceneManager& scenes() { return scenes_; }
  int maxPhysicsStepsPerFrame = 5;  // beyond this a slow frame slows game time instead of spiralling

  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    systems_.push_back(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

  // First live component of type T on a loaded object, in creation order.
  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    for (Component* c : components_) {
      if (c->IsDestroyed()) continue;
      if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (c->IsDestroyed()) continue;
      if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  GameObject* FindObject(std::string_view name) const;

  // Routine scheduler.
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutinesOf(const Component* owner);
  size_t routineCount() const { return routines_.size(); }

  // Bookkeeping used by GameObject, Component and SceneManager.
  void Register(Component* c);
  void QueueStart(Component* c) { pendingStart_.push_back(c); }
  void Graveyard(std::unique_ptr<GameObject> object);
  void Graveyard(std::unique_ptr<Component> component);
  int creationHold = 0;  // > 0 while a CreationScope holds back Awake
  void NotifySceneActivated(Scene& scene);
  void NotifySceneUnloading(Scene& scene);

 private:
  void RunPendingStarts();
  template <class Fn>
  void ForEachLive(Fn&& fn) {
    // Components added during the phase get the call from the next phase on.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c->started() && c->isActiveAndEnabled()) fn(c);
    }
  }
  void ResumeRoutines(bool fixedStep);
  void Resume(const RoutineHandle& r);
  void FreeDestroyed();

  TimeState time_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<Component*> components_;  // every registered component, creation order
  std::vector<Component*> pendingStart_;
  std::vector<RoutineHandle> routines_;
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  double fixedAccumulator_ = 0;
  uint64_t nextCreationOrder_ = 1;
  Runtime* previous_ = nullptr;
};

template <class T>
T* FindFirst(bool includeInactive = false) {
  return Runtime::Current().FindFirst<T>(includeInactive);
}

// The cached-or-first-live lookup that `Instance` accessors of controllers
// use: never creates one, may return null.
template <class T>
T* CachedInstance(Ref<T>& cache) {
  if (!cache) cache = FindFirst<T>(true);
  return cache.get();
}

}  // namespace eng
