/*
 * Moves the revs towards a target each step and reads torque from a curve at those revs. Torque
 * uses whatever rpm the last UpdateRpm left behind.
 */
#include "platform/vehiclephysics/vehicle_engine.h"

#include <algorithm>

namespace eng {

float EvaluateTorqueCurve(const std::vector<vec2>& curve, float rpm) {
  if (curve.empty()) return 1.f;
  if (rpm <= curve.front().x) return curve.front().y;
  for (size_t i = 1; i < curve.size(); ++i) {
    if (rpm <= curve[i].x) {
      float span = curve[i].x - curve[i - 1].x;
      // With the default curve, 1500 rpm lies halfway between 1300 and 1700, giving 0.96.
      float t = span > 0 ? (rpm - curve[i - 1].x) / span : 1.f;
      return curve[i - 1].y + (curve[i].y - curve[i - 1].y) * t;
    }
  }
  return curve.back().y;
}

void Engine::UpdateRpm(const EngineSettings& s, float throttle, bool engaged, float coupledRpm, float dt) {
  float target;
  if (!running) {
    target = 0;
  } else {
    float free = s.minEngineRPM + throttle * s.freeRevRange * (s.maxEngineRPM - s.minEngineRPM);
    // Engaged below idle the clutch slips, so the engine keeps its free revs
    // and pulls away with full torque instead of stalling.
    target = engaged && coupledRpm >= s.minEngineRPM ? coupledRpm : std::max(free, coupledRpm);
    // Fast wheels may push the revs 5% past the maximum, where Torque already returns 0.
    target = std::clamp(target, s.minEngineRPM, s.maxEngineRPM * 1.05f);
  }
  // Capping the step at 1 keeps a long frame from overshooting the target.
  float k = std::clamp(dt * s.rpmResponse, 0.f, 1.f);
  rpm += (target - rpm) * k;
  // The glide only approaches zero, so the last fraction is snapped.
  if (!running && rpm < 1.f) rpm = 0;
}

float Engine::Torque(const EngineSettings& s, float throttle) const {
  if (!running || rpm >= s.maxEngineRPM) return 0;
  return s.maxEngineTorque * EvaluateTorqueCurve(s.torqueCurve, rpm) * std::clamp(throttle, 0.f, 1.f);
}

}  // namespace eng
