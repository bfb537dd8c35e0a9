#include "garage/garage_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/event_system.h"

namespace game {

float GarageCamera::LowestPitch(float dist) const {
  // Height of the camera over the target is dist * sin(pitch); it must stay
  // above the floor plus the margin.
  const float need = (floorY + minHeightAboveFloor - target.y) / std::max(dist, 0.01f);
  const float floorPitch = glm::degrees(std::asin(std::clamp(need, -1.f, 1.f)));
  return std::max(minPitch, floorPitch);
}

void GarageCamera::ClampWanted() {
  distance = std::clamp(distance, minDistance, maxDistance);
  pitch = std::clamp(pitch, LowestPitch(distance), maxPitch);
}

eng::vec3 GarageCamera::CameraPosition() const {
  const eng::quat r = eng::EulerToQuat({pitch_, yaw_, 0.f});
  return target - (r * eng::kForward) * distance_;
}

void GarageCamera::Apply() {
  if (!cameraTransform) return;
  // The shown values are clamped too: easing never passes through the floor.
  pitch_ = std::clamp(pitch_, LowestPitch(distance_), maxPitch);
  const eng::quat r = eng::EulerToQuat({pitch_, yaw_, 0.f});
  cameraTransform->SetPositionAndRotation(target - (r * eng::kForward) * distance_, r);
}

void GarageCamera::SnapToTarget() {
  ClampWanted();
  yaw_ = yaw;
  pitch_ = pitch;
  distance_ = distance;
  yawVel_ = pitchVel_ = distVel_ = 0;
  Apply();
}

void GarageCamera::Start() {
  FrameSubject();
  SnapToTarget();
}

void GarageCamera::FrameSubject() {
  const Framing shown = subject ? subject() : Framing{};
  if (shown.object == framed_.get()) return;
  const bool first = !framed_;
  framed_ = shown.object;
  if (!shown.object) return;
  const eng::Bounds& b = shown.bounds;
  const float radius = std::max(0.5f, glm::length(b.extents));
  // Aim a little low: the tractor then sits above the home screen's
  // bottom row of controls instead of behind it.
  const float bottom = b.min().y, top = b.max().y;
  target = {b.center.x, std::max(floorY + 0.3f, bottom + (top - bottom) * framingHeight), b.center.z};
  minDistance = radius * framingMin;
  maxDistance = radius * framingMax;
  // The player's zoom is kept as a place within the range, so it carries
  // over from one tractor to the next.
  distance = minDistance + zoom_ * (maxDistance - minDistance);
  // The first tractor is shown framed at once; later ones glide into frame.
  if (first) SnapToTarget();
}

void GarageCamera::RememberZoom() {
  zoom_ =
      maxDistance > minDistance ? std::clamp((distance - minDistance) / (maxDistance - minDistance), 0.f, 1.f) : 0.5f;
}

void GarageCamera::LateUpdate() {
  FrameSubject();
  const float dt = eng::Time::unscaledDeltaTime();
  // Idle means no finger anywhere: a player busy with the paint or tuning
  // controls must not see the tractor turn away from under them.
  const eng::ui::EventSystem* events = eng::ui::EventSystem::Current();
  idle_ = events && events->anyPointerPressed() ? 0.f : idle_ + dt;
  if (idle_ > idleSpinDelay && fingers_.empty()) yaw += idleSpinSpeed * dt;
  ClampWanted();
  // Ease along the shorter way round so a wrapped yaw never spins the long way.
  const float yawGoal = yaw_ + eng::DeltaAngle(yaw_, yaw);
  yaw_ = eng::SmoothDamp(yaw_, yawGoal, yawVel_, smoothTime, dt);
  pitch_ = eng::SmoothDamp(pitch_, pitch, pitchVel_, smoothTime, dt);
  distance_ = eng::SmoothDamp(distance_, distance, distVel_, smoothTime, dt);
  Apply();
}

void GarageCamera::OnPointerDown(eng::ui::PointerEventData& data) {
  fingers_[data.pointerId] = data.position;
  idle_ = 0;
  if (fingers_.size() == 2) {
    auto it = fingers_.begin();
    const eng::vec2 a = it->second, b = (++it)->second;
    pinchStart_ = glm::length(a - b);
    pinchDistanceStart_ = distance;
  }
}

void GarageCamera::OnPointerUp(eng::ui::PointerEventData& data) {
  fingers_.erase(data.pointerId);
  idle_ = 0;
}

void GarageCamera::OnBeginDrag(eng::ui::PointerEventData& data) {
  idle_ = 0;
  (void)data;
}

void GarageCamera::OnDrag(eng::ui::PointerEventData& data) {
  idle_ = 0;
  fingers_[data.pointerId] = data.position;
  if (fingers_.size() >= 2) {
    auto it = fingers_.begin();
    const eng::vec2 a = it->second, b = (++it)->second;
    const float span = glm::length(a - b);
    if (pinchStart_ > 1.f && span > 1.f) distance = pinchDistanceStart_ * (pinchStart_ / span);
    ClampWanted();
    RememberZoom();
  } else {
    yaw += data.delta.x * orbitDegreesPerPixel;
    pitch -= data.delta.y * orbitDegreesPerPixel;
  }
  ClampWanted();
}

void GarageCamera::OnScroll(eng::ui::PointerEventData& data) {
  idle_ = 0;
  if (data.scrollDelta.y != 0.f) distance *= std::pow(wheelZoomFactor, data.scrollDelta.y);
  ClampWanted();
  RememberZoom();
}

}  // namespace game
