// The physics layer on its own: bodies rest where statics say, poses flow
// both ways between Transforms and bodies, queries report what they hit, and
// events reach the components of both sides.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/game_fixture.h"

namespace {

using eng::vec3;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

// Builds small scenes of boxes, spheres and terrain, runs them for a fixed number of simulated
// seconds or frames, and compares the outcome with positions worked out by hand. Most tests start
// from these options, then use Floor and Crate to place a static ground and dynamic boxes on it.
// Changes are made through Transforms or Rigidbodies between steps, and the results are read from
// either side to show that the two stay in agreement. A GameFixture must exist before objects are
// created, and it is declared first in each test.
FixtureOptions PhysicsOnly() {
  FixtureOptions o;
  o.gameScenes = false;
  o.runObjects = false;
  o.frameTime = 0.02f;  // one physics step per frame
  return o;
}

// Has a collider but no Rigidbody, so it stays put. With the default size and position the top
// face lies at y = 0, which is why a unit crate at rest has its centre at y = 0.5.
eng::GameObject* Floor(vec3 size = vec3(40, 1, 40), vec3 pos = vec3(0, -0.5f, 0)) {
  auto* go = eng::GameObject::Create("Floor");
  go->transform()->SetPosition(pos);
  go->AddComponent<eng::BoxCollider>()->SetSize(size);
  return go;
}

eng::GameObject* Crate(const char* name, vec3 pos, float mass = 10.f, vec3 size = vec3(1.f)) {
  // The scope lasts until the function returns, so position, collider size and mass are all set
  // before it closes.
  eng::CreationScope scope;
  auto* go = eng::GameObject::Create(name);
  scope.SetRoot(go);
  go->transform()->SetPosition(pos);
  go->AddComponent<eng::BoxCollider>()->SetSize(size);
  go->AddComponent<eng::Rigidbody>()->SetMass(mass);
  return go;
}

TEST(PhysicsWorld, BoxFallsAndRestsOnTheFloorWithItsTransformFollowing) {
  GameFixture game(PhysicsOnly());
  Floor();
  auto* crate = Crate("Crate", vec3(0, 3, 0));
  // The crate has 2.5 units to fall, about 0.7 s at earth gravity, so the rest of the time is for
  // settling.
  game.StepSeconds(2.5f);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(crate->GetComponent<eng::Rigidbody>()->velocity()), 0.05f);
}

TEST(PhysicsWorld, MovingTheTransformTeleportsTheBodyAndKeepsItThere) {
  GameFixture game(PhysicsOnly());
  Floor();
  auto* crate = Crate("Crate", vec3(0, 0.5f, 0));
  game.StepSeconds(0.5f);
  // The height stays at 0.5, so the crate lands at rest on the floor. If the body's old pose were
  // written back over the Transform, x would return to 0 during the next half second.
  crate->transform()->SetPosition(vec3(5, 0.5f, -3));
  game.StepSeconds(0.5f);
  vec3 p = crate->transform()->position();
  EXPECT_NEAR(p.x, 5.f, 0.01f);
  EXPECT_NEAR(p.z, -3.f, 0.01f);
  EXPECT_NEAR(crate->GetComponent<eng::Rigidbody>()->position().x, 5.f, 0.01f);
}

TEST(PhysicsWorld, ChildBodyUnderAMovingBodyIsNotDraggedByItsParent) {
  // A cargo box dropped onto a sliding trolley rides on friction, not on
  // its parent transform: when the parent moves by physics, the child stays
  // a body of its own.
  GameFixture game(PhysicsOnly());
  Floor();
  auto* parent = Crate("Parent", vec3(0, 0.5f, 0), 100.f, vec3(4, 1, 4));
  eng::GameObject* child;
  {
    eng::CreationScope scope;
    child = eng::GameObject::Create("Child", parent->transform());
    scope.SetRoot(child);
    // The child spans x from 9.5 to 10.5 while the parent ends at x = 2, so they never touch and
    // any movement of the child could come only from the hierarchy.
    child->transform()->SetLocalPosition(vec3(10, 0, 0));  // off the parent, on the floor
    child->AddComponent<eng::BoxCollider>();
    child->AddComponent<eng::Rigidbody>();
  }
  game.StepSeconds(0.5f);
  parent->GetComponent<eng::Rigidbody>()->SetVelocity(vec3(0, 0, 3));
  game.StepSeconds(0.5f);
  // Without friction the parent would cover 3 * 0.5 = 1.5 units; the lower bound leaves room for
  // the floor to slow it.
  EXPECT_GT(parent->transform()->position().z, 0.5f);
  EXPECT_NEAR(child->transform()->position().z, 0.f, 0.02f);
}

