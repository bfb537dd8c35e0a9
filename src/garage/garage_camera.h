#pragma once
// The garage's view of the tractor on display. It sits on a transparent
// touch pad behind every garage control, so a drag that starts on empty
// space turns the view and one that starts on a button or a card list does
// not. One finger (or the mouse) orbits; two fingers pinch to zoom; the
// mouse wheel zooms too. The camera keeps a minimum height over the floor,
// so it never dips through it however the player drags, and after a while
// without input it slowly turns on its own, as a showroom does.

#include <functional>
#include <map>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/mesh.h"
#include "platform/ui/event_system.h"

namespace eng {
class Transform;
}

namespace game {

class GarageCamera final : public eng::Component,
                           public eng::ui::IPointerDownHandler,
                           public eng::ui::IPointerUpHandler,
                           public eng::ui::IDragHandler,
                           public eng::ui::IBeginDragHandler,
                           public eng::ui::IScrollHandler {
 public:
  eng::Ref<eng::Transform> cameraTransform;     // the camera this pad steers
  eng::vec3 target{0.f, 1.1f, 0.f};             // point looked at, metres
  float yaw = 215.f;                            // degrees around the target (0 looks along +Z)
  float pitch = 12.f;                           // degrees above the horizon
  float distance = 7.5f;                        // metres from the target
  float minDistance = 4.f, maxDistance = 12.f;  // metres
  float minPitch = -6.f, maxPitch = 60.f;       // degrees
  float floorY = 0.f;                           // metres: height of the floor under the tractor
  float minHeightAboveFloor = 0.35f;            // metres the camera keeps above it
  float orbitDegreesPerPixel = 0.22f;
  float wheelZoomFactor = 0.9f;  // distance multiplier per wheel notch towards the tractor
  float smoothTime = 0.12f;      // seconds the view takes to settle on a drag
  float idleSpinDelay = 8.f;     // seconds without input before the slow turn starts
  float idleSpinSpeed = 4.f;     // degrees per second

  // What is on display (the garage's current tractor) and the box to frame.
  // When the object changes, the view re-centres on the box and sets its
  // zoom range from the box's size, so a small tractor and a big one both
  // fill the frame. The box should not depend on the parts fitted (the
  // garage frames the wheels and the seat), or buying a long bumper would
  // move the camera.
  struct Framing {
    eng::GameObject* object = nullptr;
    eng::Bounds bounds;
  };
  std::function<Framing()> subject;
  float framingDistance = 3.0f;  // wanted distance, in radii of the subject's bounds
  float framingMin = 1.9f, framingMax = 4.4f;
  float framingHeight = 0.3f;  // where on the subject's height the view aims, 0 floor .. 1 top

  // Puts the view at the wanted angles at once (no smoothing).
  void SnapToTarget();
  // The pitch the floor allows at `dist`: the camera stays at least
  // minHeightAboveFloor over the floor.
  float LowestPitch(float dist) const;
  eng::vec3 CameraPosition() const;  // where the settled view puts the camera

  void Start() override;
  void LateUpdate() override;

  void OnPointerDown(eng::ui::PointerEventData& data) override;
  void OnPointerUp(eng::ui::PointerEventData& data) override;
  void OnBeginDrag(eng::ui::PointerEventData& data) override;
  void OnDrag(eng::ui::PointerEventData& data) override;
  void OnScroll(eng::ui::PointerEventData& data) override;

  float currentYaw() const { return yaw_; }
  float currentPitch() const { return pitch_; }
  float currentDistance() const { return distance_; }

 private:
  void ClampWanted();
  void Apply();
  void FrameSubject();
  void RememberZoom();
  float zoom_ = 0.44f;  // place of the wanted distance within the zoom range, 0..1
  eng::Ref<eng::GameObject> framed_;
  float yaw_ = 215.f, pitch_ = 12.f, distance_ = 7.5f;  // shown now, easing to the wanted values
  float yawVel_ = 0, pitchVel_ = 0, distVel_ = 0;
  float idle_ = 0.f;
  std::map<int, eng::vec2> fingers_;  // pointers pressed on the pad
  float pinchStart_ = 0.f, pinchDistanceStart_ = 0.f;
};

}  // namespace game
