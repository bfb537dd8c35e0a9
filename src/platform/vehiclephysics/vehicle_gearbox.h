#pragma once
// Gear ratios and the automatic shift rule. The gear state itself (current
// gear, direction, neutral, the timed change) lives on the VehicleController,
// where the control panel reads and writes it.

#include <vector>

namespace eng {

struct GearboxSettings {
  std::vector<float> gearRatios = {7.5f, 4.8f, 3.1f, 2.1f, 1.45f};  // forward gears, first to top
  float reverseRatio = 6.5f;
  float finalDriveRatio = 12.f;     // differential and final reduction
  float efficiency = 0.9f;          // share of the flywheel torque reaching the wheels
  float gearShiftingDelay = 0.35f;  // seconds without drive while a gear changes
  float gearShiftUpRPM = 2350.f;    // automatic: shift up above this
  float gearShiftDownRPM = 1150.f;  // automatic: shift down below this
};

// Overall ratio from flywheel to wheel for a gear (0-based) in a direction
// (1 forward, -1 reverse).
float OverallRatio(const GearboxSettings& g, int gear, int direction);

// The automatic gearbox's wish: +1 up, -1 down, 0 stay. `engineRpm` is the
// revs the wheels impose in the current gear.
int AutomaticShift(const GearboxSettings& g, float engineRpm, int currentGear, float throttle, float maxEngineRpm);

}  // namespace eng
