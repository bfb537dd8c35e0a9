#pragma once
// The driving camera: a chase view behind the tractor (distance, height,
// damping, a roll that leans into turns, a shake on hard knocks, pulled in
// when something blocks the view) that the player may orbit by dragging; an
// in-cab view; and a top view. ChangeCamera cycles them. Put it on the
// object that carries the render Camera. A game may add a view of its own
// to the cycle (a free orbit around the tractor): `orbitCamera` is a
// component on the same object that places the camera itself; it is
// enabled only while the cycle is on the orbit view, and this component
// then leaves the camera alone.
//
// With `adaptiveCamera` the chase view follows the tractor's heading (and
// turns round while it reverses) and forgets a dragged orbit after it has
// been left alone for two seconds at 25 km/h or more; without it the view
// keeps a fixed world heading and keeps the orbit.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {

class VehicleController;

class VehicleCamera final : public Component {
 public:
  enum class CameraMode { TPS = 0, FPS = 1, TOP = 2, ORBIT = 3 };

  CameraMode cameraMode = CameraMode::TPS;
  Ref<VehicleController> playerCar;
  Ref<Component> orbitCamera;  // optional fourth view, see above

  // --- chase ---
  float TPSDistance = 9.f;                           // metres behind
  float TPSHeight = 3.2f;                            // metres above the tractor's origin
  float TPSHeightDamping = 4.f;                      // per second
  float TPSRotationDamping = 3.f;                    // per second
  float TPSTiltMaximum = 12.f;                       // degrees of roll into a turn
  float TPSTiltMultiplier = 1.5f;                    // degrees per m/s^2 of sideways acceleration
  float TPSMinimumFOV = 52.f, TPSMaximumFOV = 64.f;  // degrees, by speed
  bool adaptiveCamera = true;
  bool useOrbitInTPSCameraMode = true;
  float orbitXSpeed = 0.25f, orbitYSpeed = 0.15f;  // degrees per pixel dragged
  float orbitResetTime = 2.f;                      // seconds an untouched orbit waits before it is cleared
  float orbitResetSpeed = 25.f;                    // km/h needed for that
  float orbitX = 0, orbitY = 0;                    // degrees the player dragged in
  // --- in-cab and top ---
  vec3 FPSOffset{0.f, 2.05f, -1.05f};  // local to the tractor: the driver's eyes
  float TOPHeight = 28.f;

  void ChangeCamera();
  // Straight to one view (ORBIT only when an orbit camera is set).
  void SetCameraMode(CameraMode mode);
  void ResetCamera();
  void SetTarget(VehicleController* car);
  // Orbit by a drag (pixels).
  void OnDrag(vec2 delta);
  // A knock of this size (m/s) shakes the chase view.
  void Shake(float impact);
  float fieldOfView() const { return fov_; }

  void Start() override;
  void LateUpdate() override;

 private:
  void ChaseUpdate(float dt);
  float yaw_ = 0, height_ = 0;
  bool initialised_ = false;
  bool lastReversing_ = false;
  float orbitIdle_ = 0;
  float tilt_ = 0;
  float shake_ = 0;
  vec3 lastVelocity_{0.f};
  float fov_ = 60.f;
  uint32_t shakeSeed_ = 12345u;
  vec2 lastMouse_{0.f};
};

}  // namespace eng
