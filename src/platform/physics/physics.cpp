/*
 * Static entry points for game code that forward to the active scene's physics world, looked up
 * afresh on each call. With no system or world, rays miss and gravity reads as a default.
 */
#include "platform/physics/physics.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace eng {

Transform* RaycastHit::transform() const {
  if (rigidbody) return rigidbody->transform();
  return collider ? collider->transform() : nullptr;
}

namespace {
PhysicsWorld* Active() {
  PhysicsSystem* sys = PhysicsSystem::Get();
  return sys ? sys->ActiveWorld() : nullptr;
}
}  // namespace

// Without a world the call returns false and leaves `hit` untouched.
bool Physics::Raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorld* w = Active();
  return w && w->Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

bool Physics::Raycast(vec3 origin, vec3 direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

vec3 Physics::gravity() {
  PhysicsWorld* w = Active();
  return w ? w->gravity() : vec3(0, -9.81f, 0);
}

// Without a world the value is dropped, so gravity() still returns -9.81 on Y.
void Physics::SetGravity(vec3 g) {
  if (PhysicsWorld* w = Active()) w->SetGravity(g);
}

}  // namespace eng
