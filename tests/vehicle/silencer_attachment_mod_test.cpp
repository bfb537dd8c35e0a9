// The silencer accessory's motion follows a smoothed throttle.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "support/game_fixture.h"
#include "vehicle/silencer_attachment_mod.h"

using game::SilencerAttachmentMod;
using game::SilencerAttachmentMoveType;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// Members are built in the order they are declared: the game must exist before the objects, and
// the parent before its child. They go in reverse, so the game outlives the rest.
struct Rig {
  GameFixture game{FixtureOptions{.gameScenes = false, .runObjects = false}};
  eng::GameObject* go = eng::GameObject::Create("acc");
  eng::Transform* fan = eng::GameObject::Create("Fan", go->transform())->transform();
  SilencerAttachmentMod* mod = go->AddComponent<SilencerAttachmentMod>();
  Rig(SilencerAttachmentMoveType type) {
    mod->movementRoot = fan;
    mod->type = type;
    mod->value = 90.f;
  }
};

}  // namespace

TEST(SilencerAttachmentMod, FixedRotationYawsWithTheSmoothedThrottle) {
  Rig rig(SilencerAttachmentMoveType::FixedRotation);
  // Pitch and roll start away from zero to show that only the yaw is written: 0.5 * 90 = 45
  // degrees.
  rig.fan->SetLocalEulerAngles({20.f, 0.f, 10.f});
  rig.mod->Step(0.1f, 1.f);  // t = 0.1 * 5 = 0.5
  EXPECT_FLOAT_EQ(rig.mod->smoothGasInput, 0.5f);
  eng::vec3 e = rig.fan->localEulerAngles();
  EXPECT_NEAR(e.x, 20.f, 1e-3f);
  EXPECT_NEAR(e.y, 45.f, 1e-3f);
  EXPECT_NEAR(e.z, 10.f, 1e-3f);
  rig.mod->Step(1.f, 1.f);  // t clamps to 1: the throttle is reached at once
  EXPECT_FLOAT_EQ(rig.mod->smoothGasInput, 1.f);
  EXPECT_NEAR(rig.fan->localEulerAngles().y, 90.f, 1e-3f);
  // The smoothing works downwards as well: half the way from 1 to 0 is 0.5.
  rig.mod->Step(0.1f, 0.f);
  EXPECT_FLOAT_EQ(rig.mod->smoothGasInput, 0.5f);
}

TEST(SilencerAttachmentMod, ContinuousRotationSpinsAboutLocalXAndStandsStillWithoutThrottle) {
  Rig rig(SilencerAttachmentMoveType::ContinousRotation);
  // With no throttle the smoothed value stays 0, so repeated steps must not let the angle creep.
  for (int i = 0; i < 10; ++i) rig.mod->Step(0.02f, 0.f);
  EXPECT_NEAR(eng::QuatAngle(rig.fan->localRotation(), eng::quat(1, 0, 0, 0)), 0.f, 1e-4f) << "garage: throttle 0";
  rig.mod->Step(1.f, 1.f);  // smoothed throttle 1: 90 degrees in one second
  EXPECT_NEAR(eng::QuatAngle(rig.fan->localRotation(), eng::quat(1, 0, 0, 0)), 90.f, 1e-2f);
  // The local x axis maps onto itself, which holds only for a turn about that axis.
  EXPECT_NEAR(glm::dot(rig.fan->localRotation() * eng::kRight, eng::kRight), 1.f, 1e-4f) << "about local x";
  // The throttle is already at 1, so half a second adds 45 degrees to the 90 before.
  rig.mod->Step(0.5f, 1.f);
  EXPECT_NEAR(eng::QuatAngle(rig.fan->localRotation(), eng::quat(1, 0, 0, 0)), 135.f, 1e-2f);
}
