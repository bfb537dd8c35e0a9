#pragma once
// The physics wheel: a sphere swept down the suspension travel from the
// wheel object's position along its up axis, a spring and damper that push
// the body up, and a tyre that grips the ground with friction limited by
// mu x load. Each wheel keeps its own spin with inertia, so drive and brake
// torque act on the wheel and reach the body only through the tyre.
//
// The wheel object's position is the top of the travel (the wheel centre
// when fully compressed); its forward axis, turned by `steerAngle` about its
// up axis, is the rolling direction. The body is the nearest Rigidbody at or
// above the wheel object. All of this runs inside the physics step (see
// WheelSolver); the fields below are read there every step.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {

class Collider;
class Rigidbody;
class PhysicsWorld;

struct JointSpring {
  float spring = 35000.f;  // N/m
  float damper = 4500.f;   // N s/m
  float targetPosition =
      0.5f;  // rest point of the spring, 0..1 of the travel: 0 = fully extended, 1 = fully compressed
};

// Grip coefficient against slip. Slip below `extremumSlip` grips with
// `extremumValue` (static friction); past it the coefficient falls along a
// smooth step to `asymptoteValue` at `asymptoteSlip` (sliding friction).
// Everything is scaled by `stiffness` (and by the surface it rolls on).
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;   // slip ratio (forward) or tan of the slip angle (sideways)
  float extremumValue = 1.0f;  // peak grip coefficient
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;  // sliding grip coefficient
  float stiffness = 1.0f;

  float Evaluate(float slip) const;
};

struct WheelHit {
  vec3 point{0.f};
  vec3 normal{0.f, 1.f, 0.f};
  vec3 forwardDir{0.f, 0.f, 1.f};
  vec3 sidewaysDir{1.f, 0.f, 0.f};
  float force = 0;         // suspension load, newtons
  float forwardSlip = 0;   // slip ratio after the last step (positive: wheel spins faster than the ground)
  float sidewaysSlip = 0;  // tan of the slip angle after the last step
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the ground's body, if it moves
};

class WheelCollider final : public Component {
 public:
  // --- settings ---
  float radius = 0.5f;              // metres
  float suspensionDistance = 0.3f;  // metres of travel
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  float mass = 20.f;                 // kg; spin inertia is that of a disc of this mass
  float wheelDampingRate = 0.25f;    // N m s per radian: bearing drag on the spin
  float rollingResistance = 0.015f;  // fraction of the load, as a torque at the radius
  // --- inputs, read every physics step ---
  float motorTorque = 0;  // N m, positive drives forward
  float brakeTorque = 0;  // N m, >= 0
  float steerAngle = 0;   // degrees about the wheel's up axis, positive turns right
  // Anti-lock: while the wheel rolls, the brake never takes more than the
  // tyre can pass at its peak grip, judged on this step's load.
  bool antiLock = false;

  // --- state after the last physics step ---
  bool isGrounded() const { return grounded_; }
  bool GetGroundHit(WheelHit& hit) const;
  float rpm() const;                                  // spin, revolutions per minute
  float angularVelocity() const { return omega_; }    // radians per second
  float rotationAngle() const { return spinAngle_; }  // accumulated spin, degrees
  // Ground speed of the contact patch along the rolling direction (m/s).
  float groundSpeed() const { return groundSpeed_; }
  // Compression of the travel, 0 = fully extended, 1 = fully compressed.
  float compression() const;
  // Wheel centre and the rolling, steered pose of the wheel.
  void GetWorldPose(vec3& position, quat& rotation) const;
  vec3 wheelCenter() const { return centre_; }
  float effectiveRadius() const;  // radius times the object's Y scale
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class WheelSolver;
  PhysicsWorld* world_ = nullptr;
  bool grounded_ = false;
  WheelHit hit_;
  float omega_ = 0;
  float spinAngle_ = 0;
  float travel_ = 0;  // compression in metres
  float groundSpeed_ = 0;
  vec3 centre_{0.f};
  // Sticky hold: where the contact patch was pinned when the wheel came to
  // rest, in the ground's frame (world for static ground).
  bool lateralAnchored_ = false, longitudinalAnchored_ = false;
  vec3 anchor_{0.f};
  Ref<Rigidbody> anchorBody_;
  bool slidingForward_ = false, slidingSideways_ = false;
};

}  // namespace eng
