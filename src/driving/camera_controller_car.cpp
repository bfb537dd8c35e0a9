#include "driving/camera_controller_car.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace game {

float CameraControllerCar::WrapAngle(float angle) {
  // A remainder rather than adding or taking 360 in a loop: a huge angle
  // wraps at once, and infinity or NaN cannot hang the frame.
  if (!std::isfinite(angle)) return 0.f;
  float a = std::fmod(angle, 360.f);  // (-360, 360)
  if (a > 180.f) a -= 360.f;
  if (a < -180.f) a += 360.f;
  return a;
}

void CameraControllerCar::Start() {
  defaultRotation = transform()->rotation();
  ResetRotation();
}

void CameraControllerCar::ResetRotation() {
  eng::vec3 e = eng::QuatToEuler(defaultRotation);
  tiltAngle = e.x;
  rotationAngle = e.y;
}

void CameraControllerCar::ChangeCamDistance(float addDistance) {
  offset.z = std::clamp(offset.z + addDistance, distanceLimit.x, distanceLimit.y);
}

void CameraControllerCar::LateUpdate() {
  if (!target) return;
  float dt = eng::Time::deltaTime();
  eng::vec3 targetPos = target->position();
  eng::vec3 targetUp = target->up();
  eng::vec3 right = transform()->right();

  rotationAngle += cameraInput.x * rotationSensivity * dt;
  rotationAngle = std::clamp(WrapAngle(rotationAngle), rotationLimit.x, rotationLimit.y);
  // Dragging up lowers the view.
  float pitch = tiltAngle - cameraInput.y * tiltSensivity * dt;
  tiltAngle = std::clamp(WrapAngle(pitch), tiltLimit.x, tiltLimit.y);

  eng::quat q = eng::EulerToQuat({tiltAngle, rotationAngle, 0.f});
  eng::vec3 pos = targetPos + targetUp * offset.y + right * offset.x + q * eng::vec3(0.f, 0.f, -offset.z);
  transform()->SetPositionAndRotation(pos, q);
}

}  // namespace game
