#include "platform/input/touch_joystick.h"

#include "platform/core/game_object.h"
#include "platform/input/virtual_axes.h"
#include "platform/ui/rect_transform.h"

namespace eng {

namespace {
ui::RectTransform* RectOf(GameObject* go) { return go ? go->GetComponent<ui::RectTransform>() : nullptr; }
}  // namespace

void TouchJoystick::SetActive(bool state) {
  if (!cachedObject) cachedObject = gameObject();
  if (cachedObject && cachedObject->activeSelf() != state) cachedObject->SetActive(state);
}

bool TouchJoystick::activeState() {
  if (!cachedObject) cachedObject = gameObject();
  return cachedObject && cachedObject->activeInHierarchy();
}

void TouchJoystick::MoveTo(vec2 screen) {
  ui::RectTransform* base = RectOf(gameObject());
  if (!base) return;
  // The base's own units, so the travel is the same at every screen size.
  Rect r = base->rect();
  vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  vec2 d = base->ScreenToLocal(screen) - centre;
  float len = glm::length(d);
  if (len > radius && len > 0) d *= radius / len;
  inputVector = radius > 0 ? d / radius : vec2(0.f);
  if (handle)
    if (ui::RectTransform* knob = RectOf(handle->gameObject())) knob->SetAnchoredPosition(d);
  Publish();
}

void TouchJoystick::Publish() {
  if (!publishAxes) return;
  VirtualAxes::SetAxis(VirtualAxes::kHorizontal, inputVector.x);
  VirtualAxes::SetAxis(VirtualAxes::kVertical, inputVector.y);
}

void TouchJoystick::Centre() {
  inputVector = vec2(0.f);
  if (handle)
    if (ui::RectTransform* knob = RectOf(handle->gameObject())) knob->SetAnchoredPosition(vec2(0.f));
  Publish();
}

void TouchJoystick::OnPointerDown(ui::PointerEventData& e) {
  // One finger owns the stick; a second one landing on it is ignored.
  if (held_) return;
  held_ = true;
  pointerId_ = e.pointerId;
  MoveTo(e.position);
}

void TouchJoystick::OnDrag(ui::PointerEventData& e) {
  if (held_ && e.pointerId == pointerId_) MoveTo(e.position);
}

void TouchJoystick::OnPointerUp(ui::PointerEventData& e) {
  if (!held_ || e.pointerId != pointerId_) return;
  held_ = false;
  Centre();
}

void TouchJoystick::OnDisable() {
  // Hidden with a finger on it (another controls mode): the stick is let go.
  if (held_ || inputVector != vec2(0.f)) {
    held_ = false;
    Centre();
  }
}

}  // namespace eng
