// The shipped missions in the real driving scene: every route runs along
// the farmland's roads without a gap, starts and ends on a road, and every
// cargo waits on a dock that stands clear of the road and of buildings.

#include <gtest/gtest.h>

#include "gameflow/global_manager.h"
#include "missions/level_item.h"
#include "missions/level_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "scenes/scene_ids.h"
#include "support/game_fixture.h"
#include "world/world_map.h"

namespace {

using testing_support::GameFixture;

struct Farmland {
  GameFixture f;
  game::LevelManager* runner = nullptr;
  game::WorldMap* map = nullptr;
  explicit Farmland(int mission) {
    auto* run = game::GlobalManager::Instance();
    run->gameplayMode = 1;
    run->missionToLoadIndex = mission;
    f.LoadScene(game::kDrivingScene);
    f.StepFrames(2);
    runner = f.Find<game::LevelManager>();
    map = game::WorldMap::Instance();
  }
};

TEST(FarmlandMissions, EveryRouteFollowsTheRoadsAndEveryDockStandsClear) {
  Farmland w(1);
  ASSERT_TRUE(w.runner && w.map);
  ASSERT_EQ(w.runner->levels.size(), 12u);
  EXPECT_FALSE(w.f.log().ContainsText("no road")) << "every leg names a road of the world";
  for (size_t i = 0; i < w.runner->levels.size(); ++i) {
    const game::LevelItem* m = w.runner->levels[i].get();
    SCOPED_TRACE("mission " + std::to_string(i + 1) + " " + m->title);
    ASSERT_GE(m->markerPoints.size(), 10u);
    for (size_t k = 1; k < m->markerPoints.size(); ++k)
      ASSERT_LT(glm::distance(m->markerPoints[k - 1], m->markerPoints[k]), 8.f) << "a gap in the route at point " << k;
    for (const eng::vec3& p : m->markerPoints) ASSERT_TRUE(w.map->roads.OnRoad(p, 0.5f)) << p.x << ", " << p.z;
    EXPECT_TRUE(m->hasStart);
    EXPECT_TRUE(w.map->roads.OnRoad(m->startPosition));
    if (!m->cargoTemplate) continue;
    // The dock (not built into the world while its mission sleeps): its
    // ground is open terrain, off the road, with no house or fence on it.
    eng::Transform* dock = m->transform()->Find("LoadingDock");
    ASSERT_NE(dock, nullptr);
    for (float dx : {-2.2f, 0.f, 2.2f})
      for (float dz : {-2.7f, 0.f, 2.7f}) {
        eng::vec3 p = dock->TransformPoint({dx, 0, dz});
        EXPECT_FALSE(w.map->roads.OnRoad(p)) << "the dock is off the road";
        eng::RaycastHit hit;
        ASSERT_TRUE(eng::Physics::Raycast(p + eng::vec3(0, 30, 0), {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider->gameObject()->tag(), "Terrain")
            << "open ground under the dock, found " << hit.collider->gameObject()->name();
      }
  }
}

}  // namespace
