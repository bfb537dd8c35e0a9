// The wheelie: its energy gauge, cooling down, and the pose about the pivot.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "support/game_fixture.h"

namespace {

using eng::quat;
using eng::vec3;

// Runs the wheelie on a small hand-built hierarchy and checks its timing and its pose. Holding the
// button above 20 km/h raises wheelieMultiplier and drains wheelieTimer; letting go lowers the one
// and refills the other, and rotAngle follows the multiplier. The pose depends on earlier calls:
// the body takes the tilt the pivot had before the call, so it trails the pivot by one call. The
// tests therefore care about how many frames or calls have gone by.
testing_support::FixtureOptions Bare() {
  testing_support::FixtureOptions o;
  o.gameScenes = false;
  o.runObjects = false;
  return o;  // 60 frames a second
}

// A controller without a body: only the wheelie runs, at a speed the test sets.
struct WheelieRig {
  testing_support::GameFixture game{Bare()};
  eng::GameObject* root = nullptr;
  eng::VehicleController* car = nullptr;
  eng::Transform *chassis = nullptr, *pivot = nullptr, *flOffset = nullptr, *flModel = nullptr;

  WheelieRig() {
    // The scope stays open until the constructor ends, so the engine flag and the wheel model are
    // set while it is still open.
    eng::CreationScope scope;
    root = eng::GameObject::Create("Tractor");
    scope.SetRoot(root);
    // Off the origin, so that a pose mixing up local and world positions misses the expected
    // points.
    root->transform()->SetPosition(vec3(5, 0, 7));
    chassis = eng::GameObject::Create("Chassis", root->transform())->transform();
    pivot = eng::GameObject::Create("ChassisOffset", root->transform())->transform();
    pivot->SetLocalPosition(vec3(0, 0.8f, -1.f));
    flOffset = eng::GameObject::Create("FL_WheelOffset", pivot)->transform();
    // Relative to the pivot: at rest the marker sits at (-0.8, 0.5, 1.4) from the root, which is
    // (4.2, 0.5, 8.4) in the world.
    flOffset->SetLocalPosition(vec3(-0.8f, -0.3f, 2.4f));
    eng::GameObject::Create("FR_WheelOffset", pivot)->transform()->SetLocalPosition(vec3(0.8f, -0.3f, 2.4f));
    flModel = eng::GameObject::Create("FL_Model", root->transform())->transform();
    car = root->AddComponent<eng::VehicleController>();
    car->runEngineAtAwake = false;
    car->FrontLeftWheelTransform = flModel;
  }
  // Frames at `speed` km/h with the button held or not.
  void Hold(bool pressed, float speed, float seconds) {
    car->isWheeliePressed = pressed;
    // Rounded, not cut off: 1/60 s times 60 may come out just under 1 and must still give one
    // frame.
    int frames = int(std::lround(seconds * 60.f));
    for (int i = 0; i < frames; ++i) {
      // Written again before each frame so that the wheelie sees the same speed throughout.
      car->speed = speed;
      game.StepFrames(1);
    }
  }
};

TEST(Wheelie, SetUpFindsThePivotAndItsMarkers) {
  WheelieRig r;
  EXPECT_EQ(r.car->chassisTrans.get(), r.chassis);
  EXPECT_EQ(r.car->wheelieChassisPivotTrans.get(), r.pivot);
  EXPECT_EQ(r.car->wheelFLOffset.get(), r.flOffset);
  EXPECT_TRUE(r.car->wheelFROffset);
}

TEST(Wheelie, WithoutChassisOffsetTheRootIsThePivot) {
  testing_support::GameFixture game(Bare());
  auto* root = eng::GameObject::Create("Plain");
  auto* car = root->AddComponent<eng::VehicleController>();
  // Checked straight after AddComponent with no frame in between: the fallback to the root is part
  // of the set-up itself.
  EXPECT_EQ(car->wheelieChassisPivotTrans.get(), root->transform());
  EXPECT_FALSE(car->wheelFLOffset);
}

TEST(Wheelie, GaugeTimings) {
  struct Case {
    const char* what;
    std::function<void(WheelieRig&)> run;
    // The multiplier climbs by 1 a second up to 1, while the timer drains by 0.2 a second from 1:
    // half a second gives 0.5 and 0.9.
    float multiplier, timer;
    bool coolingDown;
  };
  const Case cases[] = {
      {"at exactly 20 km/h nothing happens", [](WheelieRig& r) { r.Hold(true, 20.f, 1.f); }, 0.f, 1.f, false},
      {"at 21 km/h the front rises", [](WheelieRig& r) { r.Hold(true, 21.f, 0.5f); }, 0.5f, 0.9f, false},
      {"the lift tops out after a second", [](WheelieRig& r) { r.Hold(true, 30.f, 2.f); }, 1.f, 0.6f, false},
      {"released mid-wheelie the gauge refills from where it stood",
       [](WheelieRig& r) {
         // Two seconds take the timer from 1 to 0.6, and one second of release brings back 0.2,
         // which makes 0.8.
         r.Hold(true, 30.f, 2.f);
         r.Hold(false, 30.f, 1.f);
       },
       0.f, 0.8f, false},
      {"pressed again before full, it lifts (no cool-down was triggered)",
       [](WheelieRig& r) {
         r.Hold(true, 30.f, 2.f);
         r.Hold(false, 30.f, 1.f);
         // Starts from a lowered front and a timer of 0.8; half a second lifts to 0.5 and drains
         // 0.1, leaving 0.7.
         r.Hold(true, 30.f, 0.5f);
       },
       0.5f, 0.7f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WheelieRig r;
    c.run(r);
    EXPECT_NEAR(r.car->wheelieMultiplier, c.multiplier, 0.02f);
    EXPECT_NEAR(r.car->wheelieTimer, c.timer, 0.01f);
    EXPECT_EQ(r.car->isWheelieCoolingDown, c.coolingDown);
    // Full lift is -35 degrees, so a multiplier of 0.5 gives -17.5.
    EXPECT_NEAR(r.car->rotAngle, -35.f * r.car->wheelieMultiplier, 1e-4f);
  }
}

TEST(Wheelie, AnEmptyGaugeCoolsDownUntilItIsFullAgain) {
  WheelieRig r;
  auto holdUntil = [&](bool pressed, auto done) {
    int frames = 0;
    // The cap of 1200 frames, 20 seconds, ends the loop if the condition never comes true; the
    // time checks then fail instead of the test hanging.
    while (!done() && frames < 1200) {
      r.Hold(pressed, 30.f, 1.f / 60.f);
      ++frames;
    }
    return frames / 60.f;
  };
  float held = holdUntil(true, [&] { return r.car->isWheelieCoolingDown; });
  EXPECT_NEAR(held, 5.f, 2.f / 60.f) << "a full gauge lasts five seconds";
  EXPECT_EQ(r.car->wheelieTimer, 0.f);
  // From full lift the front needs half a second to come down; the extra frame absorbs rounding.
  r.Hold(true, 30.f, 0.5f + 1.f / 60.f);
  EXPECT_EQ(r.car->wheelieMultiplier, 0.f) << "the front drops at 2 per second";
  r.Hold(true, 30.f, 4.f);
  EXPECT_EQ(r.car->wheelieMultiplier, 0.f) << "pressing while cooling down does nothing";
  EXPECT_TRUE(r.car->isWheelieCoolingDown);
  // The button stays down, so the cool-down has to end by the gauge filling and not by a release.
  // About 4.5 seconds have already passed, which leaves about half a second.
  float refill = holdUntil(true, [&] { return !r.car->isWheelieCoolingDown; });
  EXPECT_NEAR(4.5f + refill, 5.f, 3.f / 60.f) << "refilling takes five seconds";
  r.Hold(true, 30.f, 0.25f);
  EXPECT_GT(r.car->wheelieMultiplier, 0.2f) << "a full gauge lifts again";
}

TEST(Wheelie, PoseTurnsTheBodyAboutThePivotAndMovesTheFrontWheels) {
  WheelieRig r;
  r.Hold(true, 30.f, 0.5f);  // the pivot is now tilted
  float a = r.car->rotAngle;
  ASSERT_LT(a, -10.f);
  // Read before the call, because Wheelie turns the pivot too and the body must match the old
  // rotation.
  quat pivotRot = r.pivot->rotation();
  vec3 pivotPos = r.pivot->position();
  r.car->Wheelie(a);
  // The body takes the pivot's rotation from before the call, turned about
  // the pivot point.
  EXPECT_LT(eng::QuatAngle(r.chassis->rotation(), pivotRot), 0.01f);
  // The level body has its origin at the root, which is minus the pivot's local position away from
  // the pivot; that offset is turned with the tilt.
  vec3 expected = pivotPos + pivotRot * -r.pivot->localPosition();
  EXPECT_LT(glm::distance(r.chassis->position(), expected), 1e-4f);
  // Euler angles are read back from 0 to 360, so -17.5 shows as 342.5.
  EXPECT_NEAR(r.pivot->localEulerAngles().x, 360.f + a, 0.01f);
  EXPECT_LT(glm::distance(r.flModel->position(), r.flOffset->position()), 1e-4f);
}

TEST(Wheelie, TwoCallsWithZeroLeaveTheBodyLevelAtThePivot) {
  WheelieRig r;
  r.car->Wheelie(-25.f);
  // The first call tilts only the pivot; the second passes that tilt on to the body.
  r.car->Wheelie(-25.f);  // body tilted now
  ASSERT_GT(eng::QuatAngle(r.chassis->rotation(), r.root->transform()->rotation()), 20.f);
  r.car->Wheelie(0.f);
  EXPECT_GT(eng::QuatAngle(r.chassis->rotation(), r.root->transform()->rotation()), 20.f)
      << "one call uses the old tilt";
  r.car->Wheelie(0.f);
  EXPECT_LT(eng::QuatAngle(r.chassis->rotation(), r.root->transform()->rotation()), 0.01f);
  EXPECT_LT(glm::distance(r.chassis->position(), r.root->transform()->position()), 1e-4f);
}

TEST(Wheelie, TheBodyEndsLevelWhenTheFrontComesDown) {
  WheelieRig r;
  r.Hold(true, 30.f, 1.f);
  // The front is down after half a second; the frames left over let the body catch up with the
  // level pivot.
  r.Hold(false, 30.f, 1.f);
  EXPECT_EQ(r.car->rotAngle, 0.f);
  EXPECT_LT(eng::QuatAngle(r.chassis->rotation(), r.root->transform()->rotation()), 0.01f);
  EXPECT_LT(eng::QuatAngle(r.pivot->localRotation(), quat(1, 0, 0, 0)), 0.01f);
}

}  // namespace
