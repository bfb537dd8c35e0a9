#include "driving/cam_touch_pad.h"

#include <algorithm>

#include "driving/camera_controller_car.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/vehiclephysics/vehicle_camera.h"

namespace game {

namespace {
bool Has(ControlMovementDirection set, ControlMovementDirection axis) {
  return (static_cast<int>(set) & static_cast<int>(axis)) != 0;
}
}  // namespace

eng::vec2& CamTouchPad::look() {
  if (cameraController) return cameraController->cameraInput;
  none_ = eng::vec2(0.f);
  return none_;
}

void CamTouchPad::OnDrag(eng::ui::PointerEventData& e) {
  if (isTouchCount2) return;
  eng::vec2& in = look();
  if (Has(ControlMoveAxis, ControlMovementDirection::Horizontal)) in.x = e.delta.x;
  if (Has(ControlMoveAxis, ControlMovementDirection::Vertical)) in.y = e.delta.y;
  _lastDragFrameNumber = static_cast<int>(eng::Time::frameCount());
  if (chaseCamera && chaseCamera->cameraMode == eng::VehicleCamera::CameraMode::TPS) chaseCamera->OnDrag(e.delta);
}

void CamTouchPad::OnPointerDown(eng::ui::PointerEventData& e) {
  if (std::find(fingers_.begin(), fingers_.end(), e.pointerId) == fingers_.end()) fingers_.push_back(e.pointerId);
  _isCurrentlyTweaking = true;
  OnDrag(e);
}

void CamTouchPad::OnPointerUp(eng::ui::PointerEventData& e) {
  std::erase(fingers_, e.pointerId);
  _isCurrentlyTweaking = false;
  if (!PreserveInertia) look() = eng::vec2(0.f);
}

void CamTouchPad::OnScroll(eng::ui::PointerEventData& e) {
  // Rolling the wheel away from the player brings the camera closer.
  if (cameraController) cameraController->ChangeCamDistance(-e.scrollDelta.y * scrollZoomStep);
}

void CamTouchPad::Update() {
  float dt = eng::Time::deltaTime();
  int frame = static_cast<int>(eng::Time::frameCount());
  eng::vec2& in = look();
  if (_isCurrentlyTweaking && _lastDragFrameNumber < frame - 2) in = eng::vec2(0.f);  // the finger rests
  if (PreserveInertia && !_isCurrentlyTweaking) {
    float f = std::clamp(Friction * dt, 0.f, 1.f);
    in.x = eng::Lerp(in.x, 0.f, f);
    in.y = eng::Lerp(in.y, 0.f, f);
  }
  if (usePinchZoom) PinchStep(dt);
}

void CamTouchPad::OnDisable() {
  // Hidden under a finger (the pause panel opened): the fingers are gone for it.
  fingers_.clear();
  _isCurrentlyTweaking = false;
  isDraging = isTouchCount2 = false;
}

void CamTouchPad::PinchStep(float dt) {
  // Only fingers that went down on the pad count: a thumb on a pedal and
  // another turning the steering wheel are two touches as well, and must
  // neither zoom the camera nor freeze its drags.
  const eng::Touch* pair[2] = {nullptr, nullptr};
  int count = 0;
  for (const eng::Touch& t : eng::Input::touches()) {
    if (std::find(fingers_.begin(), fingers_.end(), t.fingerId) == fingers_.end()) continue;
    if (count < 2) pair[count] = &t;
    ++count;
  }
  if (count != 2) {
    isDraging = false;
    isTouchCount2 = false;
    return;
  }
  if (pair[0]->phase == eng::TouchPhase::Moved && pair[1]->phase == eng::TouchPhase::Moved) {
    if (!isDraging) lastDist = glm::distance(pair[0]->position, pair[1]->position);
    float d = glm::distance(pair[0]->position, pair[1]->position);
    touchDist = lastDist - d;
    if (cameraController) cameraController->ChangeCamDistance((lastDist - d) * pinchSpeed * dt);
    lastDist = d;
    isDraging = true;
  }
  isTouchCount2 = true;
}

}  // namespace game
