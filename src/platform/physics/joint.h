#pragma once
// Joints between the Rigidbody on this object and a connected body (or the
// world when none). The trolley hitch uses a BallJoint: the anchors are held
// together, the trolley may swing within limits, and the two bodies do not
// collide with each other unless `enableCollision` is set.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class btTypedConstraint;
class btRigidBody;

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
 public:
  ~Joint() override;

  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody* body);
  vec3 anchor() const { return anchor_; }  // this object's local space
  void SetAnchor(vec3 local);
  // Local space of the connected body's object. With auto-configure on it is
  // taken, when the joint is built, as the point under this joint's anchor.
  vec3 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(vec3 local);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool v);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool v);

  // World positions of the two anchors and their distance (the joint error).
  vec3 worldAnchor() const;
  vec3 worldConnectedAnchor() const;
  float anchorError() const;
  bool isBuilt() const { return constraint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- engine side ---
  // Frames are in each body's centre-of-mass space.
  virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, vec3 anchorA, quat frameA,
                                                              vec3 anchorB, quat frameB) = 0;

 protected:
  Joint();
  void MarkDirty();

 private:
  friend class PhysicsWorld;
  Ref<Rigidbody> connectedBody_;
  bool wantsBody_ = false;  // a body was set: if it is destroyed the joint lets go rather than pin to the world
  vec3 anchor_{0.f};
  vec3 connectedAnchor_{0.f};
  bool autoConfigure_ = true;
  bool enableCollision_ = false;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btTypedConstraint> constraint_;
  Rigidbody* builtA_ = nullptr;
  Rigidbody* builtB_ = nullptr;  // null when joined to the world
  bool queued_ = false;
};

// Point joint with angle limits (degrees, symmetric) about the joint frame's
// axes, which are this object's axes when the joint is built: X pitch, Y yaw,
// Z roll. A limit of 180 or more leaves that axis free.
class BallJoint final : public Joint {
 public:
  float pitchLimit() const { return pitchLimit_; }
  float yawLimit() const { return yawLimit_; }
  float rollLimit() const { return rollLimit_; }
  void SetLimits(float pitchDeg, float yawDeg, float rollDeg);

  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, vec3 anchorA, quat frameA,
                                                      vec3 anchorB, quat frameB) override;

 private:
  float pitchLimit_ = 45.f;
  float yawLimit_ = 85.f;
  float rollLimit_ = 30.f;
};

}  // namespace eng
