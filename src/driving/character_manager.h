#pragma once
// CharacterManager sits on the driver figure that rides every tractor in the
// garage, the missions and the Tochan match. Whoever creates the figure hands
// it the tractor's seat and the hand and foot targets on the steering wheel
// and pedals (VehicleProfile's playerRoot and limb targets). Every frame,
// after movement, the figure is put exactly on the seat and the targets'
// poses are captured; in the IK pass the hands and feet are pinned to them,
// so the driver holds the wheel and pedals of whatever tractor is shown.

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace game {

class CharacterManager final : public eng::Component {
 public:
  eng::Ref<eng::Transform> followTransform;          // the seat marker
  eng::Ref<eng::Transform> leftHandIK, rightHandIK;  // on the steering wheel
  eng::Ref<eng::Transform> leftLegIK, rightLegIK;    // on the pedals
  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::Transform> myTransform;
  // The targets' world poses captured this frame.
  eng::vec3 lhPos{0}, rhPos{0}, llPos{0}, rlPos{0};
  eng::quat lhRot{1, 0, 0, 0}, rhRot{1, 0, 0, 0}, llRot{1, 0, 0, 0}, rlRot{1, 0, 0, 0};

  void Awake() override;
  void LateUpdate() override;
  void OnAnimatorIK(int layer) override;
};

}  // namespace game
