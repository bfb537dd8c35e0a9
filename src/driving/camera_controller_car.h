#pragma once
// A camera that orbits a target at a zoomable distance: yaw and pitch come
// from `cameraInput` (the look input the camera touch pad writes), the
// camera sits `offset.z` behind the orbit point, raised along the target's
// up axis by `offset.y` and moved sideways along its own right axis by
// `offset.x`. It is the orbit view in the driving camera's cycle; put it on
// the camera object, disabled, and hand it to VehicleCamera::orbitCamera.
// Runs after movement, so it follows the tractor's final pose each frame.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {
class Transform;
}

namespace game {

class CameraControllerCar final : public eng::Component {
 public:
  eng::Ref<eng::Transform> target;
  eng::vec3 offset{0.f, 0.f, 5.f};         // x sideways, y up, z distance behind (metres)
  eng::vec2 tiltLimit{-50.f, 50.f};        // pitch clamp, degrees
  eng::vec2 rotationLimit{-180.f, 180.f};  // yaw clamp, degrees
  float rotationSensivity = 5.f;           // yaw degrees per input unit per second
  float tiltSensivity = 3.f;               // pitch degrees per input unit per second
  float rotationAngle = 0;                 // degrees
  float tiltAngle = 0;                     // degrees
  eng::vec2 cameraInput{0.f};              // written by the touch pad
  eng::quat defaultRotation{1, 0, 0, 0};   // the rotation it started with
  eng::vec2 distanceLimit{2.f, 8.f};       // clamp of offset.z, metres

  // Yaw and pitch back to the start rotation (each 0..360, wrapped on the next frame).
  void ResetRotation();
  // Zoom: offset.z moves by addDistance within distanceLimit.
  void ChangeCamDistance(float addDistance);
  // Into [-180, 180]. A non-finite angle (a broken input) is taken as 0.
  static float WrapAngle(float angle);

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
