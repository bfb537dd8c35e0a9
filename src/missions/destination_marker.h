#pragma once
// The look of the destination: the ring turns and the arrow above it bobs,
// so the marker catches the eye from far away. Runs on real time, so it
// still moves behind the end screen.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class Transform;
}

namespace game {

class DestinationMarker final : public eng::Component {
 public:
  eng::Ref<eng::Transform> ring;
  eng::Ref<eng::Transform> arrow;
  float spinSpeed = 40.f;   // degrees per second
  float bobHeight = 0.35f;  // metres

  void Start() override;
  void Update() override;

 private:
  float clock_ = 0;
  float arrowY_ = 0;
};

}  // namespace game
