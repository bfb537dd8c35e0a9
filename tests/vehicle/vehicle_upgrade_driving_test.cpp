// What the handling and braking levels do on the road: the same tractor,
// driven the same way at level 0 and at the top level, turns in sooner and
// stops shorter. The levels are read when a copy starts, as in a driving
// scene.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/prefs_store.h"
#include "platform/vehiclephysics/drive_world.h"
#include "playerdata/constants.h"
#include "vehicle/vehicle_profile.h"

namespace {

using drive_test::DriveWorld;

// The reference tractor as a profiled copy with `handling` and `braking`
// levels stored, started as a scene would start it.
game::VehicleProfile* StartTractor(DriveWorld& w, int handling, int braking) {
  eng::VehicleSettings::Instance().autoReverse = false;  // a stopped tractor must not back away
  w.Flat();
  w.Tractor();
  auto* p = w.tractor->AddComponent<game::VehicleProfile>();
  p->vehicleName = "UpgradeDrive";
  eng::PrefsStore::SetInt(game::VehicleKey(p->vehicleName, game::suffix::HandlingUpgradeLevel), handling);
  eng::PrefsStore::SetInt(game::VehicleKey(p->vehicleName, game::suffix::BrakingUpgradeLevel), braking);
  p->Start();
  w.car->maxspeed = 33.f;
  return p;
}

void ReachSpeed(DriveWorld& w, float kmh) {
  w.car->gasInput = 1;
  for (int i = 0; i < 2000 && w.car->speed < kmh; ++i) w.Step();
  ASSERT_GE(w.car->speed, kmh);
  w.car->gasInput = 0;
}

float StoppingDistance(int braking) {
  DriveWorld w;
  StartTractor(w, 0, braking);
  ReachSpeed(w, 30.f);
  const eng::vec3 start = w.position();
  w.car->brakeInput = 1;
  for (int i = 0; i < 600 && w.forwardSpeed() > 0.05f; ++i) w.Step();
  return glm::distance(w.position(), start);
}

// Degrees turned in the first 0.8 s of full right lock at 20 km/h.
float TurnIn(int handling) {
  DriveWorld w;
  StartTractor(w, handling, 0);
  ReachSpeed(w, 20.f);
  w.car->gasInput = 0.3f;
  const float before = w.heading();
  w.car->steerInput = 1;
  w.Seconds(0.8f);
  return std::remainder(w.heading() - before, 360.f);
}

TEST(UpgradeDriving, TopBrakingLevelStopsShorter) {
  const float base = StoppingDistance(0);
  const float top = StoppingDistance(5);
  EXPECT_GT(base, 2.f);
  EXPECT_LT(top, base * 0.92f) << "level 0: " << base << " m, level 5: " << top << " m";
}

TEST(UpgradeDriving, TopHandlingLevelTurnsInSooner) {
  const float base = TurnIn(0);
  const float top = TurnIn(5);
  EXPECT_GT(base, 2.f) << "turns right";
  EXPECT_GT(top, base * 1.1f) << "level 0: " << base << " deg, level 5: " << top << " deg";
}

TEST(UpgradeDriving, LevelZeroLeavesTheTractorAsAuthored) {
  DriveWorld w;
  w.Tractor();
  const float steering = w.car->steering.steeringSpeed, brake = w.car->brakeTorque;
  const float side = w.car->AllWheels()[0]->wheelCollider()->sidewaysFriction.stiffness;
  auto* p = w.tractor->AddComponent<game::VehicleProfile>();
  p->vehicleName = "UpgradeDrive";
  p->Start();
  EXPECT_FLOAT_EQ(w.car->steering.steeringSpeed, steering);
  EXPECT_FLOAT_EQ(w.car->brakeTorque, brake);
  EXPECT_FLOAT_EQ(w.car->AllWheels()[0]->wheelCollider()->sidewaysFriction.stiffness, side);
}

}  // namespace
