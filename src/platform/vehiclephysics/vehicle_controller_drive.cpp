// The physics-step half of the controller: pedals and gears to engine
// torque at the wheels, the top-speed governor, steering and the assists.

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_settings.h"
#include "platform/vehiclephysics/vehicle_wheel.h"

namespace eng {

namespace {
constexpr float kAutoReverseSpeed = 3.f;  // km/h under which holding the brake selects reverse
}

void VehicleController::Drive(float dt) {
  Rigidbody* rb = rigid();
  const VehicleSettings& settings = VehicleSettings::Instance();
  vec3 v = rb->velocity();
  vec3 fwd = transform()->forward();
  float forwardSpeed = glm::dot(v, fwd);  // m/s, negative backwards
  speed = glm::length(v) * 3.6f;

  float gas = std::clamp(gasInput, 0.f, 1.f);
  float pedal = std::clamp(brakeInput, 0.f, 1.f);
  bool automatic = settings.automaticGear && !semiAutomaticGear;

  // Automatic reverse: at a standstill the brake pedal selects reverse and
  // the gas pedal forward; in reverse the two pedals swap roles.
  if (settings.autoReverse && !changingGear && !semiAutomaticGear) {
    if (direction == 1 && pedal > 0.5f && gas < 0.1f && speed < kAutoReverseSpeed && forwardSpeed < 0.5f)
      StartGearChange(-1);
    else if (direction == -1 && gas > 0.5f && pedal < 0.1f && speed < kAutoReverseSpeed && forwardSpeed > -0.5f)
      StartGearChange(0);
  }
  float throttle = gas, brake = pedal;
  if (settings.autoReverse && !semiAutomaticGear && direction == -1) std::swap(throttle, brake);
  if (!engineRunning) throttle = 0;

  // Top-speed governor: the throttle fades out over the last few km/h, and
  // a tractor over its limit (the limit was lowered, or downhill) is braked
  // back to it.
  float governor = maxspeed > 0 ? std::clamp((maxspeed - speed) / assists.governorBand, 0.f, 1.f) : 0.f;
  float over = speed - maxspeed;
  float overspeedBrake = over > 1.f ? std::clamp((over - 1.f) / 6.f, 0.f, 0.8f) : 0.f;
  throttle_ = throttle * governor;

  // Engine revs follow the driven wheels through the gears.
  float ratio = OverallRatio(gearbox, currentGear, direction);
  float wheelRpm = 0, drivenRadius = 0;
  int driven = 0;
  for (VehicleWheel* w : AllWheels()) {
    if (NormalDriveShare(wheelType, w->corner, biasedWheelTorque) <= 0) continue;
    if (WheelCollider* wc = w->wheelCollider()) {
      wheelRpm += wc->rpm();
      drivenRadius += wc->effectiveRadius();
      ++driven;
    }
  }
  if (driven) {
    wheelRpm /= driven;
    drivenRadius /= driven;
  }
  float coupledRpm = std::max(0.f, wheelRpm * direction) * ratio;
  // What the road speed alone would give: the gearbox shifts on this, so a
  // spinning wheel does not make it hunt up and down the gears.
  float roadRpm = drivenRadius > 0 ? std::max(0.f, forwardSpeed * direction) / drivenRadius * 9.5493f * ratio : 0.f;
  bool engaged = !NGear && !changingGear;
  engineState_.running = engineRunning;
  engineState_.UpdateRpm(engine, throttle_, engaged, coupledRpm, dt);
  engineRPM = engineState_.rpm;

  float flywheel = engaged ? engineState_.Torque(engine, throttle_) : 0.f;
  // Closed throttle in gear: the engine holds the tractor back a little.
  if (engaged && engineRunning && throttle_ < 0.05f && coupledRpm > engine.minEngineRPM)
    flywheel -= engine.engineBrakeTorque *
                std::clamp((coupledRpm - engine.minEngineRPM) / (engine.maxEngineRPM - engine.minEngineRPM), 0.f, 1.f);
  engineWheelTorque_ = flywheel * ratio * gearbox.efficiency * float(direction);
  brakeCommand_ = (brake + overspeedBrake) * brakeTorque;

  if (automatic && direction == 1 && engaged && !changingGear) {
    int shift = AutomaticShift(gearbox, std::min(coupledRpm, roadRpm), currentGear, throttle, engine.maxEngineRPM);
    if (shift != 0) StartGearChange(currentGear + shift);
  }

  UpdateSteering(dt);
  UpdateAssists(dt);

  // Each wheel picks its drive for this step.
  for (VehicleWheel* w : AllWheels()) {
    if (!w->isActiveAndEnabled()) continue;
    if (leftWheelOnly)
      w->LeftOnlyWheels();
    else if (rightWheelOnly)
      w->RightOnlyWheels();
    else
      w->NormalDrive();
  }
}

void VehicleController::UpdateSteering(float dt) {
  float t = std::clamp(speed / std::max(1.f, steering.highspeedsteerAngleAtspeed), 0.f, 1.f);
  float lock = steering.steerAngle + (steering.highspeedsteerAngle - steering.steerAngle) * t;
  float target = std::clamp(steerInput, -1.f, 1.f) * lock;
  steerAngle = MoveTowards(steerAngle, target, steering.steeringSpeed * steering.steerAngle * dt);

  float innerSign = steerAngle >= 0 ? 1.f : -1.f;  // positive turns right: the right wheel is inside
  float centre = std::abs(steerAngle);
  float inner = centre, outer = centre;
  if (steering.ackermann && centre > 0.01f) {
    float radius = wheelbase_ / std::tan(glm::radians(centre));
    inner = glm::degrees(std::atan(wheelbase_ / std::max(0.1f, radius - frontTrack_ * 0.5f)));
    outer = glm::degrees(std::atan(wheelbase_ / (radius + frontTrack_ * 0.5f)));
  }
  for (VehicleWheel* w : AllWheels()) {
    WheelCollider* wc = w->wheelCollider();
    if (!wc) continue;
    if (!w->canSteer) {
      wc->steerAngle = 0;
      continue;
    }
    bool rightSide = !IsLeft(w->corner);
    bool isInner = (innerSign > 0) == rightSide;
    wc->steerAngle = innerSign * (isInner ? inner : outer) * w->steeringMultiplier;
  }
}

void VehicleController::UpdateAssists(float /*dt*/) {
  for (float& b : espBrake_) b = 0;
  Rigidbody* rb = rigid();
  if (!rb) return;
  vec3 up = transform()->up();
  float yawRate = glm::dot(rb->angularVelocity(), up);  // rad/s, positive turning right
  float forwardSpeed = glm::dot(rb->velocity(), transform()->forward());
  float wanted = forwardSpeed * std::tan(glm::radians(steerAngle)) / wheelbase_;
  float excess = yawRate - wanted;
  // Pivot turns on one side's brakes and handbrake slides are the driver's
  // intent; the assists leave them alone.
  bool intended = leftWheelOnly || rightWheelOnly || handbrakeInput > 0.1f;
  if (intended || speed < 10.f) return;

  if (ESP && std::abs(excess) > assists.espThreshold) {
    bool oversteer = std::abs(yawRate) > std::abs(wanted);
    bool turningRight = (oversteer ? yawRate : wanted) > 0;
    // Oversteer: brake the outer front wheel; understeer: the inner rear.
    WheelCorner c = oversteer ? (turningRight ? WheelCorner::FrontLeft : WheelCorner::FrontRight)
                              : (turningRight ? WheelCorner::RearRight : WheelCorner::RearLeft);
    float amount = std::clamp((std::abs(excess) - assists.espThreshold) * 2.f, 0.f, 1.f);
    espBrake_[static_cast<int>(c)] = amount * assists.espStrength * brakeTorque;
  }
  if (steeringHelper && std::abs(yawRate) > std::abs(wanted) && std::abs(excess) > 0.05f) {
    // Take a little of the yaw the steering did not ask for out each step.
    vec3 w = rb->angularVelocity();
    rb->SetAngularVelocity(w - up * (excess * assists.steeringHelperStrength));
  }
}

}  // namespace eng
