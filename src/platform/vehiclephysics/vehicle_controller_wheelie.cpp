// The wheelie: the front of the tractor lifts about a pivot while the
// wheelie button is held above 20 km/h, drawing on an energy gauge that
// empties in `wheelieMaxDuration` seconds and, once empty, has to refill
// completely before the next wheelie.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_wheel.h"

namespace eng {

namespace {
constexpr float kWheelieMinSpeed = 20.f;    // km/h; the lift starts only above it
constexpr float kWheelieFullAngle = -35.f;  // degrees of the pivot at full lift
}  // namespace

void VehicleController::InitWheelie() {
  chassisTrans = chassis ? chassis->transform() : nullptr;
  Transform* root = transform();
  Transform* offset = root->Find("ChassisOffset");
  wheelieChassisPivotTrans = offset ? offset : root;
  wheelFLOffset = wheelieChassisPivotTrans->Find("FL_WheelOffset");
  wheelFROffset = wheelieChassisPivotTrans->Find("FR_WheelOffset");
}

void VehicleController::OnUpdateWheelie() {
  float dt = Time::deltaTime();
  bool active = isWheeliePressed && speed > kWheelieMinSpeed && !isWheelieCoolingDown;
  float t;
  if (active) {
    if (wheelieMultiplier < 1.f) wheelieMultiplier += dt * wheelieStartSpeed;
    t = wheelieTimer - dt / wheelieMaxDuration;
    if (t <= 0) isWheelieCoolingDown = true;
  } else {
    wheelieMultiplier -= dt * wheelieStopSpeed;
    t = wheelieTimer + dt / wheelieMaxDuration;
    if (t >= 1) isWheelieCoolingDown = false;
  }
  wheelieTimer = std::clamp(t, 0.f, 1.f);
  wheelieMultiplier = std::clamp(wheelieMultiplier, 0.f, 1.f);
  rotAngle = wheelieMultiplier * kWheelieFullAngle;
  if (rotAngle < 0) {
    Wheelie();
    levelPosesLeft_ = 2;
  } else if (levelPosesLeft_ > 0) {
    // The front has come down: pose it level twice (each pose uses the
    // pivot angle the previous one left), or the body would stay tilted by
    // the last small angle of the descent.
    Wheelie(0.f);
    --levelPosesLeft_;
  }
}

void VehicleController::Wheelie() { Wheelie(rotAngle); }

void VehicleController::Wheelie(float angle) {
  Transform* pivot = wheelieChassisPivotTrans.get();
  Transform* body = chassisTrans.get();
  if (!pivot || !body) return;
  quat r = pivot->rotation();
  vec3 p = pivot->position();
  vec3 l = pivot->localPosition();
  body->SetPositionAndRotation(p + r * (-l), r);
  pivot->SetLocalRotation(EulerToQuat(vec3(angle, 0.f, 0.f)));
  if (wheelFLOffset && FrontLeftWheelTransform) FrontLeftWheelTransform->SetPosition(wheelFLOffset->position());
  if (wheelFROffset && FrontRightWheelTransform) FrontRightWheelTransform->SetPosition(wheelFROffset->position());
}

}  // namespace eng
