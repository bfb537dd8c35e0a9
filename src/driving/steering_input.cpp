#include "driving/steering_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {

void SteeringInput::Awake() {
  steeringWheelTexture = gameObject()->GetComponent<eng::ui::Image>();
  steeringWheelRect = gameObject()->GetComponent<eng::ui::RectTransform>();
  TakeCentre();
}

void SteeringInput::Start() {
  TakeCentre();
  steeringWheelCenterDeadZoneRadius *= steeringWheelCenterDeadZoneRadius;
}

void SteeringInput::TakeCentre() {
  if (steeringWheelRect) steeringWheelCenter = eng::vec2(steeringWheelRect->transform()->position());
}

float SteeringInput::GetSteeringWheelInput() const {
  return steeringWheelMaximumsteerAngle != 0 ? steeringWheelAngle / steeringWheelMaximumsteerAngle : 0.f;
}

float SteeringInput::FingerAngle(eng::vec2 point) const {
  eng::vec2 d = point - steeringWheelCenter;
  const eng::vec2 up(0.f, 1.f);
  float lengths = glm::length(d);  // times |up| = 1
  if (lengths < 1e-15f) return 0.f;
  float c = std::clamp(glm::dot(d, up) / lengths, -1.f, 1.f);
  return glm::degrees(std::acos(c));
}

void SteeringInput::OnPointerDown(eng::ui::PointerEventData& e) {
  // A second finger landing on a held wheel does not take it over.
  if (steeringWheelPressed && e.pointerId != pointerId_) return;
  pointerId_ = e.pointerId;
  // The wheel moves when the player resizes it or the screen turns; its
  // centre is taken again at every grab so the angle is measured from where
  // the wheel really is.
  TakeCentre();
  steeringWheelPressed = true;
  steeringWheelTouchPos = e.position;
  steeringWheelTempAngle = FingerAngle(e.position);
}

void SteeringInput::OnDrag(eng::ui::PointerEventData& e) {
  if (steeringWheelPressed && e.pointerId != pointerId_) return;
  steeringWheelTouchPos = e.position;
  if (steeringWheelPressed) SteeringControl();
}

void SteeringInput::SteeringControl() {
  float b = FingerAngle(steeringWheelTouchPos);
  steeringWheelNewAngle = b;
  eng::vec2 d = steeringWheelTouchPos - steeringWheelCenter;
  if (glm::dot(d, d) > steeringWheelCenterDeadZoneRadius) {
    if (steeringWheelTouchPos.x > steeringWheelCenter.x)
      steeringWheelAngle += b - steeringWheelTempAngle;
    else
      steeringWheelAngle -= b - steeringWheelTempAngle;
  }
  steeringWheelAngle = std::clamp(steeringWheelAngle, -steeringWheelMaximumsteerAngle, steeringWheelMaximumsteerAngle);
  steeringWheelTempAngle = b;
}

void SteeringInput::OnPointerUp(eng::ui::PointerEventData& e) {
  if (e.pointerId != pointerId_) return;
  steeringWheelPressed = false;
}

void SteeringInput::Update() {
  if (!steeringWheelPressed && steeringWheelAngle != 0) {
    if (steeringWheelResetPosSpeed > std::abs(steeringWheelAngle)) {
      // Centred this frame; the picture and `input` follow next frame.
      steeringWheelAngle = 0;
      return;
    }
    steeringWheelAngle = eng::MoveTowards(steeringWheelAngle, 0.f, steeringWheelResetPosSpeed);
  }
  // Only a real change turns the picture, so a wheel at rest costs the UI nothing.
  if (steeringWheelRect && steeringWheelAngle != shownAngle_) {
    steeringWheelRect->transform()->SetEulerAngles({0.f, 0.f, -steeringWheelAngle});
    shownAngle_ = steeringWheelAngle;
  }
  input = GetSteeringWheelInput();
}

void SteeringInput::OnDisable() {
  steeringWheelPressed = false;
  input = 0;
}

}  // namespace game
