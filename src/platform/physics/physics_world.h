#pragma once
// One Bullet world per scene. The physics system steps it at the fixed
// 0.02 s: changed Transforms are pushed to the bodies, listeners get the
// pre-tick call (the vehicle wheels add their forces there), Bullet
// simulates, body poses are written back parent-first, then trigger and
// collision enter events go to the components of both sides.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics_types.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btConvexShape;
class btDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;

namespace eng {

class Scene;
class Collider;
class Rigidbody;
class Joint;
class WheelSolver;

// Called inside every simulation step, after gravity and before contacts
// and constraints are solved: forces and impulses applied here take part in
// this very step.
class PhysicsStepListener {
 public:
  virtual ~PhysicsStepListener() = default;
  virtual void OnPhysicsPreTick(float dt) = 0;
};

struct SweepHit {
  vec3 point{0.f};
  vec3 normal{0.f, 1.f, 0.f};
  float fraction = 1;  // of the sweep, 0..1
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene* scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Scene* scene() const { return scene_; }
  vec3 gravity() const { return gravity_; }
  void SetGravity(vec3 g);
  int solverIterations() const;
  void SetSolverIterations(int n);

  // One simulation step of dt seconds.
  void Step(float dt);
  // Creates pending bodies and shapes now (queries and Step do this).
  void Flush();
  // Puts interpolating bodies' Transforms `fraction` (0..1) of the way from
  // their pose before the last step to the pose after it.
  void Interpolate(float fraction);

  // Queries. `ignore` skips one body (a wheel ignores its own vehicle).
  bool Raycast(vec3 origin, vec3 direction, float maxDistance, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore, const Rigidbody* ignore = nullptr);
  std::vector<RaycastHit> RaycastAll(vec3 origin, vec3 direction, float maxDistance,
                                     int layerMask = kDefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  // Sweeps a sphere from `from` to `to`; solid colliders only. Up to two
  // bodies may be skipped (a wheel skips its vehicle and what is hitched to it).
  bool SphereSweep(float radius, vec3 from, vec3 to, SweepHit& hit, int layerMask = kDefaultRaycastLayers,
                   const Rigidbody* ignore = nullptr, const Rigidbody* ignore2 = nullptr);
  // Sweeps any convex shape (the caller owns it) with a fixed orientation.
  bool ConvexSweep(const btConvexShape& shape, quat rotation, vec3 from, vec3 to, SweepHit& hit,
                   int layerMask = kDefaultRaycastLayers, const Rigidbody* ignore = nullptr,
                   const Rigidbody* ignore2 = nullptr);
  // The wheels' contact query: a sphere swept from `from` to `to`, exact
  // against height grids and triangle meshes, Bullet's cast against the
  // rest. Same answers as SphereSweep, a good deal cheaper on terrain.
  bool WheelSweep(float radius, vec3 from, vec3 to, SweepHit& hit, int layerMask = kDefaultRaycastLayers,
                  const Rigidbody* ignore = nullptr, const Rigidbody* ignore2 = nullptr);
  // The first body joined to `rb` by a built joint, or null.
  Rigidbody* JointPartnerOf(const Rigidbody* rb) const;
  // The vehicle wheels of this world (made on first use).
  WheelSolver& wheels();

  void AddStepListener(PhysicsStepListener* listener);
  void RemoveStepListener(PhysicsStepListener* listener);

  // Steps simulated by this world so far.
  uint64_t stepCount() const { return stepCount_; }
  btDiscreteDynamicsWorld* bulletWorld() const { return world_.get(); }

  // --- registration (colliders, bodies and joints call these) ---
  void QueueCollider(Collider* c);
  void QueueBody(Rigidbody* rb);
  void QueueJoint(Joint* j);
  void RemoveCollider(Collider* c);
  void RemoveBody(Rigidbody* rb);
  void RemoveJoint(Joint* j);
  // Detaches everything (the scene is going away).
  void Shutdown();

  // Object of a Bullet collision object (engine use).
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
  static Rigidbody* BodyOf(const btCollisionObject* object);

 private:
  template <class T>
  void Enqueue(T* item, std::vector<Ref<T>>& pending);
  template <class T>
  void Dequeue(T* item, std::vector<Ref<T>>& pending);
  struct PairKey {
    uint64_t a, b;  // collider ids, a < b
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
  };
  struct Touch {
    PairKey key;
    Ref<Collider> colliderA, colliderB;
    bool trigger = false;
    ContactPoint first;  // seen from A
    vec3 impulseOnA{0.f};
    int points = 0;
  };

  static void PreTickThunk(btDynamicsWorld* world, float dt);
  void PushTransforms(float dt);
  void RestoreSmoothedPoses();
  void WriteBack();
  void GatherTouches(std::vector<Touch>& out);
  void DispatchEvents();
  void BuildBody(Rigidbody* rb);
  void DetachBody(Rigidbody* rb, bool keepCollidersQueued);
  void BuildStaticOrTrigger(Collider* c);
  void DetachCollider(Collider* c);
  void BuildJoint(Joint* j);
  void DetachJoint(Joint* j);
  void UpdateCompoundChild(Rigidbody* rb, Collider* c);

  Scene* scene_;
  vec3 gravity_{0.f, -9.81f, 0.f};
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<Ref<Collider>> pendingColliders_;
  std::vector<Ref<Rigidbody>> pendingBodies_;
  std::vector<Ref<Joint>> pendingJoints_;
  std::vector<Rigidbody*> bodies_;     // in the world, creation order
  std::vector<Collider*> ownObjects_;  // static and trigger colliders with their own object
  std::vector<Joint*> joints_;
  std::vector<PhysicsStepListener*> listeners_;
  std::unique_ptr<WheelSolver> wheels_;
  std::vector<Touch> touching_;  // sorted by key, previous step
  uint64_t stepCount_ = 0;
  bool shutDown_ = false;
  bool inStep_ = false;  // inside Bullet's step: no adding or removing
};

}  // namespace eng
