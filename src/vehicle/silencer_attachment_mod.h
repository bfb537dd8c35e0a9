#pragma once
// The moving part of a silencer accessory (a fan, a turning cap). It follows
// the tractor's throttle through a smoothed value: it stands still in the
// garage, where the throttle is 0, and turns while the player drives.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace eng {
class VehicleController;
}

namespace game {

enum class SilencerAttachmentMoveType {
  FixedRotation = 0,      // yaw to `value` degrees at full throttle
  ContinousRotation = 1,  // spin about local x at `value` degrees per second at full throttle
};

class SilencerAttachmentMod final : public eng::Component {
 public:
  eng::Ref<eng::Transform> movementRoot;           // the part that moves
  eng::Ref<eng::VehicleController> carController;  // set when the accessory is placed
  SilencerAttachmentMoveType type = SilencerAttachmentMoveType::FixedRotation;
  float value = 0.f;           // degrees (fixed) or degrees per second (continuous)
  float dampSpeed = 5.f;       // per second: how fast the smoothed throttle follows
  float smoothGasInput = 0.f;  // 0..1

  void Update() override;
  // One step of the motion for a frame of `dt` seconds with throttle `gas` (0..1).
  void Step(float dt, float gas);
};

}  // namespace game
