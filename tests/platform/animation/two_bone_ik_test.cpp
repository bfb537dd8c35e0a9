// Two-bone IK: reachable targets are met within a millimetre with the limb
// bending the hinted way; unreachable ones get a straight limb pointing at
// them; the animator restores its pose and solves goals once per IK pass.

#include <gtest/gtest.h>

#include <random>

#include "platform/animation/animator.h"
#include "platform/animation/two_bone_ik.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "support/game_fixture.h"

using namespace eng;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// The fixture is built straight into the caller's variable, with no copy or move, and has to
// outlive the objects a test creates in it.
GameFixture MakeGame() { return GameFixture(FixtureOptions{.gameScenes = false, .runObjects = false}); }

// Plain pointers into one parent-child line of objects. The tests clean up by destroying the root
// object, so none of these may be used after that.
struct Chain {
  Transform* root;
  Transform* upper;
  Transform* lower;
  Transform* end;
};

// An arm hanging from (0, 1.5, 0): upper 0.3 m, forearm 0.28 m, slightly bent
// so the elbow points backwards (-Z).
Chain MakeArm() {
  // The lower joint sits 0.02 m behind the upper bone as well as 0.3 m below it, so the true upper
  // length is sqrt(0.3² + 0.02²), about 0.3007 m. That is why the tests measure bone lengths
  // instead of using 0.3.
  GameObject* root = GameObject::Create("Root");
  GameObject* upper = GameObject::Create("Upper", root->transform());
  upper->transform()->SetLocalPosition({0, 1.5f, 0});
  upper->transform()->SetLocalEulerAngles({0, 0, 10});
  GameObject* lower = GameObject::Create("Lower", upper->transform());
  lower->transform()->SetLocalPosition({0, -0.3f, -0.02f});
  lower->transform()->SetLocalEulerAngles({-15, 0, 0});
  GameObject* end = GameObject::Create("End", lower->transform());
  end->transform()->SetLocalPosition({0, -0.28f, 0});
  return {root->transform(), upper->transform(), lower->transform(), end->transform()};
}

float Dist(vec3 a, vec3 b) { return glm::length(a - b); }

}  // namespace

TEST(TwoBoneIK, ReachesReachableTargetsWithinAMillimetreBendingTheHintedWay) {
  GameFixture game = MakeGame();
  // A fixed seed repeats the same cases on each run, so a failing case number can be looked up
  // again.
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> unit(-1.f, 1.f);
  int solved = 0;
  for (int i = 0; i < 200; ++i) {
    Chain arm = MakeArm();
    const vec3 shoulder = arm.upper->position();
    const float l1 = Dist(arm.lower->position(), shoulder);
    const float l2 = Dist(arm.end->position(), arm.lower->position());
    // A random direction and a distance strictly inside the reachable shell.
    vec3 dir(unit(rng), unit(rng), unit(rng));
    // A very short vector gives a poorly defined direction when normalized, so such draws are
    // skipped.
    if (glm::length(dir) < 0.1f) continue;
    dir = glm::normalize(dir);
    // The two bones reach any distance between the difference and the sum of their lengths. With
    // 0.3007 and 0.28 and the margins, d runs from about 0.031 to 0.580 m, which leaves out the
    // fully folded and fully stretched limits.
    float minReach = std::fabs(l1 - l2) + 0.01f, maxReach = l1 + l2 - 0.001f;
    // Maps a draw from -1..1 to 0..1 and then onto the range, so a draw of 0 gives the middle
    // distance.
    float d = minReach + (maxReach - minReach) * (unit(rng) * 0.5f + 0.5f);
    vec3 target = shoulder + dir * d;
    // The cross product makes the hint perpendicular to the target direction. Near the vertical,
    // crossing with kUp would give almost zero, so kRight takes over there.
    vec3 hint = glm::normalize(glm::cross(dir, std::fabs(dir.y) < 0.9f ? kUp : kRight));

    ASSERT_TRUE(SolveTwoBoneIK(arm.upper, arm.lower, arm.end, target, 1.f, hint));
    SCOPED_TRACE(testing::Message() << "case " << i << " distance " << d);
    EXPECT_LT(Dist(arm.end->position(), target), 0.001f);
    // Bones keep their lengths (only rotations change).
    EXPECT_NEAR(Dist(arm.lower->position(), arm.upper->position()), l1, 1e-4f);
    // The solver may only turn joints; a hand that met the target by stretching a bone would pass
    // the distance check above but fail here.
    EXPECT_NEAR(Dist(arm.end->position(), arm.lower->position()), l2, 1e-4f);
    // The elbow sits on the hint's side of the shoulder-target line.
    vec3 elbow = arm.lower->position() - shoulder;
    // Takes away the part of the elbow offset that runs along the target line. What is left points
    // from the line to the elbow and can be compared with the hint.
    vec3 off = elbow - dir * glm::dot(elbow, dir);
    // As the limb nears full stretch the elbow closes in on the line and its side becomes rounding
    // noise, so the last 2 cm are left out.
    if (d < maxReach - 0.02f) {
      EXPECT_GT(glm::dot(off, hint), 0.f);
    }
    Destroy(arm.root->gameObject());
    ++solved;
  }
  // Guards against the loop skipping so many draws that the checks above prove little.
  EXPECT_GT(solved, 150);
}

