#pragma once
// TochanPlayerController: for a tractor that drives itself in a Tochan set-up
// (a show tractor, a practice rig): its engine runs and its throttle never
// falls below the idle pull. The arena's match does not need it; it moves
// the rig itself.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class VehicleController;
}

namespace game {

class TochanPlayerController final : public eng::Component {
 public:
  eng::Ref<eng::VehicleController> carController;
  float gasInput = 0.f;  // the throttle after the idle floor
  float minGas = 0.3f;   // idle throttle

  void Start() override;
  void Update() override;
};

}  // namespace game
