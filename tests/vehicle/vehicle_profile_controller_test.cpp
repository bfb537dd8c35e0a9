// What the profile does through the tractor's controller and wheels: the
// wheel slots, tyre-size lifts, the speed upgrade of a new copy, camber and
// suspension, engine and horn sounds, the headlight rule and the wheelie
// pose.

#include <gtest/gtest.h>

#include "platform/core/prefs_store.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_wheel.h"
#include "playerdata/constants.h"
#include "support/game_fixture.h"
#include "vehicle/tractor_fixture.h"

using namespace tractor_fixture;
using eng::VehicleWheel;
using eng::WheelCorner;
using game::VehicleKey;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// Adds two shortcuts from a profile to its wheels. Both go through carController without a null
// check, so they need a spawned tractor whose controller and wheel colliders are in place.
class ControllerTest : public TractorTest {
 protected:
  static VehicleWheel* W(VehicleProfile* p, WheelCorner c) { return p->carController->Wheel(c); }
  // Reads the spring target that suspension tuning moves. It runs against the tuning value, target
  // = 1 - value: full tuning gives 0, zero tuning gives 1, and an untuned tractor sits at 0.5.
  static float Target(VehicleProfile* p, WheelCorner c) {
    return W(p, c)->wheelCollider()->suspensionSpring.targetPosition;
  }
};

}  // namespace

TEST_F(ControllerTest, WheelSlotsAreTheControllersWheelModelsWithoutTheirPlaceholders) {
  // The slots have to come out the same whichever of the two components is created first, so the
  // whole check runs once per creation order.
  for (bool profileFirst : {false, true}) {
    SCOPED_TRACE(profileFirst ? "profile created before the controller" : "controller first");
    VehicleProfile* p = Spawn(TractorOptions{.profileFirst = profileFirst});
    ASSERT_TRUE(p->carController);
    EXPECT_EQ(p->tempTireFL.get(), p->carController->FrontLeftWheelTransform.get());
    EXPECT_EQ(p->tempTireRR.get(), p->carController->RearRightWheelTransform.get());
    // Tyres are parented under these slots, so a scale left over from the placeholder would
    // multiply into the tyre size. That is why the local scale has to be exactly one.
    for (eng::Transform* slot : {p->tempTireFL.get(), p->tempTireFR.get(), p->tempTireRL.get(), p->tempTireRR.get()}) {
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(slot->gameObject()->GetComponent<eng::MeshRenderer>(), nullptr) << "placeholder never drawn";
      EXPECT_EQ(slot->localScale(), eng::vec3(1.f));
    }
    EXPECT_TRUE(p->current_Tire_RL_Go->transform()->IsChildOf(p->tempTireRL.get()));
    EXPECT_EQ(p->vehicleChassis.get(), p->transform()->Find("Chassis"));
  }
}

