#pragma once
// Tochan_AI_Vehicle: a computer tractor that holds a set throttle. It takes
// its controller over from the on-screen buttons and starts the engine; the
// arena's match does not need it (the rig's movement is the pull).

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class VehicleController;
}

namespace game {

class Tochan_AI_Vehicle final : public eng::Component {
 public:
  eng::Ref<eng::VehicleController> carController;
  float gasInput = 0.f;  // set in the scene, 0..1

  void Start() override;
  void Update() override;
};

}  // namespace game
