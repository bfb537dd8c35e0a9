#pragma once
// A component is a piece of behaviour on a GameObject. The engine calls its
// handlers in the frame order documented in runtime.h:
//   Awake       once, when its object is first active in the hierarchy
//   OnEnable    each time it becomes enabled and active
//   Start       once, before its first Update / FixedUpdate / LateUpdate
//   Update, FixedUpdate (each 0.02 s physics step), LateUpdate, OnAnimatorIK
//   OnTriggerEnter / OnCollisionEnter from the physics step
//   OnDisable   when it stops being enabled and active
//   OnDestroy   once, when it (or its object) is destroyed after Awake ran

#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, awake and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this component; it runs at once up to its first
  // wait. It stops when this component is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Handlers; the defaults do nothing.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnAnimatorIK(int /*layer*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Engine bookkeeping (read by the runtime, not by game code).
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool enableCalled() const { return enableCalled_; }
  uint64_t creationOrder() const { return creationOrder_; }

 private:
  friend class GameObject;
  friend class Runtime;
  friend void Destroy(Component*);
  GameObject* gameObject_ = nullptr;
  uint64_t creationOrder_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace eng
