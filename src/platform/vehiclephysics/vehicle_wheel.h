#pragma once
// One corner of a vehicle: the package's wheel on top of the physics wheel
// (WheelCollider on the same object). Each physics step the controller asks
// it to drive (normal, left-only or right-only), which turns the engine's and
// the brakes' torque into this wheel's motor and brake torque with traction
// control and ABS. Each frame it places its wheel model: down the travel by
// the smoothed compression, lifted by `offsetY`, steered, cambered, rolling.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/vehiclephysics/vehicle_drivetrain.h"

namespace eng {

class Transform;
class VehicleController;
class WheelCollider;

class VehicleWheel final : public Component {
 public:
  // --- settings ---
  Ref<Transform> wheelModel;      // the visible wheel this corner moves
  float camber = 0;               // degrees, positive tops the wheel outwards
  bool positionOverride = false;  // when set, alignment never moves the model
  float offsetY = 0;              // metres the model sits above where the travel puts it (tyre size)
  bool canPower = true;           // takes engine torque in normal drive when its axle is driven
  bool canSteer = false;          // front wheels
  bool canBrake = true;
  bool canHandbrake = false;  // rear wheels
  float powerMultiplier = 1.f;
  float steeringMultiplier = 1.f;
  float brakingMultiplier = 1.f;
  float handbrakeMultiplier = 1.f;

  // --- set up by the controller ---
  Ref<VehicleController> carController;
  WheelCorner corner = WheelCorner::FrontLeft;

  // The physics wheel on this object (made in Awake when missing).
  WheelCollider* wheelCollider() const;
  // Smoothed compression used for the model, 0 = fully extended.
  float compression() const { return compression_; }

  // Per-wheel torques for this physics step (N m). Traction control and ABS
  // trim them against what the tyre can pass to the ground.
  void ApplyMotorTorque(float torque);
  void ApplyBrakeTorque(float torque);

  // Drive variants, one of which runs every physics step (the controller
  // picks by its one-side flags).
  void NormalDrive();
  void LeftOnlyWheels();
  void RightOnlyWheels();

  // Places the wheel model (see the class comment) and, for the full
  // alignment, steers, cambers and rolls it. A wheel without a model logs
  // an error and disables itself.
  void WheelAlign();
  void WheelAlignPosOnly();

  void Awake() override;
  void Update() override;  // aligns itself only when no controller does it

 private:
  bool AlignPosition(float dt);
  void ApplyOneSide(const OneSideDrive& d);

  Ref<WheelCollider> collider_;
  float compression_ = 0;
};

}  // namespace eng
