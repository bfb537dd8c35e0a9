#pragma once
// A reference tractor and trolley built in code: a 3.8 t two-wheel-drive
// farm tractor with big rear wheels, and a single-axle trolley for it. The
// sandbox scene, the feel tests and the benchmarks use them; their numbers
// are the package's tuning baseline, which content tractors start from.
//
//   GameObject* t = BuildReferenceTractor({.position = {0, 0, 0}});
//   GameObject* trolley = BuildReferenceTrolley({.position = {0, 0, -4.5f}});
//   trolley->GetComponent<Trailer>()->AttachTrailer(t->GetComponent<VehicleController>());

#include "platform/core/math.h"

namespace eng {

class GameObject;

struct ReferenceVehicleOptions {
  vec3 position{0.f};  // the ground point under the vehicle's middle
  quat rotation{1.f, 0.f, 0.f, 0.f};
  bool visuals = true;  // meshes and materials (off keeps headless tests lean)
  bool sounds = true;   // the synthesised engine and horn clips
  float mass = 0;       // kg; 0 keeps the reference mass
};

// Reference figures, for tests that check the tuning against physics.
struct ReferenceTractorTuning {
  static constexpr float kMass = 3800.f;
  static constexpr float kWheelbase = 2.4f;
  static constexpr float kFrontAxleZ = 1.4f, kRearAxleZ = -1.0f;
  static constexpr float kComZ = -0.28f, kComY = 0.9f;
  static constexpr float kFrontRadius = 0.48f, kRearRadius = 0.78f;
  static constexpr float kFrontSpring = 110000.f, kRearSpring = 180000.f;  // N/m
  static constexpr float kTravel = 0.25f;                                  // m
  static constexpr float kGripPeak = 1.0f;                                 // forward extremum value
};

GameObject* BuildReferenceTractor(const ReferenceVehicleOptions& options = {});
GameObject* BuildReferenceTrolley(const ReferenceVehicleOptions& options = {});

}  // namespace eng
