#pragma once
// Ties a driving panel to the player's tractor once the vehicle package's
// registry has one: a driving scene may build its panel before the tractor
// exists (the mission runner spawns it when the scene starts). On each new
// tractor it points the orbit camera at it and lets the panel show the
// tractor's own settings; the first one also waits with its engine off for
// the start button.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class VehicleController;
}

namespace game {

class CameraControllerCar;

class PanelTractorLink final : public eng::Component {
 public:
  eng::Ref<CameraControllerCar> orbit;
  bool engineOffAtStart = true;
  std::function<void(eng::VehicleController&)> onLinked;  // the panel shows this tractor's settings
  eng::Ref<eng::VehicleController> linked;

  void Update() override;

 private:
  bool first_ = true;
};

}  // namespace game
