#include "driving/character_manager.h"

#include "platform/core/game_object.h"

namespace game {

namespace {
// A target that is not set (a tractor without pedal markers, say) keeps its
// previous capture; its goal is then not pinned.
void Capture(const eng::Ref<eng::Transform>& target, eng::vec3& pos, eng::quat& rot) {
  if (!target) return;
  pos = target->position();
  rot = target->rotation();
}

void Pin(eng::Animator& anim, eng::AvatarIKGoal goal, const eng::Ref<eng::Transform>& target, eng::vec3 pos,
         eng::quat rot) {
  if (!target) return;
  anim.SetIKPosition(goal, pos);
  anim.SetIKRotation(goal, rot);
  anim.SetIKPositionWeight(goal, 1.f);
  anim.SetIKRotationWeight(goal, 1.f);
}
}  // namespace

void CharacterManager::Awake() {
  myTransform = transform();
  anim = gameObject()->GetComponent<eng::Animator>();
}

void CharacterManager::LateUpdate() {
  // No smoothing: the figure is exactly where the seat is this frame.
  if (followTransform && myTransform)
    myTransform->SetPositionAndRotation(followTransform->position(), followTransform->rotation());
  Capture(leftHandIK, lhPos, lhRot);
  Capture(rightHandIK, rhPos, rhRot);
  Capture(leftLegIK, llPos, llRot);
  Capture(rightLegIK, rlPos, rlRot);
}

void CharacterManager::OnAnimatorIK(int /*layer*/) {
  if (!anim) return;
  Pin(*anim, eng::AvatarIKGoal::LeftHand, leftHandIK, lhPos, lhRot);
  Pin(*anim, eng::AvatarIKGoal::RightHand, rightHandIK, rhPos, rhRot);
  Pin(*anim, eng::AvatarIKGoal::LeftFoot, leftLegIK, llPos, llRot);
  Pin(*anim, eng::AvatarIKGoal::RightFoot, rightLegIK, rlPos, rlRot);
}

}  // namespace game