TEST(TwoBoneIK, PointsAtTargetsOutOfReachWithAStraightLimb) {
  GameFixture game = MakeGame();
  // The last target is the tight one: 0.581 m above the shoulder against a reach of about 0.5807
  // m, so it is missed by well under a millimetre. The others lie much further out.
  const vec3 targets[] = {{0, 1.5f, 2}, {3, 0, -1}, {0, -1, 0}, {-0.5f, 3, 0.4f}, {0, 1.5f + 0.581f, 0}};
  for (vec3 target : targets) {
    SCOPED_TRACE(testing::Message() << target.x << "," << target.y << "," << target.z);
    Chain arm = MakeArm();
    const vec3 shoulder = arm.upper->position();
    const float reach = Dist(arm.lower->position(), shoulder) + Dist(arm.end->position(), arm.lower->position());
    ASSERT_TRUE(SolveTwoBoneIK(arm.upper, arm.lower, arm.end, target, 1.f, {0, 0, -1}));
    vec3 wanted = glm::normalize(target - shoulder);
    vec3 got = arm.end->position() - shoulder;
    EXPECT_NEAR(glm::length(got), reach, 1e-3f) << "the limb is straight";
    EXPECT_GT(glm::dot(glm::normalize(got), wanted), std::cos(glm::radians(0.1f))) << "and points at the target";
    // The hand alone could be in the right place with a bent elbow, so the upper bone must also
    // lie along the target line, within 0.2 degrees.
    vec3 elbowDir = glm::normalize(arm.lower->position() - shoulder);
    EXPECT_GT(glm::dot(elbowDir, wanted), std::cos(glm::radians(0.2f)));
    Destroy(arm.root->gameObject());
  }
}

TEST(TwoBoneIK, WeightBlendsFromThePoseToTheTarget) {
  GameFixture game = MakeGame();
  Chain arm = MakeArm();
  vec3 start = arm.end->position();
  // About 0.44 m from the shoulder, inside the reach of 0.58 m, so the full target could be met
  // and only the weight holds the hand back.
  vec3 target = arm.upper->position() + vec3(0.3f, -0.2f, 0.25f);
  ASSERT_TRUE(SolveTwoBoneIK(arm.upper, arm.lower, arm.end, target, 0.5f, {0, 0, -1}));
  // At half weight the hand itself lands midway between its start and the target; the blend is
  // checked on position, not on joint angles.
  EXPECT_LT(Dist(arm.end->position(), glm::mix(start, target, 0.5f)), 0.001f);
  vec3 before = arm.end->position();
  // Zero weight reports that nothing was solved and must leave the pose untouched, hence the exact
  // comparison with the position before.
  EXPECT_FALSE(SolveTwoBoneIK(arm.upper, arm.lower, arm.end, target, 0.f, {0, 0, -1}));
  EXPECT_EQ(arm.end->position(), before);
}

namespace {

// Sets every goal from fixed targets in the IK pass, like the driver does.
class GoalSetter : public Component {
 public:
  Animator* anim = nullptr;
  bool active = true;
  vec3 leftHand{0};
  quat leftHandRot{1, 0, 0, 0};
  // Position and rotation goals carry separate weights, and the animator drops them after the
  // pass, so both are set again on each call.
  void OnAnimatorIK(int) override {
    if (!active) return;
    anim->SetIKPosition(AvatarIKGoal::LeftHand, leftHand);
    anim->SetIKRotation(AvatarIKGoal::LeftHand, leftHandRot);
    anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    anim->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1);
  }
};

}  // namespace

TEST(Animator, SolvesGoalsInTheIKPassAndRestsInItsPoseWithoutThem) {
  GameFixture game = MakeGame();
  Chain arm = MakeArm();
  GameObject* figure = arm.root->gameObject();
  Animator* anim;
  GoalSetter* setter;
  {
    // Holds back the start of the new components until the scope closes, so the animator already
    // has its three bones and the setter its animator when they come alive.
    CreationScope scope;  // bones are set before creation, as a template does
    anim = figure->AddComponent<Animator>();
    anim->SetBone(HumanBodyBones::LeftUpperArm, arm.upper);
    anim->SetBone(HumanBodyBones::LeftLowerArm, arm.lower);
    anim->SetBone(HumanBodyBones::LeftHand, arm.end);
    setter = figure->AddComponent<GoalSetter>();
    setter->anim = anim;
    scope.SetRoot(figure);
  }
  // The pose is read before the first frame, while no goal has moved the arm yet; the last part of
  // the test compares against it.
  const vec3 restHand = arm.end->position();
  const quat restRot = arm.end->rotation();
  setter->leftHand = arm.upper->position() + vec3(0.25f, -0.1f, 0.3f);
  setter->leftHandRot = EulerToQuat({0, 45, 0});
  game.StepFrames(2);
  EXPECT_LT(Dist(arm.end->position(), setter->leftHand), 0.001f);
  EXPECT_LT(QuatAngle(arm.end->rotation(), setter->leftHandRot), 0.05f);
  EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.f) << "goals last one pass";

  // Moving the target moves the hand on the next frame, from the pose, with no drift.
  setter->leftHand += vec3(0, 0.05f, -0.05f);
  // The new target is about 0.36 m from the shoulder and the first about 0.40 m, both within
  // reach, so a miss here would mean the solve started from the wrong pose.
  game.StepFrames(1);
  EXPECT_LT(Dist(arm.end->position(), setter->leftHand), 0.001f);

  // From now on the setter returns before it sets a weight, so the pass has no goal to solve and
  // the animator's restored pose is what remains.
  setter->active = false;
  game.StepFrames(1);
  EXPECT_LT(Dist(arm.end->position(), restHand), 1e-5f) << "without goals the limb is back in its pose";
  EXPECT_LT(QuatAngle(arm.end->rotation(), restRot), 0.01f);
}
