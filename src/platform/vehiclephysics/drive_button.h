#pragma once
// On-screen driving controls: a pedal-like button whose input rises towards
// 1 while it is held and falls back to 0 when let go, and the base of the
// on-screen steering wheel that the driving buttons read. (The touch
// joystick is an input widget of its own, platform/input/touch_joystick.h.)
// Each can be shown or hidden with SetActive, which touches the control's
// object only when its state really changes.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/input/touch_joystick.h"
#include "platform/ui/event_system.h"

namespace eng {

class GameObject;

class DriveButton : public Component, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
 public:
  float input = 0;          // 0..1
  float sensitivity = 6.f;  // rise per second while held
  float gravity = 6.f;      // fall per second once let go
  bool pressing = false;
  Ref<GameObject> cachedObject;

  void SetActive(bool state);
  bool activeState();
  // Press or release from code (tests, automation); a touch does the same.
  void SetPressed(bool pressed) { pressing = pressed; }

  void OnPointerDown(ui::PointerEventData&) override { pressing = true; }
  void OnPointerUp(ui::PointerEventData&) override { pressing = false; }
  void Update() override;
  void OnDisable() override;
};

// What the driving buttons need of an on-screen steering wheel; the game's
// wheel control derives from it and publishes `input` every frame.
class SteeringWheelControl : public Component {
 public:
  float input = 0;  // -1 (left) .. 1 (right)
  Ref<GameObject> cachedObject;

  void SetActive(bool state);
  bool activeState();
};

}  // namespace eng