// s = factor * 2.5 in front, * 1.5275 at the rear; the lift is Remap(s)
// onto 0..0.58 (front) and -0.285..0.295 (rear), not clamped.
TEST_F(ControllerTest, TyreSizeLiftsTheWheelModels) {
  // Nothing is stored, so the lifts start from the creation factors 0.4 in front and 0.611 at the
  // rear.
  VehicleProfile* p = Spawn();
  // The rear lift of the creation default 0.611, about -0.081.
  constexpr float kRearDefault = (0.611f * 1.5275f - 0.611f) / (1.5275f - 0.611f) * 0.58f - 0.285f;
  // Front: s = 0.4 * 2.5 = 1, the low end of the input range 1..2.5, so the lift is 0.
  EXPECT_NEAR(W(p, WheelCorner::FrontLeft)->offsetY, 0.f, 1e-5f) << "creation default 0.4";
  // Rear: s = 0.611 * 1.5275 = 0.933, about 35% of the way from 0.611 to 1.5275. That gives 0.352
  // * 0.58 - 0.285, so the default rear wheel sits slightly below zero.
  EXPECT_NEAR(W(p, WheelCorner::RearRight)->offsetY, kRearDefault, 1e-5f);
  EXPECT_NEAR(kRearDefault, -0.081f, 1e-3f);
  // Expected lift per axle for one size factor and mode. An axle the mode leaves out keeps its
  // default lift. In the last row the front reaches s = 3, so (3 - 1) / 1.5 * 0.58 = 0.773, past
  // the nominal 0.58, and the rear reaches about 0.488.
  struct Case {
    float factor;
    int mode;
    float front, rear;
  } cases[] = {
      {1.f, 1, 0.58f, kRearDefault},  // front only
      {0.4f, 1, 0.f, kRearDefault},   //
      {1.f, 2, 0.f, 0.295f},          // rear only
      {1.f, 0, 0.58f, 0.295f},        // both
      // Beyond the slider's range: not clamped.
      {1.2f, 0, (1.2f * 2.5f - 1.f) / 1.5f * 0.58f, (1.2f * 1.5275f - 0.611f) / (1.5275f - 0.611f) * 0.58f - 0.285f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    SCOPED_TRACE(c.mode);
    // Index -1 with mode 0 puts the stored factors back on both axles, so an axle the next call
    // does not address is measured from its default and not from the previous row.
    p->PreviewTire(-1, 0);
    p->PreviewTireSize(c.factor, c.mode);
    for (WheelCorner w : {WheelCorner::FrontLeft, WheelCorner::FrontRight})
      EXPECT_NEAR(W(p, w)->offsetY, c.front, 1e-4f);
    for (WheelCorner w : {WheelCorner::RearLeft, WheelCorner::RearRight}) EXPECT_NEAR(W(p, w)->offsetY, c.rear, 1e-4f);
  }
}

// No frame is stepped between the two readings, so the preview call itself has to move the model.
// Factor 1 in mode 1 takes the front lift from 0 to 0.58, which is the expected difference in
// world height.
TEST_F(ControllerTest, LiftMovesTheWheelModelAtOnce) {
  VehicleProfile* p = Spawn();
  eng::Transform* model = p->tempTireFL.get();
  const float before = model->position().y;
  p->PreviewTireSize(1.f, 1);
  EXPECT_NEAR(model->position().y - before, 0.58f, 0.02f);
}

TEST_F(ControllerTest, SpinnersKnowTheirWheel) {
  // Stored before the spawn, because the profile picks up its parts from the store when it is
  // created.
  eng::PrefsStore::SetInt(K(game::suffix::WheelSpinnerRear), 1);
  VehicleProfile* p = Spawn();
  ASSERT_TRUE(p->current_WheelSpinner_RL_Go);
  // The spinner's wheelCollider is the controller's VehicleWheel, not the physics collider that
  // VehicleWheel::wheelCollider() returns. Left and right must each get their own wheel.
  EXPECT_EQ(p->current_WheelSpinner_RL_Go->wheelCollider.get(), W(p, WheelCorner::RearLeft));
  EXPECT_EQ(p->current_WheelSpinner_RR_Go->wheelCollider.get(), W(p, WheelCorner::RearRight));
}

// A new copy gets +10 km/h per stored speed level; a copy made before the
// purchase keeps its top speed.
TEST_F(ControllerTest, SpeedLevelRaisesTheTopSpeedOfANewCopy) {
  // Level 0 leaves the base speed of 40. Three purchases store level 3, so the later copy gets 40
  // + 3 * 10 = 70.
  VehicleProfile* before = Spawn();
  EXPECT_FLOAT_EQ(before->carController->maxspeed, 40.f);
  before->UpgradeSpeed();
  before->UpgradeSpeed();
  before->UpgradeSpeed();
  VehicleProfile* after = Spawn();
  EXPECT_EQ(after->currentSpeedIndex, 3);
  EXPECT_FLOAT_EQ(after->carController->maxspeed, 70.f);
  EXPECT_FLOAT_EQ(before->carController->maxspeed, 40.f);
  // The raise must be applied once at creation. If it were added again on each frame, the speed
  // would have climbed past 70 by now.
  game.StepFrames(3);
  EXPECT_FLOAT_EQ(after->carController->maxspeed, 70.f);
}

// The steps build on one another on a single tractor: preview, reset, preview again, then confirm.
// Moving one changes the starting values of those after it.
TEST_F(ControllerTest, CamberAndSuspension) {
  VehicleProfile* p = Spawn();
  // A copy taken before tuning. The later comparison shows that only the target position moves
  // while stiffness and damping stay as they were.
  const eng::JointSpring spring = W(p, WheelCorner::FrontLeft)->wheelCollider()->suspensionSpring;

  // Put to sleep on purpose, so that the check further down proves a suspension change wakes the
  // controller.
  p->carController->isSleeping = true;
  // Mode 0 addresses both axles. The value is clamped to 0..1, so 1.4 becomes 1 and the spring
  // target becomes 1 - 1 = 0.
  p->ChangeSuspension(1.4f, 0);
  EXPECT_FLOAT_EQ(p->suspensionValueFront, 1.f);
  EXPECT_FLOAT_EQ(p->suspensionValueRear, 1.f);
  for (WheelCorner w : {WheelCorner::FrontLeft, WheelCorner::FrontRight, WheelCorner::RearLeft, WheelCorner::RearRight})
    EXPECT_FLOAT_EQ(Target(p, w), 0.f);
  EXPECT_FALSE(p->carController->isSleeping);
  EXPECT_FLOAT_EQ(W(p, WheelCorner::FrontLeft)->wheelCollider()->suspensionSpring.spring, spring.spring);
  EXPECT_FLOAT_EQ(W(p, WheelCorner::FrontLeft)->wheelCollider()->suspensionSpring.damper, spring.damper);
  // A preview reaches the wheels but not the store; writing is left to ConfirmTuning.
  EXPECT_FALSE(eng::PrefsStore::HasKey(K(game::suffix::SuspensionTuningFront)));

  // Mode 2 is the rear axle. -0.5 is clamped to 0, which gives target 1, while the front keeps the
  // target 0 from the step before.
  p->ChangeSuspension(-0.5f, 2);
  EXPECT_FLOAT_EQ(Target(p, WheelCorner::RearLeft), 1.f);
  EXPECT_FLOAT_EQ(Target(p, WheelCorner::FrontRight), 0.f);
  p->ChangeSuspension(0.3f, 7);  // unknown tab: neither axle
  EXPECT_FLOAT_EQ(p->suspensionValueFront, 1.f);
  EXPECT_FLOAT_EQ(p->suspensionValueRear, 0.f);

  // Camber goes to both wheels of an axle with the same sign; left and right are not mirrored.
  p->ChangeCambers(-3.f, 1);
  EXPECT_FLOAT_EQ(W(p, WheelCorner::FrontLeft)->camber, -3.f);
  EXPECT_FLOAT_EQ(W(p, WheelCorner::FrontRight)->camber, -3.f);
  EXPECT_FLOAT_EQ(W(p, WheelCorner::RearLeft)->camber, 0.f);
  p->ChangeCambers(5.f, 2);
  EXPECT_FLOAT_EQ(W(p, WheelCorner::RearRight)->camber, 5.f);
  EXPECT_FLOAT_EQ(W(p, WheelCorner::FrontRight)->camber, -3.f) << "camber is not clamped";

  // With no stored values the reset falls back to camber 0 and target 0.5, which undoes each
  // preview above.
  p->ResetTuning();  // nothing stored
  for (WheelCorner w :
       {WheelCorner::FrontLeft, WheelCorner::FrontRight, WheelCorner::RearLeft, WheelCorner::RearRight}) {
    EXPECT_FLOAT_EQ(W(p, w)->camber, 0.f);
    EXPECT_FLOAT_EQ(Target(p, w), 0.5f);
  }

  // Camber goes to both axles but suspension only to the front, so the confirm has to store the
  // rear suspension at its reset value of 0.5 along with the changed ones.
  p->ChangeCambers(-2.f, 0);
  p->ChangeSuspension(0.8f, 1);
  p->ConfirmTuning();
  EXPECT_FLOAT_EQ(eng::PrefsStore::GetFloat(K(game::suffix::CamberTuningFront)), -2.f);
  EXPECT_FLOAT_EQ(eng::PrefsStore::GetFloat(K(game::suffix::CamberTuningRear)), -2.f);
  EXPECT_FLOAT_EQ(eng::PrefsStore::GetFloat(K(game::suffix::SuspensionTuningFront)), 0.8f);
  EXPECT_FLOAT_EQ(eng::PrefsStore::GetFloat(K(game::suffix::SuspensionTuningRear)), 0.5f);
  EXPECT_TRUE(eng::PrefsStore::HasKey("TestTractorVEHICLE_CAMBER_TUNING_FRONT")) << "no underscore before the suffix";

  // What was paid for goes with the tractor: a new copy (a driving scene's)
  // starts with the stored tuning.
  VehicleProfile* copy = Spawn();
  EXPECT_FLOAT_EQ(W(copy, WheelCorner::FrontLeft)->camber, -2.f);
  EXPECT_FLOAT_EQ(W(copy, WheelCorner::RearLeft)->camber, -2.f);
  // The stored value is 0.8, so the target is 1 - 0.8 = 0.2. The subtraction is not exact in
  // float, hence the tolerance.
  EXPECT_NEAR(Target(copy, WheelCorner::FrontRight), 0.2f, 1e-6f);
  EXPECT_FLOAT_EQ(Target(copy, WheelCorner::RearRight), 0.5f);
}

// A preview answers the clip to play and, when the index changes, also loads the sound into the
// controller. The test separates these two effects.
TEST_F(ControllerTest, EngineAndHornSounds) {
  VehicleProfile* p = Spawn();  // defaultEngineClip 1, nothing stored
  eng::VehicleController* c = p->carController.get();
  EXPECT_EQ(p->engineSoundIndex, 1);
  EXPECT_EQ(c->engineClipHigh, content.engines->items[1].highClip);
  EXPECT_EQ(c->engineClipIdle, content.engines->items[1].idleClip);
  EXPECT_FLOAT_EQ(c->minEngineSoundPitch, 0.6f);
  EXPECT_EQ(p->hornSoundIndex, 0);
  EXPECT_EQ(c->hornClip, content.horns->items[0].clip);

  // The sound already applied is only answered: the controller is untouched.
  c->engineClipHigh = nullptr;
  // Together with the null clip this plants values that item 1 does not have, so any write by the
  // next preview would show.
  c->minEngineSoundPitch = 9.f;
  EXPECT_EQ(p->PreviewEngineSound(1), content.engines->items[1].highClip);
  EXPECT_EQ(c->engineClipHigh, nullptr);
  EXPECT_FLOAT_EQ(c->minEngineSoundPitch, 9.f);

  // A different index replaces the whole set: both clips, the pitch range and the three volumes. A
  // field missed here would keep the previous engine's value.
  EXPECT_EQ(p->PreviewEngineSound(3), content.engines->items[3].highClip);
  const auto& e3 = content.engines->items[3];
  EXPECT_EQ(c->engineClipHigh, e3.highClip);
  EXPECT_EQ(c->engineClipIdle, e3.idleClip);
  EXPECT_FLOAT_EQ(c->minEngineSoundPitch, e3.minPitch);
  EXPECT_FLOAT_EQ(c->maxEngineSoundPitch, e3.maxPitch);
  EXPECT_FLOAT_EQ(c->minEngineSoundVolume, e3.minVolume);
  EXPECT_FLOAT_EQ(c->maxEngineSoundVolume, e3.maxVolume);
  EXPECT_FLOAT_EQ(c->idleEngineSoundVolume, e3.idleVolume);
  EXPECT_FALSE(eng::PrefsStore::HasKey(K(game::suffix::EngineSound)));
  p->ConfirmEngineSound();
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::EngineSound)), 3);
  // Moves away from the stored sound first, so that the revert with -1 has something to change.
  p->PreviewEngineSound(0);
  EXPECT_EQ(p->PreviewEngineSound(-1), e3.highClip) << "the revert brings the stored sound back";
  EXPECT_EQ(c->engineClipHigh, e3.highClip);
  // Compared by address: the answer is the entry in the shared list itself, not a copy.
  EXPECT_EQ(p->GetSavedEngineItem(), &content.engines->items[3]);

  EXPECT_EQ(p->PreviewHornSound(2), content.horns->items[2].clip);
  EXPECT_EQ(c->hornClip, content.horns->items[2].clip);
  // Cleared so that a second preview of index 2 would be noticed if it assigned the clip again.
  c->hornClip = nullptr;
  EXPECT_EQ(p->PreviewHornSound(2), content.horns->items[2].clip);
  EXPECT_EQ(c->hornClip, nullptr) << "unchanged index: no swap";
  p->ConfirmHornSound();
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::HornSound)), 2);
  // Index 2 is both stored and current by now, so this checks the answered clip and makes no claim
  // about the controller's own clip.
  EXPECT_EQ(p->PreviewHornSound(-1), content.horns->items[2].clip);
}

