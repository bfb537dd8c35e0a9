#include "platform/vehiclephysics/vehicle_gearbox.h"

#include <algorithm>

namespace eng {

float OverallRatio(const GearboxSettings& g, int gear, int direction) {
  if (direction < 0) return g.reverseRatio * g.finalDriveRatio;
  if (g.gearRatios.empty()) return g.finalDriveRatio;
  int i = std::clamp(gear, 0, int(g.gearRatios.size()) - 1);
  return g.gearRatios[i] * g.finalDriveRatio;
}

int AutomaticShift(const GearboxSettings& g, float engineRpm, int currentGear, float throttle, float maxEngineRpm) {
  int last = int(g.gearRatios.size()) - 1;
  if (currentGear < last && engineRpm > g.gearShiftUpRPM && throttle > 0.05f) {
    // Only shift up if the next gear still keeps the engine above the
    // down-shift point, or the box would hunt between two gears.
    float next = engineRpm * g.gearRatios[currentGear + 1] / g.gearRatios[currentGear];
    if (next > g.gearShiftDownRPM * 1.1f) return +1;
  }
  if (currentGear > 0 && engineRpm < g.gearShiftDownRPM) {
    float lower = engineRpm * g.gearRatios[currentGear - 1] / g.gearRatios[currentGear];
    if (lower < maxEngineRpm * 0.95f) return -1;
  }
  return 0;
}

}  // namespace eng
