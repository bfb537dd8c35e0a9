#pragma once
// Shows its `target` only while the driving controls are in one layout (the
// tilt mode's note that on a desktop the arrow keys or a gamepad's stick
// tilt the tractor).

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/vehiclephysics/vehicle_settings.h"

namespace game {

class ControlsModeView final : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;
  eng::VehicleSettings::MobileController mode = eng::VehicleSettings::MobileController::Gyro;

  void Update() override {
    bool show = eng::VehicleSettings::Instance().mobileController == mode;
    if (target && target->activeSelf() != show) target->SetActive(show);
  }
};

}  // namespace game
