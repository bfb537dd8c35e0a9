// The driver figure: it sits exactly on the seat marker every frame and its
// hands and feet land on the targets in the IK pass, following them as they
// move (a new steering wheel moves the hand targets).

#include <gtest/gtest.h>

#include "driving/character_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "support/game_fixture.h"

using namespace eng;
using game::CharacterManager;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// Builds a bare-joint figure and a rig of target transforms, joins the two through the
// CharacterManager's public fields, then steps frames and compares world poses. MakeFigure and
// MakeRig are independent; Seat connects them and must run before the frame that is checked. The
// rest pose has to be measured before that first frame, because stepping moves the root and bends
// the limbs. The pointers held here and in Rig are plain references to scene objects, so they are
// of use only while the test's fixture is alive.
struct Figure {
  GameObject* root;
  Animator* anim;
  CharacterManager* driver;
};

// A seated figure made of bare joints: arms reach forward, legs bend at the knee.
Figure MakeFigure() {
  CreationScope scope;
  GameObject* root = GameObject::Create("Driver");
  auto bone = [](const char* name, Transform* parent, vec3 pos) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    return go->transform();
  };
  Transform* hips = bone("Hips", root->transform(), {0, 0.1f, 0});
  Transform* chest = bone("Chest", hips, {0, 0.45f, 0});
  Animator* anim = root->AddComponent<Animator>();
  anim->SetBone(HumanBodyBones::Hips, hips);
  anim->SetBone(HumanBodyBones::Chest, chest);
  // Each row runs root, middle, end of one limb, and row 0 is the left side. The loop below uses
  // the same index for the mirror sign, so reordering the rows would swap the arms.
  const HumanBodyBones arms[2][3] = {
      {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
      {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand}};
  const HumanBodyBones legs[2][3] = {
      {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
      {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot}};
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -1.f : 1.f;
    // Both sides get the same object names, so only the SetBone calls tell left from right.
    Transform* shoulder = bone("UpperArm", chest, {0.2f * x, 0, 0});
    // Upper arm about 0.252 and forearm about 0.261 long give a reach of 0.513. The grip lies
    // about 0.424 from the shoulder once seated, so the target can be reached with a bent elbow.
    // Changing these offsets or the rig can put a target out of reach and fail the 0.001 check.
    Transform* elbow = bone("LowerArm", shoulder, {0.03f * x, -0.22f, 0.12f});
    Transform* hand = bone("Hand", elbow, {0, 0.02f, 0.26f});
    anim->SetBone(arms[side][0], shoulder);
    anim->SetBone(arms[side][1], elbow);
    anim->SetBone(arms[side][2], hand);
    Transform* hip = bone("UpperLeg", hips, {0.1f * x, 0, 0});
    // The thigh is about 0.423 and the shin 0.433, together 0.856, against about 0.791 from hip to
    // pedal.
    Transform* knee = bone("LowerLeg", hip, {0, 0.05f, 0.42f});
    Transform* foot = bone("Foot", knee, {0, -0.43f, 0.05f});
    anim->SetBone(legs[side][0], hip);
    anim->SetBone(legs[side][1], knee);
    anim->SetBone(legs[side][2], foot);
  }
  // Added after all bones are registered. Its anim and myTransform are not set here; the first
  // test expects it to have filled them itself.
  auto* driver = root->AddComponent<CharacterManager>();
  scope.SetRoot(root);
  return {root, anim, driver};
}

// A tractor-like rig: a seat, a wheel with two grips, two pedals.
struct Rig {
  Transform* body;
  Transform* seat;
  Transform* wheel;
  Transform* leftGrip;
  Transform* rightGrip;
  Transform* leftPedal;
  Transform* rightPedal;
};

// The grips are children of the wheel, so moving the wheel carries them along. Grips and pedals
// are tilted so that matching a target's position without its rotation fails.
Rig MakeRig() {
  auto node = [](const char* name, Transform* parent, vec3 pos, vec3 euler = vec3(0)) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    return go->transform();
  };
  Rig r;
  r.body = GameObject::Create("Tractor")->transform();
  r.seat = node("Seat", r.body, {0, 1.2f, -0.5f});
  r.wheel = node("Steering", r.body, {0, 1.7f, -0.08f}, {-30, 0, 0});
  r.leftGrip = node("LeftGrip", r.wheel, {-0.17f, 0, 0}, {0, 0, 20});
  r.rightGrip = node("RightGrip", r.wheel, {0.17f, 0, 0}, {0, 0, -20});
  r.leftPedal = node("LeftPedal", r.body, {-0.12f, 0.85f, 0.15f}, {-40, 0, 0});
  r.rightPedal = node("RightPedal", r.body, {0.12f, 0.85f, 0.15f}, {-40, 0, 0});
  return r;
}

float Dist(vec3 a, vec3 b) { return glm::length(a - b); }

// Where the middle joint sits off the straight line from the limb's root to
// its end, in the figure's own space.
vec3 MiddleOffset(const Figure& f, const HumanBodyBones (&chain)[3]) {
  // Working in the figure's space makes bends measured before and after the body moves and turns
  // comparable.
  Transform* root = f.root->transform();
  vec3 a = root->InverseTransformPoint(f.anim->GetBoneTransform(chain[0])->position());
  vec3 b = root->InverseTransformPoint(f.anim->GetBoneTransform(chain[1])->position());
  vec3 c = root->InverseTransformPoint(f.anim->GetBoneTransform(chain[2])->position());
  vec3 line = glm::normalize(c - a);
  // Removes the part of the middle joint's offset that runs along the limb. For the right arm at
  // rest this leaves about (0.015, -0.122, -0.066): the elbow hangs down and back. The limb's root
  // and end must not coincide, or the normalised line is undefined.
  return (b - a) - line * glm::dot(b - a, line);
}

