// The overhead map follows the tractor; the radar places markers in the
// tractor's own frame; the guide ribbon lies on the ground.

#include <gtest/gtest.h>

#include "missions/mini_map_controller.h"
#include "missions/route_guide_line.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/ui/radar_overlay.h"
#include "support/game_fixture.h"

namespace {

using eng::vec2;
using eng::vec3;
using testing_support::GameFixture;

TEST(MiniMapController, KeepsItsHeightAndTiltAndTakesTheHeading) {
  GameFixture f({.gameScenes = false});
  auto* view = eng::GameObject::Create("MapView");
  view->transform()->SetPosition({0, 80, 0});
  view->transform()->SetEulerAngles({90, 0, 0});
  auto* map = view->AddComponent<game::MiniMapController>();
  f.StepFrames(1);
  EXPECT_EQ(map->myTransform.get(), view->transform());

  f.StepFrames(3);  // no target: nothing moves
  EXPECT_NEAR(glm::distance(view->transform()->position(), vec3(0, 80, 0)), 0, 1e-4);

  auto* tractor = eng::GameObject::Create("Tractor");
  tractor->transform()->SetPosition({100, 2, -50});
  tractor->transform()->SetEulerAngles({0, 90, 0});
  map->target = tractor->transform();
  f.StepFrames(1);
  vec3 p = view->transform()->position();
  EXPECT_NEAR(p.x, 100, 1e-3);
  EXPECT_NEAR(p.y, 80, 1e-3);
  EXPECT_NEAR(p.z, -50, 1e-3);
  vec3 e = view->transform()->eulerAngles();
  EXPECT_NEAR(e.y, 90, 1e-2);
  EXPECT_NEAR(e.x, 90, 1e-2) << "its own tilt stays";

  eng::Destroy(tractor);
  f.StepFrames(2);  // the target is gone: the view stays where it was
  EXPECT_NEAR(view->transform()->position().x, 100, 1e-3);
}

TEST(RadarOverlay, MarkersSitInThePlayersFrame) {
  using eng::ui::RadarOverlay;
  struct Case {
    float heading;
    vec3 target;
    vec2 offset;  // x right, y ahead, in ranges
  };
  const Case cases[] = {
      {0, {0, 0, 35}, {0, 0.5f}},  {0, {35, 0, 0}, {0.5f, 0}},   {90, {35, 0, 0}, {0, 0.5f}},
      {90, {0, 0, -70}, {1.f, 0}}, {180, {0, 0, 70}, {0, -1.f}}, {0, {0, 30, 0}, {0, 0}},  // height ignored
  };
  for (const Case& c : cases) {
    vec2 o = RadarOverlay::MapOffset({0, 0, 0}, c.heading, c.target, 70);
    EXPECT_NEAR(o.x, c.offset.x, 1e-4) << c.heading;
    EXPECT_NEAR(o.y, c.offset.y, 1e-4) << c.heading;
  }
}

TEST(RouteGuideLine, LiesOnTheGroundBetweenThePoints) {
  GameFixture f({.gameScenes = false});
  auto* ground = eng::GameObject::Create("Ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider>()->SetSize({100, 1, 100});
  auto* step = eng::GameObject::Create("Bridge");
  step->transform()->SetPosition({0, 1, 20});
  step->AddComponent<eng::BoxCollider>()->SetSize({10, 2, 10});  // top at 2 m
  f.StepFrames(1);

  // The route points float in the air and cut through the bridge; the line does not.
  auto samples = game::RouteGuideLine::Drape({{0, 5, 0}, {0, 5, 40}}, 1.f, game::RouteGuideLine::ProbeGround);
  ASSERT_EQ(samples.size(), 41u);
  for (const vec3& s : samples) {
    if (std::abs(s.z - 15.f) < 0.5f || std::abs(s.z - 25.f) < 0.5f) continue;  // the bridge's edges
    float expect = (s.z > 15.f && s.z < 25.f) ? 2.f : 0.f;
    EXPECT_NEAR(s.y, expect, 1e-3) << "at z " << s.z;
  }
  auto mesh = game::RouteGuideLine::RibbonMesh(samples, 1.6f, 0.08f, 2.5f);
  EXPECT_EQ(mesh->vertices.size(), samples.size() * 2);
  EXPECT_NEAR(mesh->vertices[0].y, 0.08f, 1e-4);
  EXPECT_NEAR(std::abs(mesh->vertices[0].x - mesh->vertices[1].x), 1.6f, 1e-3);

  // A single point draws nothing; no points, nothing at all.
  EXPECT_EQ(game::RouteGuideLine::RibbonMesh({{0, 0, 0}}, 1.6f, 0.08f, 2.5f)->indices.size(), 0u);
  EXPECT_TRUE(game::RouteGuideLine::Drape({}, 1.f, nullptr).empty());
}

}  // namespace
