#pragma once
// The on-screen steering wheel: an image the player grabs and turns. The
// finger's angle is measured from straight up on each side of the wheel's
// centre, so circling the wheel keeps adding up; the wheel stops at
// `steeringWheelMaximumsteerAngle`, springs back by a fixed step every
// frame once let go, and publishes angle / maximum as `input` (-1..1),
// which the on-screen driving buttons add into the tractor's steering.
//
// Put it on the wheel's image object (a UI object under a canvas). Only the
// finger that grabbed the wheel turns it, so another finger can hold a
// pedal or press a button meanwhile.

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"
#include "platform/vehiclephysics/drive_button.h"

namespace eng::ui {
class Image;
class RectTransform;
}  // namespace eng::ui

namespace game {

class SteeringInput final : public eng::SteeringWheelControl,
                            public eng::ui::IPointerDownHandler,
                            public eng::ui::IPointerUpHandler,
                            public eng::ui::IDragHandler,
                            public eng::ui::IInitializePotentialDragHandler {
 public:
  eng::Ref<eng::ui::Image> steeringWheelTexture;  // found on the same object
  // `input` (angle / maximum, -1..1) and `cachedObject` come from SteeringWheelControl.
  float steeringWheelAngle = 0;                 // degrees, positive turns right
  float steeringWheelMaximumsteerAngle = 270;   // degrees
  float steeringWheelResetPosSpeed = 20;        // degrees per frame once let go
  float steeringWheelCenterDeadZoneRadius = 5;  // pixels; squared before the first frame
  eng::Ref<eng::ui::RectTransform> steeringWheelRect;
  float steeringWheelTempAngle = 0;  // finger angle at the previous event, degrees
  float steeringWheelNewAngle = 0;   // finger angle at the latest event, degrees
  bool steeringWheelPressed = false;
  eng::vec2 steeringWheelCenter{0.f};    // screen pixels
  eng::vec2 steeringWheelTouchPos{0.f};  // screen pixels

  float GetSteeringWheelInput() const;
  // Unsigned angle in degrees (0..180) between straight up and `point` seen
  // from the wheel's centre.
  float FingerAngle(eng::vec2 point) const;

  void OnPointerDown(eng::ui::PointerEventData& e) override;
  void OnPointerUp(eng::ui::PointerEventData& e) override;
  void OnDrag(eng::ui::PointerEventData& e) override;
  // The wheel turns from the first pixel the finger moves.
  void OnInitializePotentialDrag(eng::ui::PointerEventData& e) override { e.useDragThreshold = false; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void TakeCentre();
  void SteeringControl();
  int pointerId_ = 0;
  float shownAngle_ = 0;  // the angle the picture is turned to
};

}  // namespace game
