#pragma once
// A simulated body. Its shape is the compound of the enabled, non-trigger
// colliders at or below its object (down to the next Rigidbody). The physics
// step writes the body's pose to its Transform; moving the Transform from
// code teleports the body at the next step (velocity kept). A kinematic body
// follows its Transform and pushes dynamic bodies without being pushed.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

class btRigidBody;
class btCompoundShape;

namespace eng {

class Collider;
class PhysicsWorld;

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float kg);
  float drag() const { return drag_; }  // linear damping, per second
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool k);

  // Centre of mass in the object's local space: derived from the colliders
  // unless set explicitly.
  vec3 centerOfMass() const;
  void SetCenterOfMass(vec3 local);
  void ResetCenterOfMass();
  vec3 worldCenterOfMass() const;
  // Principal moments (kg m^2) about the body's local axes: derived from the
  // colliders (uniform density) unless set explicitly.
  vec3 inertiaTensor() const;
  void SetInertiaTensor(vec3 diagonal);
  void ResetInertiaTensor();

  vec3 velocity() const;
  void SetVelocity(vec3 v);
  vec3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(vec3 w);
  vec3 GetPointVelocity(vec3 worldPoint) const;
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radPerSec) { maxAngularVelocity_ = radPerSec; }

  // Pose of the object as the physics sees it.
  vec3 position() const;
  quat rotation() const;

  void AddForce(vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(vec3 localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(vec3 force, vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(vec3 torque, ForceMode mode = ForceMode::Force);
  // Kinematic moves towards a target over the next step (a dynamic body is
  // teleported there).
  void MovePosition(vec3 p);
  void MoveRotation(quat r);

  // Sleeping: a body whose speed stays below `sleepThreshold` (m/s, and the
  // same number in rad/s) for two seconds sleeps until touched or woken.
  // A threshold of 0 keeps it awake.
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  float sleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float v);

  // Smooth the Transform between physics steps: frames come at the display
  // rate, steps at 50 Hz, so without this a moving body visibly stutters.
  // The Transform then trails the physics pose by up to one step; position()
  // and rotation() always answer the physics pose.
  bool interpolate() const { return interpolate_; }
  void SetInterpolate(bool on) { interpolate_ = on; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- engine side ---
  // The Bullet body, created now if it is pending; null when the object is
  // inactive or no physics system runs.
  btRigidBody* bulletBody();
  btRigidBody* bulletBodyIfCreated() const { return body_.get(); }
  PhysicsWorld* world() const { return world_; }
  const std::vector<Collider*>& colliders() const { return colliders_; }

 private:
  friend class PhysicsWorld;
  void MarkDirty();
  void ApplyMassProperties();

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  std::optional<vec3> explicitCom_;
  std::optional<vec3> explicitInertia_;
  float maxAngularVelocity_ = 50.f;
  float sleepThreshold_ = 0.05f;
  vec3 pendingVelocity_{0.f};
  vec3 pendingAngularVelocity_{0.f};
  std::optional<vec3> movePosition_;
  std::optional<quat> moveRotation_;

  // Set by the world.
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::vector<Collider*> colliders_;
  vec3 comOffset_{0.f};  // centre of mass in use, in the body frame (metres, scale applied)
  vec3 bodyScale_{1.f};  // the object's scale when the body was built
  vec3 inertiaInUse_{1.f};
  uint64_t seenVersion_ = 0;
  int depth_ = 0;  // hierarchy depth, for parent-first write-back
  bool queued_ = false;
  bool inWorld_ = false;
  bool interpolate_ = false;
  bool smoothed_ = false;  // the Transform holds an in-between pose just now
  vec3 prevPos_{0.f};      // physics pose (centre of mass) before the last step
  quat prevRot_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace eng
