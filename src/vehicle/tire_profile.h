#pragma once
// Carried by every tyre template: which part is scaled for size and width,
// which part holds the rim, spinner and LED ring, and the tyre's scale at
// size factor 1 on each axle.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace game {

class TireProfile final : public eng::Component {
 public:
  eng::Ref<eng::Transform> scaleTrans;  // scaled: x, y = diameter, z = width
  eng::Ref<eng::Transform> tireTrans;   // receives rim, spinner and LED ring; turns with the tyre
  eng::vec3 defaultRearSize{1.f};       // local scale of scaleTrans at factor 1, rear axle
  eng::vec3 defaultFrontSize{1.f};      // the same for the front axle
};

}  // namespace game
