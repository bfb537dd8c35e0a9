/*
 * Keeps a humanoid figure's limbs on their IK goals. The local pose captured in Awake is the base
 * for each pass: ApplyIK puts it back, bends the limbs towards goals that have weight, then clears
 * the weights. Enabled animators enter a shared list, which AnimationSystem walks after the IK
 * pass. Bones must be set before the capture, because both the pose and the bend directions are
 * read from them.
 */
#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/animation/two_bone_ik.h"
#include "platform/core/game_object.h"

namespace eng {

namespace {

std::vector<Animator*>& Registry() {
  static std::vector<Animator*> all;
  return all;
}

// One chain from root joint to tip. The index into kLimbs is the AvatarIKGoal value, so goals_ and
// bendHints_ share it; reordering one means reordering all.
struct Limb {
  HumanBodyBones upper, lower, end;
};
// Goal order: left foot, right foot, left hand, right hand.
constexpr Limb kLimbs[4] = {
    {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
    {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
    {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
    {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
};

}  // namespace

// The table must follow the enum order. Count and values outside the enum give an empty string.
const char* HumanBoneName(HumanBodyBones bone) {
  static const char* kNames[kHumanBoneCount] = {
      "hips",         "spine",    "chest",         "neck",          "head",      "leftUpperArm",
      "leftLowerArm", "leftHand", "rightUpperArm", "rightLowerArm", "rightHand", "leftUpperLeg",
      "leftLowerLeg", "leftFoot", "rightUpperLeg", "rightLowerLeg", "rightFoot"};
  int i = static_cast<int>(bone);
  return i >= 0 && i < kHumanBoneCount ? kNames[i] : "";
}

const std::vector<Animator*>& Animator::all() { return Registry(); }

void Animator::Awake() {
  Runtime& rt = Runtime::Current();
  if (!rt.GetSystem<AnimationSystem>()) rt.AddSystem<AnimationSystem>();
  CapturePose();
}

void Animator::CapturePose() {
  Transform* root = transform();
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (Transform* t = bones_[i].get()) pose_[i] = {t->localPosition(), t->localRotation()};
  for (int g = 0; g < 4; ++g) {
    Transform* a = GetBoneTransform(kLimbs[g].upper);
    Transform* b = GetBoneTransform(kLimbs[g].lower);
    Transform* c = GetBoneTransform(kLimbs[g].end);
    // A limb lacking a bone keeps the hint it had, which is zero at first.
    if (!a || !b || !c) continue;
    // The middle joint's offset from the straight line root-end.
    vec3 pa = a->position(), pb = b->position(), pc = c->position();
    vec3 line = pc - pa;
    float len2 = glm::dot(line, line);
    // Projects the middle joint onto the line. With a at the origin, c at (0,-2,0) and b at
    // (0,-1,0.1), the factor is 2/4, onLine is (0,-1,0) and the offset is (0,0,0.1). The length
    // test avoids dividing by zero when both ends coincide.
    vec3 onLine = len2 > 1e-12f ? pa + line * (glm::dot(pb - pa, line) / len2) : pa;
    bendHints_[g] = root->InverseTransformDirection(pb - onLine);
  }
  poseCaptured_ = true;
}

void Animator::ApplyIK() {
  // Solving starts from the captured pose; without this, each pass would build on the rotations
  // the previous one left.
  if (poseCaptured_)
    for (int i = 0; i < kHumanBoneCount; ++i)
      if (Transform* t = bones_[i].get()) t->SetLocalPositionAndRotation(pose_[i].position, pose_[i].rotation);
  Transform* root = transform();
  for (int g = 0; g < 4; ++g) {
    GoalState& goal = goals_[g];
    Transform* upper = GetBoneTransform(kLimbs[g].upper);
    Transform* lower = GetBoneTransform(kLimbs[g].lower);
    Transform* end = GetBoneTransform(kLimbs[g].end);
    if (upper && lower && end) {
      if (goal.positionWeight > 0.f)
        SolveTwoBoneIK(upper, lower, end, goal.position, goal.positionWeight, root->TransformDirection(bendHints_[g]));
      // Comes after the position solve, since turning the upper bones also turns the end joint.
      if (goal.rotationWeight > 0.f)
        end->SetRotation(glm::slerp(end->rotation(), glm::normalize(goal.rotation), goal.rotationWeight));
    }
    goal.positionWeight = goal.rotationWeight = 0.f;
  }
}

void Animator::OnEnable() {
  auto& r = Registry();
  // Enabling twice must not list the animator twice, or it would be solved twice per pass.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Animator::Unregister() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Animator::OnDisable() { Unregister(); }
Animator::~Animator() { Unregister(); }

void AnimationSystem::AfterIK() {
  // Copy: an IK step never creates or destroys animators, but stay safe.
  std::vector<Animator*> animators = Animator::all();
  for (Animator* a : animators)
    if (!a->IsDestroyed() && a->isActiveAndEnabled()) a->ApplyIK();
}

}  // namespace eng
