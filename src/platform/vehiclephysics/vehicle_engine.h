#pragma once
// The engine: revs that follow the wheels through the gearbox (or float up
// with the throttle while declutched), torque from a curve, a rev limiter
// and engine braking with the throttle closed. Plain data plus a small state.

#include <vector>

#include "platform/core/math.h"

namespace eng {

struct EngineSettings {
  float maxEngineTorque = 320.f;  // N m at the flywheel, the peak of the curve
  float minEngineRPM = 800.f;     // idle
  float maxEngineRPM = 2600.f;    // governed maximum
  // Fraction of maxEngineTorque against revs (rpm, fraction), in rising rpm.
  std::vector<vec2> torqueCurve = {{800.f, 0.72f}, {1300.f, 0.92f}, {1700.f, 1.0f}, {2200.f, 0.93f}, {2600.f, 0.78f}};
  float rpmResponse = 6.f;         // per second: how quickly revs follow their target
  float engineBrakeTorque = 40.f;  // N m at the flywheel against rolling with the throttle closed
  float freeRevRange = 0.6f;       // share of the rev range the throttle reaches while declutched
};

// Linear interpolation in the curve, flat beyond its ends.
float EvaluateTorqueCurve(const std::vector<vec2>& curve, float rpm);

class Engine {
 public:
  float rpm = 0;
  bool running = false;

  // Revs towards `coupledRpm` (the wheels' speed through the gears) when the
  // drive is engaged, else towards idle plus the throttle's free revs.
  void UpdateRpm(const EngineSettings& s, float throttle, bool engaged, float coupledRpm, float dt);
  // Flywheel torque for this throttle at the current revs (0 past the limiter).
  float Torque(const EngineSettings& s, float throttle) const;
};

}  // namespace eng
