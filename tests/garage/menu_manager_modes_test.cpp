// Free roam and the weather choice from the garage: what they write into
// the run state, where they lead and where back leads.

#include <gtest/gtest.h>

#include "gameflow/global_manager.h"
#include "garage_rig.h"
#include "platform/core/scene.h"

namespace {

using garage_rig::Rig;
using testing_support::GameFixture;

// Both tests call the garage handlers in the order a player would, PlayButton and then
// FreeRoamMode, and read the outcome from the GlobalManager singleton. FreeRoamMode fills in the
// mode, the scene index and the vehicle, and leaves the weather to SelectWeather, which also sets
// off the scene load.
TEST(GarageModes, FreeRoamWritesTheRunStateAndOpensTheWeatherChoice) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  auto* run = game::GlobalManager::Instance();
  // The old values differ from what free roam writes, so the checks can tell a written field from
  // an untouched one: 1 has to become 0, while 7 and 3 have to survive.
  run->gameplayMode = 1;  // a mission was played before
  run->missionToLoadIndex = 7;
  run->weatherIndex = 3;
  m->NextVehicleButton();
  m->PlayButton();
  m->FreeRoamMode();
  EXPECT_EQ(run->gameplayMode, 0);
  EXPECT_EQ(run->gameScenebuildIndex, 2);
  EXPECT_EQ(run->vehicleIndex, 1) << "the tractor on display";
  EXPECT_EQ(run->missionToLoadIndex, 7) << "free roam leaves the mission alone";
  EXPECT_EQ(run->weatherIndex, 3) << "chosen on the next screen";
  EXPECT_EQ(m->currentScreenIndex, 34);
  rig.Back();
  EXPECT_EQ(m->currentScreenIndex, 12);
}

TEST(GarageModes, ChoosingAWeatherStoresItAndLoadsTheLoadingScene) {
  GameFixture game({.gameScenes = false});
  bool loadingBuilt = false;
  game.runtime().scenes().Register(1, "Loading", [&](eng::Scene&) -> eng::SceneBuild {
    loadingBuilt = true;
    co_return;
  });
  Rig rig;
  auto* m = rig.Load(game);
  m->PlayButton();
  m->FreeRoamMode();
  m->SelectWeather(4);
  EXPECT_EQ(game::GlobalManager::Instance()->weatherIndex, 4);
  game.StepFrames(1);
  EXPECT_TRUE(loadingBuilt);
  ASSERT_TRUE(game.runtime().scenes().activeScene());
  EXPECT_EQ(game.runtime().scenes().activeScene()->buildIndex(), 1);
}

}  // namespace
