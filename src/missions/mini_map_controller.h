#pragma once
// Moves the overhead map's viewpoint with the tractor: over its position at
// the viewpoint's own height, turned to its heading, with the viewpoint's
// own tilt and roll kept. Nothing moves while there is no target.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

namespace game {

class MiniMapController final : public eng::Component {
 public:
  eng::Ref<eng::Transform> target;
  eng::Ref<eng::Transform> myTransform;  // this object, taken at creation
  eng::vec3 position{0.f};
  eng::vec3 rotation{0.f};  // Euler angles, degrees
  // The overhead camera on this object draws one frame in `drawEvery`: a
  // map that refreshes 20 to 30 times a second reads as smooth and costs
  // the software rasteriser a fraction of a full redraw every frame.
  int drawEvery = 2;

  void Awake() override;
  // After movement, so the map shows where the tractor is this frame.
  void LateUpdate() override;
  void Follow();

 private:
  eng::Ref<eng::Camera> camera_;
};

}  // namespace game
