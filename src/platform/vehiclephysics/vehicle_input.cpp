#include "platform/vehiclephysics/vehicle_input.h"

#include <algorithm>

#include "platform/vehiclephysics/vehicle_controller.h"

namespace eng {

bool ApplyVehicleInputs(VehicleController& c, const VehicleInputs& in) {
  if (!c.canControl || c.externalController) return false;
  c.gasInput = std::clamp(in.gasInput, 0.f, 1.f);
  c.brakeInput = std::clamp(in.brakeInput, 0.f, 1.f);
  c.steerInput = std::clamp(in.steerInput, -1.f, 1.f);
  c.handbrakeInput = std::clamp(in.handbrakeInput, 0.f, 1.f);
  c.leftWheelOnly = in.leftWheelOnly;
  c.rightWheelOnly = in.rightWheelOnly && !in.leftWheelOnly;
  return true;
}

}  // namespace eng
