/*
 * Merges the inputs of two drivers and writes a set of inputs to a tractor, limiting each axis to
 * its range on the way.
 */
#include "platform/vehiclephysics/vehicle_input.h"

#include <algorithm>
#include <cmath>

#include "platform/vehiclephysics/vehicle_controller.h"

namespace eng {

VehicleInputs MergeLargest(const VehicleInputs& a, const VehicleInputs& b) {
  VehicleInputs out;
  out.gasInput = std::max(a.gasInput, b.gasInput);
  out.brakeInput = std::max(a.brakeInput, b.brakeInput);
  out.handbrakeInput = std::max(a.handbrakeInput, b.handbrakeInput);
  // On equal size the first driver's steering wins: -0.5 against 0.5 gives -0.5.
  out.steerInput = std::abs(b.steerInput) > std::abs(a.steerInput) ? b.steerInput : a.steerInput;
  out.leftWheelOnly = a.leftWheelOnly || b.leftWheelOnly;
  out.rightWheelOnly = a.rightWheelOnly || b.rightWheelOnly;
  return out;
}

bool ApplyVehicleInputs(VehicleController& c, const VehicleInputs& in) {
  // A refusal leaves the controller's earlier inputs as they were.
  if (!c.canControl || c.externalController) return false;
  c.gasInput = std::clamp(in.gasInput, 0.f, 1.f);
  c.brakeInput = std::clamp(in.brakeInput, 0.f, 1.f);
  c.steerInput = std::clamp(in.steerInput, -1.f, 1.f);
  c.handbrakeInput = std::clamp(in.handbrakeInput, 0.f, 1.f);
  c.leftWheelOnly = in.leftWheelOnly;
  // Left wins when both sides are requested, so the two flags are never set together here.
  c.rightWheelOnly = in.rightWheelOnly && !in.leftWheelOnly;
  return true;
}

}  // namespace eng
