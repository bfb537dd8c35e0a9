// How the reference tractor feels, simulated headless at the fixed 50 Hz
// step: one test per behaviour a heavy tractor must get right, cases in
// tables. Positions in metres, speeds in km/h unless named otherwise.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/physics/joint.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehiclephysics/vehicle_input.h"
#include "platform/vehiclephysics/drive_world.h"

namespace {

using drive_test::DriveWorld;
using eng::quat;
using eng::vec3;
using Spec = eng::ReferenceTractorSpec;

// 1. Parked: no creep on a slope with the brake on, none on the flat without.
TEST(TractorFeel, ParkedTractorDoesNotCreep) {
  struct Case {
    const char* what;
    float grade;
    bool across;
    bool handbrake;
  };
  const Case cases[] = {
      {"flat ground, no brake", 0.f, false, false},
      {"10% slope, facing uphill, handbrake", 0.1f, false, true},
      {"10% slope, across it, handbrake", 0.1f, true, true},
      {"10% slope, facing downhill, handbrake", -0.1f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveWorld w;
    quat r = c.grade == 0 ? (w.Flat(), quat(1, 0, 0, 0)) : w.Slope(c.grade, c.across);
    w.Tractor(r * vec3(0, 0.02f, 0), r);
    w.body->SetSleepThreshold(0);  // stay awake: the tyres must hold it, not sleep
    w.car->handbrakeInput = c.handbrake ? 1.f : 0.f;
    w.Seconds(3.f);
    vec3 start = w.position();
    float maxSpeed = 0, maxDrift = 0;
    for (int i = 0; i < 3000; ++i) {  // 60 s
      w.Step();
      maxSpeed = std::max(maxSpeed, glm::length(w.body->velocity()));
      maxDrift = std::max(maxDrift, glm::distance(w.position(), start));
    }
    EXPECT_LT(maxDrift, 0.01f);
    EXPECT_LT(maxSpeed, 0.005f) << "jitter";
  }
}

// 2. Dropped: settles quickly, and rests where the springs say.
TEST(TractorFeel, DroppedTractorSettlesOnItsSprings) {
  struct Case {
    const char* what;
    float targetPosition;
    float mass;
  };
  const Case cases[] = {
      {"reference", 0.5f, Spec::kMass},
      {"softer rest point", 0.3f, Spec::kMass},
      {"heavier", 0.5f, 4500.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveWorld w;
    w.Flat();
    w.Tractor(vec3(0, 0.5f, 0), quat(1, 0, 0, 0), c.mass);
    for (eng::VehicleWheel* vw : w.car->AllWheels()) vw->wheelCollider()->suspensionSpring.targetPosition = c.targetPosition;
    w.Seconds(2.f);
    vec3 at2 = w.position();
    w.Seconds(1.f);
    EXPECT_LT(glm::distance(w.position(), at2), 0.003f) << "still moving after 2 s";
    EXPECT_LT(std::abs(w.body->velocity().y), 0.01f);

    // Statics: the axles share the weight by the centre of mass position.
    float frontShare = (Spec::kComZ - Spec::kRearAxleZ) / Spec::kWheelbase;
    for (eng::VehicleWheel* vw : w.car->AllWheels()) {
      eng::WheelCollider* wc = vw->wheelCollider();
      bool front = eng::IsFront(vw->corner);
      float load = c.mass * 9.81f * (front ? frontShare : 1.f - frontShare) * 0.5f;
      float expectedSag = load / wc->suspensionSpring.spring;
      float sag = wc->compression() * wc->suspensionDistance - c.targetPosition * wc->suspensionDistance;
      EXPECT_NEAR(sag, expectedSag, expectedSag * 0.05f) << vw->gameObject()->name();
    }
  }
}

// 3. Throttle, top speed and gears.
TEST(TractorFeel, ThrottleGovernorNeutralAndReverse) {
  DriveWorld w;
  w.Flat();
  w.Tractor();
  w.Seconds(1.f);

  // Full throttle from rest: up to the top speed, never over it.
  w.car->gasInput = 1;
  float peak = 0;
  float reachedAt = -1;
  for (int i = 0; i < 1500; ++i) {
    w.Step();
    peak = std::max(peak, w.car->speed);
    if (reachedAt < 0 && w.car->speed > w.car->maxspeed - 1.f) reachedAt = i * 0.02f;
  }
  EXPECT_GT(reachedAt, 0.f) << "never reached " << w.car->maxspeed;
  EXPECT_LE(peak, w.car->maxspeed + 1.f);

  // A lower limit while driving holds within 3 s.
  w.car->maxspeed = 15.f;
  w.Seconds(3.f);
  EXPECT_LE(w.car->speed, 16.f);
  w.Seconds(2.f);
  EXPECT_NEAR(w.car->speed, 15.f, 1.5f);

  struct Case {
    const char* what;
    std::function<void(DriveWorld&)> set;
    float minMove, maxMove;  // metres along the tractor's forward axis in 5 s
  };
  const Case cases[] = {
      {"neutral with full throttle", [](DriveWorld& d) { d.car->NGear = true; d.car->gasInput = 1; }, -0.05f, 0.05f},
      {"reverse by holding the brake", [](DriveWorld& d) { d.car->brakeInput = 1; }, -100.f, -2.f},
      {"forward again", [](DriveWorld& d) { d.car->gasInput = 1; }, 2.f, 100.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveWorld d;
    d.Flat();
    d.Tractor();
    d.Seconds(1.f);
    vec3 start = d.position();
    c.set(d);
    d.Seconds(5.f);
    float moved = glm::dot(d.position() - start, d.tractor->transform()->forward());
    EXPECT_GE(moved, c.minMove);
    EXPECT_LE(moved, c.maxMove);
  }
}

}  // namespace
