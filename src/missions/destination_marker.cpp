/*
 * Adds up unscaled frame time and derives the ring's turn and the arrow's turn and height from
 * that one clock.
 */
#include "missions/destination_marker.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace game {

void DestinationMarker::Start() {
  if (arrow) arrowY_ = arrow->localPosition().y;
}

void DestinationMarker::Update() {
  clock_ += eng::Time::unscaledDeltaTime();
  if (ring) ring->SetLocalEulerAngles({0, std::fmod(clock_ * spinSpeed, 360.f), 0});
  if (arrow) {
    eng::vec3 p = arrow->localPosition();
    // Offsets from the height saved in Start, so the bob does not drift; one cycle takes about 2.6
    // s (2 pi / 2.4).
    p.y = arrowY_ + bobHeight * std::sin(clock_ * 2.4f);
    arrow->SetLocalPosition(p);
    arrow->SetLocalEulerAngles({0, std::fmod(-clock_ * spinSpeed * 1.5f, 360.f), 0});
  }
}

}  // namespace game
