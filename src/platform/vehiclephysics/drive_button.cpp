#include "platform/vehiclephysics/drive_button.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace eng {

namespace {
void SetObjectActive(Ref<GameObject>& cache, Component* self, bool state) {
  if (!cache) cache = self->gameObject();
  if (cache && cache->activeSelf() != state) cache->SetActive(state);
}
bool ObjectActive(Ref<GameObject>& cache, Component* self) {
  if (!cache) cache = self->gameObject();
  return cache && cache->activeInHierarchy();
}
}  // namespace

void DriveButton::SetActive(bool state) { SetObjectActive(cachedObject, this, state); }
bool DriveButton::activeState() { return ObjectActive(cachedObject, this); }

void DriveButton::Update() {
  float dt = Time::deltaTime();
  input = pressing ? MoveTowards(input, 1.f, sensitivity * dt) : MoveTowards(input, 0.f, gravity * dt);
}

void DriveButton::OnDisable() {
  pressing = false;
  input = 0;
}

void TouchJoystick::SetActive(bool state) { SetObjectActive(cachedObject, this, state); }
bool TouchJoystick::activeState() { return ObjectActive(cachedObject, this); }

void TouchJoystick::OnPointerDown(ui::PointerEventData& e) {
  centre_ = e.position;
  inputVector = vec2(0.f);
}

void TouchJoystick::OnDrag(ui::PointerEventData& e) {
  vec2 d = e.position - centre_;
  float len = glm::length(d);
  if (len > radius) d *= radius / len;
  inputVector = radius > 0 ? d / radius : vec2(0.f);
  if (handle)
    if (auto* rt = handle->gameObject()->GetComponent<ui::RectTransform>()) rt->SetAnchoredPosition(d);
}

void TouchJoystick::OnPointerUp(ui::PointerEventData&) {
  inputVector = vec2(0.f);
  if (handle)
    if (auto* rt = handle->gameObject()->GetComponent<ui::RectTransform>()) rt->SetAnchoredPosition(vec2(0.f));
}

void TouchJoystick::OnDisable() { inputVector = vec2(0.f); }

void SteeringWheelControl::SetActive(bool state) { SetObjectActive(cachedObject, this, state); }
bool SteeringWheelControl::activeState() { return ObjectActive(cachedObject, this); }

}  // namespace eng
