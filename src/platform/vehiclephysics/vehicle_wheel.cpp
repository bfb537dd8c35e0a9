#include "platform/vehiclephysics/vehicle_wheel.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehiclephysics/vehicle_controller.h"

namespace eng {

namespace {
// ABS acts only while the wheel rolls at least this fast (m/s); below it a
// held brake must hold fully (parking on a slope).
constexpr float kAssistMinSpeed = 1.f;
}  // namespace

WheelCollider* VehicleWheel::wheelCollider() const {
  if (collider_) return collider_.get();
  return gameObject() ? gameObject()->GetComponent<WheelCollider>() : nullptr;
}

void VehicleWheel::Awake() {
  collider_ = gameObject()->GetComponent<WheelCollider>();
  if (!collider_) collider_ = gameObject()->AddComponent<WheelCollider>();
}

void VehicleWheel::ApplyMotorTorque(float torque) {
  WheelCollider* wc = wheelCollider();
  if (!wc) return;
  float t = torque * powerMultiplier;
  WheelHit hit;
  VehicleController* c = carController.get();
  if (c && c->TCS && t != 0 && wc->GetGroundHit(hit)) {
    // Never more than the tyre can put down at its peak grip; a wheel that
    // already spins away gets half of that until it bites again.
    float grip = wc->forwardFriction.extremumValue * wc->forwardFriction.stiffness * hit.force * wc->effectiveRadius();
    float sign = t > 0 ? 1.f : -1.f;
    if (std::abs(t) > grip) t = sign * grip;
    if (hit.forwardSlip * sign > c->assists.tcsSlip) t *= 0.5f;
  }
  wc->motorTorque = t;
}

void VehicleWheel::ApplyBrakeTorque(float torque) {
  WheelCollider* wc = wheelCollider();
  if (!wc) return;
  float b = std::max(0.f, torque);
  WheelHit hit;
  VehicleController* c = carController.get();
  bool abs = c && c->ABS && b > 0;
  // The physics wheel holds the brake at the edge of grip on this step's
  // load; a wheel that still skids (a sudden bump in load) is let go of for
  // a step.
  wc->antiLock = abs;
  if (abs && wc->GetGroundHit(hit) && std::abs(wc->groundSpeed()) > kAssistMinSpeed) {
    float rolling = wc->groundSpeed() >= 0 ? 1.f : -1.f;
    if (hit.forwardSlip * rolling < -c->assists.absSlip) b = 0;
  }
  wc->brakeTorque = b;
}

void VehicleWheel::NormalDrive() {
  VehicleController* c = carController.get();
  WheelCollider* wc = wheelCollider();
  if (!c || !wc) return;
  float share = canPower ? NormalDriveShare(c->wheelType, corner, c->biasedWheelTorque) : 0.f;
  ApplyMotorTorque(c->engineWheelTorque() * share);
  ApplyBrakeTorque((canBrake ? c->brakeCommand() * brakingMultiplier : 0.f) + c->espBrake(corner));
  // The handbrake is a parking brake: ABS does not trim it.
  if (canHandbrake && c->handbrakeInput > 0) {
    wc->brakeTorque += c->handbrakeInput * c->handbrakeTorque * handbrakeMultiplier;
    wc->antiLock = false;
  }
}

void VehicleWheel::ApplyOneSide(const OneSideDrive& d) {
  VehicleController* c = carController.get();
  WheelCollider* wc = wheelCollider();
  if (!c || !wc) return;
  ApplyMotorTorque(d.driven ? c->engineWheelTorque() : 0.f);
  // The held side must stay held for the tractor to pivot on it.
  wc->brakeTorque = d.braked ? c->brakeTorque : 0.f;
  wc->antiLock = false;
}

void VehicleWheel::LeftOnlyWheels() {
  if (carController) ApplyOneSide(LeftOnlyDrive(carController->wheelType, corner));
}
void VehicleWheel::RightOnlyWheels() {
  if (carController) ApplyOneSide(RightOnlyDrive(carController->wheelType, corner));
}

bool VehicleWheel::AlignPosition(float dt) {
  WheelCollider* wc = wheelCollider();
  if (!wheelModel) {
    std::string tractor =
        carController ? carController->gameObject()->name() : transform()->root()->gameObject()->name();
    Log::Error(gameObject()->name() + " wheel of the " + tractor + " is missing wheel model. This wheel is disabled");
    SetEnabled(false);
    return false;
  }
  if (!wc) return false;
  const Transform* t = transform();
  vec3 up = t->up();
  vec3 pos = t->position();
  float travel = wc->suspensionDistance > 0 ? wc->suspensionDistance : 1e-3f;
  WheelHit hit;
  // In the air the wheel hangs at full extension.
  float target = 0;
  if (wc->GetGroundHit(hit)) target = 1.f - (glm::dot(pos - hit.point, up) - wc->radius * t->lossyScale().y) / travel;
  compression_ += (target - compression_) * std::clamp(dt * 50.f, 0.f, 1.f);
  if (!positionOverride) {
    vec3 p = pos + up * ((compression_ - 1.f) * travel) + up * offsetY;
    wheelModel->SetPosition(p);
  }
  return true;
}

void VehicleWheel::WheelAlignPosOnly() { AlignPosition(Time::deltaTime()); }

void VehicleWheel::WheelAlign() {
  if (!AlignPosition(Time::deltaTime())) return;
  WheelCollider* wc = wheelCollider();
  if (!wc || !wheelModel) return;
  // Camber tops the wheel outwards on either side.
  float camberZ = IsLeft(corner) ? camber : -camber;
  quat frame = transform()->rotation() * AngleAxis(wc->steerAngle, kUp) * AngleAxis(camberZ, kForward) *
               AngleAxis(wc->rotationAngle(), kRight);
  wheelModel->SetRotation(frame);
}

void VehicleWheel::Update() {
  if (!carController) WheelAlign();
}

}  // namespace eng
