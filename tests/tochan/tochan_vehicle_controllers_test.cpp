// The two small Tochan driver components on a tractor of their own.

#include <gtest/gtest.h>

#include "platform/vehiclephysics/vehicle_controller.h"
#include "support/game_fixture.h"
#include "tochan/tochan_ai_vehicle.h"
#include "tochan/tochan_player_controller.h"
#include "vehicle/tractor_fixture.h"

namespace {

using testing_support::FixtureOptions;
using testing_support::GameFixture;

// Puts a fixture tractor into an empty scene, whose builder returns at once, so nothing but the
// component under test drives it. No frame has run yet when this returns.
eng::VehicleController* Tractor(GameFixture& game, const tractor_fixture::Content& content) {
  game.runtime().scenes().Register(240, "Yard", [](eng::Scene&) -> eng::SceneBuild { co_return; });
  game.LoadScene(240);
  eng::GameObject* go = eng::Instantiate(*tractor_fixture::MakeTractor(content));
  return go->GetComponent<eng::VehicleController>();
}

TEST(TochanPlayerController, StartsTheEngineAndKeepsTheIdlePull) {
  GameFixture game;
  auto content = tractor_fixture::MakeContent();
  eng::VehicleController* car = Tractor(game, content);
  auto* driver = car->gameObject()->AddComponent<game::TochanPlayerController>();
  // The template keeps the engine off at awake, so the running engine after one frame is the
  // driver's doing.
  EXPECT_FALSE(car->engineRunning);
  game.StepFrames(1);
  EXPECT_TRUE(car->engineRunning);
  EXPECT_EQ(driver->carController.get(), car);
  car->gasInput = 0.1f;
  game.StepFrames(1);
  // 0.1 is below the idle pull, so it is raised to 0.3 on the car and copied to the driver. The
  // 0.8 set later passes through unchanged.
  EXPECT_FLOAT_EQ(car->gasInput, 0.3f);
  EXPECT_FLOAT_EQ(driver->gasInput, 0.3f);
  car->gasInput = 0.8f;
  game.StepFrames(1);
  EXPECT_FLOAT_EQ(driver->gasInput, 0.8f);
}

TEST(Tochan_AI_Vehicle, TakesTheTractorOverAndHoldsItsThrottle) {
  GameFixture game;
  auto content = tractor_fixture::MakeContent();
  eng::VehicleController* car = Tractor(game, content);
  auto* ai = car->gameObject()->AddComponent<game::Tochan_AI_Vehicle>();
  ai->gasInput = 0.65f;
  game.StepFrames(2);
  EXPECT_TRUE(car->externalController);
  EXPECT_TRUE(car->engineRunning);
  EXPECT_FLOAT_EQ(car->gasInput, 0.65f);
  // A tractor that does not accept control keeps what it has.
  car->canControl = false;
  // Cleared by hand so that a further write of 0.65 would show.
  car->gasInput = 0.f;
  game.StepFrames(1);
  EXPECT_FLOAT_EQ(car->gasInput, 0.f);
}

}  // namespace
