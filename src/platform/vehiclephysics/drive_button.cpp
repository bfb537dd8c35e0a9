/*
 * Moves a held button's input gradually between 0 and 1, and switches controls on or off through a
 * cached object reference.
 */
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
// Reports visibility including parents, whereas SetObjectActive compares the object's own flag.
bool ObjectActive(Ref<GameObject>& cache, Component* self) {
  if (!cache) cache = self->gameObject();
  return cache && cache->activeInHierarchy();
}
}  // namespace

void DriveButton::SetActive(bool state) { SetObjectActive(cachedObject, this, state); }
bool DriveButton::activeState() { return ObjectActive(cachedObject, this); }

void DriveButton::Update() {
  float dt = Time::deltaTime();
  // At sensitivity 6 and a 0.02 s frame, input rises by 0.12. MoveTowards stops at the target, so
  // it never overshoots.
  input = pressing ? MoveTowards(input, 1.f, sensitivity * dt) : MoveTowards(input, 0.f, gravity * dt);
}

void DriveButton::OnDisable() {
  // Without this, a button disabled while held would resume as pressed.
  pressing = false;
  input = 0;
}

void SteeringWheelControl::SetActive(bool state) { SetObjectActive(cachedObject, this, state); }
bool SteeringWheelControl::activeState() { return ObjectActive(cachedObject, this); }

}  // namespace eng
