#pragma once
// An invisible touch area behind the driving controls that turns drags
// into look input for the orbit camera: the drag's movement becomes the
// camera's `cameraInput` (optionally one axis only), a finger resting for
// more than two frames stops it, and after release the input either stops
// or, with `PreserveInertia`, fades out at `Friction` per second. Two
// fingers on the pad pinch to zoom (and block drags until a finger
// lifts); on a desktop the mouse wheel over the pad zooms too.
//
// Put it on a full-screen UI object under every control, with a graphic
// that takes taps (transparent). `chaseCamera`, when set, also takes the
// drags while the driving camera is on its chase view, so the pad turns
// whichever view is showing.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"

namespace eng {
class VehicleCamera;
}

namespace game {

class CameraControllerCar;

enum class ControlMovementDirection { Horizontal = 1, Vertical = 2, Both = 3 };

class CamTouchPad final : public eng::Component,
                          public eng::ui::IPointerDownHandler,
                          public eng::ui::IPointerUpHandler,
                          public eng::ui::IDragHandler,
                          public eng::ui::IInitializePotentialDragHandler,
                          public eng::ui::IScrollHandler {
 public:
  eng::Ref<CameraControllerCar> cameraController;
  eng::Ref<eng::VehicleCamera> chaseCamera;  // optional, see above
  bool PreserveInertia = true;
  float Friction = 3.f;  // per second
  int _lastDragFrameNumber = 0;
  bool _isCurrentlyTweaking = false;
  ControlMovementDirection ControlMoveAxis = ControlMovementDirection::Both;
  bool usePinchZoom = true;
  float pinchSpeed = 0.1f;
  bool isDraging = false;       // a pinch is in progress
  bool isTouchCount2 = false;   // two fingers are down: drags are ignored
  float lastDist = 0;           // pixels between the fingers at the previous pinch frame
  float touchDist = 0;          // last change of that distance, pixels
  float scrollZoomStep = 0.5f;  // metres per mouse-wheel notch

  void ChangePinchSpeed(float value) { pinchSpeed = value; }

  void OnPointerDown(eng::ui::PointerEventData& e) override;
  void OnPointerUp(eng::ui::PointerEventData& e) override;
  void OnDrag(eng::ui::PointerEventData& e) override;
  void OnInitializePotentialDrag(eng::ui::PointerEventData& e) override { e.useDragThreshold = false; }
  void OnScroll(eng::ui::PointerEventData& e) override;

  void Update() override;
  void OnDisable() override;

 private:
  void PinchStep(float dt);
  eng::vec2& look();
  std::vector<int> fingers_;  // pointers pressed on the pad
  eng::vec2 none_{0.f};
};

}  // namespace game
