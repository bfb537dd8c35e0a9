#pragma once
// Solves every WheelCollider of a physics world inside Bullet's pre-tick:
// per body, the wheels find the ground, push with their springs, then a few
// Gauss-Seidel passes share out tyre impulses (forward and sideways, held
// inside a friction ellipse of mu x load) between the body and each wheel's
// own spin, together with brake and rolling-resistance torques.
//
// Why impulses inside the pre-tick: forces applied there and the impulses
// computed against the velocity the body will have after gravity and the
// springs make a braked tractor on a slope stand still instead of creeping
// by g dt each step, which a force-only tyre (or Bullet's raycast vehicle)
// cannot do. Near standstill the contact patch is also pinned to the ground
// (the sticky hold), so solver residue cannot add up to drift over minutes.

#include <vector>

#include "platform/physics/physics_world.h"

namespace eng {

class WheelCollider;

class WheelSolver final : public PhysicsStepListener {
 public:
  explicit WheelSolver(PhysicsWorld* world) : world_(world) {}
  void Add(WheelCollider* w);
  void Remove(WheelCollider* w);
  void Shutdown();
  void OnPhysicsPreTick(float dt) override;

 private:
  void SolveBody(Rigidbody* body, std::vector<WheelCollider*>& wheels, float dt);
  PhysicsWorld* world_;
  std::vector<WheelCollider*> wheels_;  // registration order
};

}  // namespace eng