// Index 12 lies outside the engine list. The profile falls back to its default engine clip, 1, and
// its own index follows, so the index and the sound in the controller agree.
TEST_F(ControllerTest, StoredEngineSoundOutsideTheListUsesTheDefault) {
  eng::PrefsStore::SetInt(K(game::suffix::EngineSound), 12);
  VehicleProfile* p = Spawn();
  EXPECT_EQ(p->engineSoundIndex, 1);
  EXPECT_EQ(p->carController->engineClipHigh, content.engines->items[1].highClip);
}

TEST_F(ControllerTest, RealtimeHeadlightFollowsTheLowBeam) {
  VehicleProfile* p = Spawn();
  // The light is matched to the controller's flags while a frame runs, so each change of a flag
  // below needs a step before the light is read.
  game.StepFrames(1);
  EXPECT_FALSE(p->realtime_headlight->enabled());
  p->carController->lowBeamHeadLightsOn = true;
  game.StepFrames(1);
  EXPECT_TRUE(p->realtime_headlight->enabled());
  // Low beam goes off in the same step as high beam comes on, so the high beam is tested alone.
  p->carController->lowBeamHeadLightsOn = false;
  p->carController->highBeamHeadLightsOn = true;
  game.StepFrames(1);
  EXPECT_FALSE(p->realtime_headlight->enabled()) << "only the low beam counts";
}

