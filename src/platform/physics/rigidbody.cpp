/*
 * Stores a body's settings and passes them on to its Bullet body while one exists. Without one,
 * the setters only record values, and the getters answer from those values or the Transform. Mass
 * changes are applied in place, while gravity and kinematic changes queue the body with its world
 * for the next flush. Bullet puts a body's origin at its centre of mass, so poses and compound
 * children are shifted by `comOffset_` throughout.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"

namespace eng {
using physics_detail::ToBt;
using physics_detail::ToGlm;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // The world keeps plain pointers to its bodies, so one that is still registered must leave
  // before its memory goes.
  if (world_) world_->RemoveBody(this);
}

void Rigidbody::MarkDirty() {
  if (world_) world_->QueueBody(this);
}

void Rigidbody::OnEnable() {
  if (PhysicsSystem* sys = PhysicsSystem::Get())
    if (PhysicsWorld* w = sys->WorldFor(gameObject()->scene())) w->QueueBody(this);
}
void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(this);
}
void Rigidbody::OnDestroy() {
  if (world_) world_->RemoveBody(this);
}

btRigidBody* Rigidbody::bulletBody() {
  // A queued body is flushed even if it already exists, so callers act on one with its pending
  // changes applied.
  if (world_ && (queued_ || !body_)) world_->Flush();
  return body_.get();
}

// --- mass ---

void Rigidbody::SetMass(float kg) {
  // Bullet reads zero mass as immovable, so a dynamic body keeps a small positive one.
  mass_ = std::max(kg, 1e-4f);
  if (body_) ApplyMassProperties();
}
void Rigidbody::SetCenterOfMass(vec3 local) {
  explicitCom_ = local;
  if (body_) ApplyMassProperties();
}
void Rigidbody::ResetCenterOfMass() {
  explicitCom_.reset();
  if (body_) ApplyMassProperties();
}
vec3 Rigidbody::centerOfMass() const {
  if (!body_) return explicitCom_ ? *explicitCom_ : vec3(0.f);
  // `comOffset_` is in scaled metres: an offset of 1 at scale 2 is 0.5 in local units. The floor
  // avoids dividing by zero on a flattened axis.
  return comOffset_ / glm::max(glm::abs(bodyScale_), vec3(1e-6f));
}
vec3 Rigidbody::worldCenterOfMass() const {
  if (body_) return ToGlm(body_->getCenterOfMassPosition());
  return transform()->TransformPoint(centerOfMass());
}
void Rigidbody::SetInertiaTensor(vec3 diagonal) {
  explicitInertia_ = diagonal;
  if (body_) ApplyMassProperties();
}
void Rigidbody::ResetInertiaTensor() {
  explicitInertia_.reset();
  if (body_) ApplyMassProperties();
}
// Once a body exists this answers the moments last applied, floor included, even if they were set
// explicitly.
vec3 Rigidbody::inertiaTensor() const { return explicitInertia_ && !body_ ? *explicitInertia_ : inertiaInUse_; }

// Works out the centre of mass first, because the moments are taken about it, then moves the body
// frame to it and hands mass and moments to Bullet.
void Rigidbody::ApplyMassProperties() {
  // Mass spread over the colliders by volume (uniform density).
  float totalVolume = 0;
  vec3 centroid(0.f);
  for (Collider* c : colliders_) {
    totalVolume += c->volume_;
    centroid += c->relPos_ * c->volume_;
  }
  // Volumes 1 and 3 at x = 0 and x = 4 give a centre at x = 3. With no volume at all it falls back
  // to the object's origin.
  vec3 newCom = explicitCom_ ? *explicitCom_ * bodyScale_ : (totalVolume > 0 ? centroid / totalVolume : vec3(0.f));

  vec3 inertia;
  if (explicitInertia_) {
    inertia = *explicitInertia_;
  } else if (totalVolume > 0) {
    glm::mat3 sum(0.f);
    for (Collider* c : colliders_) {
      float m = mass_ * c->volume_ / totalVolume;
      glm::mat3 r = glm::mat3_cast(c->relRot_);
      glm::mat3 local(0.f);
      local[0][0] = c->inertiaPerMass_.x;
      local[1][1] = c->inertiaPerMass_.y;
      local[2][2] = c->inertiaPerMass_.z;
      // Turns the collider's own moments from its axes into the body's.
      glm::mat3 rotated = r * local * glm::transpose(r) * m;
      vec3 d = c->relPos_ - newCom;
      // Parallel axis theorem: 2 kg at d = (3, 0, 0) adds nothing about x and 18 about y and z.
      glm::mat3 shift = (glm::dot(d, d) * glm::mat3(1.f) - glm::outerProduct(d, d)) * m;
      sum += rotated + shift;
    }
    // Bullet wants principal moments along the body axes; vehicles and props
    // are near-symmetric, so the off-diagonal terms are dropped.
    inertia = vec3(sum[0][0], sum[1][1], sum[2][2]);
  } else {
    inertia = vec3(0.4f * mass_ * 0.25f);  // a half-metre ball
  }
  // Bullet takes a zero moment as infinite resistance to turning about that axis, so explicit
  // tensors get this floor too.
  inertia = glm::max(inertia, vec3(1e-4f * mass_));
  inertiaInUse_ = inertia;

  if (!body_) {
    comOffset_ = newCom;
    return;
  }
  // Moving the centre of mass keeps the object where it is: the body frame
  // and every compound child shift by the difference.
  vec3 delta = newCom - comOffset_;
  if (glm::dot(delta, delta) > 0) {
    btTransform t = body_->getWorldTransform();
    btVector3 worldDelta = t.getBasis() * ToBt(delta);
    vec3 v = ToGlm(body_->getLinearVelocity()), w = ToGlm(body_->getAngularVelocity());
    t.setOrigin(t.getOrigin() + worldDelta);
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    // On a spinning body the new centre moves at a different speed from the old one. Without the
    // cross term, shifting the centre would alter the motion.
    body_->setLinearVelocity(ToBt(v + glm::cross(w, ToGlm(worldDelta))));
    comOffset_ = newCom;
    for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
      btTransform child = compound_->getChildTransform(i);
      // Children move against the shift: a centre lowered by 0.2 raises each child by 0.2 in the
      // body frame, so the shapes stay put in the world.
      child.setOrigin(child.getOrigin() - ToBt(delta));
      compound_->updateChildTransform(i, child, false);
    }
    compound_->recalculateLocalAabb();
  }
  if (isKinematic_) {
    // Zero mass is how Bullet marks a body that forces and contacts can't move.
    body_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    body_->setMassProps(mass_, ToBt(inertia));
  }
  // Refreshes the world-space inverse tensor, which would otherwise still hold the old moments.
  body_->updateInertiaTensor();
}

// --- flags ---

void Rigidbody::SetDrag(float d) {
  drag_ = std::max(0.f, d);
  // Bullet scales velocity by (1 - damping)^dt, so this gives a decay of exp(-drag * dt). Drag 1
  // becomes damping 0.63 and leaves 37% of the speed after one second.
  if (body_) body_->setDamping(1.f - std::exp(-drag_), 1.f - std::exp(-angularDrag_));
}
void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::max(0.f, d);
  if (body_) body_->setDamping(1.f - std::exp(-drag_), 1.f - std::exp(-angularDrag_));
}
void Rigidbody::SetUseGravity(bool g) {
  if (useGravity_ == g) return;
  useGravity_ = g;
  MarkDirty();
}
void Rigidbody::SetKinematic(bool k) {
  if (isKinematic_ == k) return;
  isKinematic_ = k;
  MarkDirty();
}

// --- motion ---

vec3 Rigidbody::velocity() const { return body_ ? ToGlm(body_->getLinearVelocity()) : pendingVelocity_; }
void Rigidbody::SetVelocity(vec3 v) {
  pendingVelocity_ = v;
  if (body_ && !isKinematic_) {
    body_->setLinearVelocity(ToBt(v));
    // Setting zero velocity doesn't wake a sleeping body.
    if (glm::dot(v, v) > 0) body_->activate(true);
  }
}
vec3 Rigidbody::angularVelocity() const { return body_ ? ToGlm(body_->getAngularVelocity()) : pendingAngularVelocity_; }
void Rigidbody::SetAngularVelocity(vec3 w) {
  pendingAngularVelocity_ = w;
  if (body_ && !isKinematic_) {
    body_->setAngularVelocity(ToBt(w));
    if (glm::dot(w, w) > 0) body_->activate(true);
  }
}
vec3 Rigidbody::GetPointVelocity(vec3 worldPoint) const {
  if (!body_) return pendingVelocity_;
  // Bullet expects the offset from the centre of mass in world axes and adds spin x offset: 2
  // rad/s at 3 m across the axis adds 6 m/s.
  return ToGlm(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

vec3 Rigidbody::position() const {
  if (!body_) return movePosition_ ? *movePosition_ : transform()->position();
  const btTransform& t = body_->getWorldTransform();
  // Steps back from the centre of mass to the object's origin, turning the offset into world axes
  // first.
  return ToGlm(t.getOrigin() - t.getBasis() * ToBt(comOffset_));
}
quat Rigidbody::rotation() const {
  if (!body_) return moveRotation_ ? *moveRotation_ : transform()->rotation();
  return ToGlm(body_->getWorldTransform().getRotation());
}

// Force and Acceleration build up until the step integrates them, while Impulse and VelocityChange
// alter the velocity at once. Kinematic bodies ignore all four.
void Rigidbody::AddForce(vec3 f, ForceMode mode) {
  btRigidBody* b = bulletBody();
  if (!b || isKinematic_) return;
  b->activate(true);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(ToBt(f));
      break;
    case ForceMode::Acceleration:
      // Multiplying by mass cancels Bullet's division: 9.81 on 1000 kg is applied as 9810 N.
      b->applyCentralForce(ToBt(f * mass_));
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(ToBt(f));
      break;
    case ForceMode::VelocityChange:
      b->setLinearVelocity(b->getLinearVelocity() + ToBt(f));
      break;
  }
}
void Rigidbody::AddRelativeForce(vec3 localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }
void Rigidbody::AddForceAtPosition(vec3 f, vec3 worldPoint, ForceMode mode) {
  btRigidBody* b = bulletBody();
  if (!b || isKinematic_) return;
  b->activate(true);
  // The lever arm runs from the centre of mass, so a push whose line misses it also turns the
  // body.
  btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(ToBt(f), rel);
      break;
    case ForceMode::Acceleration:
      b->applyForce(ToBt(f * mass_), rel);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(ToBt(f), rel);
      break;
    case ForceMode::VelocityChange:
      b->applyImpulse(ToBt(f * mass_), rel);
      break;
  }
}
void Rigidbody::AddTorque(vec3 t, ForceMode mode) {
  btRigidBody* b = bulletBody();
  if (!b || isKinematic_) return;
  b->activate(true);
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(ToBt(t));
      break;
    case ForceMode::Acceleration:
      // Torque is inertia times angular acceleration. Bullet keeps only the inverse world tensor,
      // so it is inverted back here.
      b->applyTorque(b->getInvInertiaTensorWorld().inverse() * ToBt(t));
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(ToBt(t));
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + ToBt(t));
      break;
  }
}
// Only records the target; an existing body keeps its pose until the world takes the target up.
void Rigidbody::MovePosition(vec3 p) { movePosition_ = p; }
void Rigidbody::MoveRotation(quat r) { moveRotation_ = glm::normalize(r); }

// --- sleeping ---

bool Rigidbody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }
void Rigidbody::Sleep() {
  if (!body_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  // Forced, because the plain setter refuses to leave DISABLE_DEACTIVATION, the state of bodies
  // with threshold 0.
  body_->forceActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
  if (!body_) return;
  // A zero threshold must bring back the never-sleep state, or the body could doze off after being
  // woken.
  body_->forceActivationState(sleepThreshold_ > 0 ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  body_->setDeactivationTime(0);
}
void Rigidbody::SetSleepThreshold(float v) {
  sleepThreshold_ = std::max(0.f, v);
  if (!body_ || isKinematic_) return;
  body_->setSleepingThresholds(sleepThreshold_, sleepThreshold_);
  // Only a body held awake by a zero threshold returns to ACTIVE_TAG; one already asleep stays
  // asleep when the threshold changes.
  if (sleepThreshold_ <= 0)
    body_->forceActivationState(DISABLE_DEACTIVATION);
  else if (body_->getActivationState() == DISABLE_DEACTIVATION)
    body_->forceActivationState(ACTIVE_TAG);
}

}  // namespace eng
