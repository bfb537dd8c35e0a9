// The driving scene in free roam and in an unknown mode: what the level
// manager sets up when the scene starts, the tractor it spawns on the
// road, the elapsed-time label, and putting a tractor back on the road.

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "ads/ads_test_rig.h"
#include "driving/character_manager.h"
#include "driving/reset_to_road.h"
#include "gameflow/global_manager.h"
#include "missions/hud_manager.h"
#include "missions/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/text.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "scenes/menu_scene_start.h"
#include "scenes/scene_ids.h"
#include "support/game_fixture.h"
#include "vehicle/vehicle_profile.h"
#include "world/world_map.h"

namespace {

using game::LevelManager;
using testing_support::GameFixture;

// Brings up the ads manager first and the driving scene last, so that the scene's start already
// finds the ads manager and the chosen mode. `game` refers into `ads` and must stay declared after
// it, since members are initialised in the order of declaration.
struct Driving {
  ads_testing::AdsRig ads;
  GameFixture& game = ads.f;
  game::AdsManager* controller = nullptr;
  explicit Driving(int mode) {
    controller = game::BuildAdsManager();
    ads.Settle();
    // Switched on by hand so that a test which later reads false knows the scene's start switched
    // it off.
    controller->isShowTimedAd = true;
    auto* run = game::GlobalManager::Instance();
    // The run's choices have to be in place before LoadScene, because the level manager acts on
    // them when the scene starts.
    run->gameplayMode = mode;
    run->vehicleIndex = 0;
    run->weatherIndex = 0;
    game.LoadScene(game::kDrivingScene);
  }
  LevelManager* level() { return game.Find<LevelManager>(true); }
  int banners() { return ads.Count("Loading banner ad."); }
};

TEST(DrivingScene, FreeRoamStartsWithoutRouteOrTimerAndAsksForTheBannerOnce) {
  Driving d(0);
  d.game.StepFrames(1);
  LevelManager* level = d.level();
  ASSERT_TRUE(level);
  EXPECT_EQ(level->currentMode, 0);
  ASSERT_TRUE(level->gpsGuideLine);
  // The line is both emptied and hidden. The two are checked apart, since a hidden line could
  // still hold an old route.
  EXPECT_EQ(level->gpsGuideLine->positionCount(), 0);
  EXPECT_FALSE(level->gpsGuideLine->gameObject()->activeSelf());
  game::HudManager* hud = game::HudManager::Instance();
  ASSERT_TRUE(hud && hud->timeLeftText);
  EXPECT_FALSE(hud->timeLeftText->gameObject()->activeInHierarchy()) << "no time-left label in free roam";
  EXPECT_FALSE(d.controller->isShowTimedAd) << "no timed interstitials while driving";
  // The elapsed label reads 0 for the first half second, then counts.
  while (level->timePassageT < 0.45f) {
    // The loop ends at 0.45, a little short of the half second, so that no check falls on the very
    // frame where the label may change.
    EXPECT_EQ(level->timePassageText->text, "TIME PASSAD: 0");
    d.game.StepFrames(1);
  }
  // About 1.45 s have passed after this step, which still reads as 1.
  d.game.StepSeconds(1.f);
  EXPECT_EQ(level->timePassageText->text, "TIME PASSAD: 1");
  d.game.StepSeconds(2.f);
  // More than three seconds have been driven by now, so a request repeated over time would show up
  // as a higher count.
  EXPECT_EQ(d.banners(), 1) << "requested once, when the scene starts";
}

TEST(DrivingScene, TheChosenTractorStartsOnTheRoadWithItsDriverAndStoredLook) {
  Driving d(0);
  // Gives the spawned tractor time to come to rest on its wheels before its height and tilt are
  // measured.
  d.game.StepSeconds(2.f);
  LevelManager* level = d.level();
  ASSERT_TRUE(level->tractor);
  eng::GameObject* tractor = level->tractor->gameObject();
  EXPECT_EQ(tractor->tag(), "Player");
  ASSERT_TRUE(tractor->GetComponent<game::VehicleProfile>());
  auto* driver = d.game.Find<game::CharacterManager>();
  ASSERT_TRUE(driver);
  EXPECT_EQ(driver->followTransform.get(), tractor->GetComponent<game::VehicleProfile>()->playerRoot.get());
  game::WorldMap* map = game::WorldMap::Instance();
  ASSERT_TRUE(map);
  const eng::vec3 p = tractor->transform()->position();
  auto hit = map->roads.Nearest(p);
  EXPECT_LT(hit.distance, 1.f) << "on the road";
  EXPECT_NEAR(p.y, hit.point.y, 0.6f) << "resting on it, not falling";
  // The y of the up vector is the cosine of the tilt, so 0.95 allows a lean of about 18 degrees.
  EXPECT_GT(tractor->transform()->up().y, 0.95f);
  EXPECT_FALSE(level->trolley) << "free roam drives without a trolley";
}

TEST(DrivingScene, AnyOtherModeOnlySpawnsTheTractor) {
  Driving d(5);
  d.game.StepFrames(2);
  LevelManager* level = d.level();
  EXPECT_TRUE(level->tractor);
  EXPECT_TRUE(level->gpsGuideLine->gameObject()->activeSelf()) << "the route is left as it is";
  // Timed ads go off in this mode just as in free roam, while hiding the route and asking for the
  // banner belong to free roam and do not happen here.
  EXPECT_FALSE(d.controller->isShowTimedAd);
  EXPECT_EQ(d.banners(), 0);
}

TEST(DrivingScene, ATractorOffTheRoadOnItsRoofIsPutBackOnTheNearestRoad) {
  Driving d(0);
  d.game.StepSeconds(1.f);
  LevelManager* level = d.level();
  game::WorldMap* map = game::WorldMap::Instance();
  ASSERT_TRUE(level->tractor && map);
  eng::Transform* t = level->tractor->transform();
  // Upside down in a meadow, 30 m off the road.
  const eng::vec3 start = map->spawnPosition;
  auto hit0 = map->roads.Nearest(start);
  // Swapping x and z and negating one gives a level vector at right angles to the road: a
  // direction of (0, 0, 1) becomes (1, 0, 0).
  const eng::vec3 side(hit0.direction.z, 0, -hit0.direction.x);
  eng::vec3 off = start + side * 30.f;
  // The height is read again at the new spot, since the meadow need not be level with the road.
  // The extra metre keeps the overturned tractor from starting inside the ground.
  off.y = map->terrain.HeightAt(off.x, off.z) + 1.f;
  t->SetPositionAndRotation(off, eng::EulerToQuat({0, 40, 180}));
  // The rigid body gets the same pose as the transform, so that the two agree when the next
  // physics step runs.
  level->tractor->rigid()->MovePosition(off);
  level->tractor->rigid()->MoveRotation(eng::EulerToQuat({0, 40, 180}));
  d.game.StepSeconds(0.3f);
  auto* reset = d.game.Find<game::ResetToRoad>();
  ASSERT_TRUE(reset);
  EXPECT_TRUE(reset->NeedsReset());
  reset->Reset();
  // The reset may take several frames, so the test waits until it is no longer busy, for 3 s at
  // most. A reset that never finishes is caught by the checks that follow.
  d.game.StepUntil([&] { return !reset->busy(); }, 3.f);
  d.game.StepSeconds(1.f);
  const eng::vec3 p = t->position();
  auto hit = map->roads.Nearest(p);
  EXPECT_LT(hit.distance, 1.5f);
  EXPECT_GT(t->up().y, 0.95f) << "on its wheels";
  // The road's direction has two equally good senses, so the absolute value accepts a tractor
  // facing either way along it.
  EXPECT_GT(std::abs(glm::dot(t->forward(), hit.direction)), 0.95f) << "along the road";
  EXPECT_FALSE(reset->NeedsReset());
}

}  // namespace
