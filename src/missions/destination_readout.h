#pragma once
// The HUD's pointer to the destination: how far it is and an arrow that
// turns towards it from the camera's view, so the player finds the marker
// even when it is behind a hill or the tractor faces away from it.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {
class Transform;
}
namespace eng::ui {
class Text;
}

namespace game {

class DestinationReadout final : public eng::Component {
 public:
  eng::Ref<eng::ui::Text> distanceText;
  eng::Ref<eng::Transform> arrow;  // a UI arrow pointing up when the destination is straight ahead

  void LateUpdate() override;

  // "240 m", "1.2 km".
  static std::string DistanceLabel(float metres);
  // Degrees to turn the arrow (counter-clockwise on screen) for a
  // destination at `to` seen from `from` by a viewer facing `forward`.
  static float ArrowAngle(eng::vec3 from, eng::vec3 forward, eng::vec3 to);
};

}  // namespace game