TEST_F(ControllerTest, WheeliePosesTheBodyAboutThePivot) {
  VehicleProfile* p = Spawn();
  eng::Transform* pivot = p->tractorRoot.get();
  ASSERT_EQ(pivot->gameObject()->name(), "ChassisOffset");
  // Both positions are read before the pose, because Wheelie turns this very transform and the
  // expected chassis position is worked out from where it stood.
  const eng::vec3 pivotWorld = pivot->position();
  const eng::vec3 pivotLocal = pivot->localPosition();
  p->Wheelie();  // rotAngle -20 in the fixture
  // The chassis took the pivot's pose as it stood: rotation none, position
  // pivot - local offset (the tractor's own origin here).
  EXPECT_NEAR(glm::length(p->vehicleChassis->position() - (pivotWorld - pivotLocal)), 0.f, 1e-4f);
  // Euler angles read back in the range 0 to 360, so a turn of -20 appears as 340.
  eng::vec3 e = pivot->localEulerAngles();
  EXPECT_NEAR(e.x, 340.f, 1e-3f);
  EXPECT_NEAR(e.y, 0.f, 1e-3f);
  // The front wheel models have to follow the raised body to their offset markers; otherwise they
  // would stay behind on the ground.
  EXPECT_NEAR(glm::length(p->tempTireFL->position() - p->wheelFLOffset->position()), 0.f, 1e-4f);
  EXPECT_NEAR(glm::length(p->tempTireFR->position() - p->wheelFROffset->position()), 0.f, 1e-4f);

  // Spawned without the ChassisOffset child, so the profile has to pick another pivot and
  // tractorRoot is not left empty.
  VehicleProfile* plain = Spawn(TractorOptions{.vehicleName = "NoPivot", .chassisOffset = false});
  EXPECT_EQ(plain->tractorRoot.get(), plain->transform()) << "without ChassisOffset the tractor is the pivot";
}
