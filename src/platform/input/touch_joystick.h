#pragma once
// A thumb stick on the screen. Put it on the stick's base (a UI object with
// a graphic that takes taps); `handle` is the knob, a child of the base.
// While a finger holds it the knob follows the finger, at most `radius`
// canvas units from the base's centre, and the stick's position (-1..1 on
// each axis, y up) is published as the virtual axes "Horizontal" and
// "Vertical"; letting go centres the knob and publishes 0. The driving
// controls read it in their joystick mode, and RotateObject turns objects
// with it.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"

namespace eng {

class GameObject;

class TouchJoystick final : public Component,
                            public ui::IPointerDownHandler,
                            public ui::IPointerUpHandler,
                            public ui::IDragHandler,
                            public ui::IInitializePotentialDragHandler {
 public:
  float radius = 90.f;      // canvas units of knob travel
  bool publishAxes = true;  // write "Horizontal" / "Vertical"
  vec2 inputVector{0.f};    // -1..1 each
  Ref<Transform> handle;    // the knob (moved with the drag)
  Ref<GameObject> cachedObject;

  float inputHorizontal() const { return inputVector.x; }
  float inputVertical() const { return inputVector.y; }
  bool held() const { return held_; }
  void SetActive(bool state);
  bool activeState();

  void OnPointerDown(ui::PointerEventData& e) override;
  void OnPointerUp(ui::PointerEventData& e) override;
  void OnDrag(ui::PointerEventData& e) override;
  void OnInitializePotentialDrag(ui::PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDisable() override;

 private:
  void MoveTo(vec2 screen);
  void Publish();
  void Centre();
  bool held_ = false;
  int pointerId_ = 0;
};

}  // namespace eng
