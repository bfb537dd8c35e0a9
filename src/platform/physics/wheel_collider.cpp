/*
 * Registers wheels with their world's WheelSolver while enabled and turns the state it leaves in
 * them into contact, speed and pose answers. The friction curve is evaluated here too.
 */
#include "platform/physics/wheel_collider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_solver.h"

namespace eng {

float WheelFrictionCurve::Evaluate(float slip) const {
  float s = std::abs(slip);
  float value;
  if (s <= extremumSlip) {
    // Also covers a curve whose asymptote isn't past its extremum: it drops straight to the
    // sliding value, and the division below never sees zero.
    value = extremumValue;
  } else if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) {
    value = asymptoteValue;
  } else {
    // With the default curve, slip 0.6 gives t = 0.5 and a grip of 0.75.
    float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    t = t * t * (3.f - 2.f * t);  // smooth step: no kink where sliding starts
    value = extremumValue + (asymptoteValue - extremumValue) * t;
  }
  return std::max(0.f, value * stiffness);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  // `hit` is left untouched when the wheel is in the air.
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

float WheelCollider::rpm() const { return omega_ * 60.f / (2.f * 3.14159265358979f); }

float WheelCollider::compression() const {
  // A wheel without travel reports 0 instead of dividing by zero.
  return suspensionDistance > 0 ? std::clamp(travel_ / suspensionDistance, 0.f, 1.f) : 0.f;
}

float WheelCollider::effectiveRadius() const { return radius * std::abs(transform()->lossyScale().y); }

void WheelCollider::GetWorldPose(vec3& position, quat& rotation) const {
  const Transform* t = transform();
  // Before the first step the wheel hangs at full travel.
  position = world_ && world_->stepCount() > 0 ? centre_ : t->position() - t->up() * suspensionDistance;
  // Applied right to left: spin about the axle, then steering, then the object's own rotation.
  rotation = t->rotation() * AngleAxis(steerAngle, kUp) * AngleAxis(spinAngle_, kRight);
}

// The search starts at the wheel's own object and passes over disabled bodies.
Rigidbody* WheelCollider::attachedRigidbody() const {
  for (const Transform* t = transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void WheelCollider::OnEnable() {
  if (PhysicsSystem* sys = PhysicsSystem::Get())
    if (PhysicsWorld* w = sys->WorldFor(gameObject()->scene())) {
      world_ = w;
      w->wheels().Add(this);
    }
}

void WheelCollider::OnDisable() {
  if (world_) world_->wheels().Remove(this);
  world_ = nullptr;
  grounded_ = false;
  // Dropping the anchors keeps a re-enabled wheel from holding on to its old resting spot.
  lateralAnchored_ = longitudinalAnchored_ = false;
}

void WheelCollider::OnDestroy() {
  if (world_) world_->wheels().Remove(this);
  world_ = nullptr;
}

}  // namespace eng
