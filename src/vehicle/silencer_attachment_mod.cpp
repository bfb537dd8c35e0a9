/*
 * Eases the throttle into smoothGasInput, then turns movementRoot by that value.
 */
#include "vehicle/silencer_attachment_mod.h"

#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/vehiclephysics/vehicle_controller.h"

namespace game {

void SilencerAttachmentMod::Update() {
  // The throttle of the tractor the accessory was placed on; 0 while none.
  const float gas = carController ? eng::Clamp01(carController->gasInput) : 0.f;
  Step(eng::Time::deltaTime(), gas);
}

void SilencerAttachmentMod::Step(float dt, float gas) {
  if (!movementRoot) return;
  const eng::vec3 euler = movementRoot->localEulerAngles();
  // The clamp stops a long frame from overshooting: at dampSpeed 5, a dt of 0.02 closes 10 % of
  // the gap and 0.2 or more closes it all.
  const float t = eng::Clamp01(dt * dampSpeed);
  smoothGasInput += (gas - smoothGasInput) * t;
  switch (type) {
    case SilencerAttachmentMoveType::ContinousRotation:
      // Multiplied onto the current rotation, so the spin accumulates.
      movementRoot->SetLocalRotation(movementRoot->localRotation() *
                                     eng::AngleAxis(smoothGasInput * value * dt, eng::kRight));
      break;
    case SilencerAttachmentMoveType::FixedRotation:
      // Sets the yaw outright: value 40 at half throttle gives 20 degrees.
      movementRoot->SetLocalEulerAngles({euler.x, smoothGasInput * value, euler.z});
      break;
  }
}

}  // namespace game
