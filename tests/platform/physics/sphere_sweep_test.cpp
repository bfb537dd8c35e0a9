// The wheels' exact sphere sweep against triangles, and that the wheel
// query agrees with Bullet's general convex cast on real shapes.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_sweep.h"
#include "support/game_fixture.h"

namespace {

using eng::vec3;

TEST(SphereSweep, FaceEdgeCornerAndMiss) {
  // A triangle on the ground plane: (0,0,0), (4,0,0), (0,0,4).
  const btVector3 a(0, 0, 0), b(4, 0, 0), c(0, 0, 4);
  struct Case {
    const char* what;
    btVector3 from, delta;
    bool hits;
    float t;
    btVector3 point;
  };
  const Case cases[] = {
      {"straight down onto the face", {1, 2, 1}, {0, -2, 0}, true, 0.75f, {1, 0, 1}},
      {"down past the long edge", {2.2f, 2, 2.2f}, {0, -2, 0}, true, 0.0f, {2, 0, 2}},  // t checked below
      {"down beside a corner", {-0.3f, 2, -0.4f}, {0, -2, 0}, true, 0.f, {0, 0, 0}},
      {"well clear of it", {6, 2, 6}, {0, -2, 0}, false, 0, {0, 0, 0}},
      {"already touching", {1, 0.3f, 1}, {0, -1, 0}, true, 0.f, {1, 0, 1}},
      {"moving away", {1, 1, 1}, {0, 1, 0}, false, 0, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    float t;
    btVector3 p, n;
    bool hit = eng::physics_detail::SweepSphereTriangle(k.from, k.delta, 0.5f, a, b, c, t, p, n);
    ASSERT_EQ(hit, k.hits);
    if (!hit) continue;
    // The centre at t is one radius from the contact point (closer only
    // when it started inside).
    btVector3 centre = k.from + k.delta * t;
    if (t > 0) {
      EXPECT_NEAR(centre.distance(p), 0.5f, 1e-4f);
    } else {
      EXPECT_LE(centre.distance(p), 0.5f + 1e-4f);
    }
    EXPECT_NEAR(n.dot((centre - p).normalized()), 1.f, 1e-4f);
    if (std::string(k.what) == "straight down onto the face") {
      EXPECT_NEAR(t, k.t, 1e-5f);
      EXPECT_LT(p.distance(k.point), 1e-5f);
    }
    if (std::string(k.what) == "down past the long edge") {
      // Closest approach of the centre's line to the edge x + z = 4 is
      // 0.2 * sqrt(2) sideways, so it touches at height sqrt(0.25 - 0.08).
      EXPECT_NEAR(centre.y(), std::sqrt(0.25f - 0.08f), 1e-4f);
      EXPECT_NEAR(p.x() + p.z(), 4.f, 1e-4f);
    }
    if (std::string(k.what) == "down beside a corner") {
      EXPECT_LT(p.length(), 1e-5f);
      EXPECT_NEAR(centre.y(), std::sqrt(0.25f - 0.25f), 1e-3f);
    }
  }
}

TEST(SphereSweep, WheelQueryAgreesWithBulletsCast) {
  testing_support::FixtureOptions o;
  o.gameScenes = false;
  o.runObjects = false;
  testing_support::GameFixture game(o);
  auto data = std::make_shared<eng::HeightfieldData>();
  data->resolutionX = data->resolutionZ = 17;
  data->sizeX = data->sizeZ = 32;
  for (int z = 0; z < 17; ++z)
    for (int x = 0; x < 17; ++x) data->heights.push_back(0.8f * std::sin(x * 0.9f) * std::cos(z * 0.7f));
  auto* ground = eng::GameObject::Create("Ground");
  ground->transform()->SetPosition(vec3(-16, 0, -16));
  ground->AddComponent<eng::TerrainCollider>()->SetData(data);
  auto* kerb = eng::GameObject::Create("Kerb");
  kerb->transform()->SetPosition(vec3(5, 1.0f, 0));
  kerb->AddComponent<eng::BoxCollider>()->SetSize(vec3(2, 0.3f, 8));
  eng::PhysicsWorld* w = eng::PhysicsSystem::Get()->ActiveWorld();
  int compared = 0;
  for (int i = 0; i < 60; ++i) {
    vec3 top(-8.f + (i % 10) * 1.73f, 3.f, -6.f + (i / 10) * 2.1f);
    eng::SweepHit exact, bullet;
    bool e = w->WheelSweep(0.6f, top, top - vec3(0, 4, 0), exact);
    bool g = w->SphereSweep(0.6f, top, top - vec3(0, 4, 0), bullet);
    ASSERT_EQ(e, g) << i;
    if (!e) continue;
    ++compared;
    // Bullet's cast stops a hair short (its margin and tolerance).
    EXPECT_NEAR(exact.fraction * 4.f, bullet.fraction * 4.f, 0.01f) << i;
    EXPECT_EQ(exact.collider, bullet.collider) << i;
  }
  EXPECT_GT(compared, 50);
}

}  // namespace
