#pragma once
// Animator: the humanoid animation component. It knows the figure's bones
// (hips, spine, chest, neck, head, and upper / lower arm, hand, upper / lower
// leg, foot on each side), plays the figure's pose, and offers IK goals for
// the hands and feet: each goal has a world position and rotation with a
// weight of 0..1 each.
//
// Frame order: components set goals in OnAnimatorIK (the IK pass); then the
// AnimationSystem (installed on first use, AfterIK) puts every animator's
// bones back into the authored pose and solves the goals. Goals hold for one
// pass: weights return to 0 afterwards, so a goal nobody sets lets the limb
// rest in its pose.
//
//   void OnAnimatorIK(int) override {
//     anim->SetIKPosition(AvatarIKGoal::LeftHand, grip);
//     anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
//   }

#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"

namespace eng {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

enum class HumanBodyBones {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  Count
};
inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::Count);
// The content names of the bones, in enum order ("hips", "leftUpperArm", ...).
const char* HumanBoneName(HumanBodyBones bone);

class Animator final : public Component {
 public:
  // Bones, set by the template before creation.
  void SetBone(HumanBodyBones bone, Transform* t) { bones_[static_cast<int>(bone)] = t; }
  Transform* GetBoneTransform(HumanBodyBones bone) const { return bones_[static_cast<int>(bone)].get(); }

  void SetIKPosition(AvatarIKGoal goal, vec3 worldPosition) { Goal(goal).position = worldPosition; }
  void SetIKRotation(AvatarIKGoal goal, quat worldRotation) { Goal(goal).rotation = worldRotation; }
  void SetIKPositionWeight(AvatarIKGoal goal, float weight) { Goal(goal).positionWeight = Clamp01(weight); }
  void SetIKRotationWeight(AvatarIKGoal goal, float weight) { Goal(goal).rotationWeight = Clamp01(weight); }
  vec3 GetIKPosition(AvatarIKGoal goal) const { return goals_[static_cast<int>(goal)].position; }
  quat GetIKRotation(AvatarIKGoal goal) const { return goals_[static_cast<int>(goal)].rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[static_cast<int>(goal)].positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[static_cast<int>(goal)].rotationWeight; }

  // Restores the pose captured at creation, then solves the goals set since
  // the last pass and clears their weights. The AnimationSystem calls it.
  void ApplyIK();
  // Captures the bones' current local poses as the figure's pose.
  void CapturePose();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~Animator() override;

  static const std::vector<Animator*>& all();  // enabled animators

 private:
  struct GoalState {
    vec3 position{0};
    quat rotation{1, 0, 0, 0};
    float positionWeight = 0, rotationWeight = 0;
  };
  GoalState& Goal(AvatarIKGoal g) { return goals_[static_cast<int>(g)]; }
  void Unregister();

  std::array<Ref<Transform>, kHumanBoneCount> bones_;
  std::array<GoalState, 4> goals_;
  struct RestPose {
    vec3 position{0};
    quat rotation{1, 0, 0, 0};
  };
  std::array<RestPose, kHumanBoneCount> pose_;
  // Per goal: where the elbow / knee points in the pose, in the figure's
  // own space; the solver bends the limb that way.
  std::array<vec3, 4> bendHints_{};
  bool poseCaptured_ = false;
};

// Runs Animator::ApplyIK on every enabled animator after the IK pass.
class AnimationSystem final : public EngineSystem {
 public:
  void AfterIK() override;
};

}  // namespace eng
