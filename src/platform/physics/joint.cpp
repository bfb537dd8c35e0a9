/*
 * Joint settings are only stored here, and each change queues the joint with its physics world
 * rather than touching a live constraint. OnEnable looks the world up through the scene and queues
 * the joint for the first time; the disable, destroy and destructor paths take it out again. While
 * world_ is null, setters just keep their values for a later build. CreateConstraint turns the
 * stored limits into a Bullet constraint from frames its caller has already worked out.
 */
#include "platform/physics/joint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace eng {
using physics_detail::ToBt;

Joint::Joint() = default;

Joint::~Joint() {
  if (world_) world_->RemoveJoint(this);
}

void Joint::MarkDirty() {
  if (world_) world_->QueueJoint(this);
}

// Passing null also clears wantsBody_, so a joint meant for the world stays distinct from one
// whose body has gone away.
void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  wantsBody_ = body != nullptr;
  MarkDirty();
}
void Joint::SetAnchor(vec3 local) {
  anchor_ = local;
  MarkDirty();
}
void Joint::SetConnectedAnchor(vec3 local) {
  connectedAnchor_ = local;
  MarkDirty();
}
void Joint::SetAutoConfigureConnectedAnchor(bool v) {
  autoConfigure_ = v;
  MarkDirty();
}
void Joint::SetEnableCollision(bool v) {
  enableCollision_ = v;
  MarkDirty();
}

vec3 Joint::worldAnchor() const { return transform()->TransformPoint(anchor_); }
// Without a live connected body the stored anchor is returned untransformed, so it is read as a
// world position.
vec3 Joint::worldConnectedAnchor() const {
  Rigidbody* b = connectedBody_.get();
  return b ? b->transform()->TransformPoint(connectedAnchor_) : connectedAnchor_;
}
float Joint::anchorError() const { return glm::distance(worldAnchor(), worldConnectedAnchor()); }

void Joint::OnEnable() {
  if (PhysicsSystem* sys = PhysicsSystem::Get())
    if (PhysicsWorld* w = sys->WorldFor(gameObject()->scene())) w->QueueJoint(this);
}
void Joint::OnDisable() {
  if (world_) world_->RemoveJoint(this);
}
void Joint::OnDestroy() {
  if (world_) world_->RemoveJoint(this);
}

void BallJoint::SetLimits(float pitchDeg, float yawDeg, float rollDeg) {
  pitchLimit_ = pitchDeg;
  yawLimit_ = yawDeg;
  rollLimit_ = rollDeg;
  MarkDirty();
}

std::unique_ptr<btTypedConstraint> BallJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, vec3 anchorA,
                                                               quat frameA, vec3 anchorB, quat frameB) {
  // Yaw is decomposed first so it may swing past 90 degrees' neighbourhood
  // safely; pitch sits in the middle slot, which Bullet limits to +-90.
  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, ToBt(anchorA, frameA), ToBt(anchorB, frameB), RO_YXZ);
  c->setLinearLowerLimit(btVector3(0, 0, 0));
  c->setLinearUpperLimit(btVector3(0, 0, 0));
  // Negative limits clamp to 0, which gives lo = hi = 0 and locks the axis; 45 degrees gives about
  // -0.785 to 0.785 radians.
  auto limit = [](float deg, float& lo, float& hi) {
    if (deg >= 180.f) {
      lo = 1.f;
      hi = -1.f;  // lower above upper: free
    } else {
      float r = glm::radians(std::max(0.f, deg));
      lo = -r;
      hi = r;
    }
  };
  float lx, hx, ly, hy, lz, hz;
  // Capped just short of the 90 degree singularity of the middle angle, so pitch never takes the
  // free branch: even 180 becomes 89.
  limit(std::min(pitchLimit_, 89.f), lx, hx);
  limit(yawLimit_, ly, hy);
  limit(rollLimit_, lz, hz);
  c->setAngularLowerLimit(btVector3(lx, ly, lz));
  c->setAngularUpperLimit(btVector3(hx, hy, hz));
  // A hitch should not stretch: hold the anchors firmly, let the limits act
  // softer so hitting them does not kick.
  for (int axis = 0; axis < 3; ++axis) {
    // Axes 0 to 2 are linear and 3 to 5 angular. An ERP of 0.8 corrects about 80% of the error per
    // step, and zero CFM adds no give.
    c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
    c->setParam(BT_CONSTRAINT_STOP_CFM, 0.f, axis);
  }
  for (int axis = 3; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, 0.3f, axis);
  return c;
}

}  // namespace eng
