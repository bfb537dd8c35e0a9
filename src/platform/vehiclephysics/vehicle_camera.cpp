/*
 * Turns the state of one VehicleController into a camera pose and a field of view, once per
 * LateUpdate. Drags and knocks arrive through OnDrag and Shake, which store only orbit angles and
 * a shake amount; the view chosen by cameraMode reads them later. Switching view or car goes
 * through ResetCamera, which makes the chase view start from its wanted yaw and height instead of
 * gliding there from the old ones. ChaseUpdate relies on LateUpdate having found a car first.
 */
#include "platform/vehiclephysics/vehicle_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_scene_manager.h"

namespace eng {

namespace {
// Moves along the difference DeltaAngle gives instead of subtracting raw angles. The clamp keeps a
// long frame, where damping times dt exceeds 1, from overshooting.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * std::clamp(t, 0.f, 1.f); }
// Zero degrees is world +Z and 90 is +X, hence x before z in atan2.
float YawOf(vec3 forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }
}  // namespace

void VehicleCamera::Start() {
  if (orbitCamera) orbitCamera->SetEnabled(cameraMode == CameraMode::ORBIT);
  if (VehicleSceneManager* m = VehicleSceneManager::Instance()) m->RegisterCamera(this);
}

// Setting the same car again returns early, so the orbit and the smoothing survive repeated calls.
void VehicleCamera::SetTarget(VehicleController* car) {
  if (playerCar.get() == car) return;
  playerCar = car;
  ResetCamera();
}

void VehicleCamera::ResetCamera() {
  initialised_ = false;
  orbitX = orbitY = 0;
  orbitIdle_ = 0;
  shake_ = 0;
}

void VehicleCamera::ChangeCamera() {
  // Without an orbit camera the cycle wraps one earlier: from TOP, (2 + 1) % 3 gives 0, which is
  // TPS.
  int modes = orbitCamera ? 4 : 3;
  SetCameraMode(static_cast<CameraMode>((static_cast<int>(cameraMode) + 1) % modes));
}

void VehicleCamera::SetCameraMode(CameraMode mode) {
  if (mode == CameraMode::ORBIT && !orbitCamera) mode = CameraMode::TPS;
  cameraMode = mode;
  if (orbitCamera) orbitCamera->SetEnabled(mode == CameraMode::ORBIT);
  ResetCamera();
}

void VehicleCamera::OnDrag(vec2 delta) {
  if (!useOrbitInTPSCameraMode) return;
  orbitX += delta.x * orbitXSpeed;
  // Pitch is limited to -10..50 degrees, while yaw is free to grow. At the default speed a drag of
  // 100 pixels in y changes the pitch by 15 degrees.
  orbitY = std::clamp(orbitY - delta.y * orbitYSpeed, -10.f, 50.f);
  // Restarts the wait in ChaseUpdate, so an orbit still being dragged is not cleared.
  orbitIdle_ = 0;
}

// A knock of 5 m/s gives 0.2, and 12.5 m/s reaches the cap of 0.5. Taking the larger value keeps a
// light bump from cutting a strong shake short.
void VehicleCamera::Shake(float impact) { shake_ = std::max(shake_, std::clamp(impact * 0.04f, 0.f, 0.5f)); }

void VehicleCamera::ChaseUpdate(float dt) {
  VehicleController* car = playerCar.get();
  Transform* target = car->transform();
  vec3 fwd = target->forward();
  Rigidbody* rb = car->rigid();
  vec3 velocity = rb ? rb->velocity() : vec3(0.f);
  float forwardSpeed = glm::dot(velocity, fwd);

  float wantedYaw;
  if (adaptiveCamera) {
    // Reverse gear alone is not enough: the tractor must also roll backwards faster than 0.5 m/s,
    // so the view does not swing round at a standstill.
    bool reversing = car->direction == -1 && forwardSpeed < -0.5f;
    if (reversing != lastReversing_) orbitX = orbitY = 0;  // a change of direction forgets the orbit
    lastReversing_ = reversing;
    wantedYaw = YawOf(fwd) + (reversing ? 180.f : 0.f);
    orbitIdle_ += dt;
    if (orbitIdle_ >= orbitResetTime && car->speed >= orbitResetSpeed) orbitX = orbitY = 0;
  } else {
    // lastReversing_ is not updated in this branch, so the fixed heading keeps the side that the
    // adaptive view last used.
    wantedYaw = lastReversing_ ? 180.f : 0.f;
  }
  wantedYaw += orbitX;
  float wantedHeight = target->position().y + TPSHeight;
  // After a reset yaw and height jump to their targets, which leaves the smoothing below nothing
  // to do on that frame.
  if (!initialised_) {
    yaw_ = wantedYaw;
    height_ = wantedHeight;
    initialised_ = true;
  }
  yaw_ = LerpAngle(yaw_, wantedYaw, TPSRotationDamping * dt);
  height_ += (wantedHeight - height_) * std::clamp(TPSHeightDamping * dt, 0.f, 1.f);

  // Lean into turns with the sideways acceleration.
  vec3 accel = dt > 0 ? (velocity - lastVelocity_) / dt : vec3(0.f);
  lastVelocity_ = velocity;
  float sideways = glm::dot(accel, target->right());
  // With the default settings 4 m/s^2 asks for 6 degrees, and 8 m/s^2 or more holds the limit of
  // 12.
  float wantedTilt = std::clamp(sideways * TPSTiltMultiplier, -TPSTiltMaximum, TPSTiltMaximum);
  tilt_ += (wantedTilt - tilt_) * std::clamp(dt * 2.f, 0.f, 1.f);

  vec3 aim = target->position();
  if (adaptiveCamera && car->FrontLeftWheelTransform)
    aim += fwd * glm::distance(target->position(), car->FrontLeftWheelTransform->position());
  aim.y += 1.2f;

  quat heading = AngleAxis(yaw_, kUp) * AngleAxis(orbitY, kRight);
  vec3 pos = target->position() - heading * kForward * TPSDistance;
  // height_ trails the tractor and already includes TPSHeight. An orbit pitch of 30 degrees at 9
  // metres adds 4.5 metres to it; the larger of the two heights wins.
  pos.y = std::max(pos.y, height_ + std::sin(glm::radians(orbitY)) * TPSDistance);

  // Keep the tractor in view: pull in in front of whatever is in the way.
  if (PhysicsSystem* sys = PhysicsSystem::Get())
    if (PhysicsWorld* w = sys->WorldFor(gameObject()->scene())) {
      vec3 dir = pos - aim;
      float len = glm::length(dir);
      RaycastHit hit;
      // The length test also guards the division by len. A hit puts the camera 0.3 metres back
      // along the ray and 0.2 metres off the surface.
      if (len > 0.1f && w->Raycast(aim, dir, len, hit, kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, rb))
        pos = hit.point - dir / len * 0.3f + hit.normal * 0.2f;
    }
  if (shake_ > 0) {
    // Its own noise, so a knock never shifts the game's random sequence.
    shakeSeed_ = shakeSeed_ * 1664525u + 1013904223u;
    // Takes ten bits, 0..1023, and maps them to -1..1. Shifts of 0, 10 and 20 give each axis its
    // own bits from one seed.
    auto unit = [&](int shift) { return float((shakeSeed_ >> shift) & 1023u) / 511.5f - 1.f; };
    pos += vec3(unit(0), unit(10), unit(20)) * shake_;
    // Fades by 1.5 per second, so the strongest shake of 0.5 lasts a third of a second.
    shake_ = std::max(0.f, shake_ - dt * 1.5f);
  }
  quat look = LookRotation(aim - pos, kUp) * AngleAxis(tilt_, kForward);
  transform()->SetPositionAndRotation(pos, look);
  fov_ =
      TPSMinimumFOV + (TPSMaximumFOV - TPSMinimumFOV) * std::clamp(car->speed / std::max(1.f, car->maxspeed), 0.f, 1.f);
}

void VehicleCamera::LateUpdate() {
  if (!playerCar)
    if (VehicleSceneManager* m = VehicleSceneManager::Instance())
      if (m->activePlayerVehicle) SetTarget(m->activePlayerVehicle.get());
  VehicleController* car = playerCar.get();
  if (!car) return;
  float dt = Time::deltaTime();
  // Desktop: drag with the right mouse button to orbit.
  vec2 mouse = Input::mousePosition();
  // The frame of the press is skipped, so movement made before the button went down does not turn
  // the view.
  if (Input::GetMouseButton(1) && !Input::GetMouseButtonDown(1)) OnDrag(mouse - lastMouse_);
  lastMouse_ = mouse;

  Transform* target = car->transform();
  switch (cameraMode) {
    case CameraMode::TPS:
      ChaseUpdate(dt);
      break;
    case CameraMode::FPS:
      transform()->SetPositionAndRotation(
          target->TransformPoint(FPSOffset),
          target->rotation() * AngleAxis(orbitX, kUp) * AngleAxis(6.f + orbitY, kRight));
      fov_ = 70.f;
      break;
    case CameraMode::TOP: {
      vec3 p = target->position() + vec3(0, TOPHeight, 0);
      // Only the heading is taken, so pitch and roll of the tractor do not tilt the top view.
      quat yaw = AngleAxis(YawOf(target->forward()), kUp);
      transform()->SetPositionAndRotation(p, yaw * AngleAxis(90.f, kRight));
      fov_ = 55.f;
      break;
    }
    case CameraMode::ORBIT:
      fov_ = 60.f;  // the orbit component places the camera
      break;
  }
  if (Camera* cam = gameObject()->GetComponent<Camera>()) cam->fieldOfView = fov_;
}

}  // namespace eng