TEST(PhysicsWorld, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  GameFixture game(PhysicsOnly());
  Floor();
  eng::GameObject* pusher;
  {
    eng::CreationScope scope;
    pusher = eng::GameObject::Create("Pusher");
    scope.SetRoot(pusher);
    pusher->transform()->SetPosition(vec3(-3, 0.5f, 0));
    pusher->AddComponent<eng::BoxCollider>();
    pusher->AddComponent<eng::Rigidbody>()->SetKinematic(true);
  }
  auto* crate = Crate("Crate", vec3(0, 0.5f, 0));
  for (int i = 0; i < 100; ++i) {
    // Small steps of 0.05 let the pusher meet the crate instead of jumping into it. The faces
    // touch when the pusher's centre reaches x = -1, at i = 40.
    pusher->transform()->SetPosition(vec3(-3 + i * 0.05f, 0.5f, 0));
    game.StepFrames(1);
  }
  // The last pose is -3 + 99 * 0.05 = 1.95. The pusher's front face is then at 2.45, so a crate
  // still in contact would have its centre near 2.95, well past the bound below.
  EXPECT_NEAR(pusher->GetComponent<eng::Rigidbody>()->position().x, 1.95f, 0.01f);
  EXPECT_GT(crate->transform()->position().x, 2.3f);
}

TEST(PhysicsWorld, BodyComesToRestOnAHeightfieldAtItsSampledHeight) {
  GameFixture game(PhysicsOnly());
  auto data = std::make_shared<eng::HeightfieldData>();
  // 33 samples make 32 cells over 64 units, so grid points are 2 units apart. The loops below
  // append heights row by row with x running fastest.
  data->resolutionX = data->resolutionZ = 33;
  data->sizeX = data->sizeZ = 64;
  for (int z = 0; z < 33; ++z)
    for (int x = 0; x < 33; ++x) data->heights.push_back(2.f + 0.5f * std::sin(x * 0.3f) + 0.3f * std::cos(z * 0.2f));
  auto* ground = eng::GameObject::Create("Ground");
  // The height data starts at its corner, so this offset centres the terrain on the world origin.
  // It is also why world x and z get 32 added before each SampleHeight call.
  ground->transform()->SetPosition(vec3(-32, 0, -32));
  ground->AddComponent<eng::TerrainCollider>()->SetData(data);

  eng::GameObject* ball;
  {
    eng::CreationScope scope;
    ball = eng::GameObject::Create("Ball");
    scope.SetRoot(ball);
    ball->transform()->SetPosition(vec3(0.3f, 8, 0.7f));
    ball->AddComponent<eng::SphereCollider>()->SetRadius(0.2f);
    auto* rb = ball->AddComponent<eng::Rigidbody>();
    // The drag damps rolling, so the ball can come to rest on the slope within the simulated time.
    rb->SetAngularDrag(5.f);
    rb->SetDrag(0.5f);
  }
  game.StepSeconds(3.f);
  vec3 p = ball->transform()->position();
  float ground_y = data->SampleHeight(p.x + 32, p.z + 32);
  // On a slope a sphere touches off-centre, so allow for the tilt.
  EXPECT_NEAR(p.y, ground_y + 0.2f, 0.06f);

  // The sampled height is the collision surface, triangle split included.
  for (int i = 0; i < 40; ++i) {
    // The steps scatter the rays over cells and both halves of their triangles. x runs from -30 to
    // about 23.4 and z stays within -29 to 29, inside the terrain's edges at 32.
    float x = -30.f + i * 1.37f, z = -29.f + std::fmod(i * 3.11f, 58.f);
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast(vec3(x, 50, z), vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, data->SampleHeight(x + 32, z + 32), 1e-3f) << x << " " << z;
    EXPECT_EQ(hit.collider->gameObject(), ground);
  }
}

