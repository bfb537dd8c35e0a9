// Hierarchy, world/local round trips and the Euler convention.

#include <gtest/gtest.h>

#include <random>

#include "platform/core/game_object.h"
#include "support/game_fixture.h"

using namespace eng;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {
void ExpectNear(vec3 a, vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
GameFixture MakeGame() { return GameFixture(FixtureOptions{.gameScenes = false, .runObjects = false}); }
}  // namespace

TEST(Euler, ConventionTable) {
  // Y up, Z forward, X right; a positive X angle tips forward down; Y turns
  // forward towards the right; Z rolls the right axis up.
  struct Case {
    vec3 euler;
    vec3 axis;
    vec3 expected;
  };
  const Case cases[] = {
      {{90, 0, 0}, kForward, {0, -1, 0}},
      {{-90, 0, 0}, kForward, {0, 1, 0}},
      {{0, 90, 0}, kForward, {1, 0, 0}},
      {{0, -90, 0}, kForward, {-1, 0, 0}},
      {{0, 0, 90}, kRight, {0, 1, 0}},
      {{0, 180, 0}, kForward, {0, 0, -1}},
      // Order: Z first, then X, then Y. Roll 90 then yaw 90: right -> up -> up.
      {{0, 90, 90}, kRight, {0, 1, 0}},
      // Pitch down 90 then yaw 90: forward -> down, yaw leaves it down.
      {{90, 90, 0}, kForward, {0, -1, 0}},
      // Yaw 90 then the pitch is applied first: up -> forward -> right.
      {{90, 90, 0}, kUp, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(EulerToQuat(c.euler) * c.axis, c.expected);
  }
}

TEST(Euler, RoundTripsAndWrapsIntoZeroTo360) {
  const vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {45, 350, 5}, {80, 181, 359}, {0, 0, 0}, {300, 90, 270}};
  for (vec3 e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    vec3 back = QuatToEuler(EulerToQuat(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      EXPECT_LT(back[i], 360.f);
    }
    // Same rotation (Euler triples are not unique, rotations are).
    EXPECT_LT(QuatAngle(EulerToQuat(back), EulerToQuat(e)), 0.01f);
  }
  ExpectNear(QuatToEuler(EulerToQuat({-10, -20, -30})), {350, 340, 330}, 1e-3f);
}

TEST(Hierarchy, WorldAndLocalPosesRoundTripSixDeep) {
  GameFixture game = MakeGame();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-5, 5), ang(0, 360), scl(0.5f, 2.f);
  GameObject* node = nullptr;
  std::vector<GameObject*> chain;
  for (int depth = 0; depth < 6; ++depth) {
    node = GameObject::Create("n" + std::to_string(depth), node ? node->transform() : nullptr);
    node->transform()->SetLocalPosition({pos(rng), pos(rng), pos(rng)});
    node->transform()->SetLocalEulerAngles({ang(rng), ang(rng), ang(rng)});
    float s = scl(rng);  // uniform scale keeps rotations free of shear
    node->transform()->SetLocalScale(vec3(s));
    chain.push_back(node);
  }
  Transform* leaf = node->transform();
  const vec3 target(1.5f, -2.f, 3.f);
  const quat targetRot = EulerToQuat({20, 30, 40});
  leaf->SetPosition(target);
  leaf->SetRotation(targetRot);
  ExpectNear(leaf->position(), target, 1e-3f);
  EXPECT_LT(QuatAngle(leaf->rotation(), targetRot), 0.01f);
  // Point round trip through the whole chain.
  vec3 p(0.3f, 0.2f, -0.7f);
  ExpectNear(leaf->InverseTransformPoint(leaf->TransformPoint(p)), p, 1e-3f);

  // Moving the root moves the leaf by the same world offset.
  vec3 before = leaf->position();
  chain[0]->transform()->SetPosition(chain[0]->transform()->position() + vec3(10, 0, 0));
  ExpectNear(leaf->position(), before + vec3(10, 0, 0), 1e-3f);

  // Reparenting with keepWorld keeps the world pose; without it keeps local.
  vec3 world = chain[3]->transform()->position();
  chain[3]->transform()->SetParent(nullptr, true);
  ExpectNear(chain[3]->transform()->position(), world, 1e-3f);
  vec3 local = chain[3]->transform()->localPosition();
  chain[3]->transform()->SetParent(chain[1]->transform(), false);
  ExpectNear(chain[3]->transform()->localPosition(), local);
}

TEST(Hierarchy, FindByPathAndActiveInHierarchy) {
  GameFixture game = MakeGame();
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("ChassisOffset", root->transform());
  GameObject* b = GameObject::Create("FL_WheelOffset", a->transform());
  EXPECT_EQ(root->transform()->Find("ChassisOffset/FL_WheelOffset"), b->transform());
  EXPECT_EQ(root->transform()->Find("ChassisOffset/Missing"), nullptr);
  EXPECT_EQ(root->transform()->FindDeep("FL_WheelOffset"), b->transform());
  a->SetActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
  b->transform()->SetParent(root->transform());
  EXPECT_TRUE(b->activeInHierarchy()) << "moving out of an inactive parent activates";
  // A cycle is refused.
  b->transform()->SetParent(nullptr);
  a->transform()->SetParent(b->transform());
  b->transform()->SetParent(a->transform());
  EXPECT_EQ(b->transform()->parent(), nullptr);
}
