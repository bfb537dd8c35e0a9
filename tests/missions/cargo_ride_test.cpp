// Cargo rides on the trolley and can fall: towed with care it stays on the
// bed; a jolt hard enough throws it onto the road, which ends the mission.

#include <gtest/gtest.h>

#include "gameflow/global_manager.h"
#include "missions/hud_manager.h"
#include "missions/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehiclephysics/trailer.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_input.h"
#include "scenes/mission_sandbox_scene.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

struct Tow {
  GameFixture f;
  game::LevelManager* runner = nullptr;
  game::HudManager* hud = nullptr;

  Tow() {
    auto* run = game::GlobalManager::Instance();
    run->gameplayMode = 1;
    run->missionToLoadIndex = 2;  // hay bales on the trolley
    f.LoadScene(game::kMissionSandboxScene);
    f.StepFrames(2);
    runner = f.Find<game::LevelManager>();
    hud = f.Find<game::HudManager>();
  }
  void Drive(float seconds, float gas) {
    for (float t = 0; t < seconds; t += f.frameTime()) {
      eng::VehicleInputs in;
      in.gasInput = gas;
      eng::ApplyVehicleInputs(*runner->tractor, in);
      f.StepFrames(1);
    }
  }
  // How far the item furthest from its place on the bed has moved.
  float CargoOffBed() const {
    float worst = 0;
    for (size_t i = 0; i < start.size(); ++i) {
      eng::vec3 now = runner->trolley->transform()->InverseTransformPoint(items[i]->transform()->position());
      worst = std::max(worst, glm::distance(now, start[i]));
    }
    return worst;
  }
  void RememberPlaces() {
    items = runner->trolleyCargo->GetComponentsInChildren<eng::Rigidbody>();
    start.clear();
    for (auto* it : items)
      start.push_back(runner->trolley->transform()->InverseTransformPoint(it->transform()->position()));
  }
  std::vector<eng::Rigidbody*> items;
  std::vector<eng::vec3> start;
};

TEST(CargoRide, CarefulTowingKeepsTheLoadOnTheBed) {
  Tow t;
  ASSERT_TRUE(t.runner && t.runner->tractor && t.runner->trolleyCargo);
  t.Drive(1, 0.f);  // the load settles
  t.RememberPlaces();
  const float z0 = t.runner->tractor->transform()->position().z;
  t.Drive(8, 0.45f);
  EXPECT_GT(t.runner->tractor->transform()->position().z - z0, 15.f) << "the rig moved up the road";
  EXPECT_FALSE(t.hud->missionEnded());
  EXPECT_LT(t.CargoOffBed(), 0.4f);
}

TEST(CargoRide, AHardJoltThrowsTheLoadOffAndEndsTheMission) {
  Tow t;
  t.Drive(1, 0.f);  // let the load settle
  t.RememberPlaces();
  auto* bed = t.runner->trolley->GetComponent<eng::Rigidbody>();
  ASSERT_NE(bed, nullptr);
  // A ditch at speed: the trolley kicks up and sideways.
  bed->AddForce({4.5f, 3.5f, 0}, eng::ForceMode::VelocityChange);
  bed->AddTorque({0, 0, -2.5f}, eng::ForceMode::VelocityChange);
  ASSERT_TRUE(t.f.StepUntil([&] { return t.hud->missionEnded(); }, 5.f)) << "the load fell onto the road";
  EXPECT_GT(t.CargoOffBed(), 1.f) << "an item left the bed";
}

}  // namespace