TEST(PhysicsWorld, RaycastReportsPointNormalDistanceAndObjectAndHonoursMasksAndTriggers) {
  GameFixture game(PhysicsOnly());
  Floor();
  auto* wall = eng::GameObject::Create("Wall");
  wall->transform()->SetPosition(vec3(0, 1, 5));
  wall->AddComponent<eng::BoxCollider>()->SetSize(vec3(4, 2, 1));
  auto* fog = eng::GameObject::Create("FogTrigger");
  fog->transform()->SetPosition(vec3(0, 1, 2));
  auto* fogBox = fog->AddComponent<eng::BoxCollider>();
  fogBox->SetSize(vec3(4, 2, 1));
  fogBox->SetTrigger(true);

  // A null expectObject means the ray must hit nothing, and expectDistance is then not read.
  struct Case {
    const char* what;
    int layerMask;
    eng::QueryTriggerInteraction triggers;
    const char* expectObject;
    float expectDistance;
  };
  // The ray starts at z = 0. The wall's near face is at 5 - 0.5 = 4.5 and the trigger's at 2 - 0.5
  // = 1.5, so the trigger is met first, but only when triggers are asked for.
  const Case cases[] = {
      {"solid wall", eng::kDefaultRaycastLayers, eng::QueryTriggerInteraction::Ignore, "Wall", 4.5f},
      {"trigger asked for", eng::kDefaultRaycastLayers, eng::QueryTriggerInteraction::Collide, "FogTrigger", 1.5f},
      {"wall's layer masked out", ~(1 << 3), eng::QueryTriggerInteraction::Ignore, nullptr, 0},
  };
  wall->SetLayer(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The mask has every bit set except bit 3, so the wall must sit on layer 3 to be skipped. The
    // move is not undone, which works because this is the last row.
    if (c.layerMask == ~(1 << 3)) wall->SetLayer(3);
    eng::RaycastHit hit;
    bool got = eng::Physics::Raycast(vec3(0, 1, 0), vec3(0, 0, 1), hit, 100.f, c.layerMask, c.triggers);
    if (!c.expectObject) {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expectObject);
    EXPECT_NEAR(hit.distance, c.expectDistance, 1e-3f);
    // The direction has unit length and the origin is at z = 0, so the hit's z equals its
    // distance.
    EXPECT_NEAR(hit.point.z, c.expectDistance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
  }
}

// Appends one line per event to a vector it does not own. The pointer has no default, so it must
// be set straight after AddComponent, before an event can arrive.
struct EventLog : eng::Component {
  std::vector<std::string>* out;
  void OnTriggerEnter(eng::Collider* other) override {
    out->push_back(gameObject()->name() + " trigger-enter " + other->gameObject()->name());
  }
  void OnTriggerExit(eng::Collider* other) override {
    out->push_back(gameObject()->name() + " trigger-exit " + other->gameObject()->name());
  }
  // The collision's gameObject is the one holding the body, while the tag is read from the object
  // holding the collider. Floor therefore logs Cart here, although Cargo carries the box.
  void OnCollisionEnter(const eng::Collision& c) override {
    out->push_back(gameObject()->name() + " collision-enter " + c.gameObject->name() + " tag " +
                   c.collider->gameObject()->tag());
  }
};

TEST(PhysicsWorld, EnterEventsReachBothSidesAndTheBodysObjectOnce) {
  GameFixture game(PhysicsOnly());
  std::vector<std::string> log;
  auto* floor = Floor();
  floor->SetTag("Terrain");
  floor->AddComponent<EventLog>()->out = &log;
  auto* marker = eng::GameObject::Create("Marker");
  // The trigger covers y from 1 to 2. Cargo starts at y = 4 and comes to rest at y = 0.25, so it
  // passes right through and each enter is matched by an exit.
  marker->transform()->SetPosition(vec3(0, 1.5f, 0));
  auto* box = marker->AddComponent<eng::BoxCollider>();
  box->SetSize(vec3(2, 1, 2));
  box->SetTrigger(true);
  marker->AddComponent<EventLog>()->out = &log;

  // A body whose collider sits on a child: the child's components and the
  // body's components both hear about it.
  eng::GameObject *cart, *cargo;
  {
    eng::CreationScope scope;
    cart = eng::GameObject::Create("Cart");
    scope.SetRoot(cart);
    cart->transform()->SetPosition(vec3(0, 4, 0));
    cart->AddComponent<eng::Rigidbody>()->SetMass(5);
    cart->AddComponent<EventLog>()->out = &log;
    cargo = eng::GameObject::Create("Cargo", cart->transform());
    cargo->AddComponent<eng::BoxCollider>()->SetSize(vec3(0.5f));
    cargo->AddComponent<EventLog>()->out = &log;
  }
  game.StepSeconds(2.f);
  // Marker and Floor each meet a single collider and hear of it once, while on the falling side
  // both Cargo and Cart are told. An event repeated for the same pair would add a line and fail
  // the comparison.
  std::vector<std::string> expected = {
      "Marker trigger-enter Cargo",
      "Cargo trigger-enter Marker",
      "Cart trigger-enter Marker",
      "Marker trigger-exit Cargo",
      "Cargo trigger-exit Marker",
      "Cart trigger-exit Marker",
      "Floor collision-enter Cart tag Untagged",
      "Cargo collision-enter Floor tag Terrain",
      "Cart collision-enter Floor tag Terrain",
  };
  // Trigger events come in contact order; compare as sets per kind.
  std::sort(log.begin(), log.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(log, expected);
}

TEST(PhysicsWorld, BallJointHoldsTwoBodiesTogetherAndPullsInAnInitialGap) {
  GameFixture game(PhysicsOnly());
  Floor();
  auto* a = Crate("A", vec3(0, 0.5f, 0), 50.f);
  auto* b = Crate("B", vec3(0, 0.5f, -1.55f), 20.f);  // 5 cm further than the anchors
  eng::BallJoint* joint;
  {
    joint = a->AddComponent<eng::BallJoint>();
    joint->SetAnchor(vec3(0, 0, -0.75f));
    // Automatic configuration is turned off so that the anchor given next is the one used. A's
    // anchor is at z = -0.75 and B's at -1.55 + 0.75 = -0.80, which makes the 0.05 gap the joint
    // has to close.
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor(vec3(0, 0, 0.75f));
    joint->SetConnectedBody(b->GetComponent<eng::Rigidbody>());
  }
  game.StepSeconds(0.1f);
  EXPECT_NEAR(joint->anchorError(), 0.f, 0.01f);
  a->GetComponent<eng::Rigidbody>()->SetVelocity(vec3(0, 0, 4));
  game.StepSeconds(0.5f);
  EXPECT_LT(joint->anchorError(), 0.01f);
  // B began at z = -1.55, so passing -1.2 takes far more movement than closing the gap would give.
  EXPECT_GT(b->transform()->position().z, -1.2f);  // dragged along
}

TEST(PhysicsWorld, SettingTheCentreOfMassKeepsTheObjectInPlace) {
  GameFixture game(PhysicsOnly());
  Floor();
  auto* crate = Crate("Crate", vec3(1, 0.5f, 2), 10.f, vec3(2, 1, 4));
  game.StepSeconds(0.5f);
  vec3 before = crate->transform()->position();
  auto* rb = crate->GetComponent<eng::Rigidbody>();
  // Bullet keeps a body's origin at its centre of mass, so moving the centre without compensating
  // would shift the object by the same offset. The first two checks run before any step, so the
  // pose must already be right when the setter returns.
  rb->SetCenterOfMass(vec3(0, -0.2f, 1.f));
  EXPECT_NEAR(glm::distance(rb->position(), before), 0.f, 1e-4f);
  EXPECT_NEAR(glm::distance(rb->worldCenterOfMass(), before + vec3(0, -0.2f, 1.f)), 0.f, 1e-4f);
  // The new centre is 1 unit along z, within the box's half length of 2, so the crate stays
  // balanced and must not tip.
  game.StepSeconds(0.5f);
  EXPECT_NEAR(glm::distance(crate->transform()->position(), before), 0.f, 0.01f);
}

TEST(PhysicsWorld, DestroyingObjectsMidSceneAndUnloadingLeavesNothingDangling) {
  GameFixture game(PhysicsOnly());
  Floor();
  auto* a = Crate("A", vec3(0, 2, 0));
  auto* b = Crate("B", vec3(0, 4, 0));
  auto* joint = a->AddComponent<eng::BallJoint>();
  joint->SetConnectedBody(b->GetComponent<eng::Rigidbody>());
  game.StepSeconds(0.2f);
  // B goes while the joint still refers to its body, and the steps that follow must cope with
  // that.
  eng::Destroy(b);
  game.StepSeconds(0.2f);
  // A now loses its only collider but keeps its Rigidbody.
  eng::Destroy(a->GetComponent<eng::BoxCollider>());
  game.StepSeconds(0.2f);
  EXPECT_FALSE(joint->isBuilt());
  // The build coroutine returns at once, so the new scene adds no objects. The ray below would
  // have struck the old floor, so a miss shows that its collider left the world too.
  game.runtime().scenes().Register(7, "Empty", [](eng::Scene&) -> eng::SceneBuild { co_return; });
  game.LoadScene(7);
  game.StepSeconds(0.2f);
  EXPECT_FALSE(eng::Physics::Raycast(vec3(0, 10, 0), vec3(0, -1, 0)));
}

}  // namespace

namespace {

TEST(PhysicsWorld, InterpolatedBodiesMoveEveryFrameAndStillTeleport) {
  testing_support::FixtureOptions o = PhysicsOnly();
  o.frameTime = 1.f / 60.f;  // frames faster than the 50 Hz steps
  for (bool smooth : {false, true}) {
    SCOPED_TRACE(smooth ? "interpolated" : "raw");
    GameFixture game(o);
    eng::GameObject* puck;
    {
      eng::CreationScope scope;
      puck = eng::GameObject::Create("Puck");
      scope.SetRoot(puck);
      puck->AddComponent<eng::SphereCollider>();
      auto* rb = puck->AddComponent<eng::Rigidbody>();
      // With gravity, drag and sleep out of the way, the puck keeps a steady 3 units per second
      // and each frame's movement can be predicted.
      rb->SetUseGravity(false);
      rb->SetDrag(0);
      rb->SetSleepThreshold(0);
      rb->SetInterpolate(smooth);
      rb->SetVelocity(vec3(3, 0, 0));
    }
    game.StepFrames(10);
    float last = puck->transform()->position().x, smallest = 1e9f, largest = 0;
    for (int i = 0; i < 60; ++i) {
      game.StepFrames(1);
      float x = puck->transform()->position().x;
      smallest = std::min(smallest, x - last);
      largest = std::max(largest, x - last);
      last = x;
    }
    if (smooth) {
      // An even frame covers 3 / 60 = 0.05 units, so the accepted range is 0.035 to 0.065.
      EXPECT_GT(smallest, 0.7f * 3.f / 60.f) << "moves every frame";
      EXPECT_LT(largest, 1.3f * 3.f / 60.f) << "and evenly";
    } else {
      // A raw body moves 0.06 per step, and 60 frames hold only about 50 steps, so roughly one
      // frame in six shows no movement.
      EXPECT_EQ(smallest, 0.f) << "some frames have no step";
    }
    // The physics pose leads the shown one by less than a step.
    float lead = puck->GetComponent<eng::Rigidbody>()->position().x - puck->transform()->position().x;
    EXPECT_GE(lead, -1e-4f);
    // One step at this speed covers 3 * 0.02 = 0.06 units, the furthest the shown pose may trail.
    EXPECT_LE(lead, 3.f * 0.02f + 1e-4f);
    // Three frames at 3 units per second add only 0.15, so the body stays below -49 unless
    // smoothing pulls it back towards its old path.
    puck->transform()->SetPosition(vec3(-50, 0, 0));
    game.StepFrames(3);
    EXPECT_LT(puck->GetComponent<eng::Rigidbody>()->position().x, -49.f) << "a teleport still wins";
  }
}

}  // namespace