void Seat(CharacterManager* d, const Rig& r) {
  d->followTransform = r.seat;
  d->leftHandIK = r.leftGrip;
  d->rightHandIK = r.rightGrip;
  d->leftLegIK = r.leftPedal;
  d->rightLegIK = r.rightPedal;
}

}  // namespace

TEST(CharacterManager, SitsOnTheSeatAndHoldsTheWheelAndPedals) {
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  Figure f = MakeFigure();
  const HumanBodyBones restChains[4][3] = {
      {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
      {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
      {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
      {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot}};
  vec3 restBends[4];
  // Taken before any frame runs, while the limbs still have their built pose.
  for (int i = 0; i < 4; ++i) restBends[i] = MiddleOffset(f, restChains[i]);
  Rig rig = MakeRig();
  // Away from the origin and turned, so the seat's local and world poses differ and mixing them up
  // shows.
  rig.body->SetPositionAndRotation({5, 0, -3}, EulerToQuat({0, 70, 0}));
  Seat(f.driver, rig);
  EXPECT_EQ(f.driver->anim.get(), f.anim);
  EXPECT_EQ(f.driver->myTransform.get(), f.root->transform());
  game.StepFrames(1);

  EXPECT_LT(Dist(f.root->transform()->position(), rig.seat->position()), 1e-5f);
  EXPECT_LT(QuatAngle(f.root->transform()->rotation(), rig.seat->rotation()), 0.01f);
  struct Limb {
    HumanBodyBones bone;
    Transform* target;
  };
  const Limb limbs[] = {{HumanBodyBones::LeftHand, rig.leftGrip},
                        {HumanBodyBones::RightHand, rig.rightGrip},
                        {HumanBodyBones::LeftFoot, rig.leftPedal},
                        {HumanBodyBones::RightFoot, rig.rightPedal}};
  for (const Limb& l : limbs) {
    SCOPED_TRACE(HumanBoneName(l.bone));
    Transform* t = f.anim->GetBoneTransform(l.bone);
    // Limb ends are allowed 0.001, a hundred times the root's tolerance.
    EXPECT_LT(Dist(t->position(), l.target->position()), 0.001f);
    EXPECT_LT(QuatAngle(t->rotation(), l.target->rotation()), 0.05f);
  }
  // Elbows and knees bend the way the pose bends them, never through the limb.
  const HumanBodyBones chains[4][3] = {
      {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
      {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
      {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
      {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(HumanBoneName(chains[i][1]));
    vec3 bend = MiddleOffset(f, chains[i]);
    // A positive dot product means the joint still lies within 90 degrees of its rest direction.
    // The hand check alone would miss an elbow flipped to the other side.
    EXPECT_GT(glm::dot(bend, restBends[i]), 0.f);
  }
}

TEST(CharacterManager, FollowsTheSeatExactlyAndTheHandsFollowAMovedWheel) {
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  Figure f = MakeFigure();
  Rig rig = MakeRig();
  Seat(f.driver, rig);
  game.StepFrames(1);
  for (int i = 1; i <= 5; ++i) {
    // The tractor moves and turns a bit every frame; no smoothing lag.
    rig.body->SetPositionAndRotation({0.3f * i, 0, 0.5f * i}, EulerToQuat({0, 7.f * i, 0}));
    game.StepFrames(1);
    EXPECT_LT(Dist(f.root->transform()->position(), rig.seat->position()), 1e-5f) << "frame " << i;
    EXPECT_LT(QuatAngle(f.root->transform()->rotation(), rig.seat->rotation()), 0.01f);
  }
  // Swapping the steering-wheel part moves the grips; the hands follow on the next frame.
  rig.wheel->SetLocalPosition(rig.wheel->localPosition() + vec3(0, 0.08f, -0.06f));
  game.StepFrames(1);
  EXPECT_LT(Dist(f.anim->GetBoneTransform(HumanBodyBones::LeftHand)->position(), rig.leftGrip->position()), 0.001f);
  EXPECT_LT(Dist(f.anim->GetBoneTransform(HumanBodyBones::RightHand)->position(), rig.rightGrip->position()), 0.001f);
}

TEST(CharacterManager, MissingTargetsLeaveTheLimbInItsPose) {
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  Figure f = MakeFigure();
  Transform* hand = f.anim->GetBoneTransform(HumanBodyBones::LeftHand);
  // Stored relative to the root, since the whole figure is about to move to the seat and the
  // hand's world position changes with it.
  vec3 restLocal = f.root->transform()->InverseTransformPoint(hand->position());
  Rig rig = MakeRig();
  f.driver->followTransform = rig.seat;  // seat only, no limb targets
  // The second frame would reveal a pose that drifts a little on each update.
  game.StepFrames(2);
  EXPECT_LT(Dist(f.root->transform()->InverseTransformPoint(hand->position()), restLocal), 1e-5f);
  EXPECT_LT(Dist(f.root->transform()->position(), rig.seat->position()), 1e-5f);
}
